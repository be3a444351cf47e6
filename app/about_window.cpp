#include "app/about_window.h"

#include "app/application.h"
#include "app/image_file.h"

namespace discant {

namespace {

// Acts on no event: closing the window is the toolkit's business.
OSStatus AboutWindowEventHandler(const CommandEvent& /*event*/) {
    return eventNotHandledErr;
}

}  // namespace

OSStatus ShowAboutWindow(Application& app) {
    if (!app.aboutWindow || !app.aboutWindow->IsVisible()) {
        std::shared_ptr<Window> window;
        if (app.toolkit.CreateWindowFromNib("AboutWindow", window) == noErr && window) {
            app.aboutWindow = window;
            window->InstallCommandHandler(AboutWindowEventHandler);
        }
    }
    if (!app.aboutWindow) return noErr;
    app.aboutWindow->Show();
    doDrawImageFile(app.toolkit, *app.aboutWindow, "TarnIconApp.icns", 145, 125);
    app.aboutWindow->Select();
    return noErr;
}

}  // namespace discant
