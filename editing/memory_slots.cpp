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

// The notes of `voice` in bars 1..length of `from`, in place of those `to` has there.
void CopyBars(const Piece& from, Piece& to, int voice, int length) {
    const int end = length * kTicksPerBar;
    VoiceNotes& notes = to.voices[static_cast<std::size_t>(voice)];
    std::erase_if(notes, [end](const Note& n) { return n.onset < end; });
    VoiceNotes kept;
    for (const Note& n : from.voices[static_cast<std::size_t>(voice)])
        if (n.onset < end) kept.push_back(n);
    notes.insert(notes.begin(), kept.begin(), kept.end());
}

// Nothing is cleared first, and the entry marker stays as it is; the key text and the rows that
// are on are drawn after the notes. The entry point follows the cantus recalled: a slot stored
// over a cantus typed shorter than the piece before it holds empty bars at its end, and a note
// typed after them would leave a hole in the cantus.
void Recall(Session& session, const Piece& slot) {
    Piece& piece = session.piece;
    const int length = SlotLength(slot);
    piece.lengthOfPiece = static_cast<std::int16_t>(length);
    CopyBars(slot, piece, kCantusVoice, length);
    CopyBars(slot, piece, kCounterpointVoice, length);
    int cantusEnd = length;
    while (cantusEnd > 0 && NoteAtBar(piece.Cantus(), cantusEnd) == nullptr) --cantusEnd;
    piece.playHead = static_cast<std::int16_t>(cantusEnd + 1);
    piece.counterpointShown = true;
    AssertPieceOk(piece);
    for (int bar = 1; bar <= length; ++bar) {
        PlotPieceNote(session, bar, kCantusVoice);
        PlotPieceNote(session, bar, kCounterpointVoice, true, kBlack, false);
    }
    RedrawKeyAndRows(session);
}

// Bars beyond the piece keep what the slot held before; they are never recalled. A soprano the
// score does not show (a failed search's) is not kept: a recalled piece shows its soprano.
void Store(Session& session, Piece& slot, int number) {
    const Piece& piece = session.piece;
    const int length = piece.lengthOfPiece;
    CopyBars(piece, slot, kCantusVoice, length);
    if (SopranoOnScore(session)) {
        CopyBars(piece, slot, kCounterpointVoice, length);
    } else {
        CopyBars(Piece{}, slot, kCounterpointVoice, length);
    }
    if (length > 0) SetSlotTitle(session, number, kStoredTitle);
    slot.lengthOfPiece = static_cast<std::int16_t>(length);
    AssertPieceOk(slot);
}

}  // namespace

void MemorySave(Session& session, std::int16_t slot) {
    if (slot < 1 || slot > kMemorySlots) return;
    Piece& memory = session.memorySave[static_cast<std::size_t>(slot)];
    if (session.piece.playHead <= 1) {
        if (session.mainWindow) Recall(session, memory);
    } else {
        Store(session, memory, slot);
    }
}

void MemoryClearAll(Session& session) {
    for (int slot = 1; slot <= kMemorySlots; ++slot)
        session.memorySave[static_cast<std::size_t>(slot)] = Piece{};
}

void ClearMemorySlots(Session& session) {
    for (int slot = 1; slot <= kMemorySlots; ++slot) SetSlotTitle(session, slot, "");
    MemoryClearAll(session);
}

}  // namespace discant
