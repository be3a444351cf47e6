#pragma once

// The toolkit on Qt 6 Widgets: windows from the Designer files of resources/, one menu bar shared
// by every window, events routed through the window's handlers to the application's, and the
// blocking waits of playback.

#include <map>
#include <memory>
#include <vector>

#include "qt/event_pump.h"
#include "view/event_routing.h"
#include "view/toolkit.h"

namespace discant {

class QtWindow;
}  // namespace discant

class QTimer;

namespace discant {

class SharedMenus;

class QtToolkit final : public Toolkit {
  public:
    // Needs the QApplication. Registers the music font.
    QtToolkit();
    ~QtToolkit() override;
    QtToolkit(const QtToolkit&) = delete;
    QtToolkit& operator=(const QtToolkit&) = delete;

    OSStatus SetMenuBarFromNib(std::string_view name) override;
    OSStatus CreateWindowFromNib(std::string_view name, std::shared_ptr<Window>& window) override;
    Window* FrontWindow() override;

    void SetDrawerParent(Window& drawer, Window& parent) override;
    void SetDrawerOffsets(Window& drawer, double leading, double trailing) override;
    void ToggleDrawer(Window& drawer) override;
    bool IsDrawerOpen(const Window& drawer) const override;

    void CheckMenuItem(int menu, int item, bool checked) override;
    std::map<std::string, bool> MenuChecks() const override;
    // The menu and item numbers of the item that sends `command`, for commands sent as if chosen.
    std::optional<std::pair<int, int>> FindMenuItem(FourCC command) const override;
    void EnableMenuCommand(FourCC command, bool enabled) override;
    void InstallQuitRequestHandler(std::function<bool()> handler) override {
        quitRequest_ = std::move(handler);
    }

    void InstallApplicationCommandHandler(CommandHandler handler) override;
    void InstallApplicationKeyHandler(KeyHandler handler) override;
    OSStatus SendCommand(Window* target, const CommandEvent& event) override;
    OSStatus SendKey(Window* target, const KeyEvent& event) override;

    void RunApplicationEventLoop() override;
    void QuitApplicationEventLoop() override;
    void Post(std::function<void()> task) override;
    int StartTimer(std::uint32_t milliseconds, std::function<void()> task) override;
    void CancelTimer(int timer) override;

    std::optional<KeyEvent> ReceiveNextKeyDown(double seconds) override;
    void QueueKeyDown(KeyEvent key) override;
    void SysBeep(int duration) override;
    int BeepCount() const override { return beeps_; }
    void Delay(std::uint32_t ticks) override;

    bool HasResourceFolder() const override;
    std::optional<std::string> FindResource(std::string_view name) const override;

    std::optional<std::string> AskFileToOpen() override;
    std::optional<std::string> AskFileToSave() override;
    SaveAnswer AskSaveChanges(std::string_view question) override;
    std::optional<std::string> AskFileToExport() override;
    std::optional<std::string> AskFileToImport() override;
    using Toolkit::DrawPictureFile;
    std::optional<std::vector<std::uint8_t>> DrawPictureFile(
        PictureFormat format, double width, double height,
        std::span<const PicturePart> parts) override;

    // For the windows.
    const HandlerChain& ApplicationHandlers() const { return application_; }
    void Register(QtWindow& window);
    void Unregister(QtWindow& window);
    void PrepareToShow(QtWindow& window);
    void BringToFront(QtWindow& window);
    // Before its close box acts: false when it is the last window of ours on screen and the
    // program is asked to stay.
    bool MayClose(QtWindow& window);
    // After its close box: the program ends when no window of ours is left on screen.
    void ClosedByUser(QtWindow& window);

  private:
    QtWindow* Front() const;

    HandlerChain application_;
    std::unique_ptr<SharedMenus> menus_;
    // The main window read with the menus, without them, until CreateWindowFromNib asks for it:
    // its definition is read once.
    std::unique_ptr<QWidget> unusedMainWindow_;
    // Every window alive, the most recently brought to front first.
    std::vector<QtWindow*> windows_;
    EventPump pump_;
    bool quitRequested_ = false;
    std::function<bool()> quitRequest_;
    std::map<int, std::unique_ptr<QTimer>> timers_;
    int timersMade_ = 0;
    int beeps_ = 0;
};

}  // namespace discant
