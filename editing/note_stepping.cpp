#include "editing/note_stepping.h"

#include <optional>
#include <string_view>

#include "editing/main_window_score.h"
#include "editing/refusal.h"
#include "editing/soprano_entry.h"
#include "editing/tutor_commands.h"
#include "engine/candidates.h"
#include "engine/mode_spelling.h"
#include "model/piece_edit.h"
#include "model/record_grid.h"
#include "model/spelling.h"

namespace discant {

namespace {

// Transposition keeps the piece between these.
constexpr std::int16_t kHighestTransposed = 79;
constexpr std::int16_t kLowestTransposed = 34;

// +1 for the up arrow, -1 for the down arrow, 0 for any other part.
int DirectionOf(std::int16_t part) {
    if (part == kControlUpButtonPart) return +1;
    if (part == kControlDownButtonPart) return -1;
    return 0;
}

}  // namespace

void StepLastNote(Session& session, int direction) {
    if (EnteringSoprano(session)) return MoveLastSopranoNote(session, direction);
    Piece& piece = session.piece;
    if (piece.playHead <= 1 || !session.mainWindow) return;
    const int last = piece.playHead - 1;
    const Note* note = NoteAtBar(piece.Cantus(), last);
    // An empty bar (a recalled piece may end in one) has no note to move: stepping it would make a
    // note of pitch 1 out of nothing.
    const bool refused = note == nullptr || (direction > 0 && note->pitch >= kHighestStaffPitch) ||
                         (direction < 0 && note->pitch <= kLowestStaffPitch);
    if (refused) {
        Beep(session);
        return;
    }
    ScoreView score = session.Score();
    score.PlotNote(static_cast<std::int16_t>(last), RecordOfNote(*note, kCantus), false);
    // Spelled anew, as the piece and its mode spell the new pitch.
    const int pitch = note->pitch + direction;
    PutWholeNote(piece, kCantusVoice, last, pitch, SpellingOnScore(session, pitch));
    score.PlotNote(static_cast<std::int16_t>(last),
                   RecordOfNote(*NoteAtBar(piece.Cantus(), last), kCantus), true);
}

void Transpose(Piece& piece, int voice, int interval, int letters, const ModeSpelling& key) {
    VoiceNotes& notes = piece.voices[static_cast<std::size_t>(voice)];
    if (NoteAtBar(notes, 1) == nullptr) return;
    constexpr std::string_view kLetters = "CDEFGAB";
    for (Note& note : notes) {
        if (note.onset >= piece.lengthOfPiece * kTicksPerBar) break;
        note.pitch = static_cast<std::int16_t>(note.pitch + interval);
        const std::size_t from = kLetters.find(note.spelling.letter);
        const char letter = kLetters[(from + static_cast<std::size_t>(letters)) % 7];
        const int alter = ((note.pitch - LetterPitchClass(letter)) % 12 + 18) % 12 - 6;
        note.spelling = alter >= -1 && alter <= 1
                            ? Spelling{letter, static_cast<std::int8_t>(alter)}
                            : WrittenSpelling(key, note.pitch);
    }
    AssertPieceOk(piece);
}

void TransposePiece(Session& session, std::int16_t interval) {
    Piece& piece = session.piece;
    if (!session.mainWindow) return;
    std::int16_t low = 0;
    const std::int16_t high = FindHighLow(piece, low);
    const bool octave = interval == 12 || interval == -12;
    const bool positionOneEmpty =
        NoteAtBar(piece.Cantus(), 1) == nullptr && NoteAtBar(piece.Counterpoint(), 1) == nullptr;
    const bool refused = (interval > 0 && high + interval > kHighestTransposed) ||
                         (interval < 0 && low + interval < kLowestTransposed) ||
                         (octave && positionOneEmpty);
    if (refused) {
        Beep(session);
        return;
    }
    session.Score().EraseAllNotes(piece, piece.lengthOfPiece);
    SearchProblem before = ProblemOf(piece, session.rules.kRulesCheckBox, session.rules.rulebook);
    // In the key a check takes: that of the first cantus note.
    if (const Note* first = NoteAtBar(piece.Cantus(), 1))
        before.keyNumber = static_cast<std::int16_t>(PitchClass(first->pitch));
    // The mode a Modal piece makes goes with it, by name: D Dorian a tone up is E Dorian, though
    // its notes alone would make E Aeolian.
    const std::optional<std::int16_t> named = ChurchModeOf(before);
    if (session.rules.rulebook == Rulebook::Textbook && named && before.length > 0 &&
        !IsChurchMode(piece.mode)) {
        piece.mode = *named;
        if (Control* mode = session.mainWindow->FindControl(ModeCtrlID))
            mode->SetValue(piece.mode + 1);
    }
    piece.keyNumber = static_cast<std::int16_t>(PitchClass(before.keyNumber + interval));
    SearchProblem moved = before;
    for (int p = 1; p <= moved.length; ++p) moved.cantus[static_cast<std::size_t>(p)] += interval;
    moved.keyNumber = piece.keyNumber;
    moved.keyModeNumber = piece.mode;
    moved.writtenPcs = 0;
    // Each letter moves as the tonic's does, into the key's own spelling of the new tonic.
    const ModeSpelling was = SpellingOf(before), key = SpellingOf(moved);
    const int letters =
        ((key.Spell(key.finalPc).letter - was.Spell(was.finalPc).letter) % 7 + 7) % 7;
    // A soprano the score does not show moves with the piece, unseen. Each voice is drawn as it
    // moves, the soprano first.
    for (const int voice : {kCounterpointVoice, kCantusVoice}) {
        Transpose(piece, voice, interval, letters, key);
        if (voice == kCounterpointVoice && !SopranoOnScore(session)) continue;
        for (int bar = 1; bar <= piece.lengthOfPiece; ++bar) PlotPieceNote(session, bar, voice);
    }
    RedrawKeyAndRows(session);
}

void DrawerWindowLastEntryActionHandler(Session& session, Control& /*control*/, std::int16_t part) {
    if (const int direction = DirectionOf(part)) StepLastNote(session, direction);
}

void DrawerWindowTransposeActionHandler(Session& session, Control& /*control*/, std::int16_t part) {
    if (const int direction = DirectionOf(part))
        TransposePiece(session, static_cast<std::int16_t>(direction));
}

void DrawerWindowTransposeOctaveActionHandler(Session& session, Control& /*control*/,
                                              std::int16_t part) {
    if (const int direction = DirectionOf(part))
        TransposePiece(session, static_cast<std::int16_t>(12 * direction));
}

}  // namespace discant
