#pragma once

// The three switches of the Options menu: showing partial results ("wtch") and the harmonic and
// melodic interval rows ("intH", "intM"). Each marks its item in the menu that sent it.

#include "editing/session.h"
#include "view/toolkit.h"

namespace discant {

// Items of the menu that sends the toggles.
inline constexpr int kShowPartialItem = 1;
inline constexpr int kHarmonicRowItem = 2;
inline constexpr int kMelodicRowItem = 3;

// Switched on, it draws the soprano the model holds (a failed search leaves its longest
// admissible prefix there) and the rows that are on; switched off, it leaves the score alone.
void ToggleShowPartial(Session& session, const CommandEvent& event);

// `row` is kHarmonicRow or kMelodicRow: switched on, its labels are drawn; off, it is cleared.
void ToggleIntervalRow(Session& session, const CommandEvent& event, std::int16_t row);

}  // namespace discant
