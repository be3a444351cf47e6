#include "engine/intervals.h"

#include <cstdlib>
#include <string>

#include "engine/candidates.h"
#include "engine/mode_spelling.h"
#include "model/record_grid.h"

namespace discant {

namespace {

bool SopranoPresent(const Grid& note, int position) {
    return note[static_cast<std::size_t>(position)][kSoprano].voice == kSoprano;
}

int SopranoPitch(const Grid& note, int position) {
    return note[static_cast<std::size_t>(position)][kSoprano].pitch;
}

// Where the counterpoint of a crossed bar sounds against the cantus: an arrow in place of the
// label's blank, "m3↓" for a minor third under the cantus, as one reads it off the staff.
enum class Crossing { None, Under, Over };

// Every spelled label, by crossing, quality and simple number, so that a row can hold views of
// them.
std::string_view SpelledLabel(const SpelledInterval& interval, Crossing crossing = Crossing::None) {
    static const auto kLabels = [] {
        std::array<std::array<std::array<std::string, 9>, 5>, 3> labels;
        constexpr std::string_view kMarks[] = {" ", "\u2193", "\u2191"};
        for (std::size_t c = 0; c < 3; ++c) {
            for (int q = 0; q < 5; ++q) {
                for (int n = 1; n <= 8; ++n) {
                    SpelledInterval named;
                    named.quality = static_cast<Quality>(q);
                    named.simple = n;
                    std::string label = IntervalLabelOf(named);
                    label.erase(label.find_last_not_of(' ') + 1);
                    labels[c][static_cast<std::size_t>(q)][static_cast<std::size_t>(n)] =
                        label + std::string(kMarks[c]);
                }
            }
        }
        return labels;
    }();
    return kLabels[static_cast<std::size_t>(crossing)][static_cast<std::size_t>(interval.quality)]
                  [static_cast<std::size_t>(interval.SimpleNumber())];
}

// The rows under Textbook; `harmonic` picks the row.
IntervalRow SpelledLabels(const Piece& piece, bool harmonic) {
    // Named as the notes are written, the cantus's first.
    SearchProblem problem =
        ProblemOf(piece, DefaultSwitches(Rulebook::Textbook), Rulebook::Textbook);
    TakeWrittenSpellings(problem, piece.Counterpoint());
    const ModeSpelling spelling = SpellingOf(problem);
    const Grid note = GridOf(piece);
    IntervalRow row;
    for (int i = harmonic ? 1 : 2; i <= piece.lengthOfPiece && i < kPositions; ++i) {
        if (!SopranoPresent(note, i) || (!harmonic && !SopranoPresent(note, i - 1))) continue;
        const int from =
            harmonic ? note[static_cast<std::size_t>(i)][kCantus].pitch : SopranoPitch(note, i - 1);
        const int to = SopranoPitch(note, i);
        Crossing crossing = Crossing::None;
        if (harmonic && !problem.below && to < from) crossing = Crossing::Under;
        if (harmonic && problem.below && to > from) crossing = Crossing::Over;
        row[static_cast<std::size_t>(i)] =
            SpelledLabel(IntervalBetween(spelling, from, to), crossing);
    }
    return row;
}

}  // namespace

// GCC 12 at -O3 inlines GridOf and then takes the grid it fills for one that may be read
// uninitialised; every byte of it is set (Grid grid{}), so the warning is false.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
IntervalRow HarmonicLabels(const Piece& piece, Rulebook rulebook) {
    if (rulebook == Rulebook::Textbook) return SpelledLabels(piece, true);
    return HarmonicLabels(GridOf(piece), piece.lengthOfPiece);
}

IntervalRow MelodicLabels(const Piece& piece, Rulebook rulebook) {
    if (rulebook == Rulebook::Textbook) return SpelledLabels(piece, false);
    return MelodicLabels(GridOf(piece), piece.lengthOfPiece);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

std::string_view IntervalLabel(int semitones) {
    const int k = std::abs(semitones) % 12;
    return intervals.substr(static_cast<std::size_t>(3 * k), 3);
}

IntervalRow HarmonicLabels(const Grid& note, int length) {
    IntervalRow row;
    for (int i = 1; i <= length && i < kPositions; ++i) {
        if (!SopranoPresent(note, i)) continue;
        row[static_cast<std::size_t>(i)] =
            IntervalLabel(SopranoPitch(note, i) - note[static_cast<std::size_t>(i)][kCantus].pitch);
    }
    return row;
}

IntervalRow MelodicLabels(const Grid& note, int length) {
    IntervalRow row;
    for (int i = 2; i <= length && i < kPositions; ++i) {
        if (!SopranoPresent(note, i - 1) || !SopranoPresent(note, i)) continue;
        row[static_cast<std::size_t>(i)] =
            IntervalLabel(SopranoPitch(note, i) - SopranoPitch(note, i - 1));
    }
    return row;
}

}  // namespace discant
