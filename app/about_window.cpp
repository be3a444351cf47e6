#include "app/about_window.h"

#include "app/application.h"
#include "app/image_file.h"
#include "app/window_registry.h"

namespace discant {

OSStatus ShowAboutWindow(Application& app) {
    if (!app.aboutWindow || !app.aboutWindow->IsVisible()) {
        // Closing the window is the toolkit's business: no handler of ours.
        MakeWindow(app, "AboutWindow");
    }
    if (!app.aboutWindow) return noErr;
    app.aboutWindow->Show();
    doDrawImageFile(app.toolkit, *app.aboutWindow, "TarnIconApp.icns", 145, 125);
    app.aboutWindow->Select();
    return noErr;
}

}  // namespace discant
