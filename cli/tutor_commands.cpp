/*
 * Runs the count, hint and explain subcommands and turns their results into text and an exit
 * status. Each run first hands species 2 and 3 to the species commands, then builds a search
 * problem from the options, asks the engine and prints JSON or words. Input that cannot be read
 * goes to the error stream and ends with kExitBadInput, before the engine is asked. A question
 * answered with no still prints its answer and returns kExitNo.
 */
#include "cli/tutor_commands.h"

#include <ostream>

#include "cli/notation.h"
#include "cli/species_commands.h"
#include "engine/explanation_words.h"
#include "engine/soprano_count.h"
#include "engine/tutor_json.h"
#include "model/spelling.h"

namespace discant::cli {

namespace {

// Either a usable problem with an empty error, or a default problem with the reason it could not
// be built; test the error before using the problem.
struct Problem {
    SearchProblem problem;
    std::string error;
};

// The search problem of the options' cantus, key mode, rulebook and rules.
Problem ProblemFrom(const PieceOptions& options) {
    PieceInput input = ReadPieceOptions(options, false);
    if (!input.error.empty()) return {{}, input.error};
    return {TypedCantusProblem(input.piece, input.rules, *ParseRulebook(options.rulebook)), {}};
}

int BadInput(std::ostream& err, const std::string& message) {
    err << "discant-cli: " << message << '\n';
    return kExitBadInput;
}

// The written soprano: notes as for the cantus, "_" where a position is empty, the positions
// after the last note empty too.
std::optional<std::vector<std::int16_t>> WrittenSoprano(const std::string& text, int length,
                                                        std::string& error) {
    std::vector<std::int16_t> soprano;
    std::string word;
    // Turns the collected word into one position and empties it for the next. An empty word counts
    // as success, so runs of separators, or one at either end, add no position.
    auto take = [&]() {
        if (word.empty()) return true;
        if (word == "_") {
            soprano.push_back(kNoNote);
        } else {
            const std::optional<int> pitch = ParsePitch(word);
            if (!pitch) {
                error = "'" + word + "' is not a note or _";
                return false;
            }
            soprano.push_back(static_cast<std::int16_t>(*pitch));
        }
        word.clear();
        return true;
    };
    for (char ch : text) {
        if (ch == ' ' || ch == ',' || ch == '\t') {
            if (!take()) return std::nullopt;
        } else {
            word += ch;
        }
    }
    // The last word has no separator after it, so it is taken here.
    if (!take()) return std::nullopt;
    // Checked before the resize, which would otherwise cut the surplus notes off without a word.
    if (static_cast<int>(soprano.size()) > length) {
        error = "the soprano has " + std::to_string(soprano.size()) + " notes and the cantus " +
                std::to_string(length);
        return std::nullopt;
    }
    // Three words for a cantus of five give those three positions and two of kNoNote.
    soprano.resize(static_cast<std::size_t>(length), kNoNote);
    return soprano;
}

}  // namespace

int RunCount(const PieceOptions& options, std::ostream& out, std::ostream& err) {
    if (WantsSpecies(options)) return RunSpeciesCount(options, out, err);
    const Problem p = ProblemFrom(options);
    if (!p.error.empty()) return BadInput(err, p.error);
    const LineCount count = CountSopranos(p.problem);
    out << (options.json ? CountJson(count) : CountDigits(count)) << '\n';
    return count > 0 ? kExitOk : kExitNo;
}

int RunHint(const HintOptions& options, std::ostream& out, std::ostream& err) {
    // The species hint takes plain PieceOptions, so the written text travels as its own argument.
    if (WantsSpecies(options)) return RunSpeciesHint(options, options.soprano, out, err);
    const Problem p = ProblemFrom(options);
    if (!p.error.empty()) return BadInput(err, p.error);
    std::string error;
    // The problem must come first, since its length decides how many positions the soprano gets.
    const auto soprano = WrittenSoprano(options.soprano, p.problem.length, error);
    if (!soprano) return BadInput(err, error);
    const SopranoHint hint = HintFor(p.problem, *soprano);
    out << (options.json ? HintJson(hint) : HintSentence(p.problem, hint)) << '\n';
    return hint.completable ? kExitOk : kExitNo;
}

int RunExplain(const PieceOptions& options, std::ostream& out, std::ostream& err) {
    if (WantsSpecies(options)) return RunSpeciesExplain(options, out, err);
    const Problem p = ProblemFrom(options);
    if (!p.error.empty()) return BadInput(err, p.error);
    const Explanation explanation = Explain(p.problem);
    if (options.json) {
        out << ExplanationJson(explanation) << '\n';
    } else {
        for (const std::string& line :
             ExplanationDetails(explanation, p.problem.rulebook, p.problem.length))
            out << line << '\n';
    }
    return explanation.solvable ? kExitOk : kExitNo;
}

}  // namespace discant::cli
