#pragma once

// Fux's two-voice examples in the Dorian mode, every species, the cantus below and above, read
// from tests/data/fux_dorian.txt as pieces: the test data every exchange of a piece is tried on.

#include <string>
#include <vector>

#include "model/piece.h"

namespace discant::testing {

struct FuxExample {
    std::string figure;
    Piece piece;  // D Dorian, bars 1..11 loaded, the counterpoint shown
    // The voices as the data file writes them, the upper first ("cantus       D4w | F4w ...").
    std::vector<std::string> lines;
};

// The examples of the data file; a line it cannot read fails the test that asked.
std::vector<FuxExample> FuxExamples();

}  // namespace discant::testing
