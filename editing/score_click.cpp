#include "editing/score_click.h"

#include <cmath>
#include <optional>

#include "editing/engraved_window.h"
#include "editing/main_window_score.h"
#include "editing/refusal.h"
#include "editing/soprano_entry.h"
#include "editing/species_entry.h"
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

int FloorDiv7(int step) {
    return step >= 0 ? step / 7 : -((6 - step) / 7);
}

int Mod7(int step) {
    return step - 7 * FloorDiv7(step);
}

// The key's note at a staff place: the letter's natural, sharpened or flattened as the scale of
// the piece has it.
int PitchAt(int step, const ModeSpelling& spelling) {
    const int octave = FloorDiv7(step);
    const int letter = Mod7(step);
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

struct ClickedPlace {
    int position = 0;
    int step = 0;  // staff steps from C-1
};

// The bar and staff step a click names: on the grand staff by the columns of its bars; on an
// engraved score by its columns and the staff of the voice being entered. A counterpoint written
// by beats is clicked by beats (SpeciesClick).
std::optional<ClickedPlace> PlaceOfClick(const Session& session, double x, double y, bool soprano) {
    if (session.Engraved()) {
        const std::optional<EngravedClick> click = ClickOnEngraving(session, {x, y});
        const int voice = soprano ? kCounterpointVoice : kCantusVoice;
        if (!click || click->voice != voice) return std::nullopt;
        return ClickedPlace{click->bar, click->step};
    }
    const int position = static_cast<int>(std::lround((x - NoteX(0)) / NOTE_SPACE_X));
    if (std::abs(x - NoteX(position)) > kColumnHalfWidth) return std::nullopt;
    return ClickedPlace{
        position, kMiddleCStep + static_cast<int>(std::lround((y - kMiddleCY) / NOTE_SPACE_Y))};
}

// The key's note at a staff place, Shift a semitone higher and Alt lower, and its spelling as
// clicked: the place names the letter.
struct ClickedPitch {
    int pitch = 0;
    std::optional<Spelling> spelled;
};
ClickedPitch PitchOfClick(const Session& session, int step, ClickModifier modifier) {
    const int shift = modifier == ClickModifier::Shift ? 1
                      : modifier == ClickModifier::Alt ? -1
                                                       : 0;
    const ModeSpelling spelling = SpellingOf(TutorProblem(session));
    const int pitch = PitchAt(step, spelling) + shift;
    const int alter = pitch - kNaturalSemitones[Mod7(step)] - 12 * FloorDiv7(step);
    return {pitch,
            alter >= -1 && alter <= 1
                ? std::optional(Spelling{"CDEFGAB"[Mod7(step)], static_cast<std::int8_t>(alter)})
                : std::nullopt};
}

// A click on the counterpoint's staff of an engraved piece written by beats: the beat nearest
// the click, the place clicked.
void SpeciesClick(Session& session, double x, double y, ClickModifier modifier) {
    const std::optional<EngravedClick> click = ClickOnEngraving(session, {x, y});
    const std::optional<int> tick = BeatTickAt(session, x);
    if (!click || click->voice != kCounterpointVoice || !tick) {
        Beep(session);
        return;
    }
    const ClickedPitch clicked = PitchOfClick(session, click->step, modifier);
    const Note* there = nullptr;
    if (SopranoOnScore(session)) {
        for (const Note& note : session.piece.Counterpoint())
            if (note.onset == *tick) there = &note;
    }
    ClickSpeciesCounterpoint(session, *tick, clicked.pitch, clicked.spelled,
                             there != nullptr && StepOf(*there) == click->step);
}

}  // namespace

void ClickScore(Session& session, double x, double y, ClickModifier modifier) {
    if (!session.mainWindow) return;
    Piece& piece = session.piece;
    const bool soprano = EnteringSoprano(session);
    if (soprano && WritesByBeats(piece) && session.Engraved())
        return SpeciesClick(session, x, y, modifier);
    const int last = soprano ? piece.playHead - 1 : std::min<int>(piece.playHead, kPositions - 1);
    const std::optional<ClickedPlace> place = PlaceOfClick(session, x, y, soprano);
    if (!place || place->position < 1 || place->position > last) {
        Beep(session);
        return;
    }
    const int position = place->position;
    const int step = place->step;
    // The clicked line or space names the letter; Shift and Alt raise or lower the key's note.
    const auto [pitch, clicked] = PitchOfClick(session, step, modifier);
    const ModeSpelling spelling = SpellingOf(TutorProblem(session));
    if (soprano) {
        const Note* there = SopranoNoteAt(session, position);
        if (there != nullptr && StepOf(*there) == step) {
            EraseSopranoNote(session, position);
        } else if (IsCandidate(pitch)) {
            WriteSopranoNote(session, position, pitch, clicked);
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
    PutWholeNote(piece, kCantusVoice, position, pitch,
                 clicked.value_or(WrittenSpelling(spelling, pitch)));
    PlotPieceNote(session, position, kCantusVoice);
    if (position == piece.playHead) {
        ++piece.playHead;
        score.PlotNextEntryMarker(piece.playHead, static_cast<std::int16_t>(piece.playHead - 1));
    }
}

}  // namespace discant
