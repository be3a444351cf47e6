/*
 * Shows a tall picture through a shorter window and scrolls it. CreateHelpWindow sets up the state
 * in app.help and attaches the scroll bar's action, which moves the bar's value and picOffset
 * together and redraws. ShowHelpWindow creates the window first if needed, then shows it, draws at
 * the current offset and selects it.
 */
#include "app/help_window.h"

#include "app/application.h"
#include "app/image_file.h"
#include "app/window_registry.h"

namespace discant {

namespace {

constexpr std::string_view kHelpPicture = "Help.jpg";

void DrawHelpPicture(Application& app) {
    if (app.helpWindow)
        doDrawImageFile(app.toolkit, *app.helpWindow, kHelpPicture, 0, app.help.picOffset);
}

}  // namespace

OSStatus CreateHelpWindow(Application& app) {
    // Closing the window is the toolkit's business: no handler of ours.
    const std::shared_ptr<Window> window = MakeWindow(app, "HelpWindow");
    if (!window) return definitionNotFoundErr;

    HelpWindowState& help = app.help;
    help.verticalScroller = window->FindControl(VScrollCtrlID);
    help.picHeight = kHelpPictureHeight;
    help.contentHeight = static_cast<std::int32_t>(window->ContentBounds().height);
    if (Control* scroller = help.verticalScroller) {
        scroller->SetMaximum(help.picHeight - help.contentHeight);
        scroller->SetMinimum(0);
        scroller->SetViewSize(help.contentHeight);
        scroller->SetValue(0);
    }
    // With a content height of 400 this is 400 - 1152 = -752, the top of the picture; at the bar's
    // maximum of 752 the offset reaches 0, its bottom.
    help.picOffset = static_cast<std::int16_t>(help.contentHeight - help.picHeight);
    if (Control* scroller = help.verticalScroller) {
        scroller->SetAction([&app](Control& control, std::int16_t part) {
            HelpWindowActionHandler(app, control, part);
        });
    }
    return noErr;
}

void HelpWindowActionHandler(Application& app, Control& control, std::int16_t part) {
    HelpWindowState& help = app.help;
    const auto v = static_cast<std::int16_t>(control.Value());
    const auto lo = static_cast<std::int16_t>(control.Minimum());
    const auto hi = static_cast<std::int16_t>(control.Maximum());
    const int page = help.contentHeight - 1;
    // A scroll bar other than the current window's still moves its own value, but must not shift
    // the shared offset.
    const bool ours = &control == help.verticalScroller;

    int d = 0;
    switch (part) {
        case kControlUpButtonPart:
            if (v <= lo) return;
            // Near an end the step shrinks to what is left: at 3 above the minimum it is -3,
            // otherwise -5. The other steps stop at their limits the same way.
            d = v - lo <= 4 ? -(v - lo) : -5;
            break;
        case kControlDownButtonPart:
            if (v >= hi) return;
            d = hi - v <= 5 ? hi - v : 5;
            break;
        case kControlPageUpPart:
            if (v <= lo) return;
            d = v - lo <= page ? -(v - lo) : -page;
            break;
        case kControlPageDownPart:
            if (v >= hi) return;
            d = hi - v <= page ? hi - v : page;
            break;
        case kControlIndicatorPart:
            // The toolkit has already moved the value with the thumb.
            if (ours) {
                // Computed afresh from the value, as no step is known here: value 100 with content
                // height 400 gives 100 + 400 - 1152 = -652.
                help.picOffset =
                    static_cast<std::int16_t>(v + help.contentHeight - help.picHeight - lo);
            }
            DrawHelpPicture(app);
            return;
        default:
            return;
    }
    control.SetValue(v + d);
    // The same step goes to both value and offset, which keeps them in line.
    if (ours) help.picOffset = static_cast<std::int16_t>(help.picOffset + d);
    DrawHelpPicture(app);
}

OSStatus ShowHelpWindow(Application& app) {
    if (!app.helpWindow || !app.helpWindow->IsVisible()) CreateHelpWindow(app);
    if (!app.helpWindow) return noErr;
    app.helpWindow->Show();
    DrawHelpPicture(app);
    app.helpWindow->Select();
    return noErr;
}

}  // namespace discant
