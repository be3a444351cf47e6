// Second to fifth species in the running program: the Species pop-up, a counterpoint entered
// beat by beat with the note field and clicks on the score, checked with each fault named by bar
// and beat and its exact note marked blue when chosen in the pane, then undone. With DISCANT_SHOTS
// naming a folder, the checked exercises' screenshots are left there to look at.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/script_run.h"
#include "tests/support/shell_output.h"

namespace discant::testing {
namespace {

constexpr const char* kDorianCantus = "D4 F4 E4 D4 G4 F4 A4 G4 F4 E4 D4";

// Fux's Dorian cantus typed in the note field, with the Textbook rules and the counterpoint
// chosen for typing.
constexpr const char* kDorianExercise = R"(
command Rule
value RULB 1 2
click RULE 100
command Dor1
value ZELQ 139 2
)";

std::string Typed(const std::vector<std::string>& notes) {
    std::string script;
    for (const std::string& note : notes) script += "text ZELQ 128 " + note + "\ncommand Add\n";
    return script;
}

// The faults of a check as (bar, beat, rule).
std::vector<std::tuple<int, int, int>> Faults(const nlohmann::json& check) {
    std::vector<std::tuple<int, int, int>> faults;
    for (const auto& v : check["violations"])
        faults.emplace_back(v["position"], v["beat"], v["rule"]);
    return faults;
}

std::vector<std::tuple<int, int, std::string>> Counterpoint(const nlohmann::json& state) {
    std::vector<std::tuple<int, int, std::string>> notes;
    for (const auto& n : state["counterpoint"]) notes.emplace_back(n["bar"], n["beat"], n["name"]);
    return notes;
}

bool ChosenBlue(QRgb pixel) {
    const QColor c(pixel);
    return c.blue() > 150 && c.blue() > c.red() + 80 && c.blue() > c.green() + 50;
}

// The screenshot shows the chosen fault in blue at the head of counterpoint note `index` (its
// rule numbers above it, and the tie it starts, if any, on to the next head), and nowhere else;
// left in DISCANT_SHOTS as `name`.
void ExpectBlueOnlyAt(const ScriptRun& run, const nlohmann::json& state, std::size_t index,
                      const std::string& shot, const std::string& name) {
    const bool tied = state["counterpoint"][index].value("tie", false);
    const double tieEnd = tied ? state["counterpoint"][index + 1]["at"][0].get<double>() : 0;
    const QImage image = QImage(QString::fromStdString(run.File(shot).string()))
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    const double height = state["scoreSize"][1];
    ASSERT_EQ(image.height(), int(height)) << "one pixel a point";
    const auto at = state["counterpoint"][index]["at"];
    const int headX = int(at[0].get<double>()), headY = int(height - at[1].get<double>());
    int blueAtHead = 0, blueAbove = 0, blueElsewhere = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!ChosenBlue(image.pixel(x, y))) continue;
            // The head and its stem stand in the head's column; the rule numbers, above it,
            // begin there and run on to the right.
            const bool column = x >= headX - 2 && x <= headX + 14;
            const bool above = y < headY - 8 && x >= headX - 2 && x <= headX + 40;
            const bool tie = tied && x > headX && x < tieEnd && std::abs(y - headY) <= 14;
            if (column && std::abs(y - headY) <= 4) {
                ++blueAtHead;
            } else if (above) {
                ++blueAbove;
            } else if (!column && !tie) {
                ++blueElsewhere;
            }
        }
    }
    EXPECT_GT(blueAtHead, 12) << "the chosen note's head is blue";
    EXPECT_GT(blueAbove, 6) << "its rule numbers stand above it in blue";
    EXPECT_EQ(blueElsewhere, 0) << "no other note is blue";
    if (const char* shots = std::getenv("DISCANT_SHOTS"))
        std::filesystem::copy_file(run.File(shot), std::filesystem::path(shots) / name,
                                   std::filesystem::copy_options::overwrite_existing);
}

// Fux's second-species line above the Dorian cantus (figure 33), typed after its opening half
// rest with one note changed: bar 4, beat 2 leaps to E5, a dissonant ninth against D4.
TEST(SpeciesScript, SecondSpeciesTypedByBeatsCheckedMarkedAndUndone) {
    const std::vector<std::string> line = {"r",  "D2", "A2", "B2", "C2", "G1",  "A2",
                                           "E2", "B2", "C2", "D2", "A2", "C2",  "D2",
                                           "E2", "B2", "D2", "A2", "B2", "C#2", "D2"};
    const ScriptRun run = RunScript(
        std::string(kDorianExercise) + "value ZELQ 144 2\n" + Typed({"r"}) + "state rest.json\n" +
        Typed({"r"}) + "state second-rest.json\n" + Typed({line.begin() + 1, line.end()}) + R"(
command Chck
state checked.json
value ZELQ 142 1
state chosen.json
screenshot main chosen.png
command Del
state deleted.json
command undo
command undo
state undone.json
command redo
state redone.json
command Hint
state hint.json
command Conv
state solved.json
)");
    ASSERT_EQ(run.status, 0) << run.err;

    const auto rest = run.State("rest.json");
    EXPECT_EQ(rest["species"], 2);
    EXPECT_TRUE(rest["openingRest"]);
    EXPECT_EQ(rest["counterpointEntry"]["bar"], 1);
    EXPECT_EQ(rest["counterpointEntry"]["beat"], 2);
    const auto again = run.State("second-rest.json");
    EXPECT_EQ(again["beeps"], 1) << "only the first beat may rest";
    EXPECT_EQ(again["message"], "Only the counterpoint's first beat may be a rest");

    const auto checked = run.State("checked.json");
    ASSERT_EQ(checked["counterpoint"].size(), 20u);
    EXPECT_EQ(Counterpoint(checked)[0], std::make_tuple(1, 2, std::string("D5")));
    EXPECT_EQ(Counterpoint(checked)[19], std::make_tuple(11, 1, std::string("D5")));
    EXPECT_EQ(checked["counterpointEntry"], nullptr) << "written to the end";
    EXPECT_EQ(checked["check"]["missing"], nlohmann::json::array());
    EXPECT_EQ(Faults(checked["check"]), (std::vector<std::tuple<int, int, int>>{{4, 2, 41}}));
    EXPECT_EQ(
        checked["check"]["violations"][0]["explanation"],
        "Bar 4, beat 2: E5 against D4 is a dissonant major ninth, reached and left by a leap; a "
        "dissonance on a weak beat must pass by step (rule 41)");

    const auto chosen = run.State("chosen.json");
    EXPECT_EQ(chosen["checkChosen"], 4);
    EXPECT_EQ(chosen["checkChosenBeat"], 2);
    ExpectBlueOnlyAt(run, chosen, 6, "chosen.png", "species2-checked.png");

    // Delete takes the final; undo brings it back and then takes the last typed note away.
    const auto deleted = run.State("deleted.json");
    EXPECT_EQ(deleted["counterpoint"].size(), 19u);
    EXPECT_EQ(deleted["counterpointEntry"]["bar"], 11);
    EXPECT_EQ(deleted["check"]["missing"],
              nlohmann::json::array({{{"position", 11}, {"beat", 1}}}));
    const auto undone = run.State("undone.json");
    EXPECT_EQ(undone["counterpoint"].size(), 19u);
    EXPECT_EQ(Counterpoint(undone)[18], std::make_tuple(10, 2, std::string("C#5")));
    EXPECT_EQ(undone["counterpointEntry"]["bar"], 11);
    EXPECT_EQ(run.State("redone.json")["counterpoint"].size(), 20u);

    // The hint and the solve's count are the command line's for the same exercise.
    const std::string exercise = "'" + std::string(DISCANT_CLI_PATH) +
                                 "' {} --species 2 --rulebook textbook --json --cantus '" +
                                 kDorianCantus + "'";
    const auto cli = [&](const std::string& command, const std::string& more) {
        std::string shell = exercise;
        shell.replace(shell.find("{}"), 2, command);
        const ShellRun answer = RunShell(shell + more);
        return nlohmann::json::parse(answer.out, nullptr, false);
    };
    EXPECT_EQ(run.State("hint.json")["hint"],
              cli("hint",
                  " --counterpoint 'r D5 A4 B4 C5 G4 A4 E5 B4 C5 D5 A4 C5 D5 E5 B4 D5 A4 "
                  "B4 C#5 D5'"));
    const auto solved = run.State("solved.json");
    EXPECT_EQ(solved["count"], cli("count", ""));
    EXPECT_EQ(solved["message"], "One of " + solved["count"]["count"].dump() +
                                     " counterpoints in second species under these rules");
    EXPECT_EQ(solved["counterpoint"].size(), 21u) << "a line of half notes, a whole note last";
}

std::string Clicked(double x, double y) {
    return "score " + std::to_string(int(std::lround(x))) + " " +
           std::to_string(int(std::lround(y))) + "\n";
}

// Fux's third-species line above the Dorian cantus (figure 55), typed up to bar 9 with one note
// changed (bar 3, beat 1 an F5, a dissonant seventh on the downbeat); the next beat clicked on
// the score, a click beyond it refused, a click on the last note taking it away.
TEST(SpeciesScript, ThirdSpeciesTypedAndClickedCheckedMarkedAndUndone) {
    const std::string typed =
        std::string(kDorianExercise) + "value ZELQ 144 3\n" +
        Typed({"D1", "E1", "F1", "G1",  "A2",  "B2",  "C2",  "D2", "F2", "D2", "B2",
               "C2", "D2", "C2", "Bb2", "A2",  "Bb2", "C2",  "D2", "E2", "F2", "F1",
               "A2", "B2", "C2", "A2",  "Bb2", "C2",  "Bb2", "A2", "G1", "Bb2"});
    const ScriptRun first = RunScript(typed + "command Chck\nstate typed.json\n");
    ASSERT_EQ(first.status, 0) << first.err;
    const auto before = first.State("typed.json");
    ASSERT_EQ(before["counterpoint"].size(), 32u);
    EXPECT_EQ(before["counterpointEntry"]["bar"], 9);
    EXPECT_EQ(before["counterpointEntry"]["beat"], 1);
    // The seventh on the downbeat, and the seventh after it, reached by a leap from it.
    EXPECT_EQ(Faults(before["check"]),
              (std::vector<std::tuple<int, int, int>>{{3, 1, 40}, {3, 2, 41}}));

    // A4 clicked on the next beat, at the height of the A4 of bar 2, beat 1; a click two bars on
    // beeps; a click on the last note takes it away.
    const double entryX = before["counterpointEntry"]["x"];
    const double a4 = before["counterpoint"][4]["at"][1];
    const auto last = before["counterpoint"][31]["at"];
    const ScriptRun second = RunScript(typed + "command Chck\n" + Clicked(entryX + 60, a4) +
                                       "state beyond.json\n" + Clicked(entryX + 3, a4) + R"(
state clicked.json
value ZELQ 142 1
state chosen.json
screenshot main chosen.png
command undo
state undone.json
)");
    ASSERT_EQ(second.status, 0) << second.err;
    const auto beyond = second.State("beyond.json");
    EXPECT_EQ(beyond["beeps"], 1);
    EXPECT_EQ(beyond["message"],
              "The counterpoint is written beat by beat: the next note goes at bar 9, beat 1");
    const auto clicked = second.State("clicked.json");
    ASSERT_EQ(clicked["counterpoint"].size(), 33u);
    EXPECT_EQ(Counterpoint(clicked)[32], std::make_tuple(9, 1, std::string("A4")));
    EXPECT_EQ(clicked["counterpointEntry"]["beat"], 2);
    const auto chosen = second.State("chosen.json");
    EXPECT_EQ(chosen["checkChosen"], 3);
    EXPECT_EQ(chosen["checkChosenBeat"], 1);
    ExpectBlueOnlyAt(second, chosen, 8, "chosen.png", "species3-checked.png");
    const auto undone = second.State("undone.json");
    EXPECT_EQ(undone["counterpoint"].size(), 32u);
    EXPECT_EQ(undone["counterpointEntry"]["bar"], 9);

    const ScriptRun third =
        RunScript(typed + Clicked(last[0].get<double>() + 3, last[1]) + "state removed.json\n");
    ASSERT_EQ(third.status, 0) << third.err;
    const auto removed = third.State("removed.json");
    EXPECT_EQ(removed["beeps"], 0);
    EXPECT_EQ(removed["counterpoint"].size(), 31u);
    EXPECT_EQ(removed["counterpointEntry"]["bar"], 8);
    EXPECT_EQ(removed["counterpointEntry"]["beat"], 4);
}

// Fux's fourth-species line above the Dorian cantus (figure 73), typed half by half with one
// change: bar 6, beat 2 prepares the next suspension with E5, a dissonant seventh over F4. A
// note repeated over the barline is tied, as the engine reads it.
TEST(SpeciesScript, FourthSpeciesTiedByRepeatsCheckedMarkedAndUndone) {
    const ScriptRun run =
        RunScript(std::string(kDorianExercise) + "value ZELQ 144 4\n" +
                  Typed({"r",  "A2", "A2", "D2", "D2", "C2", "C2", "Bb2", "Bb2", "G1", "A2", "E2",
                         "E2", "F2", "F2", "E2", "E2", "D2", "D2", "C#2", "D2",  "E2", "r"}) +
                  R"(state typed.json
command Chck
state checked.json
value ZELQ 142 1
state chosen.json
screenshot main chosen.png
command undo
state undone.json
)");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto typed = run.State("typed.json");
    EXPECT_EQ(typed["beeps"], 2) << "past the end, and a rest after notes";
    ASSERT_EQ(typed["counterpoint"].size(), 20u);
    std::vector<int> tiedAt;
    for (const auto& n : typed["counterpoint"])
        if (n["tie"]) tiedAt.push_back(n["bar"]);
    EXPECT_EQ(tiedAt, (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9}));

    const auto checked = run.State("checked.json");
    EXPECT_EQ(checked["check"]["missing"], nlohmann::json::array());
    EXPECT_EQ(Faults(checked["check"]), (std::vector<std::tuple<int, int, int>>{{6, 2, 61}}));
    EXPECT_EQ(checked["check"]["violations"][0]["explanation"],
              "Bar 6, beat 2: E5 against F4 is a dissonant major seventh; the weak half must be "
              "consonant (rule 61)");
    const auto chosen = run.State("chosen.json");
    EXPECT_EQ(chosen["checkChosen"], 6);
    EXPECT_EQ(chosen["checkChosenBeat"], 2);
    ExpectBlueOnlyAt(run, chosen, 10, "chosen.png", "species4-checked.png");

    const auto undone = run.State("undone.json");
    ASSERT_EQ(undone["counterpoint"].size(), 19u);
    EXPECT_EQ(undone["counterpointEntry"]["bar"], 11);
    EXPECT_FALSE(undone["counterpoint"][18]["tie"]) << "C#5 ties into nothing";
}

// Fux's fifth-species line above the Dorian cantus (figure 82), each note typed with its length
// (a length typed once holds for the notes after it; the last bar's whole note is taken as
// read), with one change: the eighths of bar 8, beat 2 leap from E5 to C5. Lengths that cross
// the barline or leave an eighth unpaired are refused.
TEST(SpeciesScript, FifthSpeciesTypedWithLengthsCheckedMarkedAndUndone) {
    const std::vector<std::string> line = {
        "r",    "2A2", "~4A2", "D1",  "E1",   "F1", "G1",  "F1",   "E1",  "G1",   "F1",
        "D1",   "2D2", "~4D2", "C2",  "Bb2",  "G1", "A2",  "B2",   "2C2", "~2C2", "2F2",
        "~4F2", "8E2", "8C2",  "2E2", "~4E2", "A2", "2D2", "~2D2", "C#2", "D2"};
    const ScriptRun run = RunScript(std::string(kDorianExercise) + "value ZELQ 144 5\n" +
                                    Typed({line.begin(), line.begin() + 3}) + Typed({"1D1"}) +
                                    "state across.json\n" + Typed({"3D1"}) + "state badkey.json\n" +
                                    Typed({line.begin() + 3, line.begin() + 24}) + Typed({"4D2"}) +
                                    "state unpaired.json\n" +
                                    Typed({line.begin() + 24, line.end()}) + R"(state typed.json
command Chck
state checked.json
value ZELQ 142 1
state chosen.json
screenshot main chosen.png
command undo
state undone.json
command Hint
state hint.json
)");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto across = run.State("across.json");
    EXPECT_EQ(across["beeps"], 1);
    EXPECT_EQ(across["message"],
              "A whole note at bar 2, beat 2 would cross the barline: tie with ~");
    EXPECT_EQ(run.State("badkey.json")["beeps"], 2);
    EXPECT_EQ(run.State("unpaired.json")["message"],
              "The eighth note at bar 8, beat 2 needs its pair: type an eighth");

    const auto typed = run.State("typed.json");
    EXPECT_EQ(typed["beeps"], 3);
    ASSERT_EQ(typed["counterpoint"].size(), 31u);
    EXPECT_EQ(typed["counterpoint"][0]["bar"], 1);
    EXPECT_EQ(typed["counterpoint"][0]["beat"], 3);
    EXPECT_TRUE(typed["counterpoint"][0]["tie"]);
    EXPECT_EQ(typed["counterpoint"][30]["length"],
              4 * typed["counterpoint"][1]["length"].get<int>())
        << "the last bar's whole note";
    EXPECT_EQ(typed["counterpoint"][23]["beat"], 2) << "the second eighth";

    const auto checked = run.State("checked.json");
    EXPECT_EQ(checked["check"]["missing"], nlohmann::json::array());
    ASSERT_FALSE(Faults(checked["check"]).empty());
    EXPECT_EQ(Faults(checked["check"])[0], std::make_tuple(8, 2, 74));
    const auto chosen = run.State("chosen.json");
    EXPECT_EQ(chosen["checkChosen"], 8);
    EXPECT_EQ(chosen["checkChosenBeat"], 2);
    ExpectBlueOnlyAt(run, chosen, 22, "chosen.png", "species5-checked.png");

    const auto undone = run.State("undone.json");
    EXPECT_EQ(undone["counterpoint"].size(), 30u);
    EXPECT_EQ(undone["counterpointEntry"]["bar"], 11);
    const auto hint = run.State("hint.json")["hint"];
    EXPECT_EQ(hint["position"], 8) << "the first faulty beat";
    EXPECT_EQ(hint["beat"], 2);
}

}  // namespace
}  // namespace discant::testing
