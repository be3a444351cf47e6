#pragma once

// Picture files of what the program draws: a PDF page of vectors, an SVG drawing, or a PNG image
// at twice the screen's resolution, drawn through the same drawing calls as a window.

#include <functional>
#include <string>

#include "view/toolkit.h"

namespace discant {

// The PNG's pixels for each point.
inline constexpr int kPicturePixelsPerPoint = 2;

// Makes the file at `path` from what `draw` paints on a window of `width` x `height` points. The
// file appears whole once it is done, or not at all; false when it could not be written.
bool WritePictureFile(const std::string& path, PictureFormat format, double width, double height,
                      const std::function<void(Window&)>& draw);

}  // namespace discant
