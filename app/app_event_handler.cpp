#include "app/app_event_handler.h"

#include <algorithm>

#include "app/application.h"
#include "app/command_table.h"
#include "app/window_registry.h"
#include "editing/refusal.h"

namespace discant {

namespace {

constexpr char16_t kEscape = 27;
constexpr char16_t kCloseWindowKey = u'w';

}  // namespace

OSStatus MyAppEventHandler::operator()(const CommandEvent& event) {
    return RunCommand(app_, event, CommandScope::Application);
}

OSStatus MyAppEventHandler::operator()(const KeyEvent& event) {
    if (event.character == kEscape) return noErr;  // taken, so that nothing else acts on it
    if (event.character != kCloseWindowKey) return eventNotHandledErr;
    HideFrontWindow();
    return noErr;
}

void MyAppEventHandler::HideFrontWindow() {
    Window* front = app_.toolkit.FrontWindow();
    if (front == nullptr) return;
    // Hiding the last window of ours would leave a program that nobody can see or reach.
    const bool anotherStaysShown = std::ranges::any_of(Windows(), [&](const WindowEntry& entry) {
        // The drawer goes with the main window.
        const std::shared_ptr<Window>& window = app_.*(entry.slot);
        return entry.kind != WindowKind::Drawer && window && window->IsVisible() &&
               window.get() != front;
    });
    if (!anotherStaysShown) {
        Beep(app_);
        return;
    }
    front->Hide();
}

}  // namespace discant
