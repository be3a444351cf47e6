#pragma once

// Picture files of what the program draws: a PDF page of vectors, an SVG drawing, or a PNG image
// at twice the screen's resolution, drawn through the same drawing calls as a window.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "view/toolkit.h"

namespace discant {

// The PNG's pixels for each point.
inline constexpr int kPicturePixelsPerPoint = 2;

// The bytes of the picture file of `width` x `height` points made of its parts, each painted on a
// window of its own and scaled into its area; nothing when it could not be drawn. The caller
// writes them through the core's one way of writing a file.
std::optional<std::vector<std::uint8_t>> PictureFileBytes(PictureFormat format, double width,
                                                          double height,
                                                          std::span<const PicturePart> parts);
// One part: what `draw` paints on a window of `width` x `height` points.
std::optional<std::vector<std::uint8_t>> PictureFileBytes(PictureFormat format, double width,
                                                          double height,
                                                          const std::function<void(Window&)>& draw);

}  // namespace discant
