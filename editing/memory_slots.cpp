#include "editing/memory_slots.h"

#include "editing/main_window_score.h"

namespace discant {

namespace {

constexpr std::string_view kStoredTitle = "S";

void SetSlotTitle(Session& session, int slot, std::string_view title) {
    if (!session.drawerWindow) return;
    if (Control* button = session.drawerWindow->FindControl(memControlID(slot)))
        button->SetTitle(title);
}

// Nothing is cleared first, and the entry marker stays as it is; the key text and the rows that
// are on are drawn after the notes.
void Recall(Session& session, const MemorySlot& slot) {
    Composition& c = session.composition;
    c.lengthOfPiece = SlotLength(slot);
    MainWindowScore view(session);
    for (c.playHead = 1; c.playHead <= c.lengthOfPiece && c.playHead < kPositions; ++c.playHead) {
        const auto p = static_cast<std::size_t>(c.playHead);
        c.note[p] = slot[p];
        for (int voice : {kCantus, kSoprano}) {
            const NoteRecord& record = c.note[p][static_cast<std::size_t>(voice)];
            if (record.pitch != 0) view.PlotNote(c.playHead, record, true);
        }
    }
    c.playHead = static_cast<std::int16_t>(c.lengthOfPiece + 1);
    c.solutionFound = 1;
    RedrawKeyAndRows(session);
}

// Positions beyond the piece keep what the slot held before; they are never recalled. A soprano
// the score does not show (a failed search's) is not kept: a recalled piece shows its soprano.
void Store(Session& session, MemorySlot& slot, int number) {
    const Composition& c = session.composition;
    const bool soprano = SopranoOnScore(session);
    int copied = 0;
    for (int p = 1; p <= c.lengthOfPiece && p < kPositions; ++p, ++copied) {
        VoicePair& kept = slot[static_cast<std::size_t>(p)];
        kept = c.note[static_cast<std::size_t>(p)];
        if (!soprano) ClearANoteRecord(kept[kSoprano]);
    }
    if (copied > 0) SetSlotTitle(session, number, kStoredTitle);
    slot[0][kCantus].pitch = c.lengthOfPiece;
}

}  // namespace

void MemorySave(Session& session, std::int16_t slot) {
    if (slot < 1 || slot > kMemorySlots) return;
    MemorySlot& memory = session.composition.memorySave[static_cast<std::size_t>(slot)];
    if (session.composition.playHead <= 1) {
        if (session.mainWindow) Recall(session, memory);
    } else {
        Store(session, memory, slot);
    }
}

void MemoryClearAll(Composition& c) {
    for (int slot = 1; slot <= kMemorySlots; ++slot) {
        for (auto& position : c.memorySave[static_cast<std::size_t>(slot)]) {
            for (auto& record : position) ClearANoteRecord(record);
        }
    }
}

void ClearMemorySlots(Session& session) {
    for (int slot = 1; slot <= kMemorySlots; ++slot) SetSlotTitle(session, slot, "");
    MemoryClearAll(session.composition);
}

}  // namespace discant
