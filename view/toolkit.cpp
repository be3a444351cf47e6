#include "view/toolkit.h"

namespace discant {

std::optional<FourCC> FourCC::Padded(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    FourCC code;
    for (std::size_t i = 0; i < text.size(); ++i) code.chars_[i] = text[i];
    return code;
}

}  // namespace discant
