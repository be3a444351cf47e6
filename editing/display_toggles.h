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
// The View menu's item "Grand Staff" ("Gstf").
inline constexpr int kGrandStaffItem = 5;

// Switched on, it draws the soprano the model holds (a failed search leaves its longest
// admissible prefix there) and the rows that are on; switched off, it leaves the score alone.
void ToggleShowPartial(Session& session, const CommandEvent& event);

// `row` is kHarmonicRow or kMelodicRow: switched on, its labels are drawn; off, it is cleared.
void ToggleIntervalRow(Session& session, const CommandEvent& event, std::int16_t row);

// A first-species piece from the grand staff onto a staff a voice, or back, drawn anew; its item
// is checked while the piece stands on the grand staff. Another species beeps.
void ToggleGrandStaff(Session& session, const CommandEvent& event);

}  // namespace discant
