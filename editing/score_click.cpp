#include "editing/score_click.h"

#include <cmath>

#include "editing/main_window_score.h"
#include "editing/soprano_entry.h"
#include "editing/tutor_commands.h"
#include "engine/mode_spelling.h"
#include "model/spelling.h"
#include "view/score_layout.h"

namespace discant {

namespace {

constexpr double kColumnHalfWidth = 20;
constexpr double kMiddleCY = 170;
constexpr int kMiddleCStep = 35;  // staff steps from C-1: five octaves of seven letters
constexpr int kNaturalSemitones[7] = {0, 2, 4, 5, 7, 9, 11};  // C D E F G A B

int LetterIndex(char name) {
    return (name - 'C' + 7) % 7;
}

// The staff place a note is drawn at, in diatonic steps.
int StepOf(const Note& note) {
    const int natural = note.pitch - note.spelling.alter;
    const int octave = natural >= 0 ? natural / 12 : -((11 - natural) / 12);
    return 7 * octave + LetterIndex(note.spelling.letter);
}

// The key's note at a staff place: the letter's natural, sharpened or flattened as the scale of
// the piece has it.
int PitchAt(int step, const ModeSpelling& spelling) {
    const int octave = step >= 0 ? step / 7 : -((6 - step) / 7);
    const int letter = step - 7 * octave;
    int pitch = 12 * octave + kNaturalSemitones[letter];
    for (int pc = 0; pc < 12; ++pc) {
        const SpelledPitch& spelled = spelling.byPitchClass[static_cast<std::size_t>(pc)];
        if (((spelling.scale >> pc) & 1) != 0 && spelled.letter == letter) {
            pitch += spelled.accidental;
            break;
        }
    }
    return pitch;
}

void Beep(Session& session) {
    session.toolkit.SysBeep(30);
}

}  // namespace

void ClickScore(Session& session, double x, double y, ClickModifier modifier) {
    if (!session.mainWindow) return;
    Piece& piece = session.piece;
    const int position = static_cast<int>(std::lround((x - NoteX(0)) / NOTE_SPACE_X));
    const bool soprano = EnteringSoprano(session);
    const int last = soprano ? piece.playHead - 1 : std::min<int>(piece.playHead, kPositions - 1);
    if (position < 1 || position > last || std::abs(x - NoteX(position)) > kColumnHalfWidth) {
        Beep(session);
        return;
    }
    const int step = kMiddleCStep + static_cast<int>(std::lround((y - kMiddleCY) / NOTE_SPACE_Y));
    const int shift = modifier == ClickModifier::Shift ? 1
                      : modifier == ClickModifier::Alt ? -1
                                                       : 0;
    const int pitch = PitchAt(step, SpellingOf(TutorProblem(session))) + shift;
    if (soprano) {
        const Note* there = SopranoNoteAt(session, position);
        if (there != nullptr && StepOf(*there) == step) {
            EraseSopranoNote(session, position);
        } else if (IsCandidate(pitch)) {
            WriteSopranoNote(session, position, pitch);
        } else {
            Beep(session);
        }
        return;
    }

    const Note* there = NoteAtBar(piece.Cantus(), position);
    const bool written = position < piece.playHead && there != nullptr;
    ScoreView score = session.Score();
    if (written && StepOf(*there) == step) {
        if (position == piece.playHead - 1) {
            PlotPieceNote(session, position, kCantusVoice, false);
            score.PlotNextEntryMarker(static_cast<std::int16_t>(position), piece.playHead);
            --piece.playHead;
        } else {
            Beep(session);  // the cantus has no gaps
        }
        return;
    }
    if (!OnTheStaves(pitch)) {
        Beep(session);
        return;
    }
    if (written) PlotPieceNote(session, position, kCantusVoice, false);
    PutWholeNote(piece, kCantusVoice, position, pitch);
    PlotPieceNote(session, position, kCantusVoice);
    if (position == piece.playHead) {
        ++piece.playHead;
        score.PlotNextEntryMarker(piece.playHead, static_cast<std::int16_t>(piece.playHead - 1));
    }
}

}  // namespace discant
