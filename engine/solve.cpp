#include "engine/solve.h"

#include "engine/search.h"
#include "model/spelling.h"

namespace discant {

SolveView& NoSolveView() {
    static SolveView none;
    return none;
}

bool SolveCantus(Composition& c, const RuleSwitchSet& rules, bool showPartial, RandomSource& random,
                 SolveView& view) {
    return SolveCantus(c, Rulebook::Classic, rules, showPartial, random, view);
}

bool SolveCantus(Composition& c, Rulebook rulebook, const RuleSwitchSet& rules, bool showPartial,
                 RandomSource& random, SolveView& view) {
    if (c.playHead <= 1) return false;
    const auto length = static_cast<std::int16_t>(c.playHead - 1);
    c.keyNumber = static_cast<std::int16_t>(PitchClass(c.note[1][kCantus].pitch));
    c.lengthOfPiece = length;
    SaveCantus(c);
    ResetAll(c, view);
    RestoreCantus(c, view);
    view.DrawKey(c);

    const SearchProblem problem = ProblemOf(c, rules, rulebook);
    const SearchOutcome outcome = SearchSoprano(problem, random);
    for (int b = 1; b <= outcome.filled; ++b) {
        FillNote(c, outcome.soprano[static_cast<std::size_t>(b)], b, kSoprano);
    }
    // Under Textbook the soprano is spelled from the mode: C# at a Dorian cadence, B flat.
    if (rulebook == Rulebook::Textbook) {
        const ModeSpelling spelling = SpellingOf(problem);
        for (int b = 1; b <= outcome.filled; ++b) {
            NoteRecord& record = c.note[static_cast<std::size_t>(b)][kSoprano];
            SpellRecordAs(record, record.pitch, spelling.Spell(record.pitch).accidental);
        }
    }
    c.playHead = static_cast<std::int16_t>(length + 1);
    if (!outcome.complete && !showPartial) return false;

    for (c.playHead = 1; c.playHead <= length; ++c.playHead) {
        const NoteRecord& soprano = c.note[static_cast<std::size_t>(c.playHead)][kSoprano];
        if (soprano.pitch != 0) view.PlotNote(c.playHead, soprano, true);
    }
    view.ShowIntervalRows(c);
    c.solutionFound = 1;
    view.AutoPlay(c);
    return true;
}

}  // namespace discant
