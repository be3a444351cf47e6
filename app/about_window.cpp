#include "app/about_window.h"

#include "app/application.h"
#include "app/image_file.h"
#include "app/window_registry.h"
#include "storage/program_info.h"

namespace discant {

namespace {

// Below the icon, centred by eye on the 418-point canvas.
void DrawVersionAndLicence(Window& window) {
    Drawing drawing(window);
    drawing->SetFillColor({0, 0, 0, 1});
    drawing->SelectFont("Times-Roman", 14);
    drawing->ShowText({170, 95}, "Version " + std::string(ProgramVersion()));
    drawing->SelectFont("Times-Roman", 12);
    drawing->ShowText({81, 60}, "Free software: you may share and change it under the");
    drawing->ShowText({93, 44}, std::string(kLicenceName) + ".");
}

}  // namespace

OSStatus ShowAboutWindow(Application& app) {
    if (!app.aboutWindow || !app.aboutWindow->IsVisible()) {
        // Closing the window is the toolkit's business: no handler of ours.
        MakeWindow(app, "AboutWindow");
    }
    if (!app.aboutWindow) return noErr;
    app.aboutWindow->Show();
    doDrawImageFile(app.toolkit, *app.aboutWindow, "TarnIconApp.icns", 145, 125);
    DrawVersionAndLicence(*app.aboutWindow);
    app.aboutWindow->Select();
    return noErr;
}

}  // namespace discant
