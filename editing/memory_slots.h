#pragma once

// The drawer's six memory slots: a slot button stores the piece while notes are entered and
// brings the stored piece back while the composition is empty. Slots last for the run only.

#include <cstdint>

#include "editing/session.h"

namespace discant {

inline constexpr int kMemorySlots = 6;

// The button of slot 1 is "drwr" 6, of slot 6 "drwr" 11. Its title "S" marks a stored slot; its
// help text names what the slot holds.
constexpr ControlID memControlID(int slot) {
    return {"drwr", slot + 5};
}

// The length of the piece a slot holds.
inline std::int16_t SlotLength(const Piece& slot) {
    return slot.lengthOfPiece;
}

// Recalls slot 1..6 when nothing is entered (playHead 1), else stores the piece of length
// lengthOfPiece into it. Another slot number does nothing.
void MemorySave(Session& session, std::int16_t slot);

// Empties the six slots, so that each holds a piece of length 0.
void MemoryClearAll(Session& session);

// "MemC": the slot buttons lose their titles, then the slots are emptied.
void ClearMemorySlots(Session& session);

// Each slot button's words (shown while the pointer rests on it) say what the slot holds: the
// first notes of its cantus ("Slot 2: D3 F3 E3 D3 G3 … (11 bars)") or "empty". Kept up to date
// by storing and clearing; the drawer's making calls it.
void ShowMemorySlots(Session& session);

}  // namespace discant
