#include "app/main_window.h"

#include "app/application.h"
#include "editing/note_stepping.h"

namespace discant {

namespace {

void InstallArrowAction(Application& app, Window& drawer, ControlID id,
                        void (*procedure)(Session&, Control&, std::int16_t)) {
    if (Control* arrows = drawer.FindControl(id)) {
        arrows->SetAction([&app, procedure](Control& control, std::int16_t part) {
            procedure(app, control, part);
        });
    }
}

void InstallArrowActions(Application& app, Window& drawer) {
    InstallArrowAction(app, drawer, StepCtrlID, DrawerWindowLastEntryActionHandler);
    InstallArrowAction(app, drawer, StepACtrlID, DrawerWindowTransposeActionHandler);
    InstallArrowAction(app, drawer, StepOCtrlID, DrawerWindowTransposeOctaveActionHandler);
}

}  // namespace

OSStatus CreateMainWindow(Application& app) {
    std::shared_ptr<Window> main;
    OSStatus status = app.toolkit.CreateWindowFromNib("MainWindow", main);
    if (status != noErr || !main) return status == noErr ? definitionNotFoundErr : status;
    app.mainWindow = main;
    main->InstallCommandHandler([&app](const CommandEvent& e) { return app.mainWindowHandler(e); });
    main->InstallKeyHandler([&app](const KeyEvent& e) { return app.mainWindowHandler(e); });
    main->Show();

    std::shared_ptr<Window> drawer;
    status = app.toolkit.CreateWindowFromNib("DrawerWindow", drawer);
    app.drawerWindow = status == noErr ? drawer : nullptr;
    if (app.drawerWindow) {
        drawer->InstallCommandHandler(
            [&app](const CommandEvent& e) { return app.drawerHandler(e); });
        InstallArrowActions(app, *drawer);
        app.toolkit.SetDrawerParent(*drawer, *main);
        // -1 leaves the leading offset as it is.
        app.toolkit.SetDrawerOffsets(*drawer, -1.0, 25.0);
        if (app.settings.startupTools) app.toolkit.ToggleDrawer(*drawer);
    }

    const Composition& c = app.composition;
    app.Score().PlotNextEntryMarker(c.playHead, static_cast<std::int16_t>(c.playHead - 1));
    return status;
}

}  // namespace discant
