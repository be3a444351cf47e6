#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/notation.h"
#include "cli/piece_report.h"
#include "cli/rules_command.h"
#include "cli/tutor_commands.h"
#include "engine/rule_catalogue.h"
#include "model/piece_edit.h"

namespace discant::cli {
namespace {

constexpr const char* kFuxDorianCantus = "D4 F4 E4 D4 G4 F4 A4 G4 F4 E4 D4";
constexpr const char* kFuxDorianSoprano = "A4 A4 G4 A4 B4 C5 C5 B4 D5 C#5 D5";

struct Reply {
    int status;
    std::string out, err;
};

Reply Check(const std::string& rulebook, const std::string& soprano, bool json = false,
            const std::string& mode = "modal") {
    CheckOptions options;
    options.cantus = kFuxDorianCantus;
    options.soprano = soprano;
    options.rulebook = rulebook;
    options.mode = mode;
    options.json = json;
    std::ostringstream out, err;
    const int status = RunCheck(options, out, err);
    return {status, out.str(), err.str()};
}

Reply Rules(const std::string& rulebook, bool json) {
    std::ostringstream out, err;
    const int status = RunRules(rulebook, json, out, err);
    return {status, out.str(), err.str()};
}

// The check tells each broken rule in a sentence: the bar, the notes, the interval, the rule.
TEST(CheckCommand, NamesTheBrokenRuleInAStudentsWords) {
    const Reply classic = Check("classic", kFuxDorianSoprano);
    EXPECT_EQ(classic.status, kExitNo);
    EXPECT_NE(classic.out.find("Bar 3: G4 over E4 is a minor third; the rules in force allow only "
                               "major thirds (rule 21, Allow thirds)\n"),
              std::string::npos)
        << classic.out;
    EXPECT_NE(classic.out.find("Bar 11: the soprano sings D5, C#5, D5;"), std::string::npos)
        << classic.out;

    const Reply textbook = Check("textbook", kFuxDorianSoprano);
    EXPECT_EQ(textbook.status, kExitOk) << textbook.out;

    // In D minor: C# over F is an augmented fifth, not a minor sixth.
    const Reply fifth = Check("TextBook", "A4 C#5 G4 A4 Bb4 C5 C5 Bb4 D5 C#5 D5", true, "minor");
    EXPECT_EQ(fifth.status, kExitNo);
    const auto json = nlohmann::json::parse(fifth.out);
    const auto& first = json["violations"][0];
    EXPECT_EQ(first["position"], 2);
    EXPECT_EQ(first["rule"], 21);
    EXPECT_EQ(first["id"], "tbConsonancesOnly");
    EXPECT_EQ(first["explanation"], FindRule(Rulebook::Textbook, 21)->explanation);
    const Reply words = Check("textbook", "A4 C#5 G4 A4 Bb4 C5 C5 Bb4 D5 C#5 D5", false, "minor");
    EXPECT_NE(words.out.find("Bar 2: C#5 over F4 is an augmented fifth; only consonances may "
                             "sound against the cantus: unisons, thirds, fifths, sixths and "
                             "octaves (rule 21, Only consonances)\n"),
              std::string::npos)
        << words.out;
}

// The counterpoint below in a named mode: Fux's own line passes, its fault is told with
// "under"; Classic and a cantus outside the mode are refused with a sentence.
TEST(CheckCommand, TakesTheCounterpointBelowInAChurchMode) {
    const auto below = [](const std::string& rulebook, const std::string& cantus,
                          const std::string& line) {
        CheckOptions options;
        options.cantus = cantus;
        options.soprano = line;
        options.rulebook = rulebook;
        options.mode = "dorian";
        options.below = true;
        std::ostringstream out, err;
        const int status = RunCheck(options, out, err);
        return Reply{status, out.str(), err.str()};
    };
    const std::string fux = "D3 D3 A3 F3 E3 D3 F3 C4 D4 C#4 D4";
    const Reply passes = below("textbook", kFuxDorianCantus, fux);
    EXPECT_EQ(passes.status, kExitOk) << passes.out << passes.err;

    const Reply fifth = below("textbook", kFuxDorianCantus, "G3 D3 A3 F3 E3 D3 F3 C4 D4 C#4 D4");
    EXPECT_EQ(fifth.status, kExitNo);
    EXPECT_NE(fifth.out.find("Bar 1: G3 under D4"), std::string::npos) << fifth.out;

    const Reply classic = below("classic", kFuxDorianCantus, fux);
    EXPECT_EQ(classic.status, kExitBadInput);
    EXPECT_NE(classic.err.find("--rulebook textbook"), std::string::npos) << classic.err;

    const Reply foreign = below("textbook", "D4 F4 Eb4 D4", "D3 D3 C4 D4");
    EXPECT_EQ(foreign.status, kExitBadInput);
    EXPECT_NE(foreign.err.find("not a note of D Dorian"), std::string::npos) << foreign.err;
}

TEST(RulesCommand, ListsEachRulebookInNumberOrder) {
    for (Rulebook book : {Rulebook::Classic, Rulebook::Textbook}) {
        const Reply run = Rules(std::string(RulebookName(book)), true);
        ASSERT_EQ(run.status, kExitOk);
        std::istringstream lines(run.out);
        std::string line;
        int count = 0, previous = 0;
        while (std::getline(lines, line)) {
            const auto rule = nlohmann::ordered_json::parse(line);
            std::vector<std::string> keys;
            for (const auto& item : rule.items()) keys.push_back(item.key());
            EXPECT_EQ(keys, (std::vector<std::string>{"rulebook", "number", "id", "family", "name",
                                                      "explanation", "default"}));
            EXPECT_EQ(rule["rulebook"], RulebookName(book));
            EXPECT_GT(rule["number"].get<int>(), previous);
            previous = rule["number"];
            ++count;
        }
        EXPECT_EQ(count, static_cast<int>(RulesOf(book).size()));
    }
    EXPECT_NE(Rules("textbook", false).out.find("26  No parallel fifths or octaves"),
              std::string::npos);
    EXPECT_EQ(Rules("fux", false).status, kExitBadInput);
}

// The first species' melodic rules are listed with the later species they read: all of them but
// "mostly steps", which leaves out second and third species.
TEST(RulesCommand, ListsTheMelodicRulesWithTheSpeciesTheyGovern) {
    for (int species = 2; species <= 5; ++species) {
        std::ostringstream out, err;
        ASSERT_EQ(RunRules("textbook", true, out, err, species), kExitOk);
        std::istringstream lines(out.str());
        std::string line;
        std::vector<int> melodic;
        while (std::getline(lines, line)) {
            const auto rule = nlohmann::ordered_json::parse(line);
            const int number = rule["number"];
            if (number < 30 || number > 38) continue;
            melodic.push_back(number);
            const auto governs = rule["species"].get<std::vector<int>>();
            EXPECT_EQ(governs.front(), 1) << number;
            EXPECT_NE(std::find(governs.begin(), governs.end(), species), governs.end());
        }
        const std::vector<int> all{30, 31, 32, 33, 34, 35, 36, 37, 38};
        const std::vector<int> noSteps{30, 31, 32, 33, 34, 36, 37, 38};
        EXPECT_EQ(melodic, species == 4 ? all : noSteps) << "species " << species;
    }
    EXPECT_NE(Rules("textbook", false).out.find("In fourth species it counts"), std::string::npos);
}

// Rule numbers in --rules are the chosen rulebook's.
TEST(Notation, ReadsRuleChangesOfTheChosenRulebook) {
    EXPECT_TRUE(ParseRuleSelection("+5", Rulebook::Textbook).error.empty());
    EXPECT_EQ(ParseRuleSelection("+5", Rulebook::Textbook).rules[5], 1);
    EXPECT_EQ(ParseRuleSelection("default", Rulebook::Textbook).rules,
              DefaultSwitches(Rulebook::Textbook));
    EXPECT_EQ(ParseRuleSelection("strict", Rulebook::Textbook).rules,
              *StrictSwitches(Rulebook::Textbook));
    EXPECT_EQ(ParseRuleSelection("strict,-31", Rulebook::Textbook).rules[31], 0);
    EXPECT_NE(ParseRuleSelection("strict", Rulebook::Classic).error.find("no strict set"),
              std::string::npos);
    EXPECT_FALSE(ParseRuleSelection("-25", Rulebook::Textbook).error.empty());
    EXPECT_TRUE(ParseRuleSelection("-25", Rulebook::Classic).error.empty());
    const Reply refused = Check("fux", kFuxDorianSoprano);
    EXPECT_EQ(refused.status, kExitBadInput);
    EXPECT_NE(refused.err.find("no rulebook 'fux'"), std::string::npos);
}

// Under Textbook every sample has a soprano in Modal, the mode the program starts in, but Phy2:
// its cantus ends by a leap up a fifth, and no counterpoint above can close on it with a cadence.
TEST(SolveCommand, FindsATextbookSopranoForEverySampleThatEndsByStep) {
    for (const char* sample : {"Aeo1", "Aeo2", "Aeo3", "Dor1", "Dor2", "Dor3", "Ion1", "Ion2",
                               "Ion3", "Ion4", "Lyd1", "Mix1", "Mix2", "Mix3", "Phy1"}) {
        SolveOptions options;
        options.sample = sample;
        options.rulebook = "textbook";
        options.seed = 9;
        options.json = true;
        std::ostringstream out, err;
        EXPECT_EQ(RunSolve(options, out, err), kExitOk) << sample << err.str();
    }
    SolveOptions leap;
    leap.sample = "Phy2";
    leap.rulebook = "textbook";
    std::ostringstream out, err;
    EXPECT_EQ(RunSolve(leap, out, err), kExitNo);
    // The cantus itself is at fault, and the answer says so.
    EXPECT_NE(out.str().find("No Solution Found\nBar 9: the cantus ends by a leap, A3 to E4; a "
                             "cantus firmus ends by step on the final\n"),
              std::string::npos)
        << out.str();
}

Reply Solve(const std::string& rulebook, const std::string& draw, int species = 1,
            const std::string& mode = "modal") {
    SolveOptions options;
    options.sample = "Dor1";
    options.mode = mode;
    options.rulebook = rulebook;
    options.draw = draw;
    options.species = species;
    options.seed = 9;
    options.count = 3;
    std::ostringstream out, err;
    const int status = RunSolve(options, out, err);
    return {status, out.str(), err.str()};
}

// Textbook draws model lines unless --draw uniform asks for any line; Classic keeps its own
// search and refuses a model line with the reason.
TEST(SolveCommand, DrawsModelLinesUnderTextbookAndRefusesThemUnderClassic) {
    for (int species : {1, 3}) {
        const Reply byDefault = Solve("textbook", "", species);
        ASSERT_EQ(byDefault.status, kExitOk) << byDefault.err;
        EXPECT_EQ(Solve("textbook", "Model", species).out, byDefault.out) << species;
        const Reply any = Solve("textbook", "uniform", species);
        EXPECT_EQ(any.status, kExitOk) << any.err;
        EXPECT_NE(any.out, byDefault.out) << species;
    }
    EXPECT_EQ(Solve("classic", "uniform").out, Solve("classic", "").out);
    const struct {
        const char* rulebook;
        const char* draw;
        const char* said;
    } refused[] = {
        {"classic", "model", "--draw model takes --rulebook textbook. The Classic rulebook draws"},
        {"textbook", "best", "no draw 'best' (uniform: "},
    };
    // Penta is no mode of the Textbook's own: its rules read the cantus as Modal does.
    const Reply penta = Solve("textbook", "", 1, "penta");
    EXPECT_EQ(penta.status, kExitBadInput);
    EXPECT_NE(penta.err.find("Penta is the Classic rulebook's"), std::string::npos) << penta.err;
    for (const auto& r : refused) {
        const Reply reply = Solve(r.rulebook, r.draw);
        EXPECT_EQ(reply.status, kExitBadInput) << r.draw;
        EXPECT_NE(reply.err.find(r.said), std::string::npos) << reply.err;
    }
}

// Without a counterpoint, check judges the cantus firmus by the rules for a cantus, under
// Textbook; the Classic rulebook has none and asks for a counterpoint.
TEST(CheckCommand, WithoutACounterpointJudgesTheCantus) {
    struct Case {
        const char* sample;
        const char* rulebook;
        bool json;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"Phy2", "textbook", false, kExitNo,
         "Bar 9: the cantus ends by a leap, A3 to E4; a cantus firmus ends by step on the "
         "final\n"},
        {"Dor2", "textbook", false, kExitNo,
         "Bar 2: the cantus repeats D4; a cantus firmus never sings a note twice in a row\n"},
        {"Phy2", "textbook", true, kExitNo,
         "{\"valid\": false, \"cantus\": [{\"position\": 9, \"id\": \"cantusEndsByStep\""},
        {"Dor1", "textbook", false, kExitOk,
         "valid: the cantus firmus breaks no rule for a cantus"},
        {"Dor1", "classic", false, kExitBadInput, "add --rulebook textbook"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sample) + " " + c.rulebook);
        CheckOptions options;
        options.sample = c.sample;
        options.rulebook = c.rulebook;
        options.json = c.json;
        std::ostringstream out, err;
        EXPECT_EQ(RunCheck(options, out, err), c.status);
        EXPECT_NE((out.str() + err.str()).find(c.said), std::string::npos)
            << out.str() << err.str();
    }
}

// A note keeps the letters it is given on the command line: a B flat cantus prints as B flat and
// its intervals are named by it, a number takes the mode's letters, and D flat over E is judged
// as the diminished seventh it is.
TEST(CommandLineSpelling, KeepsTheLettersGiven) {
    for (const char* cantus :
         {"G4 Bb4 A4 G4 C5 Bb4 D5 C5 Bb4 A4 G4", "67 70 69 67 72 70 74 72 70 69 67"}) {
        SCOPED_TRACE(cantus);
        SolveOptions options;
        options.cantus = cantus;
        options.rulebook = "textbook";
        options.seed = 3;
        std::ostringstream out, err;
        ASSERT_EQ(RunSolve(options, out, err), kExitOk) << err.str();
        const std::string table = out.str();
        EXPECT_NE(table.find("cantus    G4   Bb4  A4   G4   C5   Bb4"), std::string::npos) << table;
        EXPECT_EQ(table.find("A#"), std::string::npos) << table;
    }
    CheckOptions check;
    check.cantus = "E4 D4";
    check.soprano = "Db5 D5";
    check.rulebook = "textbook";
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck(check, out, err), kExitNo);
    EXPECT_NE(out.str().find("Bar 1: Db5 over E4 is a diminished seventh; only consonances"),
              std::string::npos)
        << out.str();
}

// A transposed cantus in the same mode has as many sopranos as the original (Dor1 in D, E, A).
TEST(CountCommand, ATransposedCantusInTheSameModeHasTheSameCount) {
    std::vector<std::string> counts;
    for (const char* cantus :
         {"D4 F4 E4 D4 G4 F4 A4 G4 F4 E4 D4", "E4 G4 F#4 E4 A4 G4 B4 A4 G4 F#4 E4",
          "A4 C5 B4 A4 D5 C5 E5 D5 C5 B4 A4"}) {
        PieceOptions options;
        options.cantus = cantus;
        options.rulebook = "textbook";
        options.mode = "dorian";
        std::ostringstream out, err;
        EXPECT_EQ(RunCount(options, out, err), kExitOk) << err.str();
        counts.push_back(out.str());
    }
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(counts[2], counts[0]);
}

// The printed notes are spelled as the piece writes them, in either rulebook; under Textbook the
// interval rows are named by those spellings: A# over G is an augmented second, Bb a minor third.
TEST(PieceReport, PrintsTheNotesAsWritten) {
    struct Case {
        Spelling second;
        const char* name;
        const char* label;
    };
    for (const Case& k : {Case{{'B', -1}, "Bb4", "m3"}, Case{{'A', 1}, "A#4", "A2"}}) {
        SCOPED_TRACE(k.name);
        Piece c;
        const int cantus[] = {62, 67, 65, 64, 62}, soprano[] = {74, 70, 69, 73, 74};
        for (int p = 1; p <= 5; ++p) {
            PutWholeNote(c, kCantusVoice, p, cantus[p - 1]);
            PutWholeNote(c, kCounterpointVoice, p, soprano[p - 1],
                         p == 2 ? k.second : SharpSpelling(soprano[p - 1]));
        }
        c.lengthOfPiece = 5;
        const PieceReport textbook = ReportOf(c, true, Rulebook::Textbook);
        EXPECT_EQ(textbook.sopranoNames,
                  (std::vector<std::string>{"D5", k.name, "A4", "C#5", "D5"}));
        EXPECT_EQ(textbook.harmonic[0], "P8");
        EXPECT_EQ(textbook.harmonic[1], k.label);
        std::ostringstream table;
        PrintTable(table, textbook);
        EXPECT_NE(table.str().find("soprano   D5   " + std::string(k.name) + "  A4   C#5  D5"),
                  std::string::npos)
            << table.str();
        const PieceReport classic = ReportOf(c, true);
        EXPECT_EQ(classic.sopranoNames, textbook.sopranoNames);
        EXPECT_EQ(classic.harmonic[0], "uni");
    }
}

}  // namespace
}  // namespace discant::cli
