/*
 * Paints an engraved score on a canvas and fits the window to it. DrawEngravedWindow reserves room
 * for the pale hint heads and the entry column, has the piece laid out, sizes the window and
 * passes the layout to DrawEngraving, which paints it from back to front through a Painter. The
 * places of the hints are worked out once for the layout and once for the painting, by the same
 * functions from the same hints, so the room reserved matches the heads drawn. The caller gets the
 * layout back.
 */
#include "view/engraved_score.h"

#include <algorithm>

#include "model/key_signature.h"
#include "view/score_layout.h"
#include "view/score_picture.h"

namespace discant {

namespace {

constexpr double kMarkSize = 10, kLabelSize = 12;  // at a space of 10

// Where a pale head stands in its column. Heads a second apart, or on one line with different
// signs (B flat and B), cannot share it: as in a chord, the upper of the two stands to the
// right (beside one on its own line, further, with its sign always written), and the next one
// up goes back to the left.
enum class HintBeside { No, Second, SameStep };

// How far right of its column a head stands, in staff spaces.
double HintShift(HintBeside beside, bool whole) {
    // A half note's head moves by 1.3 for a second and by 2.8 on the same line. Its sign, drawn
    // 1.25 to the left of the head, then starts at 1.55, just clear of the lower head, which ends
    // at 1.3.
    const double head = whole ? 1.492 : 1.3;
    return beside == HintBeside::Second ? head : beside == HintBeside::SameStep ? head + 1.5 : 0;
}

// Each hint's place, in the order of `hints`.
std::vector<HintBeside> PlaceHints(const std::vector<Note>& hints) {
    // The distance between two heads is the same on any staff: the treble's serves.
    const auto step = [](const Note& n) { return StaffStep(Clef::Treble, n.pitch, n.spelling); };
    // Indices are sorted instead of the hints, so that the places can be returned in the caller's
    // order.
    std::vector<std::size_t> order(hints.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // By onset and then by height, which makes the heads of one column neighbours from the bottom
    // up; `above` below is therefore never negative.
    std::ranges::sort(order, [&](std::size_t a, std::size_t b) {
        return std::pair(hints[a].onset, step(hints[a])) <
               std::pair(hints[b].onset, step(hints[b]));
    });
    std::vector<HintBeside> places(hints.size(), HintBeside::No);
    for (std::size_t k = 1; k < order.size(); ++k) {
        const Note& below = hints[order[k - 1]];
        const Note& note = hints[order[k]];
        // A head above one that has moved right stays in the column: of heads on steps 3, 4 and 5
        // only the middle one moves, since 3 and 5 are far enough apart to share it.
        if (places[order[k - 1]] != HintBeside::No || below.onset != note.onset) continue;
        const int above = step(note) - step(below);
        places[order[k]] = above == 0   ? HintBeside::SameStep
                           : above == 1 ? HintBeside::Second
                                        : HintBeside::No;
    }
    return places;
}

// Keeps references to the canvas and the layout, so both must outlive it. Font and colour are
// state of the canvas: Show draws with whatever was selected last, so Music has to come before
// glyphs and Text before words.
class Painter {
  public:
    Painter(Canvas& canvas, const Engraving& e) : canvas_(canvas), e_(e), sp_(e.options.space) {}

    // A tenth of a space, but not under 0.8: 1 at a space of 10, and 0.8 instead of 0.6 at a space
    // of 6.
    double Line() const { return std::max(0.8, 0.1 * sp_); }

    void Music() { canvas_.SelectFont(kMusicFont, NOTE_FONTSIZE * sp_ / 10); }
    // Sizes are given for a space of 10 and scale with the staff: the mark size 10 becomes 8 at a
    // space of 8.
    void Text(double size) { canvas_.SelectFont(kTextFont, size * sp_ / 10); }
    void Color(RGBA color) { canvas_.SetFillColor(color); }
    void Show(const Glyph& g) { canvas_.ShowText(g.at, g.text); }

    void Staves() {
        Color(kBlack);
        for (const EngravedSystem& system : e_.systems) {
            for (const EngravedStaff& staff : system.staves) {
                for (int line = 0; line < 5; ++line)
                    canvas_.FillRect({system.left, staff.bottom + line * sp_,
                                      system.right - system.left, Line()});
                for (const Rect& barline : staff.barlines) canvas_.FillRect(barline);
            }
            canvas_.FillRect(system.joint);
        }
        Music();
        for (const EngravedSystem& system : e_.systems) {
            for (const EngravedStaff& staff : system.staves) {
                Show(staff.clefGlyph);
                for (const Glyph& sign : staff.signature) Show(sign);
            }
        }
        for (const EngravedRest& rest : e_.rests) Show(rest.glyph);
        // Beams are painted here in black, so the colour of a marked note does not reach its beam.
        for (const Outline& beam : e_.beams) canvas_.FillOutline(beam);
    }

    // Sets the colour but not the font, so the caller selects Music first. Inside this class the
    // method's name hides the type Note, which is why Hint spells out discant::Note.
    void Note(const EngravedNote& n, RGBA color) {
        Color(color);
        for (const Rect& ledger : n.ledgers) canvas_.FillRect(ledger);
        if (n.stem) canvas_.FillRect(*n.stem);
        for (const Outline& tie : n.tie) canvas_.FillOutline(tie);
        Show(n.head);
        if (n.accidental) Show(*n.accidental);
        if (n.dot) Show(*n.dot);
        if (n.flag) Show(*n.flag);
    }

    // A mark's text just above its note's ink, and above the staff's top line.
    void MarkText(const EngravedNote& n, const std::string& text, RGBA color) {
        const EngravedStaff& staff = e_.systems[static_cast<std::size_t>(n.system)]
                                         .staves[static_cast<std::size_t>(n.staff)];
        // The highest of several limits wins. At a space of 10, a head level with the staff's top
        // line puts the text 7 above it, or 19 above when it has an accidental. A stem that points
        // down does not count.
        double top = std::max(n.y + 0.7 * sp_, staff.Top(sp_) + 0.6 * sp_);
        if (n.stem && n.stemUp) top = std::max(top, n.stem->y + n.stem->height + 0.4 * sp_);
        if (n.accidental) top = std::max(top, n.y + 1.9 * sp_);
        Text(kMarkSize);
        Color(color);
        canvas_.ShowText({n.x, top}, text);
    }

    // A pale head, beside the others in its column as `beside` says.
    void Hint(const discant::Note& note, HintBeside beside) {
        if (e_.systems.empty()) return;
        const int system = e_.SystemOf(note.onset);
        const EngravedSystem& s = e_.systems[static_cast<std::size_t>(system)];
        const EngravedStaff& staff =
            s.staves[static_cast<std::size_t>(e_.StaffOf(kCounterpointVoice))];
        // Steps count half spaces up from the bottom line, so 0 is the bottom line and 8 the top
        // one.
        const int step = StaffStep(staff.clef, note.pitch, note.spelling);
        const bool whole = note.length >= kTicksPerBar;
        const double width = (whole ? 1.492 : 1.3) * sp_;
        const double x = e_.TickX(note.onset) + HintShift(beside, whole) * sp_;
        const double y = staff.bottom + step * sp_ / 2;
        Color(kHintColor);
        // Ledger lines fall on even steps outside the staff: a head on -3 gets one at -2, a head
        // on 12 gets two, at 10 and 12, and heads on -1 and 9 get none.
        for (int l = -2; l >= step; l -= 2)
            canvas_.FillRect(
                {x - 0.35 * sp_, staff.bottom + l * sp_ / 2, width + 0.7 * sp_, Line()});
        for (int l = 10; l <= step; l += 2)
            canvas_.FillRect(
                {x - 0.35 * sp_, staff.bottom + l * sp_ / 2, width + 0.7 * sp_, Line()});
        Music();
        canvas_.ShowText({x, y}, whole              ? glyph::kWholeHead
                                 : note.length >= 4 ? glyph::kHalfHead
                                                    : glyph::kBlackHead);
        // Otherwise a sign is written only where the note departs from the key signature: with one
        // sharp, F sharp has none and F natural gets a natural. Signs earlier in the bar are not
        // considered.
        if (beside == HintBeside::SameStep ||
            note.spelling.alter != SignatureAlter(e_.fifths, note.spelling.letter)) {
            const std::string_view sign = note.spelling.alter > 0   ? glyph::kSharp
                                          : note.spelling.alter < 0 ? glyph::kFlat
                                                                    : glyph::kNatural;
            canvas_.ShowText({x - 1.25 * sp_, y}, sign);
        }
    }

    void EntryMarker(int tick) {
        if (e_.systems.empty() || !e_.options.rows) return;
        const EngravedSystem& s = e_.systems[static_cast<std::size_t>(e_.SystemOf(tick))];
        Color(kDarkGreen);
        canvas_.FillRect({e_.TickX(tick) + 0.4 * sp_, s.markerY, 0.2 * sp_, sp_});
    }

    void PlaybackMarker(int tick) {
        if (e_.systems.empty()) return;
        const EngravedSystem& s = e_.systems[static_cast<std::size_t>(e_.SystemOf(tick))];
        // Spans from a space below staff 1 to a space above staff 0, so a system needs both
        // staves, the upper one first.
        const double low = s.staves[1].bottom - sp_;
        const double high = s.staves[0].Top(sp_) + sp_;
        Color(kPlaybackColor);
        canvas_.FillRect({e_.TickX(tick) - 0.2 * sp_, low, 0.3 * sp_, high - low});
    }

    void Rows(const ScoreDecorations& d) {
        if (!e_.options.rows) return;
        const auto& placed = e_.notes[kCounterpointVoice];
        Text(kLabelSize);
        Color(kBlack);
        // Labels run parallel to the counterpoint's notes, label i belonging to note i. The loop
        // stops at the shorter list, and an empty label leaves its place blank.
        for (std::size_t i = 0; i < d.harmonicLabels.size() && i < placed.size(); ++i) {
            const EngravedNote& n = placed[i];
            if (d.harmonicLabels[i].empty()) continue;
            canvas_.ShowText({n.x, e_.systems[static_cast<std::size_t>(n.system)].harmonicRow},
                             d.harmonicLabels[i]);
        }
        // A step's label stands halfway between its two notes.
        for (std::size_t i = 0; i < d.melodicLabels.size() && i + 1 < placed.size(); ++i) {
            const EngravedNote& a = placed[i];
            const EngravedNote& b = placed[i + 1];
            if (d.melodicLabels[i].empty()) continue;
            // When the next note is on another system there is no halfway point, so the label
            // stands 1.5 spaces to the right of the first note, in that note's row.
            const double x = a.system == b.system ? (a.x + b.x) / 2 : a.x + 1.5 * sp_;
            canvas_.ShowText({x, e_.systems[static_cast<std::size_t>(a.system)].melodicRow},
                             d.melodicLabels[i]);
        }
    }

  private:
    Canvas& canvas_;
    const Engraving& e_;
    double sp_;
};

// The first match decides the note's colour when several marks share a note. The pointer leads
// into d.marks and is valid only while that list is unchanged.
const NoteMark* MarkOf(const ScoreDecorations& d, int voice, int index) {
    const auto found = std::ranges::find_if(
        d.marks, [&](const NoteMark& m) { return m.voice == voice && m.index == index; });
    return found == d.marks.end() ? nullptr : &*found;
}

}  // namespace

// Only first species can use the grand staff, whatever the choice says. ByPiece picks it when the
// counterpoint is not below and the mode is not a church mode.
bool OnGrandStaff(const Piece& piece, StaffChoice choice) {
    if (piece.species != 1) return false;
    switch (choice) {
        case StaffChoice::GrandStaff:
            return true;
        case StaffChoice::Staves:
            return false;
        case StaffChoice::ByPiece:
            break;
    }
    return !piece.CounterpointBelow() && !IsChurchMode(piece.mode);
}

// Switches from what is shown, not from the stored choice, so ByPiece turns into a fixed choice.
// In other species the choice is returned untouched and still holds when the piece is first
// species again.
StaffChoice ToggledStaves(const Piece& piece, StaffChoice choice) {
    if (piece.species != 1) return choice;
    return OnGrandStaff(piece, choice) ? StaffChoice::Staves : StaffChoice::GrandStaff;
}

void DrawEngraving(Canvas& canvas, const Engraving& engraving, const ScoreDecorations& marks) {
    Painter paint(canvas, engraving);
    canvas.SetShouldAntialias(true);
    canvas.SetShouldSmoothFonts(true);
    paint.Staves();
    const std::vector<HintBeside> places = PlaceHints(marks.hints);
    // Hints come before the notes, so that a real note covers a pale head in the same place.
    for (std::size_t i = 0; i < places.size(); ++i) paint.Hint(marks.hints[i], places[i]);
    for (int v = 0; v < kVoiceCount; ++v) {
        const auto& placed = engraving.notes[static_cast<std::size_t>(v)];
        paint.Music();
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const NoteMark* mark = MarkOf(marks, v, static_cast<int>(i));
            paint.Note(placed[i], mark != nullptr ? mark->color : kBlack);
        }
    }
    for (const NoteMark& mark : marks.marks) {
        const auto& placed = engraving.notes[static_cast<std::size_t>(mark.voice)];
        // A mark without text has done its work by colouring its note above. An index outside the
        // voice's notes is skipped, but the voice itself is used as an index directly and must be
        // a valid one.
        if (mark.text.empty() || mark.index < 0 || mark.index >= int(placed.size())) continue;
        paint.MarkText(placed[static_cast<std::size_t>(mark.index)], mark.text, mark.color);
    }
    paint.Rows(marks);
    if (marks.entryTick) paint.EntryMarker(*marks.entryTick);
    if (marks.playbackTick) paint.PlaybackMarker(*marks.playbackTick);
}

Engraving DrawEngravedWindow(Window& window, const Piece& piece, const ScoreDecorations& marks) {
    // The window's own size at first; taller and wider when the piece needs it.
    const Rect designed{0, 0, kScorePictureWidth, kScorePictureHeight};
    EngraveOptions options;
    options.topLeft = {STAFF_ORIGIN_X, designed.height - 4};
    options.width = designed.width - 2 * STAFF_ORIGIN_X;
    const std::vector<HintBeside> places = PlaceHints(marks.hints);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Note& hint = marks.hints[i];
        // Without the same shift as in Hint, a head moved to the right could run into the next
        // column.
        options.openColumns.push_back(
            {hint.onset, HintShift(places[i], hint.length >= kTicksPerBar)});
    }
    if (marks.entryTick) options.openColumns.push_back({*marks.entryTick});
    Engraving engraving = Engrave(piece, options);
    // How far the layout reaches below the floor, or 0 when it fits. With a floor of 100 and a
    // bottom at 60 it is 40: the second layout starts 40 higher, in a drawing made 40 taller.
    const double lack = std::max(0.0, kEngravedScoreFloor - engraving.bottom);
    if (lack > 0) {
        options.topLeft.y += lack;
        engraving = Engrave(piece, options);
    }
    const double width = std::max(designed.width, engraving.right + STAFF_ORIGIN_X);
    const double height = designed.height + lack;
    // The size is set before the Drawing is opened, so that the fill and the score go onto the
    // enlarged area.
    window.SetDrawingSize(width, height);
    Drawing drawing(window);
    drawing->SetFillColor(kWhite);
    // Clears from 1 below the floor up to the top edge; what stands lower in the window is left as
    // it is.
    drawing->FillRect({0, kEngravedScoreFloor - 1, width, height - kEngravedScoreFloor + 1});
    DrawEngraving(*drawing, engraving, marks);
    drawing->Flush();
    return engraving;
}

}  // namespace discant
