#include "app/prefs_window.h"

#include <string>

#include "app/application.h"
#include "app/window_registry.h"
#include "storage/preferences.h"

namespace discant {

namespace {

struct PrefsControl {
    ControlID id;
    std::int32_t PlaybackSettings::*setting;
    std::string_view key;
    bool typed;  // a text field; otherwise a check box
};

// In the order the window is filled and read.
constexpr PrefsControl kPrefsControls[] = {
    {TempoCtrlID, &PlaybackSettings::tempo, kTempoKey, true},
    {VelocityCtrlID, &PlaybackSettings::velocity, kVelocityKey, true},
    {InstrumentCtrlID, &PlaybackSettings::instrument, kInstrumentKey, true},
    {TransposeOctUpCtrlID, &PlaybackSettings::transpose, kTransposeKey, false},
    {ToolsOnStartupCtrlID, &PlaybackSettings::startupTools, kStartupToolsKey, false},
};

}  // namespace

OSStatus CreatePrefsWindow(Application& app) {
    // Its close box and its controls' clicks need nothing of ours: the toolkit's own handling
    // closes it, and a click that matters arrives as a command.
    return MakeWindow(app, "PrefsWindow") ? noErr : definitionNotFoundErr;
}

void ShowPrefsWindow(Application& app) {
    if (!app.prefsWindow || !app.prefsWindow->IsVisible()) {
        if (CreatePrefsWindow(app) != noErr) return;
    }
    Window& window = *app.prefsWindow;
    window.Show();
    window.Select();
    for (const PrefsControl& c : kPrefsControls) {
        Control* control = window.FindControl(c.id);
        if (control == nullptr) return;
        const std::int32_t value = app.settings.*c.setting;
        if (c.typed) {
            control->SetText(std::to_string(value));
        } else {
            control->SetValue(value);
        }
    }
}

OSStatus PrefsWindowCommandHandler::operator()(const CommandEvent& event) {
    if (event.command != FourCC("ok  ") || !app_.prefsWindow) {
        status = eventNotHandledErr;
        return status;
    }
    Window& window = *app_.prefsWindow;
    StoreSettings(window);
    window.Hide();
    status = noErr;
    return status;
}

void PrefsWindowCommandHandler::StoreSettings(Window& window) {
    PreferenceStore& store = app_.preferences;
    for (const PrefsControl& c : kPrefsControls) {
        const Control* control = window.FindControl(c.id);
        if (control == nullptr) return;
        const std::int32_t value = c.typed ? LeadingIntValue(control->Text()) : control->Value();
        app_.settings.*c.setting = value;
        store.Write(c.key, value);
    }
    store.Synchronize();
}

}  // namespace discant
