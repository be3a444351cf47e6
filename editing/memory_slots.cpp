#include "editing/memory_slots.h"

#include <algorithm>
#include <string>

#include "editing/main_window_score.h"

namespace discant {

namespace {

constexpr std::string_view kStoredTitle = "S";
constexpr int kNotesNamed = 5;

void SetSlotTitle(Session& session, int slot, std::string_view title) {
    if (!session.drawerWindow) return;
    if (Control* button = session.drawerWindow->FindControl(memControlID(slot)))
        button->SetTitle(title);
}

// "D3": the note's letter and sign, and the octave of its letter's natural, C4 being middle C.
std::string ScientificName(const Note& note) {
    std::string name(1, note.spelling.letter);
    if (note.spelling.alter > 0) name.append(static_cast<std::size_t>(note.spelling.alter), '#');
    if (note.spelling.alter < 0) name.append(static_cast<std::size_t>(-note.spelling.alter), 'b');
    return name + std::to_string((note.pitch - note.spelling.alter) / 12 - 1);
}

// The words shown while the pointer rests on a slot's button: what it holds, then what it does.
void ShowSlotContents(Session& session, int number) {
    if (!session.drawerWindow) return;
    Control* button = session.drawerWindow->FindControl(memControlID(number));
    if (button == nullptr) return;
    const Piece& slot = session.memorySave[static_cast<std::size_t>(number)];
    const int length = SlotLength(slot);
    std::string holds;
    for (int bar = 1; bar <= std::min(length, kNotesNamed); ++bar) {
        const Note* note = NoteAtBar(slot.Cantus(), bar);
        holds += (holds.empty() ? "" : " ") + (note ? ScientificName(*note) : std::string("-"));
    }
    if (length > kNotesNamed) holds += " \u2026 (" + std::to_string(length) + " bars)";
    if (length == 0) holds = "empty";
    button->SetHelpText("Slot " + std::to_string(number) + ": " + holds +
                        ". Stores the piece; on an empty composition, brings it back");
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
    ShowSlotContents(session, number);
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
    ShowMemorySlots(session);
}

void ShowMemorySlots(Session& session) {
    for (int slot = 1; slot <= kMemorySlots; ++slot) ShowSlotContents(session, slot);
}

}  // namespace discant
