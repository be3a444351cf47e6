// The tutor on the main window: writing the soprano, checking it, the hint, and what a solve
// says about the number of sopranos or why there is none.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "app/state_dump.h"
#include "editing/piece_changes.h"
#include "editing/score_click.h"
#include "editing/tutor_state.h"
#include "editing/tutor_work.h"
#include "tests/support/started_app.h"
#include "view/check_marks.h"
#include "view/score_layout.h"

namespace discant {
namespace {

using testing::StartedApp;
using Json = nlohmann::ordered_json;

class TutorWindowTest : public ::testing::Test, public StartedApp {
  protected:
    Json State() { return StateDump(app); }
    void Send(FourCC command) { ASSERT_EQ(toolkit.SendCommand(&Main(), {command}), noErr); }
    void ChooseVoice(int voice) { Main().ControlAt(kVoiceCtrlID).Choose(voice); }
    // What a student types for a pitch from C3 to B5: "F#1" is F sharp above middle C, "A1" the
    // A below it (a bare letter is a note from A2 up to G3).
    static std::string Typed(int pitch) {
        static const char* names[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                      "F#", "G",  "G#", "A",  "A#", "B"};
        const int above = (pitch + 3) / 12 - 4;
        return names[pitch % 12] + (above > 0 ? std::to_string(above) : "");
    }
    std::string Pane() { return Main().ControlAt(kTutorPaneID).Text(); }
    // The whole notes painted in `color` since the logs were last cleared.
    long NotesIn(RGBA color) {
        const auto& marks = Main().canvas.marks;
        return std::count_if(marks.begin(), marks.end(), [&](const testing::Mark& m) {
            return m.kind == testing::Mark::Kind::Text && m.text == WHOLE_NOTE_CHR &&
                   m.color == color;
        });
    }
    // What an interval row shows now, by position: the labels drawn since it was last painted
    // white. A melodic label stands between the two notes of its step, left of the second.
    std::map<int, std::string> Row(std::int16_t row) {
        const bool harmonic = row == kHarmonicRow;
        const Rect area = harmonic ? analysisAreaH : analysisAreaM;
        const double y = STAFF_ORIGIN_Y + (harmonic ? ANALYSIS_H_Y : ANALYSIS_M_Y);
        const double offset = harmonic ? 0 : NOTE_SPACE_X / 2.0;
        const auto& marks = Main().canvas.marks;
        const auto painted =
            std::find_if(marks.rbegin(), marks.rend(), [&](const testing::Mark& m) {
                return m.kind == testing::Mark::Kind::Fill && m.color == kWhite &&
                       m.rect.x <= area.x && m.rect.y <= area.y &&
                       m.rect.x + m.rect.width >= area.x + area.width &&
                       m.rect.y + m.rect.height >= area.y + area.height;
            });
        std::map<int, std::string> labels;
        for (auto m = painted.base(); m != marks.end(); ++m) {
            if (m->kind != testing::Mark::Kind::Text || m->at.y != y || m->size != 12) continue;
            const auto position = static_cast<int>((m->at.x + offset - NoteX(0)) / NOTE_SPACE_X);
            labels[position] = m->text;
        }
        return labels;
    }
    // The Ionian sample with a soprano found for it.
    void SolvedSample() {
        toolkit.ChooseMenuItem("Ion3");
        Send("Conv");
        ASSERT_EQ(app.piece.counterpointShown, 1);
    }
};

// With Soprano chosen, typed notes fill the soprano from the first position; Delete and the
// octave buttons act on its last note, and the cantus stays as it is.
TEST_F(TutorWindowTest, TypedNotesGoIntoTheChosenVoice) {
    toolkit.ChooseMenuItem("Ion3");
    const auto cantus = GridOf(app.piece);
    EXPECT_EQ(State()["entryVoice"], 1);
    ChooseVoice(kSopranoEntry);
    EXPECT_EQ(State()["entryVoice"], 2);
    Type("E1");
    Type("G1");
    EXPECT_EQ(Soprano(1).pitch, 64);
    EXPECT_EQ(Soprano(2).pitch, 67);
    Send("Oct+");
    EXPECT_EQ(Soprano(2).pitch, 79);
    Send("Del ");
    EXPECT_EQ(Soprano(2).pitch, 0);
    EXPECT_EQ(Soprano(1).pitch, 64);
    for (int p = 1; p < kPositions; ++p)
        EXPECT_EQ(GridOf(app.piece)[static_cast<std::size_t>(p)][kCantus].pitch,
                  cantus[static_cast<std::size_t>(p)][kCantus].pitch);
    EXPECT_TRUE(toolkit.beeps.empty());

    Type("H");  // no note
    Send("Del ");
    Send("Del ");  // nothing left to delete
    EXPECT_EQ(toolkit.beeps.size(), 2u);

    ChooseVoice(kCantusEntry);
    const int before = app.piece.playHead;
    Type("C");
    EXPECT_EQ(app.piece.playHead, before + 1);
}

// A click at a column puts the key's note at the staff place (middle C at y 170, 5 points a
// step), Shift and Alt a semitone up or down; a click on the voice's note takes it away; a click
// beside every column beeps.
TEST_F(TutorWindowTest, ClicksOnTheScorePlaceAndRemoveNotes) {
    toolkit.ChooseMenuItem("Ion3");  // C: every natural is in the key
    ChooseVoice(kSopranoEntry);
    struct Click {
        double x, y;
        ClickModifier modifier;
        int position, pitch, beeps;
    };
    const Click clicks[] = {
        {80, 185, ClickModifier::None, 1, 65, 0},    // F4
        {118, 190, ClickModifier::None, 2, 67, 0},   // G4, two points off the column
        {120, 195, ClickModifier::Shift, 2, 70, 0},  // A#4 in place of G4
        {120, 195, ClickModifier::None, 2, 0, 0},    // on the note: taken away
        {80, 170, ClickModifier::Alt, 1, 59, 0},     // B3, a C flattened
        {20, 170, ClickModifier::None, 1, 59, 1},    // left of the first column
        {160, 500, ClickModifier::None, 3, 0, 2},    // above every candidate
    };
    for (const Click& click : clicks) {
        ClickScore(app, click.x, click.y, click.modifier);
        EXPECT_EQ(Soprano(click.position).pitch, click.pitch) << click.x << ", " << click.y;
        EXPECT_EQ(toolkit.beeps.size(), static_cast<std::size_t>(click.beeps));
    }
    EXPECT_EQ(State()["check"]["missing"][0], 2) << "checked as it was written";

    // The cantus: a click after its last note adds one, a click on the last note takes it away.
    ChooseVoice(kCantusEntry);
    const int next = app.piece.playHead;
    ClickScore(app, NoteX(next), 170, ClickModifier::None);
    EXPECT_EQ(Cantus(next).pitch, 60);
    EXPECT_EQ(app.piece.playHead, next + 1);
    ClickScore(app, NoteX(next), 170, ClickModifier::None);
    EXPECT_EQ(app.piece.playHead, next);

    // Beyond the staves' ledger lines (E-1 far below, A6 above) a click only beeps; A1 is the
    // lowest note the cantus takes.
    const std::size_t beeps = toolkit.beeps.size();
    for (const double y : {5.0, 265.0}) {
        ClickScore(app, NoteX(next), y, ClickModifier::None);
        EXPECT_EQ(app.piece.playHead, next) << y;
    }
    EXPECT_EQ(toolkit.beeps.size(), beeps + 2);
    ClickScore(app, NoteX(next), 90, ClickModifier::None);
    EXPECT_EQ(Cantus(next).pitch, 33);
}

// The interval rows follow the soprano as it is typed, moved, deleted, clicked and taken back,
// as they follow a found one.
TEST_F(TutorWindowTest, IntervalRowsFollowTheWrittenSoprano) {
    toolkit.ChooseMenuItem("Dor1");
    toolkit.ChooseMenuItem("intH");
    toolkit.ChooseMenuItem("intM");
    ChooseVoice(kSopranoEntry);
    using Labels = std::map<int, std::string>;
    struct Step {
        const char* what;
        std::function<void()> act;
        Labels harmonic, melodic;
    };
    const Labels two{{1, "P5 "}, {2, "M3 "}};                  // A4 A4 over D4 F4
    const Labels clicked{{1, "P5 "}, {2, "M3 "}, {3, "P5 "}};  // and B4 over E4
    const Step steps[] = {
        {"A4 typed", [&] { Type("A2"); }, {{1, "P5 "}}, {}},
        {"A4 typed", [&] { Type("A2"); }, two, {{2, "uni"}}},
        {"G4 typed",
         [&] { Type("G1"); },
         {{1, "P5 "}, {2, "M3 "}, {3, "m3 "}},
         {{2, "uni"}, {3, "M2 "}}},
        {"stepped up",
         [&] { Send("+stp"); },
         {{1, "P5 "}, {2, "M3 "}, {3, "M3 "}},
         {{2, "uni"}, {3, "m2 "}}},
        {"deleted", [&] { Send("Del "); }, two, {{2, "uni"}}},
        {"clicked",
         [&] {
             PieceChange change(app);  // as the window wraps a click
             ClickScore(app, NoteX(3), 200, ClickModifier::None);
         },
         clicked,
         {{2, "uni"}, {3, "M2 "}}},
        {"undone", [&] { toolkit.ChooseMenuItem("undo"); }, two, {{2, "uni"}}},
        {"redone", [&] { toolkit.ChooseMenuItem("redo"); }, clicked, {{2, "uni"}, {3, "M2 "}}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Row(kHarmonicRow), step.harmonic) << step.what;
        EXPECT_EQ(Row(kMelodicRow), step.melodic) << step.what;
    }
    EXPECT_TRUE(toolkit.beeps.empty());
}

// What changes the rules in force or the mode, after whatever set the scene for it.
struct RulesOrModeChange {
    const char* name;
    void (*before)(testing::StartedApp&);
    void (*change)(testing::StartedApp&);
};

constexpr int kBrokenRule = 21;  // thirds allowed, major ones only
constexpr int kRulesOk = 100, kRulesDefaults = 104;

testing::RecordingControl& RulesControl(testing::StartedApp& s, ControlID id) {
    return s.toolkit.Latest("RulesWindow").ControlAt(id);
}

// "Rule" from the menu, then the rules window's boxes and buttons clicked in order.
void InRulesWindow(testing::StartedApp& s, std::initializer_list<int> clicks) {
    s.toolkit.ChooseMenuItem("Rule");
    for (int control : clicks) RulesControl(s, {"RULE", control}).Click();
}

void PutTextbookInForce(testing::StartedApp& s) {
    s.toolkit.ChooseMenuItem("Rule");
    RulesControl(s, {"RULB", 1}).Choose(static_cast<std::int32_t>(Rulebook::Textbook) + 1);
    RulesControl(s, {"RULE", kRulesOk}).Click();
}

const RulesOrModeChange kRulesOrModeChanges[] = {
    {"RuleSwitchedOff", [](testing::StartedApp&) {},
     [](testing::StartedApp& s) {
         InRulesWindow(s, {kBrokenRule, kRulesOk});
     }},
    {"Defaults",
     [](testing::StartedApp& s) {
         InRulesWindow(s, {kBrokenRule, kRulesOk});
     },
     [](testing::StartedApp& s) { InRulesWindow(s, {kRulesDefaults}); }},
    {"OtherRulebook", [](testing::StartedApp&) {}, PutTextbookInForce},
    // B4 rising to C5 is a step of D Dorian; in D minor B4 is the raised sixth, which must rise
    // to the raised seventh.
    {"OtherMode", PutTextbookInForce,
     [](testing::StartedApp& s) { s.Main().ControlAt(ModeCtrlID).Choose(kMinor + 1); }},
};

class RulesOrModeChangeTest : public TutorWindowTest,
                              public ::testing::WithParamInterface<std::tuple<int, bool>> {};

// A check and a hint answer the rules and the mode they were asked under: when either changes,
// the check is made again with Check as you write on, or else it goes; the hint goes.
TEST_P(RulesOrModeChangeTest, LeavesNoAnswerToTheOldOnes) {
    const auto [index, asYouWrite] = GetParam();
    const RulesOrModeChange& c = kRulesOrModeChanges[index];
    c.before(*this);
    toolkit.ChooseMenuItem("Dor1");
    if (!asYouWrite) toolkit.ChooseMenuItem("ChkW");
    ChooseVoice(kSopranoEntry);
    for (const char* note : {"A2", "A2", "G1", "A2", "B2", "C2"}) Type(note);
    Send("Chck");
    Send("Hint");
    const Json checked = State()["check"];
    ASSERT_FALSE(State()["hint"].is_null());
    toolkit.ClearLogs();
    c.change(*this);
    EXPECT_TRUE(State()["hint"].is_null()) << "it answered the old ones";
    if (asYouWrite) {
        const Json now = State()["check"];
        EXPECT_NE(now, checked);
        Send("Chck");
        EXPECT_EQ(now, State()["check"]) << "as a new check answers";
    } else {
        EXPECT_TRUE(State()["check"].is_null());
        EXPECT_EQ(Pane(), "");
        EXPECT_EQ(NotesIn(kRed), 0);
        const auto& marks = Main().canvas.marks;
        EXPECT_NE(std::find(marks.begin(), marks.end(), testing::Fill(kCheckMarkRow, kWhite)),
                  marks.end());
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, bool>>& param) {
    const auto [index, asYouWrite] = param.param;
    return std::string(kRulesOrModeChanges[index].name) +
           (asYouWrite ? "CheckedAgain" : "TakenAway");
}

INSTANTIATE_TEST_SUITE_P(
    TutorWindow, RulesOrModeChangeTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kRulesOrModeChanges))),
                       ::testing::Bool()),
    CaseName);

// Checking as the student writes: missing positions listed, a faulty note red with its rule's
// number, the fault in words in the pane; a whole, clean soprano "No broken rules" in green.
TEST_F(TutorWindowTest, CheckMarksFaultsAndMissingNotes) {
    EXPECT_TRUE(State()["check"].is_null());
    SolvedSample();
    toolkit.ClearLogs();
    Send("Chck");
    Json check = State()["check"];
    EXPECT_EQ(check["valid"], true);
    EXPECT_EQ(app.messageLine, "No broken rules");
    EXPECT_EQ(Pane(), "No broken rules");
    const auto& marks = Main().canvas.marks;
    EXPECT_NE(std::find(marks.begin(), marks.end(),
                        testing::Text("No broken rules", "Times-Roman", 16, {250, 70},
                                      RGBA{0, 0.55, 0, 1})),
              marks.end());

    ChooseVoice(kSopranoEntry);
    Send("Del ");
    const int length = app.piece.playHead - 1;
    check = State()["check"];
    EXPECT_EQ(check["valid"], false);
    EXPECT_EQ(check["missing"], Json::array({length}));
    EXPECT_TRUE(check["violations"].empty());
    EXPECT_NE(Pane().find("Bar " + std::to_string(length) + ": no soprano note yet"),
              std::string::npos);

    // A second above the last cantus note ends on no allowed interval.
    const int last = GridOf(app.piece)[static_cast<std::size_t>(length)][kCantus].pitch;
    toolkit.ClearLogs();
    Main().ControlAt({"ZELQ", 128}).SetText("D");
    ASSERT_EQ(last, 48) << "the sample ends on C3";
    Main().ControlAt({"ZELQ", 128}).SendOwnCommand();
    check = State()["check"];
    ASSERT_FALSE(check["violations"].empty());
    EXPECT_EQ(check["violations"][0]["position"], length);
    EXPECT_TRUE(check["violations"][0]["explanation"].get<std::string>().starts_with(
        "Bar " + std::to_string(length) + ": D3 over C3 is a major second"))
        << check;
    EXPECT_EQ(NotesIn(kRed), 1);
    EXPECT_NE(Pane().find("Bar " + std::to_string(length) + ": D3 over C3"), std::string::npos)
        << Pane();

    // Switched off, a change checks nothing, and the old check goes: its marks, its red note and
    // its lines.
    ASSERT_EQ(toolkit.ChooseMenuItem("ChkW"), noErr);
    EXPECT_EQ(State()["checkAsYouWrite"], false);
    toolkit.ClearLogs();
    Send("Del ");
    EXPECT_TRUE(State()["check"].is_null());
    EXPECT_EQ(Pane(), "");
    EXPECT_EQ(NotesIn(kRed), 0);
    EXPECT_NE(std::find(Main().canvas.marks.begin(), Main().canvas.marks.end(),
                        testing::Fill(kCheckMarkRow, kWhite)),
              Main().canvas.marks.end());
}

// Each line of the pane chooses the bar it names: its note blue, its mark white on blue; the
// note chosen before goes back to red, and a change to the piece takes the choice away.
TEST_F(TutorWindowTest, ChoosingAPaneLineShowsItsNote) {
    toolkit.ChooseMenuItem("Dor1");
    ChooseVoice(kSopranoEntry);
    for (const char* note : {"A2", "A2", "G1", "A2"}) Type(note);  // A4 A4 G4 A4
    const Json check = State()["check"];
    EXPECT_EQ(check["missing"], Json::array({5, 6, 7, 8, 9, 10, 11}));
    std::vector<std::string> lines;
    for (std::size_t at = 0, end = 0; end != std::string::npos; at = end + 1) {
        end = Pane().find('\n', at);
        lines.push_back(Pane().substr(at, end == std::string::npos ? end : end - at));
    }
    ASSERT_EQ(lines.size(), check["violations"].size() + check["missing"].size()) << Pane();
    testing::RecordingControl& pane = Main().ControlAt(kTutorPaneID);
    EXPECT_TRUE(State()["checkChosen"].is_null());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        pane.Choose(static_cast<std::int32_t>(i + 1));
        ASSERT_TRUE(lines[i].starts_with("Bar ")) << lines[i];
        EXPECT_EQ(State()["checkChosen"], std::stoi(lines[i].substr(4))) << lines[i];
    }

    // Bar 3 (a third no permission allows), then bar 4 (rule 4), then bar 5, which has no note.
    ASSERT_TRUE(lines[0].starts_with("Bar 3: G4 over E4")) << lines[0];
    ASSERT_TRUE(lines[1].starts_with("Bar 4: ")) << lines[1];
    const auto text = [](std::string_view mark, int position, RGBA color) {
        return testing::Text(mark, kTextFont, 10, {NoteX(position), kCheckMarkRow.y + 2}, color);
    };
    const auto drew = [this](const testing::Mark& mark) {
        const auto& marks = Main().canvas.marks;
        return std::find(marks.begin(), marks.end(), mark) != marks.end();
    };
    pane.Choose(1);
    toolkit.ClearLogs();
    pane.Choose(2);
    EXPECT_TRUE(drew(testing::Fill(CheckMarkCell(3), kWhite)));
    EXPECT_TRUE(drew(text("21", 3, kRed))) << "the rule its sentence names";
    EXPECT_TRUE(drew(testing::Fill(CheckMarkCell(4), kChosenFaultColor)));
    EXPECT_TRUE(drew(text("4", 4, kWhite)));
    EXPECT_EQ(NotesIn(kRed), 1);
    EXPECT_EQ(NotesIn(kChosenFaultColor), 1);
    toolkit.ClearLogs();
    pane.Choose(3);
    EXPECT_EQ(State()["checkChosen"], 5);
    EXPECT_TRUE(drew(text("?", 5, kWhite)));
    EXPECT_EQ(NotesIn(kChosenFaultColor), 0);
    EXPECT_EQ(NotesIn(kRed), 1) << "bar 4 as the check drew it";

    // A change redraws the marks without the choice; so does choosing past the last line.
    pane.Choose(1);
    Type("B2");
    EXPECT_TRUE(State()["checkChosen"].is_null());
    EXPECT_EQ(pane.Value(), 0) << "a new text has no line chosen";
    pane.Choose(1);
    EXPECT_EQ(State()["checkChosen"], 3);
    pane.Choose(static_cast<std::int32_t>(lines.size()) + 5);
    EXPECT_TRUE(State()["checkChosen"].is_null());

    // Undo takes the choice away and checks the piece it brings back: the lines are its own.
    pane.Choose(1);
    Send("undo");
    EXPECT_TRUE(State()["checkChosen"].is_null());
    EXPECT_EQ(State()["check"], check);
    pane.Choose(2);
    EXPECT_EQ(State()["checkChosen"], 4);
    // With Check as you write off, undo leaves no lines, and no line chooses a note.
    ASSERT_EQ(toolkit.ChooseMenuItem("ChkW"), noErr);
    Send("redo");
    EXPECT_TRUE(State()["check"].is_null());
    EXPECT_EQ(Pane(), "");
    toolkit.ClearLogs();
    pane.Choose(1);
    EXPECT_TRUE(State()["checkChosen"].is_null());
    EXPECT_TRUE(Main().canvas.marks.empty());
    EXPECT_TRUE(toolkit.beeps.empty());
}

// The hint at the first empty position: pale heads for exactly the notes it lists.
TEST_F(TutorWindowTest, HintDrawsTheNotesThatCanStillBeFinished) {
    toolkit.ChooseMenuItem("Ion3");
    EXPECT_TRUE(State()["hint"].is_null());
    toolkit.ClearLogs();
    Send("Hint");
    const Json hint = State()["hint"];
    EXPECT_EQ(hint["position"], 1);
    EXPECT_EQ(hint["completable"], true);
    ASSERT_FALSE(hint["notes"].empty());
    EXPECT_EQ(NotesIn(RGBA{0.72, 0.72, 0.72, 1}), static_cast<long>(hint["notes"].size()));
    EXPECT_TRUE(Pane().starts_with("Bar 1: the soprano can still be finished from ")) << Pane();

    // After a first note the hint offers, it moves on to the second position.
    ChooseVoice(kSopranoEntry);
    const int first = hint["notes"].back();
    ASSERT_GE(first, 48);
    ASSERT_LT(first, 84);
    Type(Typed(first));
    ASSERT_EQ(Soprano(1).pitch, first);
    EXPECT_TRUE(State()["hint"].is_null()) << "it answered the soprano before";
    Send("Hint");
    EXPECT_EQ(State()["hint"]["position"], 2);
}

// After a solve the message line counts the sopranos, in place of the check and the hint of the
// soprano it replaced; after a failed one the pane explains, and the soprano the search left
// unseen is none to delete or move.
TEST_F(TutorWindowTest, SolveCountsOrExplains) {
    toolkit.ChooseMenuItem("Ion3");
    Send("Chck");
    Send("Hint");
    SolvedSample();
    Json state = State();
    EXPECT_TRUE(state["check"].is_null());
    EXPECT_TRUE(state["hint"].is_null());
    EXPECT_EQ(Pane(), app.messageLine);
    EXPECT_TRUE(state["count"].is_number_unsigned());
    EXPECT_TRUE(state["explanation"].is_null());
    EXPECT_EQ(app.messageLine, "One of " + state["count"].dump() + " sopranos under these rules");
    // A change to the cantus takes it off the line and out of the pane.
    Send("Del ");
    EXPECT_TRUE(State()["count"].is_null());
    EXPECT_EQ(app.messageLine, "");
    EXPECT_EQ(Pane(), "");

    app.rules.kRulesCheckBox[kHRulesEndOn135] = 0;  // no last note can pass
    toolkit.ChooseMenuItem("Ion3");
    Send("Conv");
    FinishTutorWork(app);
    state = State();
    EXPECT_EQ(app.messageLine, "No Solution Found");
    EXPECT_TRUE(state["count"].is_null());
    EXPECT_EQ(state["explanation"]["solvable"], false);
    EXPECT_EQ(state["explanation"]["relaxations"][0],
              (Json{{"rule", kHRulesEndOn135},
                    {"on", true},
                    {"count", state["explanation"]["relaxations"][0]["count"]}}));
    EXPECT_TRUE(Pane().starts_with("No soprano under these rules. Possible with rule 6 on ("))
        << Pane();
    const std::string pane = Pane();
    std::size_t said = 0;
    for (std::size_t at = pane.find("No soprano"); at != std::string::npos;
         at = pane.find("No soprano", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << "each sentence once: " << pane;

    const Grid left = GridOf(app.piece);
    ASSERT_NE(left[1][kSoprano].pitch, 0);
    ChooseVoice(kSopranoEntry);
    toolkit.ClearLogs();
    for (const FourCC command : {FourCC("Del "), FourCC("Oct+"), FourCC("+stp")}) Send(command);
    EXPECT_EQ(toolkit.beeps.size(), 3u);
    EXPECT_EQ(GridOf(app.piece), left);
}

// A typed sign stays: D flat is stored and drawn as D flat in either voice, and Check judges it
// as written, a diminished seventh over E.
TEST_F(TutorWindowTest, ATypedFlatStaysAFlat) {
    app.rules.rulebook = Rulebook::Textbook;
    app.rules.kRulesCheckBox = DefaultSwitches(Rulebook::Textbook);
    Type("E1");  // E4
    Type("D1");  // D4
    ChooseVoice(kSopranoEntry);
    Type("Db2");  // D flat 5
    Type("D2");
    EXPECT_EQ(Soprano(1).pitch, 73);
    EXPECT_EQ(Soprano(1).name, 'D');
    EXPECT_EQ(Soprano(1).accidental, kFlat);
    EXPECT_NE(Pane().find("Bar 1: Db5 over E4 is a diminished seventh"), std::string::npos)
        << Pane();
    ChooseVoice(kCantusEntry);
    Type("Db2");
    EXPECT_EQ(Cantus(3).name, 'D');
    EXPECT_EQ(Cantus(3).accidental, kFlat);
}

// With no counterpoint written, Check under Textbook judges the cantus firmus by the rules for a
// cantus, and a failed solve says what in the cantus stands in the way.
TEST_F(TutorWindowTest, CheckAndAFailedSolveJudgeTheCantus) {
    app.rules.rulebook = Rulebook::Textbook;
    app.rules.kRulesCheckBox = DefaultSwitches(Rulebook::Textbook);
    const std::string fault =
        "Bar 9: the cantus ends by a leap, A3 to E4; a cantus firmus ends by step on the final";
    toolkit.ChooseMenuItem("Phy2");
    Send("Chck");
    EXPECT_EQ(Pane(), fault);
    EXPECT_EQ(State()["check"]["valid"], false);
    EXPECT_EQ(State()["check"]["cantus"][0]["position"], 9);
    // The fault stands at its cantus note: red, with "!" over it, and chosen from the pane.
    EXPECT_EQ(NotesIn(kRed), 1);
    const auto& marks = Main().canvas.marks;
    EXPECT_NE(std::ranges::find(
                  marks, testing::Text("!", kTextFont, 10, {NoteX(9), kCheckMarkRow.y + 2}, kRed)),
              marks.end());
    toolkit.ClearLogs();
    Main().ControlAt(kTutorPaneID).Choose(1);
    EXPECT_EQ(State()["checkChosen"], 9);
    EXPECT_EQ(NotesIn(kChosenFaultColor), 1);

    toolkit.ChooseMenuItem("Dor1");
    Send("Chck");
    EXPECT_EQ(app.messageLine, "The cantus firmus breaks no rule for a cantus");
    EXPECT_EQ(State()["check"]["valid"], true);

    toolkit.ChooseMenuItem("Phy2");
    Send("Conv");
    FinishTutorWork(app);
    EXPECT_EQ(app.messageLine, "No Solution Found");
    EXPECT_TRUE(Pane().ends_with("\n" + fault)) << Pane();
}

// Why a solve failed is worked out off the window's thread: the pane says the answer is coming
// and the window's timer shows it once it is there; a change of the cantus meanwhile throws it
// away.
TEST_F(TutorWindowTest, AFailedSolveIsExplainedOffTheWindowsThread) {
    const std::string working =
        "No soprano under these rules. Looking for a change of rule or mode that gives one...";
    app.rules.kRulesCheckBox[kHRulesEndOn135] = 0;  // no last note can pass
    toolkit.ChooseMenuItem("Ion3");
    Send("Conv");
    EXPECT_TRUE(TutorWorking(app));
    EXPECT_EQ(Pane(), working);
    EXPECT_EQ(app.messageLine, "No Solution Found");
    EXPECT_TRUE(State()["explanation"].is_null());
    while (TutorWorking(app)) ASSERT_TRUE(toolkit.RunNextTimer());
    EXPECT_EQ(State()["explanation"]["solvable"], false);
    EXPECT_TRUE(Pane().starts_with("No soprano under these rules. Possible with rule 6 on ("))
        << Pane();

    Send("Conv");
    ASSERT_TRUE(TutorWorking(app));
    EXPECT_EQ(Pane(), working);
    Send("Del ");
    EXPECT_FALSE(TutorWorking(app));
    EXPECT_EQ(Pane(), "");
    // The abandoned work ends after the count it is in, and nothing of it is shown.
    while (!app.tutorWork.abandoned.empty()) ASSERT_TRUE(toolkit.RunNextTimer());
    EXPECT_EQ(Pane(), "");
    EXPECT_TRUE(State()["explanation"].is_null());
}

}  // namespace
}  // namespace discant
