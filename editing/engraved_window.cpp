#include "editing/engraved_window.h"

#include <cmath>

#include "editing/main_window_score.h"
#include "editing/piece_changes.h"
#include "editing/soprano_entry.h"
#include "editing/species_entry.h"
#include "engine/intervals.h"
#include "view/check_marks.h"
#include "view/score_picture.h"

namespace discant {

namespace {

// Staff steps of the engraving count octaves from C0; the score's clicks from C-1.
constexpr int kStepsPerOctave = 7;

// The index in its voice of the note that begins at `onset`, if one does.
std::optional<int> IndexAt(const VoiceNotes& voice, int onset) {
    for (std::size_t i = 0; i < voice.size(); ++i)
        if (voice[i].onset == onset) return static_cast<int>(i);
    return std::nullopt;
}

// The note sounding at `tick`: a fifth-species fault may fall on a beat a longer note holds.
std::optional<int> IndexSounding(const VoiceNotes& voice, int tick) {
    for (std::size_t i = 0; i < voice.size(); ++i)
        if (voice[i].onset <= tick && tick < voice[i].End()) return static_cast<int>(i);
    return std::nullopt;
}

// The same for the note that begins bar `bar`.
std::optional<int> IndexAtBar(const VoiceNotes& voice, int bar) {
    return IndexAt(voice, (bar - 1) * kTicksPerBar);
}

void AddRowLabels(const Session& session, const Piece& piece, ScoreDecorations& marks) {
    const VoiceNotes& counterpoint = piece.Counterpoint();
    if (piece.species != 1 || counterpoint.empty()) return;
    const bool harmonic = session.display.showHIntervals;
    const bool melodic = session.display.showMIntervals;
    if (!harmonic && !melodic) return;
    const IntervalRow across = HarmonicLabels(piece, session.rules.rulebook);
    const IntervalRow steps = MelodicLabels(piece, session.rules.rulebook);
    const auto label = [](const IntervalRow& row, int position) {
        return position >= 0 && position < kPositions && row[static_cast<std::size_t>(position)]
                   ? std::string(*row[static_cast<std::size_t>(position)])
                   : std::string();
    };
    for (const Note& note : counterpoint) {
        const int bar = note.onset / kTicksPerBar + 1;
        if (harmonic) marks.harmonicLabels.push_back(label(across, bar));
        // The melodic row labels the step at the note it arrives on.
        if (melodic) marks.melodicLabels.push_back(label(steps, bar + 1));
    }
}

}  // namespace

ScoreDecorations DecorationsOf(const Session& session, std::optional<int> playbackBar) {
    const Piece piece = PieceOnScore(session);
    const TutorState& tutor = session.tutor;
    const bool byBeats = WritesByBeats(piece);
    ScoreDecorations marks;
    const auto& checked = tutor.checkShown.marks;
    // A mark's place is a bar in first species, a beat (a slot from 1) when written by beats.
    for (int place = 1; place < static_cast<int>(checked.size()); ++place) {
        const std::string& text = checked[static_cast<std::size_t>(place)];
        const bool chosen = tutor.checkShown.chosen == place;
        if (text.empty() && !chosen) continue;
        const RGBA fault = chosen ? kChosenFaultColor : kRed;
        const int onset = byBeats ? PlaceOnset(piece.species, place) : (place - 1) * kTicksPerBar;
        if (tutor.checkShown.cantus) {
            if (const auto cantus = IndexAtBar(piece.Cantus(), place))
                marks.marks.push_back({kCantusVoice, *cantus, fault, text});
        } else if (const auto index = IndexSounding(piece.Counterpoint(), onset)) {
            marks.marks.push_back({kCounterpointVoice, *index, fault, text});
        } else if (const auto cantus = IndexAtBar(piece.Cantus(), onset / kTicksPerBar + 1)) {
            marks.marks.push_back({kCantusVoice, *cantus, kBlack, text});  // "?": nothing yet
        }
    }
    for (int pitch : tutor.hintShown.notes)
        marks.hints.push_back(
            byBeats ? PlaceNote(session, tutor.hintShown.position, pitch)
                    : WholeNote(tutor.hintShown.position, pitch, SharpSpelling(pitch)));
    const std::optional<int> beat =
        byBeats && EnteringSoprano(session) ? NextEntryTick(session) : std::nullopt;
    if (beat) {
        marks.entryTick = *beat;
    } else if (piece.playHead >= 1 && piece.playHead < kPositions) {
        marks.entryTick = (piece.playHead - 1) * kTicksPerBar;
    }
    if (playbackBar) marks.playbackTick = (*playbackBar - 1) * kTicksPerBar;
    AddRowLabels(session, piece, marks);
    return marks;
}

void RefreshScore(Session& session, std::optional<int> playbackBar) {
    if (!session.mainWindow) return;
    Window& window = *session.mainWindow;
    if (!session.Engraved()) {
        if (!session.engraving) return;
        // Back to the grand staff: the window's own size, nothing of the engraving left.
        session.engraving.reset();
        window.SetDrawingSize(kScorePictureWidth, kScorePictureHeight);
        {
            Drawing drawing(window);
            drawing->SetFillColor(kWhite);
            drawing->FillRect({0, 0, kScorePictureWidth, kScorePictureHeight});
        }
        RedrawPiece(session, session.piece.playHead);
        return;
    }
    // A failed search's beginning shown as partial results is engraved as a found line is.
    Piece shown = PieceOnScore(session);
    shown.counterpointShown = SopranoOnScore(session);
    session.engraving = DrawEngravedWindow(window, shown, DecorationsOf(session, playbackBar));
    // The check's marks stand above the notes; its row under the staves holds the key text.
    ClearCheckMarks(window);
    const Piece& piece = session.piece;
    if (NoteAtBar(piece.Cantus(), 1) != nullptr) DrawKey(session);
}

std::optional<EngravedClick> ClickOnEngraving(const Session& session, Point at) {
    if (!session.engraving) return std::nullopt;
    const Engraving& engraving = *session.engraving;
    const std::optional<ScoreSpot> spot = engraving.SpotAt(at);
    if (!spot) return std::nullopt;
    EngravedClick click;
    click.voice = spot->voice;
    click.step = spot->step + kStepsPerOctave;
    click.bar = spot->onset / kTicksPerBar + 1;
    // Right of the last bar's notes, nearer the place of the next bar: that bar.
    const int end = engraving.bars * kTicksPerBar;
    const double last = engraving.TickX((engraving.bars - 1) * kTicksPerBar);
    if (engraving.bars > 0 && at.x > (last + engraving.TickX(end)) / 2)
        click.bar = engraving.bars + 1;
    return click;
}

}  // namespace discant
