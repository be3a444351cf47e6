#pragma once

// A solved-looking piece put straight into the model: the cantus and soprano pitches of
// positions 1..n (0 leaves a record empty), lengthOfPiece n and playHead n + 1.

#include <vector>

#include "model/composition.h"

namespace discant::testing {

inline void SetPiece(Composition& c, const std::vector<int>& cantus,
                     const std::vector<int>& soprano = {}) {
    for (std::size_t i = 0; i < cantus.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        if (cantus[i] != 0) FillNote(c, cantus[i], position, kCantus);
        if (i < soprano.size() && soprano[i] != 0) FillNote(c, soprano[i], position, kSoprano);
    }
    c.lengthOfPiece = static_cast<std::int16_t>(cantus.size());
    c.playHead = static_cast<std::int16_t>(cantus.size() + 1);
}

}  // namespace discant::testing
