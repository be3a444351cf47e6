#pragma once

#include <cstdint>
#include <string_view>

#include "view/toolkit.h"

namespace discant {

// Draws the application's resource picture of that name into the window, its bottom left corner
// at (x, y), one point per image pixel, over what is there. A missing resource folder or picture
// is told on standard error only; a file that gives no image draws nothing.
void doDrawImageFile(Toolkit& toolkit, Window& window, std::string_view name, std::int16_t x,
                     std::int16_t y);

}  // namespace discant
