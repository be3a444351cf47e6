/*
 * Looks up a named resource picture and draws it into a window; without a resource folder the
 * lookup is skipped, both messages are printed and nothing is drawn.
 */
#include "app/image_file.h"

#include <iostream>

namespace discant {

void doDrawImageFile(Toolkit& toolkit, Window& window, std::string_view name, std::int16_t x,
                     std::int16_t y) {
    const bool hasFolder = toolkit.HasResourceFolder();
    if (!hasFolder) std::cerr << "Can't get the app bundle!\n";
    const auto path = hasFolder ? toolkit.FindResource(name) : std::nullopt;
    if (!path) {
        std::cerr << "Couldn't create the URL for our Image file!\n";
        return;
    }
    Drawing drawing(window);
    drawing->DrawImageFile(*path, {static_cast<double>(x), static_cast<double>(y)});
}

}  // namespace discant
