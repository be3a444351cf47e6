/*
 * Keeps the pop-up and session.draw in step with what the rulebook allows. DrawInForce works out
 * the draw afresh at each call, so a stored Model choice gives way to Uniform under a rulebook
 * that refuses it and counts again once one allows it.
 */
#include "editing/line_draw_choice.h"

#include <string_view>

#include "editing/refusal.h"

namespace discant {

namespace {

constexpr std::string_view kDrawTip =
    "Which line Solve shows: any line the rules allow, each as likely, or a model line, drawn "
    "with the preferences of a teacher (steps, contrary motion, imperfect consonances, one "
    "climax)";

Control* DrawPopUp(Session& session) {
    return session.mainWindow ? session.mainWindow->FindControl(kDrawCtrlID) : nullptr;
}

constexpr int ItemOf(LineDraw draw) {
    return static_cast<int>(draw) + 1;
}

}  // namespace

LineDraw DrawInForce(const Session& session) {
    return DrawAllowed(session.rules.rulebook, session.draw) ? session.draw : LineDraw::Uniform;
}

OSStatus TakeLineDraw(Session& session) {
    Control* popUp = DrawPopUp(session);
    if (popUp == nullptr) return controlNotFoundErr;
    const LineDraw chosen =
        popUp->Value() == ItemOf(LineDraw::Model) ? LineDraw::Model : LineDraw::Uniform;
    // A refused choice leaves session.draw as it was. ShowLineDraw then puts the pop-up back to
    // the draw in force, so it must run on both paths.
    if (!DrawAllowed(session.rules.rulebook, chosen)) {
        Beep(session);
    } else {
        session.draw = chosen;
    }
    ShowLineDraw(session);
    return noErr;
}

void ShowLineDraw(Session& session) {
    Control* popUp = DrawPopUp(session);
    if (popUp == nullptr) return;
    popUp->SetValue(ItemOf(DrawInForce(session)));
    popUp->SetHelpText(session.rules.rulebook == Rulebook::Classic ? kClassicDrawsItsOwn
                                                                   : kDrawTip);
}

}  // namespace discant
