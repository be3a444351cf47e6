/*
 * Builds the main window and then its tool drawer, and wires their input to the editing handlers.
 * Keys, score clicks and the drawer's arrows run their handler inside a PieceChange, while typing
 * in the note field just refreshes the label beside it. The main window comes first because the
 * drawer is parented to it. Once both are wired, the controls and the score are brought into line
 * with the piece the session already holds.
 */
#include "app/main_window.h"

#include "app/application.h"
#include "app/window_registry.h"
#include "editing/entry_field.h"
#include "editing/florid_entry.h"
#include "editing/main_window_handler.h"
#include "editing/memory_slots.h"
#include "editing/note_stepping.h"
#include "editing/piece_changes.h"
#include "editing/score_click.h"
#include "editing/soprano_entry.h"
#include "editing/species_choice.h"
#include "editing/typed_note.h"
#include "view/score_layout.h"

namespace discant {

namespace {

// The action outlives this call, so it copies the procedure pointer and refers to app, which must
// outlive the drawer. A drawer without that control is left as it is.
void InstallArrowAction(Application& app, Window& drawer, ControlID id,
                        void (*procedure)(Session&, Control&, std::int16_t)) {
    if (Control* arrows = drawer.FindControl(id)) {
        arrows->SetAction([&app, procedure](Control& control, std::int16_t part) {
            // Declared before the procedure runs, so that its lifetime spans the whole edit.
            PieceChange change(app);
            procedure(app, control, part);
        });
    }
}

void InstallArrowActions(Application& app, Window& drawer) {
    InstallArrowAction(app, drawer, StepCtrlID, DrawerWindowLastEntryActionHandler);
    InstallArrowAction(app, drawer, StepACtrlID, DrawerWindowTransposeActionHandler);
    InstallArrowAction(app, drawer, StepOCtrlID, DrawerWindowTransposeOctaveActionHandler);
}

// The label beside the note field follows its text.
void InstallTypedNotePreview(Application& app, Window& main) {
    Control* field = EntryField(main);
    Control* preview = main.FindControl(kTypedNotePreviewID);
    // The action keeps a bare pointer to the label, so both controls are checked first; they
    // belong to the same window.
    if (field == nullptr || preview == nullptr) return;
    field->SetAction([&app, preview](Control& control, std::int16_t) {
        // Fifth species' counterpoint is typed with each note's length.
        const bool florid = app.piece.species == 5 && EnteringSoprano(app);
        preview->SetText(florid ? FloridPreview(control.Text()) : TypedNotePreview(control.Text()));
    });
}

}  // namespace

OSStatus CreateMainWindow(Application& app) {
    const std::shared_ptr<Window> main = MakeWindow(app, "MainWindow");
    if (!main) return definitionNotFoundErr;
    main->InstallKeyHandler([&app](const KeyEvent& e) {
        PieceChange change(app);
        return MainWindowKey(app, e);
    });
    main->InstallSurfaceClickHandler([&app](const Window::SurfaceClick& click) {
        // Shift wins when both keys are down.
        const ClickModifier modifier = click.shift ? ClickModifier::Shift
                                       : click.alt ? ClickModifier::Alt
                                                   : ClickModifier::None;
        PieceChange change(app);
        ClickScore(app, click.at.x, click.at.y, modifier);
    });
    InstallTypedNotePreview(app, *main);
    main->Show();

    const std::shared_ptr<Window> drawer = MakeWindow(app, "DrawerWindow");
    // Assigned even when null, so that a drawer from an earlier call does not linger here.
    app.drawerWindow = drawer;
    if (drawer) {
        InstallArrowActions(app, *drawer);
        ShowMemorySlots(app);
        app.toolkit.SetDrawerParent(*drawer, *main);
        // -1 leaves the leading offset as it is.
        app.toolkit.SetDrawerOffsets(*drawer, -1.0, 25.0);
        // The toggle opens the drawer because a new one starts closed.
        if (app.settings.startupTools) app.toolkit.ToggleDrawer(*drawer);
    }

    ShowDocumentState(app);
    const Piece& piece = app.piece;
    // A window made again shows the key mode in force, which need not be the definition's.
    if (Control* mode = main->FindControl(ModeCtrlID)) mode->SetValue(piece.mode + 1);
    FillSpeciesPopUp(app);
    // The second position is one before playHead, for example 3 when it is 4, narrowed back to 16
    // bits after the subtraction.
    app.Score().PlotNextEntryMarker(piece.playHead, static_cast<std::int16_t>(piece.playHead - 1));
    // A missing drawer is reported this late so that the main window is still complete.
    return drawer ? noErr : definitionNotFoundErr;
}

}  // namespace discant
