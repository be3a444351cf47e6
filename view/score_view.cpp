#include "view/score_view.h"

#include <algorithm>

#include "view/check_marks.h"
#include "view/engraved_score.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/key_signature.h"
#include "model/record_grid.h"
#include "view/engraved_score.h"
#include "view/score_layout.h"

namespace discant {

namespace {

// y = 35 * octave + 5 * letter index - 55, so G of octave 4 sits on the lowest line (120).
double NoteY(const NoteRecord& note, int letterIndex) {
    return 35 * note.octave + NOTE_SPACE_Y * letterIndex - 55;
}

// How far a stepped-aside accidental moves left, and the nearest two accidentals in one
// column may be without touching (a seventh: a sixth or closer collides).
constexpr double kAccidentalWidth = 10;
constexpr double kAccidentalClearance = 6 * NOTE_SPACE_Y;

bool HasAccidental(const NoteRecord& note) {
    return note.accidental == kSharp || note.accidental == kFlat;
}

double NoteY(const NoteRecord& note) {
    const std::string_view name = NameOf(note);
    return name.empty() ? 0 : NoteY(note, name[0] - 'A' + 1);
}

// The lower of two accidentals that would touch steps aside; on a unison, the cantus's.
bool StepsAside(const NoteRecord& note, const std::optional<NoteRecord>& partner) {
    if (!partner || !HasAccidental(note) || !HasAccidental(*partner)) return false;
    if (NameOf(note).empty() || NameOf(*partner).empty()) return false;
    const double below = NoteY(*partner) - NoteY(note);
    if (below >= kAccidentalClearance) return false;
    return below > 0 || (below == 0 && note.voice == kCantus && partner->voice != kCantus);
}

// Two heads a second apart or on one line would merge into one: the soprano's stands half a head
// to the right of the cantus's, the two rings crossing, still clear of the barline; the signs
// stay left of both.
constexpr double kBesidePartner = 4.5;

bool Displaced(const NoteRecord& note, const std::optional<NoteRecord>& partner) {
    if (!partner || note.voice == kCantus || partner->voice != kCantus) return false;
    if (NameOf(note).empty() || NameOf(*partner).empty()) return false;
    return std::abs(NoteY(note) - NoteY(*partner)) <= NOTE_SPACE_Y;
}

double AccidentalX(double x, const NoteRecord& note, const std::optional<NoteRecord>& partner) {
    return x - 10 - (StepsAside(note, partner) ? kAccidentalWidth : 0);
}

// Both columns of signs left of a head, at one note's height; clear of the heads and ledger
// lines of this position and the one before.
Rect AccidentalColumns(double x, double y) {
    return {x - 12 - kAccidentalWidth, y - 15, 11 + kAccidentalWidth, 30};
}

void ShowAccidental(Drawing& drawing, Point at, const NoteRecord& note) {
    if (note.accidental == kSharp) drawing->ShowText(at, SHARP_CHR);
    if (note.accidental == kFlat) drawing->ShowText(at, FLAT_CHR);
}

}  // namespace

std::string KeyText(const Piece& piece) {
    const VoiceNotes& cantus = piece.Cantus();
    const auto final = std::find_if(cantus.rbegin(), cantus.rend(), [&](const Note& n) {
        return n.onset < piece.lengthOfPiece * kTicksPerBar;
    });
    if (final == cantus.rend()) return std::string(KeyModeDisplayName(piece.mode));
    const Spelling tonic = final->spelling;
    std::string name = LetterName(tonic) + " " + std::string(KeyModeDisplayName(piece.mode));
    const int fifths = KeySignatureOf(tonic, piece.mode).fifths;
    if (fifths == 0) return name;
    const int count = std::abs(fifths);
    return name + ", " + std::to_string(count) + (fifths > 0 ? " sharp" : " flat") +
           (count > 1 ? "s" : "");
}

std::optional<NoteRecord> ShownPartner(const Piece& piece, int position, int voice) {
    if (position < 1 || position >= kPositions) return std::nullopt;
    const int otherVoice = voice == kCantus ? kSoprano : kCantus;
    const Note* other = NoteAtBar(piece.voices[static_cast<std::size_t>(otherVoice)], position);
    if (other == nullptr || (voice != kCantus && position >= piece.playHead)) return std::nullopt;
    return RecordOfNote(*other, otherVoice);
}

void ScoreView::DrawGrandStaff() {
    if (engraved_) return;
    Drawing drawing(window_);
    drawing->SetFillColor(kBlack);
    for (int staffBottom : {120, 180}) {  // the bass staff, then the treble staff
        for (int line = 0; line < 5; ++line) {
            drawing->FillRect(
                {STAFF_ORIGIN_X, static_cast<double>(staffBottom + 10 * line), kStaffWidth, 1});
        }
    }
    const double height = kStaffTop - kStaffBottom;
    drawing->FillRect({STAFF_ORIGIN_X, kStaffBottom, 1, height});  // the staves joined
    for (int p = 1; p < kPositions - 1; ++p)
        drawing->FillRect({NoteX(p) + kBarlineAfterNote, kStaffBottom, 1, height});
    drawing->FillRect({kFinalThinX, kStaffBottom, 1, height});
    drawing->FillRect({kFinalThickX, kStaffBottom, kFinalThickWidth, height});
}

void ScoreView::DrawClefs() {
    if (engraved_) return;
    Drawing drawing(window_);
    drawing->SelectFont(kMusicFont, MAESTRO_FONTSIZE);
    drawing->SetFillColor(kBlack);
    drawing->ShowText({STAFF_ORIGIN_X, 150}, F_CLEF_CHR);
    drawing->ShowText({STAFF_ORIGIN_X, 190}, G_CLEF_CHR);
}

void ScoreView::DrawKey(Piece& piece) {
    if (Control* mode = window_.FindControl(ModeCtrlID)) {
        piece.mode = static_cast<std::int16_t>(mode->Value() - 1);
    }
    const Note* first = NoteAtBar(piece.Cantus(), 1);
    Drawing drawing(window_);
    drawing->SetFillColor(kBlack);
    drawing->SelectFont(kTextFont, KEY_TEXT_SIZE);
    // Under an engraving the key text takes the check's row, which the engraving leaves empty.
    const double y = engraved_ ? kCheckMarkRow.y + 2 : 100;
    if (IsChurchMode(piece.mode)) {
        drawing->ShowText({STAFF_ORIGIN_X, y}, KeyText(piece));
        return;
    }
    // The tonic with its sign: a key of B flat is not a key of B.
    drawing->ShowText({STAFF_ORIGIN_X, y}, first ? LetterName(first->spelling) : std::string());
    drawing->ShowText({35, y}, KeyModeDisplayName(piece.mode));
}

void ScoreView::PlotNote(std::int16_t position, NoteRecord note, bool draw, RGBA color,
                         const std::optional<NoteRecord>& partner) {
    if (engraved_) return;
    // A partner whose accidental must now step aside, or whose head must stand beside this
    // one, is drawn again once this note is.
    const bool partnerSteps = partner && StepsAside(*partner, note);
    const bool partnerMoves = draw && partner && Displaced(*partner, note);
    {
        Drawing drawing(window_);
        drawing->SetShouldSmoothFonts(true);
        drawing->SetShouldAntialias(true);
        drawing->SelectFont(kMusicFont, NOTE_FONTSIZE);
        const std::string_view name = NameOf(note);
        if (name.empty()) {
            toolkit_.SysBeep(30);
        } else {
            const double x = NoteX(position);
            const double y = NoteY(note, name[0] - 'A' + 1);
            const double headX = x + (Displaced(note, partner) ? kBesidePartner : 0);
            // A sign painted over in white leaves its edges: the sign's columns are cleared whole.
            if (partnerSteps || (!draw && StepsAside(note, partner))) {
                drawing->SetFillColor(kWhite);
                drawing->FillRect(AccidentalColumns(x, partnerSteps ? NoteY(*partner) : y));
            }
            if (draw) {
                drawing->SetFillColor(color);
                drawing->ShowText({headX, y}, WHOLE_NOTE_CHR);
            } else {
                drawing->SetFillColor(kWhite);
                drawing->FillRect({headX - 15, y - 20, 40, 40});
            }
            ShowAccidental(drawing, {AccidentalX(x, note, partner), y}, note);
            // The first line lies half a space toward the staff when the head is in a space; the
            // others follow toward the staff, 10 apart.
            const int count = note.ledgerLines < 0 ? -note.ledgerLines : note.ledgerLines;
            const int towardStaff = note.ledgerLines > 0 ? -1 : 1;
            for (int i = 0; i < count; ++i) {
                const double ly = y + towardStaff * (NOTE_SPACE_Y * note.ledgerShift + 10 * i);
                drawing->FillRect({x - 1, ly, LEDGERLINE_LEN, 1});
                if (headX != x) drawing->FillRect({headX - 1, ly, LEDGERLINE_LEN, 1});
            }
        }
    }
    // The white square may have crossed staff lines.
    DrawGrandStaff();
    FlushWindow();
    if (!partner || NameOf(note).empty()) return;
    if (!draw) {
        PlotNote(position, *partner, true);
    } else if (partnerSteps || partnerMoves) {
        PlotNote(position, *partner, true, kBlack, note);
    }
}

void ScoreView::EraseAllNotes(const Piece& piece, std::int16_t count) {
    if (engraved_) return;
    const Grid note = GridOf(piece);
    for (std::int16_t p = 1; p <= count && p < kPositions; ++p) {
        for (int voice : {kCantus, kSoprano}) {
            const NoteRecord& record =
                note[static_cast<std::size_t>(p)][static_cast<std::size_t>(voice)];
            if (record.pitch != 0) PlotNote(p, record, false);
        }
    }
}

void ScoreView::PlotNextEntryMarker(std::int16_t position, std::int16_t previous) {
    if (engraved_) return;
    const double y = STAFF_ORIGIN_Y + PLAYHEAD_OFFSET;
    Drawing drawing(window_);
    drawing->SetFillColor(kDarkGreen);
    drawing->FillRect({NoteX(position) + PLAYHEAD_OFFSET_X, y, 2, 10});
    if (previous > 0) {
        drawing->SetFillColor(kWhite);
        drawing->FillRect({NoteX(previous) + PLAYHEAD_OFFSET_X, y, 2, 10});
    }
    drawing->Flush();
}

void ScoreView::ClearMessage() {
    SetMessageLine({});
    Drawing drawing(window_);
    drawing->SetFillColor(kWhite);
    // An engraved score widens the window: a long message's tail lies beyond the grand staff's
    // message area.
    Rect line = messageArea;
    if (engraved_) line.width = std::max(line.width, window_.ContentBounds().width);
    drawing->FillRect(line);
}

void ScoreView::Message(std::string_view text, RGBA color) {
    ClearMessage();
    Drawing drawing(window_);
    drawing->SelectFont(kTextFont, 16);
    drawing->SetFillColor(color);
    drawing->ShowText({250, 70}, text);
    SetMessageLine(text);
}

void ScoreView::ClearScore() {
    SetMessageLine({});  // the staff area covers the message line
    if (engraved_) {
        Drawing drawing(window_);
        drawing->SetFillColor(kWhite);
        drawing->FillRect({staffArea.x, staffArea.y, window_.ContentBounds().width,
                           kEngravedScoreFloor - 1 - staffArea.y});
        return;
    }
    {
        Drawing drawing(window_);
        drawing->SetFillColor(kWhite);
        drawing->FillRect(staffArea);
    }
    DrawGrandStaff();
    DrawClefs();
    ClearRow(kHarmonicRow);
    ClearRow(kMelodicRow);
}

void ScoreView::SetMessageLine(std::string_view text) {
    if (messageLine_ != nullptr) messageLine_->assign(text);
}

void ScoreView::FlushWindow() {
    Drawing drawing(window_);
    drawing->Flush();
}

}  // namespace discant
