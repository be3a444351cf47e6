/*
 * Turns a piece into an Engraving: glyph positions, rectangles and outlines, with y growing
 * upward, ready for other code to paint. Engraver first works in staff spaces and ticks, gathering
 * clefs, key signature, bars, accidentals and column widths, then breaks the bars into systems and
 * scales everything by the space size. Notes, rests, beams and ties come last because they read
 * the finished columns and staff heights. Its steps share member state, so their order in Run
 * matters. The Engraving methods at the end answer geometry questions from the finished layout,
 * such as where a tick lies or what a point on the score means.
 */
#include "view/engraving.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "model/key_signature.h"

namespace discant {

namespace {

// Sizes in staff spaces, from the music font's own metrics where it has them.
constexpr double kWholeHeadWidth = 1.492;
constexpr double kHeadWidth = 1.3;  // half and black heads
constexpr double kStemLength = 3.5;
constexpr double kStemThickness = 0.1;
constexpr double kStemUpStart = 0.16;  // where a stem leaves the head, from its centre
constexpr double kLedgerExtension = 0.35;
constexpr double kBeamThickness = 0.5;
// Measured from the head's centre to the beam's inner edge. With the beam's 0.5 on top, a level
// pair gets 3.5 spaces to the outer edge, the same as a plain stem.
constexpr double kBeamLeastStem = 3.0;
constexpr double kBeamMostSlope = 0.5;  // spaces from one end of a beam to the other
constexpr double kFlagWidth = 1.16;
constexpr double kAccidentalGap = 0.25;
constexpr double kDotGap = 0.3;
constexpr double kDotRoom = 0.9;
constexpr double kClefGap = 0.8;
constexpr double kClefWidth = 2.66;
constexpr double kSignatureSharp = 1.0, kSignatureFlat = 0.9;
constexpr double kAfterBarline = 1.0;   // from a barline to the first head of a bar
constexpr double kAfterLastHead = 2.2;  // from the last head of a bar to its barline, at least
constexpr double kThinBarline = 0.12, kThickBarline = 0.5, kFinalGap = 0.35;
constexpr double kLeastGap = 3.5;    // between the staves of a system
constexpr double kRowsHeight = 3.6;  // the interval rows and the entry marker
// Reach adds this over every note, marked or not, so the layout does not shift when marks come and
// go.
constexpr double kMarkRoom = 1.2;    // for a mark's text above a note
constexpr double kFillLeast = 0.75;  // a last system shorter than this is not stretched

// The space a note is given before the next onset, by how far that is: wide enough for a head
// and more for longer values, but growing slower than the time.
double SpaceAfter(int ticks) {
    // The index is the tick count, so the leading 0 only keeps the two aligned. An eighth (1) gets
    // 1.7 spaces, a half (4) 2.9 and a whole (8) 4.0: eight times the duration, but less than two
    // and a half times the room.
    constexpr double kByTicks[] = {0, 1.7, 2.2, 2.6, 2.9, 3.2, 3.5, 3.75, 4.0};
    if (ticks <= 0) return 0;
    if (ticks >= 8) return kByTicks[8];
    return kByTicks[ticks];
}

// The width serves twice: BuildBars reserves it to the left of a column, and PlaceNotes moves the
// sign left by the same amount.
struct AccidentalShape {
    std::string_view text;
    double width;  // in spaces
};
// An alteration of 0 falls to the default: a sign is asked for only where one must be shown, so 0
// there means cancelling an earlier sharp or flat.
AccidentalShape AccidentalOf(int alter) {
    switch (alter) {
        case 2:
            return {glyph::kDoubleSharp, 1.1};
        case 1:
            return {glyph::kSharp, 0.98};
        case -1:
            return {glyph::kFlat, 0.82};
        case -2:
            return {glyph::kDoubleFlat, 1.48};
        default:
            return {glyph::kNatural, 0.69};
    }
}

// The diatonic number of a written note: 7 x octave + letter from C.
int DiatonicStep(int pitch, const Spelling& spelling) {
    // Adding 7 keeps the remainder positive for A and B, which come before C in the character set:
    // A gives -2 + 7 = 5, B gives 6, and G gives 11 % 7 = 4.
    const int letter = (spelling.letter - 'C' + 7) % 7;
    return 7 * WrittenOctave(pitch, spelling) + letter;
}

// The diatonic number of each clef's lowest line: E4, E3, G2.
int BottomLineStep(Clef clef) {
    // C4 has the number 28. The treble bottom line is 30, so C4 lies at step -2, one ledger line
    // below; the bass bottom line is 18, which puts the same note at step 10, one ledger line
    // above.
    switch (clef) {
        case Clef::Treble:
            return 7 * 4 + 2;
        case Clef::TrebleOctaveBelow:
            return 7 * 3 + 2;
        case Clef::Bass:
            return 7 * 2 + 4;
    }
    return 0;
}

// The staff steps of a key signature's sharps (F C G D A E B) and flats (B E A D G C F) on a
// treble staff; a bass staff has them a third lower.
constexpr int kSharpSteps[7] = {8, 5, 9, 6, 3, 7, 4};
constexpr int kFlatSteps[7] = {4, 7, 3, 6, 2, 5, 1};

// The tonic the key signature is built on: a church mode's final, else the first cantus note.
std::optional<Spelling> TonicOf(const Piece& piece, int shownCantus) {
    const VoiceNotes& cantus = piece.Cantus();
    // With no cantus shown there is no note to read, and the caller falls back to an empty
    // signature.
    if (shownCantus == 0) return std::nullopt;
    // The last shown note stands for the final, so while a modal cantus is still being typed the
    // signature can change with each note added.
    if (IsChurchMode(piece.mode)) return cantus[static_cast<std::size_t>(shownCantus - 1)].spelling;
    return cantus.front().spelling;
}

// The tie flag sits on the note a tie leaves, so the note it reaches is recognised through its
// predecessor; the first note of a voice has none.
bool IsTiedInto(const VoiceNotes& notes, std::size_t index) {
    return index > 0 && notes[index - 1].tie;
}

// Onset and length are in ticks, the onset counted from the start of the piece.
struct Rest {
    int voice, onset, length;
};

// The rests of a voice: its gaps before and between its shown notes, each as the longest value
// that starts on a multiple of itself, within its bar.
std::vector<Rest> RestsOf(const VoiceNotes& notes, int shown, int voice) {
    // For a gap from tick 2 to tick 8, lengths 8 and 4 fail at tick 2 because it is not a multiple
    // of them, so a rest of 2 is written; at tick 4 a rest of 4 fits and closes the gap. Nothing
    // is written after the last shown note.
    std::vector<Rest> rests;
    int tick = 0;
    for (int i = 0; i < shown; ++i) {
        const Note& note = notes[static_cast<std::size_t>(i)];
        while (tick < note.onset) {
            int length = kTicksPerBar;
            // Halving stops at 1 at the latest, so the tick always advances and the outer loop
            // ends.
            while (length > 1 && (tick % length != 0 || tick + length > note.onset ||
                                  tick / kTicksPerBar != (tick + length - 1) / kTicksPerBar))
                length /= 2;
            rests.push_back({voice, tick, length});
            tick += length;
        }
        tick = note.End();
    }
    return rests;
}

// One column holds everything that starts on a tick, in both voices, so simultaneous notes line up
// vertically and the wider padding of the two counts.
struct Column {
    int tick = 0;
    double leftPad = 0, rightPad = 0;  // spaces for accidentals before, dots after
    double x = 0;                      // from the start of its bar's music, natural
};

struct Bar {
    std::vector<Column> columns;
    double width = 0;  // natural, barline to barline
};

double HeadWidthOf(int length) {
    return length == kTicksPerBar ? kWholeHeadWidth : kHeadWidth;
}

// A dotted half (6) shares the hollow head of a half; the dot is drawn separately.
std::string_view HeadOf(int length) {
    if (length == kTicksPerBar) return glyph::kWholeHead;
    return length >= 4 ? glyph::kHalfHead : glyph::kBlackHead;
}

// A tie from (x0, y0) to (x1, y1), bowed toward `direction` (+1 up, -1 down).
Outline TieOutline(Point from, Point to, double direction, double space) {
    const double length = to.x - from.x;
    // A cubic curve whose two control points are both raised by h rises 0.75 h at its middle,
    // hence the division. A tie 5 spaces long rises 0.45 + 0.2 = 0.65 spaces there, and long ties
    // stop at 1.2.
    const double rise = std::clamp(0.45 + length / space * 0.04, 0.45, 1.2) * space / 0.75;
    const double thickness = 0.2 * space / 0.75;
    const double inset = length / 4;
    Outline tie;
    tie.start = from;
    tie.CurveTo({from.x + inset, from.y + direction * rise},
                {to.x - inset, to.y + direction * rise}, to);
    // The way back uses the same control positions with less rise, so the outline closes into a
    // crescent, thickest at the middle and pointed at both ends.
    tie.CurveTo({to.x - inset, to.y + direction * (rise - thickness)},
                {from.x + inset, from.y + direction * (rise - thickness)}, from);
    return tie;
}

// Meant for a single run: it refers to the piece without copying it, so the piece must outlive it,
// and Run moves the result out.
class Engraver {
  public:
    Engraver(const Piece& piece, const EngraveOptions& options)
        : piece_(piece), options_(options), sp_(options.space) {
        // The options travel with the result because its geometry methods still need the space
        // size and the system gap after the engraver is gone.
        e_.options = options;
    }

    Engraving Run() {
        // The shown counts come first because every later step walks a voice through Shown rather
        // than through its full length.
        for (int v = 0; v < kVoiceCount; ++v)
            e_.shownNotes[static_cast<std::size_t>(v)] = ShownCount(piece_, v);
        PlaceVoicesOnStaves();
        CountBars();
        MarkAccidentals();
        BuildBars();
        BreakIntoSystems();
        PlaceSystemsDownward();
        PlaceNotes();
        PlaceRests();
        PlaceBeams();
        PlaceTies();
        return std::move(e_);
    }

  private:
    const VoiceNotes& Voice(int v) const { return piece_.voices[static_cast<std::size_t>(v)]; }
    int Shown(int v) const { return e_.shownNotes[static_cast<std::size_t>(v)]; }
    // The thickness of a staff line, a tenth of a space but at least 0.8 units so that small
    // scores keep visible lines. LedgerLines computes the same value for itself; the two must stay
    // equal.
    double Line() const { return std::max(0.8, 0.1 * sp_); }

    void PlaceVoicesOnStaves() {
        const int upper = piece_.CounterpointBelow() ? kCantusVoice : kCounterpointVoice;
        // Staff 0 is the upper one. The two voices are numbered 0 and 1, so 1 - upper is the other
        // voice.
        voiceOfStaff_ = {upper, 1 - upper};
        for (int staff = 0; staff < kVoiceCount; ++staff) {
            const int v = voiceOfStaff_[static_cast<std::size_t>(staff)];
            // Hidden notes are left out, so the clef follows what the reader can see.
            const VoiceNotes shown(Voice(v).begin(), Voice(v).begin() + Shown(v));
            // An empty voice takes its clef from its place, treble above and bass below; ClefFor
            // would give treble for both.
            clefs_[static_cast<std::size_t>(staff)] = !shown.empty() ? ClefFor(shown)
                                                      : staff == 0   ? Clef::Treble
                                                                     : Clef::Bass;
        }
        const std::optional<Spelling> tonic = TonicOf(piece_, Shown(kCantusVoice));
        // Positive counts are sharps and negative ones flats, as the signature drawing and Prefix
        // assume.
        fifths_ = tonic ? KeySignatureOf(*tonic, piece_.mode).fifths : 0;
        e_.fifths = fifths_;
    }

    void CountBars() {
        int end = 0;
        for (int v = 0; v < kVoiceCount; ++v)
            if (Shown(v) > 0)
                end = std::max(end, Voice(v)[static_cast<std::size_t>(Shown(v) - 1)].End());
        // Rounds up, so a bar that is only begun counts as a whole one: with 8 ticks to a bar, an
        // end at tick 20 gives (20 + 7) / 8 = 3 bars. With nothing shown the count is 0.
        e_.bars = (end + kTicksPerBar - 1) / kTicksPerBar;
        // This decides between the final double barline and an open end. A piece length of 0 does
        // not count as complete, whatever has been typed.
        e_.complete = piece_.lengthOfPiece > 0 && e_.bars >= piece_.lengthOfPiece;
        for (int v = 0; v < kVoiceCount; ++v) {
            const std::vector<Rest> rests = RestsOf(Voice(v), Shown(v), v);
            rests_.insert(rests_.end(), rests.begin(), rests.end());
        }
    }

    // Which notes show an accidental: one that differs from what the key signature, or an
    // earlier accidental of that letter and octave in the bar, gives; never the note a tie
    // reaches, whose sign held from before.
    void MarkAccidentals() {
        for (int v = 0; v < kVoiceCount; ++v) {
            auto& signs = accidentals_[static_cast<std::size_t>(v)];
            // One slot per shown note, so the index of a note is also the index of its sign.
            signs.assign(static_cast<std::size_t>(Shown(v)), std::nullopt);
            std::map<int, int> inForce;  // diatonic step -> alteration, within the bar
            int bar = -1;
            for (int i = 0; i < Shown(v); ++i) {
                const Note& note = Voice(v)[static_cast<std::size_t>(i)];
                // This check stands before the tie check below, so a tied note that opens a bar
                // still clears the signs of the bar before.
                if (note.onset / kTicksPerBar != bar) {
                    bar = note.onset / kTicksPerBar;
                    inForce.clear();
                }
                // The tied note is not recorded as in force either. After an F sharp tied over a
                // barline, with no F sharp in the signature, the next F sharp in the new bar shows
                // its sign again.
                if (IsTiedInto(Voice(v), static_cast<std::size_t>(i))) continue;
                // Keyed by letter and octave together, so a sharp on F4 leaves F5 to the
                // signature.
                const int step = DiatonicStep(note.pitch, note.spelling);
                const auto held = inForce.find(step);
                const int current = held != inForce.end()
                                        ? held->second
                                        : SignatureAlter(fifths_, note.spelling.letter);
                if (note.spelling.alter != current)
                    signs[static_cast<std::size_t>(i)] = note.spelling.alter;
                // Recorded whether or not a sign was drawn. An F sharp followed by an F natural in
                // one bar finds 1 in force, differs from it, and so gets a natural.
                inForce[step] = note.spelling.alter;
            }
        }
    }

    void BuildBars() {
        bars_.assign(static_cast<std::size_t>(e_.bars), {});
        // The ordered map merges the voices by tick and later yields the columns from left to
        // right. References into it stay valid while further columns are added.
        std::map<int, Column> columns;
        const auto column = [&](int tick) -> Column& {
            Column& c = columns[tick];
            c.tick = tick;
            return c;
        };
        for (int v = 0; v < kVoiceCount; ++v) {
            for (int i = 0; i < Shown(v); ++i) {
                const Note& note = Voice(v)[static_cast<std::size_t>(i)];
                Column& c = column(note.onset);
                if (const auto& sign =
                        accidentals_[static_cast<std::size_t>(v)][static_cast<std::size_t>(i)])
                    c.leftPad = std::max(c.leftPad, AccidentalOf(*sign).width + kAccidentalGap);
                // Lengths 3 and 6 are the dotted quarter and the dotted half.
                if (note.length == 3 || note.length == 6) c.rightPad = kDotRoom;
            }
        }
        for (const Rest& rest : rests_) column(rest.onset);
        // Callers can ask for room at ticks where no note starts; ticks outside the bars are
        // dropped, and a column that already exists keeps the larger padding.
        for (const EngraveOptions::OpenColumn& open : options_.openColumns) {
            if (open.tick < 0 || open.tick >= e_.bars * kTicksPerBar) continue;
            Column& c = column(open.tick);
            c.rightPad = std::max(c.rightPad, open.rightPad);
        }
        // A bar in which nothing starts would have no column, and so hardly any width. Equal lower
        // bounds for its first tick and the next bar's show that case, and a column is opened at
        // its start.
        for (int b = 0; b < e_.bars; ++b) {
            if (columns.lower_bound(b * kTicksPerBar) ==
                columns.lower_bound((b + 1) * kTicksPerBar))
                column(b * kTicksPerBar);
        }
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            const int bar = it->first / kTicksPerBar;
            if (bar >= e_.bars) continue;
            bars_[static_cast<std::size_t>(bar)].columns.push_back(it->second);
        }
        for (int b = 0; b < e_.bars; ++b) {
            Bar& bar = bars_[static_cast<std::size_t>(b)];
            double x = kAfterBarline;
            for (std::size_t c = 0; c < bar.columns.size(); ++c) {
                Column& col = bar.columns[c];
                // The padding comes before the position is stored, so x is the left edge of the
                // head and the accidental fits to its left.
                x += col.leftPad;
                col.x = x;
                const int next =
                    c + 1 < bar.columns.size() ? bar.columns[c + 1].tick : (b + 1) * kTicksPerBar;
                const double after = SpaceAfter(next - col.tick) + col.rightPad;
                // The last column gives up the lead-in that the next bar adds again, so two whole
                // notes stand 4.0 spaces apart across a barline: 3.0 before it and 1.0 after. For
                // two halves the minimum applies: 1.0 + 2.9 + 2.2 makes a bar 6.1 wide.
                x += c + 1 < bar.columns.size()
                         ? after
                         : std::max(after - kAfterBarline, kAfterLastHead + col.rightPad);
            }
            bar.width = x;
        }
    }

    // The room in spaces before a system's music. It must agree with the steps taken in
    // PlaceClefAndSignature. Without a signature it is 4.26; two flats add 1.8 and a closing gap
    // of 0.8, giving 6.86.
    double Prefix() const {
        const int count = std::abs(fifths_);
        const double signature = count * (fifths_ > 0 ? kSignatureSharp : kSignatureFlat);
        return kClefGap + kClefWidth + kClefGap + signature + (count > 0 ? kClefGap : 0);
    }

    void BreakIntoSystems() {
        const double left = options_.topLeft.x;
        const double room = options_.width / sp_ - Prefix();
        int first = 0;
        // The body runs at least once, so a piece with no bars still gets one system with staves
        // and clefs.
        do {
            int end = first;
            double natural = 0;
            while (end < e_.bars) {
                const double width = bars_[static_cast<std::size_t>(end)].width;
                // The test end > first lets a system take its first bar even when that bar is too
                // wide; without it the loop would never move on.
                if (options_.breakSystems && end > first && natural + width > room) break;
                natural += width;
                ++end;
            }
            EngravedSystem system;
            system.firstBar = first;
            system.endBar = end;
            system.left = left;
            system.musicLeft = left + Prefix() * sp_;
            const bool last = end >= e_.bars;
            double stretch = 1;
            // Every system but a short last one is scaled to fill the width. With room for 40
            // spaces, bars of 32 are stretched by 1.25, while a last system of 24, below the limit
            // of 30, keeps its natural spacing. A single bar wider than the room gets a factor
            // below 1 and is squeezed in.
            if (options_.breakSystems && natural > 0 && (!last || natural >= kFillLeast * room))
                stretch = room / natural;
            double x = system.musicLeft;
            for (int b = first; b < end; ++b) {
                const Bar& bar = bars_[static_cast<std::size_t>(b)];
                for (const Column& c : bar.columns)
                    system.columns.push_back({c.tick, x + c.x * stretch * sp_});
                x += bar.width * stretch * sp_;
                // Systems are built in order, so this list ends up indexed by bar number over the
                // whole piece.
                barlineX_.push_back(x);
                // The barline also gets a column, carrying the tick of the next bar's start.
                // Within a system that tick therefore occurs twice, the barline first and then the
                // notes, and lookups by tick must take the last one.
                system.columns.push_back({(b + 1) * kTicksPerBar, x});
            }
            const bool closes = last && e_.complete;
            if (closes || options_.breakSystems) {
                system.right = x;
            } else {
                // In a single unbroken line the staves run on to the full width while the piece is
                // unfinished, leaving blank staff for what follows.
                system.right = std::max(x, left + options_.width);
            }
            if (!options_.breakSystems && e_.bars == 0) system.right = left + options_.width;
            e_.systems.push_back(std::move(system));
            first = end;
        } while (first < e_.bars);
    }

    // A staff's ink above its top line and below its bottom line, in spaces, within a system.
    std::pair<double, double> Reach(int staff, const EngravedSystem& system) const {
        const int v = voiceOfStaff_[static_cast<std::size_t>(staff)];
        const Clef clef = clefs_[static_cast<std::size_t>(staff)];
        // The clef's own ink sets the least reach, so that even an empty staff keeps its clef
        // clear of its neighbours.
        double above = clef == Clef::Bass ? 0.2 : 1.5;
        double below = clef == Clef::Treble ? 1.7 : clef == Clef::TrebleOctaveBelow ? 2.7 : 0.2;
        for (int i = 0; i < Shown(v); ++i) {
            const Note& note = Voice(v)[static_cast<std::size_t>(i)];
            const int bar = note.onset / kTicksPerBar;
            if (bar < system.firstBar || bar >= system.endBar) continue;
            const double at = StaffStep(clef, note.pitch, note.spelling) / 2.0;
            double top = at + 0.6, bottom = at - 0.6;
            if (note.length < kTicksPerBar) {
                // Below 2 here is the same as step < 4 in PlaceNotes, which picks the direction of
                // a plain stem; the two tests must change together.
                if (at < 2)
                    top = std::max(top, std::max(at + kStemLength + 0.6, 2.0 + 0.6));
                else
                    bottom = std::min(bottom, std::min(at - kStemLength - 0.6, 2.0 - 0.6));
            }
            if (accidentals_[static_cast<std::size_t>(v)][static_cast<std::size_t>(i)])
                top = std::max(top, at + 1.8);
            // Top is measured from the bottom line, so 4 is taken off to count from the top line.
            // A whole note on G5 in treble is at 4.5 with its top at 5.1, which asks for 1.1 + 1.2
            // = 2.3 spaces above.
            above = std::max(above, top - 4 + kMarkRoom);
            below = std::max(below, -bottom);
        }
        return {above, below};
    }

    void PlaceSystemsDownward() {
        double top = options_.topLeft.y;
        for (EngravedSystem& system : e_.systems) {
            const auto [upperAbove, upperBelow] = Reach(0, system);
            const auto [lowerAbove, lowerBelow] = Reach(1, system);
            system.top = top;
            double y = top;
            // The rows are placed at fixed distances below the system's top, and the staves move
            // down by the height kept for them.
            if (options_.rows) {
                system.harmonicRow = top - 1.0 * sp_;
                system.melodicRow = top - 2.2 * sp_;
                system.markerY = top - 3.5 * sp_;
                y -= kRowsHeight * sp_;
            }
            const double upperBottom = y - (upperAbove + 4) * sp_;
            // An empty treble staff reaches 1.7 down; a whole note on D4 in the bass staff below
            // asks for 3.3 up. Together they need 5.0, more than the least gap of 3.5, so the
            // staves move apart.
            const double gap = std::max(kLeastGap, upperBelow + lowerAbove);
            const double lowerBottom = upperBottom - (gap + 4) * sp_;
            system.bottom = lowerBottom - lowerBelow * sp_;
            top = system.bottom - options_.systemGap * sp_;
            for (int staff = 0; staff < kVoiceCount; ++staff) {
                EngravedStaff& s = system.staves[static_cast<std::size_t>(staff)];
                s.voice = voiceOfStaff_[static_cast<std::size_t>(staff)];
                s.clef = clefs_[static_cast<std::size_t>(staff)];
                s.bottom = staff == 0 ? upperBottom : lowerBottom;
                PlaceClefAndSignature(system, s);
            }
            // Runs from the lowest line of the lower staff to the upper edge of the upper staff's
            // top line. A line's y is its bottom edge, hence the extra thickness.
            system.joint = {system.left, lowerBottom, Line(),
                            upperBottom + 4 * sp_ + Line() - lowerBottom};
            e_.right = std::max(e_.right, system.right);
            e_.bottom = system.bottom;
        }
        // Waits until each staff of every system has its height.
        PlaceBarlines();
    }

    void PlaceClefAndSignature(const EngravedSystem& system, EngravedStaff& s) const {
        const double x = system.left + kClefGap * sp_;
        switch (s.clef) {
            case Clef::Treble:
                // Each clef is anchored on the line it names: the G clef on the second line, one
                // space up, and the F clef below on the fourth, three spaces up.
                s.clefGlyph = {glyph::kGClef, {x, s.bottom + sp_}};
                break;
            case Clef::TrebleOctaveBelow:
                s.clefGlyph = {glyph::kGClefOctaveBelow, {x, s.bottom + sp_}};
                break;
            case Clef::Bass:
                s.clefGlyph = {glyph::kFClef, {x, s.bottom + 3 * sp_}};
                break;
        }
        const int lower = s.clef == Clef::Bass ? 2 : 0;
        double at = x + (kClefWidth + kClefGap) * sp_;
        for (int k = 0; k < std::abs(fifths_); ++k) {
            const bool sharp = fifths_ > 0;
            // The first sharp is at step 8 in treble, the top line, and at 8 - 2 = 6 in bass. The
            // octave clef keeps the treble steps because its letters fall on the same lines.
            const int step = (sharp ? kSharpSteps[k] : kFlatSteps[k]) - lower;
            s.signature.push_back(
                {sharp ? glyph::kSharp : glyph::kFlat, {at, s.bottom + step * sp_ / 2}});
            at += (sharp ? kSignatureSharp : kSignatureFlat) * sp_;
        }
    }

    void PlaceBarlines() {
        // Counts on across systems in the order in which BreakIntoSystems recorded the barlines.
        std::size_t next = 0;
        for (EngravedSystem& system : e_.systems) {
            for (int b = system.firstBar; b < system.endBar; ++b, ++next) {
                const double x = barlineX_[next];
                const bool final = b + 1 == e_.bars && e_.complete;
                for (EngravedStaff& s : system.staves) {
                    const double height = 4 * sp_ + Line();
                    // The closing pair ends flush with x: the thick line covers the last 0.5
                    // spaces, then comes a gap of 0.35, and the thin line starts 0.97 spaces
                    // before x.
                    if (final) {
                        const double thick = kThickBarline * sp_;
                        s.barlines.push_back({x - thick - (kFinalGap + kThinBarline) * sp_,
                                              s.bottom, kThinBarline * sp_, height});
                        s.barlines.push_back({x - thick, s.bottom, thick, height});
                    } else {
                        s.barlines.push_back(
                            {x - kThinBarline * sp_, s.bottom, kThinBarline * sp_, height});
                    }
                }
            }
        }
    }

    const EngravedSystem& SystemAt(int tick, int* index) const {
        *index = e_.SystemOf(tick);
        return e_.systems[static_cast<std::size_t>(*index)];
    }

    // The x of an onset's column: its first entry, the notes after a barline of the same tick.
    static double ColumnX(const EngravedSystem& system, int tick) {
        double found = 0;
        bool any = false;
        // The search does not stop at the first match: a later entry overwrites an earlier one, so
        // the notes win over the barline sharing their tick.
        for (const auto& c : system.columns) {
            if (c.tick != tick) continue;
            found = c.x;
            any = true;
        }
        return any ? found : system.musicLeft;
    }

    void PlaceNotes() {
        for (int v = 0; v < kVoiceCount; ++v) {
            auto& placed = e_.notes[static_cast<std::size_t>(v)];
            // StaffOf reads the first system's staves, so it gives the right answer only after
            // PlaceSystemsDownward has assigned their voices.
            const int staff = e_.StaffOf(v);
            for (int i = 0; i < Shown(v); ++i) {
                const Note& note = Voice(v)[static_cast<std::size_t>(i)];
                int system = 0;
                const EngravedSystem& sys = SystemAt(note.onset, &system);
                const EngravedStaff& s = sys.staves[static_cast<std::size_t>(staff)];
                EngravedNote n;
                n.system = system;
                n.staff = staff;
                n.step = StaffStep(s.clef, note.pitch, note.spelling);
                // The left edge of the head, not its centre; dots, ties and up-stems add a head
                // width to it.
                n.x = ColumnX(sys, note.onset);
                n.y = s.bottom + n.step * sp_ / 2;
                n.headWidth = HeadWidthOf(note.length) * sp_;
                n.head = {HeadOf(note.length), {n.x, n.y}};
                if (const auto& sign =
                        accidentals_[static_cast<std::size_t>(v)][static_cast<std::size_t>(i)]) {
                    const AccidentalShape shape = AccidentalOf(*sign);
                    n.accidental =
                        Glyph{shape.text, {n.x - (shape.width + kAccidentalGap) * sp_, n.y}};
                }
                if (note.length == 3 || note.length == 6) {
                    // An even step is on a line, where the dot would be lost, so it moves up half
                    // a space; an odd step already lies in a space.
                    const double dotY = n.step % 2 == 0 ? n.y + sp_ / 2 : n.y;
                    n.dot = Glyph{glyph::kDot, {n.x + n.headWidth + kDotGap * sp_, dotY}};
                }
                n.ledgers = LedgerLines(n.step, n.x, n.headWidth, s.bottom, sp_);
                // A note on the middle line, step 4, gets its stem down. Whole notes get none, and
                // their stem stays unset.
                if (note.length < kTicksPerBar) Stem(n, n.step < 4, s.bottom);
                // An eighth is shorter than a bar, so its stem was set just above. The flag is
                // provisional: Beam takes it away from notes that are paired.
                if (note.length == 1) {
                    const double stemX = n.stem->x;
                    n.flag = Glyph{n.stemUp ? glyph::kFlagUp : glyph::kFlagDown,
                                   {stemX, n.stemUp ? n.stem->y + n.stem->height - Line() / 2
                                                    : n.stem->y - Line() / 2}};
                }
                // Notes are added in voice order without gaps, so placed[i] belongs to note i;
                // beams, ties and NoteX rely on that.
                placed.push_back(std::move(n));
            }
        }
    }

    // A stem of the usual length, reaching the middle line from a head far off the staff.
    void Stem(EngravedNote& n, bool up, double bottom) const {
        // Staff positions name the bottom edge of a line, so half a line's thickness is added to
        // reach its centre.
        const double centre = n.y + Line() / 2;
        const double middle = bottom + 2 * sp_ + Line() / 2;
        const double t = kStemThickness * sp_;
        n.stemUp = up;
        if (up) {
            // A head three spaces below the bottom line would have its stem end only 0.5 above
            // that line; the maximum carries it on to the middle line, making it 5 spaces long.
            const double end = std::max(centre + kStemLength * sp_, middle);
            const double from = centre + kStemUpStart * sp_;
            n.stem = Rect{n.x + kHeadWidth * sp_ - t, from, t, end - from};
        } else {
            const double end = std::min(centre - kStemLength * sp_, middle);
            const double from = centre - kStemUpStart * sp_;
            // A down-stem starts at the head's left edge, and its rectangle's y is the tip, not
            // the end at the head; Beam depends on this when it changes the length.
            n.stem = Rect{n.x, end, t, from - end};
        }
    }

    void PlaceRests() {
        for (const Rest& rest : rests_) {
            int system = 0;
            const EngravedSystem& sys = SystemAt(rest.onset, &system);
            const EngravedStaff& s = sys.staves[static_cast<std::size_t>(e_.StaffOf(rest.voice))];
            EngravedRest r{rest.voice, system, rest.onset, rest.length, {}};
            const double x = ColumnX(sys, rest.onset);
            switch (rest.length) {
                case kTicksPerBar: {
                    // Centred in its bar, hanging from the fourth line.
                    const int bar = rest.onset / kTicksPerBar;
                    // The first bar of a system begins after the clef and signature, not at the
                    // barline before it, which belongs to the previous system.
                    const double start = bar == sys.firstBar ? sys.musicLeft : BarlineX(bar - 1);
                    const double centre = (start + BarlineX(bar)) / 2;
                    r.glyph = {glyph::kWholeRest, {centre - 0.65 * sp_, s.bottom + 3 * sp_}};
                    break;
                }
                case 4:
                    r.glyph = {glyph::kHalfRest, {x, s.bottom + 2 * sp_}};
                    break;
                case 2:
                    r.glyph = {glyph::kQuarterRest, {x, s.bottom + 2 * sp_}};
                    break;
                // RestsOf halves down from a full bar, so only a length of 1 is left here.
                default:
                    r.glyph = {glyph::kEighthRest, {x, s.bottom + 2 * sp_}};
                    break;
            }
            e_.rests.push_back(r);
        }
    }

    double BarlineX(int bar) const { return barlineX_[static_cast<std::size_t>(bar)]; }

    // Eighths in pairs within a beat share a beam; the note farther from the middle line sets
    // the stems' direction.
    void PlaceBeams() {
        for (int v = 0; v < kVoiceCount; ++v) {
            const VoiceNotes& notes = Voice(v);
            auto& placed = e_.notes[static_cast<std::size_t>(v)];
            for (int i = 0; i + 1 < Shown(v); ++i) {
                const Note& a = notes[static_cast<std::size_t>(i)];
                const Note& b = notes[static_cast<std::size_t>(i + 1)];
                EngravedNote& first = placed[static_cast<std::size_t>(i)];
                EngravedNote& second = placed[static_cast<std::size_t>(i + 1)];
                // Dividing the onsets by the beat separates off-beat neighbours: with 2 ticks to a
                // quarter, eighths at ticks 2 and 3 are both in beat 1 and join, while those at 3
                // and 4 stay apart.
                if (a.length != 1 || b.length != 1 || b.onset != a.End() ||
                    a.onset / kTicksPerQuarter != b.onset / kTicksPerQuarter ||
                    first.system != second.system)
                    continue;
                Beam(first, second);
                ++i;
            }
        }
    }

    void Beam(EngravedNote& first, EngravedNote& second) {
        const double bottom = e_.systems[static_cast<std::size_t>(first.system)]
                                  .staves[static_cast<std::size_t>(first.staff)]
                                  .bottom;
        // For steps 2 and 8 the distances are 2 and 4, so the second note decides and both stems
        // go down. At equal distances the first note decides.
        const bool up = std::abs(first.step - 4) >= std::abs(second.step - 4) ? first.step < 4
                                                                              : second.step < 4;
        // PlaceNotes chose each direction alone, so both stems are built again to share one side
        // before their ends are moved to the beam.
        Stem(first, up, bottom);
        Stem(second, up, bottom);
        first.flag.reset();
        second.flag.reset();
        const double direction = up ? 1 : -1;
        const double x0 = first.stem->x, x1 = second.stem->x + second.stem->width;
        const double rise =
            std::clamp(second.y - first.y, -kBeamMostSlope * sp_, kBeamMostSlope * sp_);
        // The beam's outer edge as far out as every stem's least length asks.
        const auto centre = [&](const EngravedNote& n) { return n.y + Line() / 2; };
        const double slope = rise / (x1 - x0);
        // Starts far on the heads' side, so the first note's demand always replaces it.
        double anchor = direction * -1e9;
        for (const EngravedNote* n : {&first, &second}) {
            // The height the outer edge would need at x0 for this note's stem to be long enough,
            // with the slope up to its own stem taken out. With stems up and heads at 0 and 1
            // space, the rise is held to 0.5: the first asks for 3.5, the second for about 1 + 3.5
            // - 0.5 = 4.0, and the larger wins.
            const double at = centre(*n) + direction * kBeamLeastStem * sp_ +
                              direction * kBeamThickness * sp_ - slope * (n->stem->x - x0);
            anchor = up ? std::max(anchor, at) : std::min(anchor, at);
        }
        const auto edge = [&](double x) { return anchor + slope * (x - x0); };
        for (EngravedNote* n : {&first, &second}) {
            Rect& stem = *n->stem;
            const double end = edge(stem.x);
            if (up) {
                stem.height = end - stem.y;
            } else {
                // The end at the head must stay put, so it is saved before y, the tip, moves.
                const double top = stem.y + stem.height;
                stem.y = end;
                stem.height = top - end;
            }
        }
        // The thickness goes from the outer edge back toward the heads, so it does not lengthen
        // the stems.
        const double inner = -direction * kBeamThickness * sp_;
        Outline beam;
        beam.start = {x0, edge(x0)};
        beam.LineTo({x1, edge(x1)}).LineTo({x1, edge(x1) + inner}).LineTo({x0, edge(x0) + inner});
        e_.beams.push_back(beam);
    }

    // A tie bows away from the stems: below a note under the middle line, above one on it or
    // higher; across a system break it is drawn in two.
    void PlaceTies() {
        for (int v = 0; v < kVoiceCount; ++v) {
            auto& placed = e_.notes[static_cast<std::size_t>(v)];
            // Stops before the last shown note, whose tie would have no placed note to reach.
            for (int i = 0; i + 1 < Shown(v); ++i) {
                if (!Voice(v)[static_cast<std::size_t>(i)].tie) continue;
                EngravedNote& from = placed[static_cast<std::size_t>(i)];
                const EngravedNote& to = placed[static_cast<std::size_t>(i + 1)];
                const double direction = from.step >= 4 ? 1 : -1;
                const double off = direction * 0.55 * sp_;
                const double y0 = from.y + Line() / 2 + off;
                const double y1 = to.y + Line() / 2 + off;
                const double start = from.x + from.headWidth + 0.15 * sp_;
                const double end = to.x - 0.15 * sp_;
                if (from.system == to.system) {
                    from.tie.push_back(TieOutline({start, y0}, {end, y1}, direction, sp_));
                } else {
                    // Each half stays level at the height of its own note: the first runs to just
                    // before the end of its system, the second starts just before the music of the
                    // other.
                    const EngravedSystem& here = e_.systems[static_cast<std::size_t>(from.system)];
                    const EngravedSystem& there = e_.systems[static_cast<std::size_t>(to.system)];
                    from.tie.push_back(
                        TieOutline({start, y0}, {here.right - 0.3 * sp_, y0}, direction, sp_));
                    from.tie.push_back(
                        TieOutline({there.musicLeft - 0.3 * sp_, y1}, {end, y1}, direction, sp_));
                }
            }
        }
    }

    const Piece& piece_;
    EngraveOptions options_;
    double sp_;
    Engraving e_;
    std::array<int, kVoiceCount> voiceOfStaff_{};
    std::array<Clef, kVoiceCount> clefs_{};
    int fifths_ = 0;
    // An empty slot means no sign; a slot holding 0 means a natural is drawn, so test for presence
    // and not for the value.
    std::array<std::vector<std::optional<int>>, kVoiceCount> accidentals_;
    std::vector<Rest> rests_;
    std::vector<Bar> bars_;
    std::vector<double> barlineX_;  // the barline ending each bar
};

}  // namespace

std::vector<Rect> LedgerLines(int step, double x, double width, double bottom, double space) {
    std::vector<Rect> ledgers;
    const double from = x - kLedgerExtension * space;
    const double length = width + 2 * kLedgerExtension * space;
    const double line = std::max(0.8, 0.1 * space);
    // Steps 0 to 8 are the staff itself, so ledger lines lie on even steps from -2 down and from
    // 10 up. Step -5 gets lines at -2 and -4; steps -1 and 9 touch the staff and get none.
    for (int s = -2; s >= step; s -= 2)
        ledgers.push_back({from, bottom + s * space / 2, length, line});
    for (int s = 10; s <= step; s += 2)
        ledgers.push_back({from, bottom + s * space / 2, length, line});
    return ledgers;
}

// Counts half spaces from the clef's bottom line, so even steps are lines, odd ones spaces, and
// negative values lie below the staff.
int StaffStep(Clef clef, int pitch, const Spelling& spelling) {
    return DiatonicStep(pitch, spelling) - BottomLineStep(clef);
}

Clef ClefFor(const VoiceNotes& notes) {
    // How far the notes stand off the staff, summed; a tie goes to the clef whose middle line is
    // nearer their average, the treble clef before the others.
    double best = 1e9;
    Clef chosen = Clef::Treble;
    for (Clef clef : {Clef::Treble, Clef::Bass, Clef::TrebleOctaveBelow}) {
        double off = 0, sum = 0;
        for (const Note& note : notes) {
            const int step = StaffStep(clef, note.pitch, note.spelling);
            // One step beyond the outer lines is free, as it needs no ledger line; every step
            // further counts as one.
            off += step > 9 ? step - 9 : step < -1 ? -1 - step : 0;
            sum += step;
        }
        // The factor 100 lets ledger lines outweigh the rest. For a lone C4, treble costs 100 + 6
        // = 106, bass 100 + 6 + 2 = 108 and the octave clef 0 + 1 + 2 = 3, so the last is chosen.
        // With no notes the average is not a number, no comparison succeeds, and treble stays.
        const double cost =
            off * 100 + std::abs(sum / double(notes.size()) - 4) + (clef == Clef::Treble ? 0 : 2);
        if (cost < best) {
            best = cost;
            chosen = clef;
        }
    }
    return chosen;
}

int ShownCount(const Piece& piece, int voice) {
    const VoiceNotes& notes = piece.voices[static_cast<std::size_t>(voice)];
    // The counterpoint is shown whole or not at all, while the cantus is cut off after its typed
    // bars.
    if (voice == kCounterpointVoice) return piece.counterpointShown ? int(notes.size()) : 0;
    const int end = TypedCantusBars(piece) * kTicksPerBar;
    // The count is used as a prefix length, which relies on the notes being in order of onset.
    return int(std::ranges::count_if(notes, [end](const Note& n) { return n.onset < end; }));
}

int Engraving::StaffOf(int voice) const {
    return systems.empty() || systems.front().staves[0].voice == voice ? 0 : 1;
}

double Engraving::NoteX(int voice, int index) const {
    const auto& placed = notes[static_cast<std::size_t>(voice)];
    if (index >= 0 && index < int(placed.size())) return placed[static_cast<std::size_t>(index)].x;
    // A note that is not shown has no position, and 0 is returned in its place.
    return 0;
}

int Engraving::SystemOf(int tick) const {
    const int bar = tick / kTicksPerBar;
    for (std::size_t s = 0; s < systems.size(); ++s)
        if (bar < systems[s].endBar) return int(s);
    // A tick past the last bar belongs to the last system. Without any system the result is -1, so
    // a caller must check before using it as an index.
    return int(systems.size()) - 1;
}

double Engraving::TickX(int tick) const {
    if (systems.empty()) return options.topLeft.x;
    const EngravedSystem& system = systems[static_cast<std::size_t>(SystemOf(tick))];
    const auto& columns = system.columns;
    // A tick at or past the end lies a barline's lead-in beyond the last barline, where the next
    // bar's first note would go.
    if (columns.empty() || tick >= bars * kTicksPerBar)
        return (columns.empty() ? system.musicLeft : columns.back().x) +
               kAfterBarline * options.space;
    // The notes at a barline's tick stand after it: the last column of that tick.
    std::size_t at = 0;
    while (at + 1 < columns.size() && columns[at + 1].tick <= tick) ++at;
    if (columns[at].tick == tick || at + 1 >= columns.size()) return columns[at].x;
    const auto& a = columns[at];
    const auto& b = columns[at + 1];
    // Ticks without a column are interpolated: between tick 8 at x 100 and tick 12 at x 160, tick
    // 10 falls at 130. The loop above stopped at the last column not after the tick, so b.tick is
    // greater and the divisor is not zero.
    return a.x + (b.x - a.x) * (tick - a.tick) / double(b.tick - a.tick);
}

// Works for pitches that are not in the piece as well, using the same formula as PlaceNotes. The
// system must be a valid index.
double Engraving::PitchY(int system, int voice, int pitch, const Spelling& spelling) const {
    const EngravedStaff& staff =
        systems[static_cast<std::size_t>(system)].staves[static_cast<std::size_t>(StaffOf(voice))];
    return staff.bottom + StaffStep(staff.clef, pitch, spelling) * options.space / 2;
}

std::optional<ScoreSpot> Engraving::SpotAt(Point at) const {
    for (const EngravedSystem& system : systems) {
        // The band reaches down through the gap to the next system's top, so a point between two
        // systems belongs to the upper one.
        if (at.y > system.top || at.y < system.bottom - options.systemGap * options.space) continue;
        if (at.x < system.musicLeft || at.x > system.right) return std::nullopt;
        const EngravedStaff& upper = system.staves[0];
        const EngravedStaff& lower = system.staves[1];
        // Halfway between the upper staff's bottom line and the lower staff's top line.
        const double split = (upper.bottom + lower.Top(options.space)) / 2;
        const EngravedStaff& staff = at.y >= split ? upper : lower;
        ScoreSpot spot;
        spot.voice = staff.voice;
        double nearest = 1e9;
        // Barline columns take part too, so a point near a barline gives the start of the next
        // bar, and one near the last barline gives the tick just past the end.
        for (const auto& c : system.columns) {
            if (std::abs(c.x - at.x) < nearest) {
                nearest = std::abs(c.x - at.x);
                spot.onset = c.tick;
            }
        }
        // Rounds to the nearest line or space and may leave the range 0 to 8 for points above or
        // below the staff.
        spot.staffStep = int(std::lround((at.y - staff.bottom) / (options.space / 2)));
        // Undoes StaffStep: two steps below the treble bottom line gives 30 - 2 = 28, the number
        // of C4.
        spot.step = spot.staffStep + BottomLineStep(staff.clef);
        return spot;
    }
    return std::nullopt;
}

Engraving Engrave(const Piece& piece, const EngraveOptions& options) {
    return Engraver(piece, options).Run();
}

}  // namespace discant
