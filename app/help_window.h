#pragma once

// The help window: one tall picture, "Help.jpg", seen through the window's content and scrolled
// with a vertical scroll bar. The window is made again whenever the "help" command finds it not
// on screen, and then starts at the top of the picture.

#include <cstdint>

#include "view/toolkit.h"

namespace discant {

class Application;

inline constexpr ControlID VScrollCtrlID{FourCC("help"), 1};
inline constexpr std::int32_t kHelpPictureHeight = 1152;

struct HelpWindowState {
    Control* verticalScroller = nullptr;  // of the help window made last
    std::int32_t picHeight = 0;
    std::int32_t contentHeight = 0;  // taken when the window is made
    // y of the picture's bottom left corner: contentHeight - picHeight + the scroll bar's value.
    std::int16_t picOffset = 0;
};

// Makes the help window, hidden, with its scroll bar at the top of the picture.
OSStatus CreateHelpWindow(Application& app);
// The scroll bar's action procedure: arrows step by 5, pages by contentHeight - 1, and the
// dragged thumb places the picture by its value; each move draws the picture again.
void HelpWindowActionHandler(Application& app, Control& control, std::int16_t part);
// The "help" command: shows the help window, made anew when it is not on screen, and draws the
// picture at the scroll position.
OSStatus ShowHelpWindow(Application& app);

}  // namespace discant
