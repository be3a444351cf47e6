// Reading, moving and keeping a piece as a person does it: the interval rows and partial results,
// the drawer's arrows and memory slots, and the rules window, driven through the automation
// script.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/rule_switches.h"
#include "tests/e2e/script_run.h"

namespace discant::testing {
namespace {

// Voice 0 is the cantus and voice 1 the soprano; a pitch of 0 marks an empty record.
int Pitch(const nlohmann::json& state, int position, int voice) {
    return state["note"][position][voice]["pitch"];
}

// The highest and lowest pitch of both voices over positions 1..length.
std::pair<int, int> Range(const nlohmann::json& state, int length) {
    // Start values outside the pitches in use, so the first real note replaces both. Empty records
    // are skipped because their 0 would become the lowest pitch. Without any note the result is
    // {0, 1000}.
    int high = 0, low = 1000;
    for (int p = 1; p <= length; ++p) {
        for (int voice : {0, 1}) {
            const int pitch = Pitch(state, p, voice);
            if (pitch == 0) continue;
            high = std::max(high, pitch);
            low = std::min(low, pitch);
        }
    }
    return {high, low};
}

// Each copy ends with a newline, so the next script line can be appended directly. Zero times
// gives an empty string.
std::string Repeat(const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i) lines += line + "\n";
    return lines;
}

// Builds the full switch list as the state file reports it, indexed by rule number. A rule in
// offRules must be below kRuleNumberLimit, since the index is not checked.
std::vector<int> Switches(std::uint8_t on, std::initializer_list<int> offRules = {}) {
    std::vector<int> switches(kRuleNumberLimit, on);
    for (int rule : offRules) switches[static_cast<std::size_t>(rule)] = 0;
    return switches;
}

// At start every switch is on except that of rule 20.
const std::vector<int> kDefaults = Switches(1, {20});

TEST(EditingScript, RowsAndPartialResultsFollowTheMenu) {
    // intH and intM are toggles, so the second intH switches the harmonic row off again while the
    // melodic row stays. In the rules window, the click on 6 clears that rule and 100 is OK, which
    // puts the change into force before the next search.
    const ScriptRun run = RunScript(R"(
command Ion1
command Conv
command intH
command intM
state rows.json
screenshot main rows.png
command intH
state harmonicOff.json
command Rule
click RULE 6
click RULE 100
command Dor3
command Conv
state failed.json
command wtch
state partial.json
screenshot main partial.png
command Conv
state shown.json
)");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = run.State("rows.json");
    EXPECT_EQ(rows["solutionFound"], 1);
    EXPECT_TRUE(rows["showHIntervals"]);
    EXPECT_TRUE(rows["showMIntervals"]);
    EXPECT_TRUE(rows["menuChecks"]["intH"]);
    EXPECT_TRUE(rows["menuChecks"]["intM"]);
    EXPECT_FALSE(rows["menuChecks"]["wtch"]);
    const auto off = run.State("harmonicOff.json");
    EXPECT_FALSE(off["showHIntervals"]);
    EXPECT_FALSE(off["menuChecks"]["intH"]);
    EXPECT_TRUE(off["menuChecks"]["intM"]);

    // Without rule 6 no last note passes: the search leaves the soprano it got furthest with.
    const auto failed = run.State("failed.json");
    EXPECT_EQ(failed["solutionFound"], 0);
    EXPECT_EQ(failed["beeps"], 1);
    EXPECT_EQ(failed["kRulesCheckBox"][6], 0);
    // The sample has eight notes. The search filled the soprano up to position 7 and left the last
    // position empty, as the check after this loop confirms.
    for (int p = 1; p <= 7; ++p) EXPECT_NE(Pitch(failed, p, 1), 0) << p;
    EXPECT_EQ(Pitch(failed, 8, 1), 0);

    const auto partial = run.State("partial.json");
    EXPECT_TRUE(partial["showPartial"]);
    EXPECT_TRUE(partial["menuChecks"]["wtch"]);
    EXPECT_EQ(partial["playHead"], 9);
    // Showing partial results changes neither the notes nor the beep count.
    EXPECT_EQ(partial["note"], failed["note"]);
    EXPECT_EQ(partial["beeps"], 1);

    const auto shown = run.State("shown.json");
    // Asking for a solution again while partial results are shown reports success. The beep count
    // stays at 1, so the earlier failure is not signalled a second time.
    EXPECT_EQ(shown["solutionFound"], 1) << "a partial soprano counts as the result";
    EXPECT_EQ(shown["beeps"], 1);
}

TEST(EditingScript, StepsAndTranspositionsStayInRange) {
    // Runs two pieces in one script: a single typed note for the small steps, then a ten-note
    // sample pushed against the upper and lower limits. The beep count carries over between the
    // state files, so each expected value includes the earlier refusals.
    const ScriptRun run = RunScript(
        "text ZELQ 128 Bb\ncommand Add\ncommand +stp\nstate up.json\n"
        "command drwr\narrow drwr 3 21\narrow drwr 3 21\n"
        "arrow drwr 3 22\nstate down.json\n"
        "command Ion4\n" +
        Repeat("arrow drwr 4 20", 12) + "state high.json\n" + Repeat("arrow drwr 5 21", 4) +
        "state low.json\n" + "arrow drwr 4 21\nstate lowest.json\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto up = run.State("up.json");
    // Bb is 46, and one step up gives 47, written as a plain B.
    EXPECT_EQ(up["note"][1][0]["pitch"], 47);
    EXPECT_EQ(up["note"][1][0]["name"], "B");
    EXPECT_EQ(up["note"][1][0]["accidental"], 0) << "a stepped flat is spelled anew";
    const auto down = run.State("down.json");
    // The three arrow presses together lower the note by two semitones, from 47 to 45, without a
    // refusal.
    EXPECT_EQ(down["note"][1][0]["pitch"], 45);
    EXPECT_EQ(down["note"][1][0]["name"], "A");
    EXPECT_EQ(down["beeps"], 0);

    // The sample's highest note is 69: ten semitones up reach 79, two more are refused.
    const auto high = run.State("high.json");
    // Twelve presses are sent and ten succeed: 69 + 10 = 79. The other two account for the two
    // beeps.
    EXPECT_EQ(Range(high, 10).first, 79);
    EXPECT_EQ(high["beeps"], 2);
    EXPECT_EQ(high["playHead"], 11);
    // Its lowest note, now 70, goes down three octaves to 34; the fourth is refused.
    const auto low = run.State("low.json");
    // 70 - 3 * 12 = 34. The fourth press would lead to 22 and raises the beep count from 2 to 3.
    EXPECT_EQ(Range(low, 10).second, 34);
    EXPECT_EQ(low["beeps"], 3);
    const auto lowest = run.State("lowest.json");
    // Even one semitone below 34 is refused, so 34 is the lower limit itself and not just where
    // the octave steps happened to stop. The refusal leaves all notes as they were.
    EXPECT_EQ(lowest["note"], low["note"]);
    EXPECT_EQ(lowest["beeps"], 4);
}

TEST(EditingScript, ASlotKeepsASolvedPieceAcrossAReset) {
    // The same click on control 6 stores into an empty slot and recalls from a filled one. The
    // reset between the two clicks empties the score, so the notes seen afterwards must come from
    // the slot.
    const ScriptRun run = RunScript(R"(
command Ion4
command Conv
state solved.json
command drwr
click drwr 6
state stored.json
command RSET
click drwr 6
state recalled.json
screenshot main recalled.png
command MemC
state cleared.json
click drwr 1
value drwr 2 0
state switches.json
)");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto solved = run.State("solved.json");
    ASSERT_EQ(solved["solutionFound"], 1);
    const auto stored = run.State("stored.json");
    // Control 6 is the first of the six slots. Its title and the length of 10 change, and the
    // other five stay empty.
    EXPECT_EQ(stored["slotTitles"], (nlohmann::json{"S", "", "", "", "", ""}));
    EXPECT_EQ(stored["slotLengths"], (nlohmann::json{10, 0, 0, 0, 0, 0}));

    const auto recalled = run.State("recalled.json");
    EXPECT_EQ(recalled["note"], solved["note"]) << "both voices come back";
    EXPECT_EQ(recalled["lengthOfPiece"], 10);
    EXPECT_EQ(recalled["playHead"], 11);
    EXPECT_EQ(recalled["solutionFound"], 1);

    const auto cleared = run.State("cleared.json");
    EXPECT_EQ(cleared["slotTitles"], (nlohmann::json{"", "", "", "", "", ""}));
    EXPECT_EQ(cleared["slotLengths"], (nlohmann::json{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(cleared["note"], solved["note"]) << "clearing the slots leaves the piece";

    const auto switches = run.State("switches.json");
    // One switch is turned off by a click and the other by setting its control to 0.
    EXPECT_FALSE(switches["sopranoOn"]);
    EXPECT_FALSE(switches["bassOn"]);
    EXPECT_EQ(switches["beeps"], 0);
}

TEST(EditingScript, TheRulesWindowEditsACopyUntilOk) {
    // The buttons in the rules window are 100 for OK, 101 for Cancel, 102 for all on, 103 for all
    // off and 104 for Defaults. The box clicks change kRulesTempCheckBox, and OK carries that copy
    // over to kRulesCheckBox, which the search uses.
    const ScriptRun run = RunScript(R"(
command Rule
state shown.json
click RULE 15
click RULE 101
command Rule
click RULE 100
state kept.json
command Rule
click RULE 15
click RULE 100
state off15.json
command Rule
click RULE 103
click RULE 100
command Ion3
command Conv
state cleared.json
command Rule
click RULE 104
click RULE 101
state defaults.json
command Rule
click RULE 102
click RULE 100
state all.json
)");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto shown = run.State("shown.json");
    EXPECT_TRUE(shown["windows"]["RulesWindow"]);
    // Opening the window fills the copy from the switches in force, so both lists start out equal.
    EXPECT_EQ(shown["kRulesCheckBox"], kDefaults);
    EXPECT_EQ(shown["kRulesTempCheckBox"], kDefaults);

    const auto kept = run.State("kept.json");
    // The window was opened again and closed with OK without touching a box. Had the copy kept the
    // cleared rule 15 after Cancel, that OK would have put it into force.
    EXPECT_EQ(kept["kRulesCheckBox"], kDefaults) << "a cleared box does not outlive Cancel";
    EXPECT_FALSE(kept["windows"]["RulesWindow"]);

    const auto off15 = run.State("off15.json");
    EXPECT_EQ(off15["kRulesCheckBox"], Switches(1, {15, 20}));
    EXPECT_EQ(off15["kRulesTempCheckBox"], Switches(1, {15, 20}));

    const auto cleared = run.State("cleared.json");
    EXPECT_EQ(cleared["kRulesCheckBox"], Switches(0));
    EXPECT_EQ(cleared["solutionFound"], 0) << "with every rule off no last note passes";
    EXPECT_EQ(cleared["message"], "No Solution Found");

    EXPECT_EQ(run.State("defaults.json")["kRulesCheckBox"], kDefaults)
        << "Defaults take effect at once; Cancel does not undo them";
    // This differs from the defaults in rule 20, which is on here.
    EXPECT_EQ(run.State("all.json")["kRulesCheckBox"], Switches(1));
}

// With a second window of ours shown, "w" hides whichever is in front; "Main" then brings back
// a newly built main window and the composition is as it was.
TEST(EditingScript, WHidesTheFrontWindowAndMainRebuilds) {
    // The rules window opens in front, then the main window is brought forward again, so key 119,
    // a w, hides the main window.
    const ScriptRun run = RunScript(R"(
command Ion3
command Rule
command main Main
key 119
state hidden.json
command Main
state back.json
screenshot main back.png
command Rule
key 119
state rulesHidden.json
)");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto hidden = run.State("hidden.json");
    EXPECT_FALSE(hidden["windows"]["MainWindow"]);
    EXPECT_TRUE(hidden["windows"]["RulesWindow"]);
    // Another window stays on screen, so hiding the main one is not refused.
    EXPECT_EQ(hidden["beeps"], 0);

    const auto back = run.State("back.json");
    EXPECT_TRUE(back["windows"]["MainWindow"]);
    EXPECT_EQ(back["note"], hidden["note"]);
    // The nine notes of the sample put the play head at 10.
    EXPECT_EQ(back["playHead"], 10);
    EXPECT_EQ(back["lengthOfPiece"], 9);

    const auto rulesHidden = run.State("rulesHidden.json");
    // This time the rules window was opened last and is in front, so the same key hides it and
    // leaves the main window.
    EXPECT_FALSE(rulesHidden["windows"]["RulesWindow"]);
    EXPECT_TRUE(rulesHidden["windows"]["MainWindow"]);
    EXPECT_EQ(rulesHidden["beeps"], 0);
}

}  // namespace
}  // namespace discant::testing
