/*
 * Feeds short scripts to ParseScript and checks which of its two results comes back: a list of
 * actions, or one error with a message. Parsed and ErrorOf unpack that result, so the tests
 * compare plain values. Scripts that parse are checked action by action and field by field.
 * Scripts that must fail are checked against the exact message, including the line number, so a
 * change of wording in the parser has to be made here too.
 */
#include <gtest/gtest.h>

#include "app/script_parser.h"

namespace discant {
namespace {

// An error is recorded without ending the test, and the caller gets an empty vector. Callers
// therefore assert the size before they index into it.
std::vector<ScriptAction> Parsed(std::string_view script) {
    auto parsed = ParseScript(script);
    if (auto* error = std::get_if<ScriptError>(&parsed)) ADD_FAILURE() << error->message;
    auto* actions = std::get_if<std::vector<ScriptAction>>(&parsed);
    return actions ? *actions : std::vector<ScriptAction>{};
}

// A script that parses gives the word "parsed", so a missing error shows up as an ordinary string
// mismatch.
std::string ErrorOf(std::string_view script) {
    auto parsed = ParseScript(script);
    auto* error = std::get_if<ScriptError>(&parsed);
    return error ? error->message : "parsed";
}

TEST(ScriptParser, ReadsEveryActionWithItsArguments) {
    const auto actions = Parsed(
        "# a comment\n"
        "\n"
        "command Add\n"
        "command rules \"ok  \"\n"
        "text ZELQ 128 F#\n"
        "text ZELQ 128  D\n"
        "text ZELQ 128 \"\"\n"
        "value ZELQ 138 1\n"
        "click drwr 6\n"
        "arrow drwr 3 20\n"
        "key 32\r\n"
        "screenshot main \"/tmp/a b.png\"\n"
        "state out.json\n"
        "open piece.discant\n"
        "save \"my piece\"\n"
        "quit\n");
    // Sixteen lines give fourteen actions, since the comment and the empty line produce none.
    ASSERT_EQ(actions.size(), 14u);
    using K = ScriptAction::Kind;
    EXPECT_EQ(actions[0].kind, K::Command);
    EXPECT_EQ(actions[0].line, 3);
    // A name shorter than four characters is filled up with blanks.
    EXPECT_EQ(actions[0].command, FourCC("Add "));
    EXPECT_EQ(actions[0].window, kFrontmostWindow);
    EXPECT_EQ(actions[1].window, "rules");
    // The quotes keep the two trailing blanks, which are part of the command's ID.
    EXPECT_EQ(actions[1].command, FourCC("ok  "));
    EXPECT_EQ(actions[2].control, (ControlID{"ZELQ", 128}));
    EXPECT_EQ(actions[2].text, "F#");
    EXPECT_EQ(actions[3].text, " D") << "the text is what follows NUM and one blank";
    EXPECT_EQ(actions[4].text, "");
    EXPECT_EQ(actions[5].number, 1);
    EXPECT_EQ(actions[6].control, (ControlID{"drwr", 6}));
    EXPECT_EQ(actions[7].number, 20);
    // This line ends in \r\n. The carriage return must be dropped, or it would stay attached to
    // the digits.
    EXPECT_EQ(actions[8].number, 32);
    EXPECT_EQ(actions[9].window, "main");
    EXPECT_EQ(actions[9].text, "/tmp/a b.png");
    EXPECT_EQ(actions[10].kind, K::State);
    EXPECT_EQ(actions[12].text, "my piece");
    EXPECT_EQ(actions[13].kind, K::Quit);
}

TEST(ScriptParser, PressKeepsAKeyForPlaybacksPoll) {
    // A quoted number is read like a bare one, so "97" gives 97.
    const auto actions = Parsed("press 32\npress \"97\"\n");
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].kind, ScriptAction::Kind::Press);
    EXPECT_EQ(actions[0].number, 32);
    EXPECT_EQ(actions[1].number, 97);
    EXPECT_EQ(ErrorOf("press\n"), "script line 1: press takes N");
    // A UTF-16 unit lies between 0 and 65535, so -1 is refused here just as 70000 is for key
    // below.
    EXPECT_EQ(ErrorOf("press -1\n"), "script line 1: '-1' is not a UTF-16 unit");
}

TEST(ScriptParser, ReadsAClickOnTheScore) {
    // A coordinate may be negative, and the optional modifier arrives in text, which stays empty
    // without one.
    const auto actions = Parsed("score 80 185\nscore 120 -5 alt\n");
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].kind, ScriptAction::Kind::Score);
    EXPECT_EQ(actions[0].number, 80);
    EXPECT_EQ(actions[0].y, 185);
    EXPECT_EQ(actions[0].text, "");
    EXPECT_EQ(actions[1].y, -5);
    EXPECT_EQ(actions[1].text, "alt");
}

TEST(ScriptParser, StopsAtTheFirstBadLineAndNamesIt) {
    // Each script pairs with the one message expected. The window lists differ by action: command
    // accepts app, screenshot does not. Commands that open a file dialog are refused even with a
    // window named before them, and the message suggests a script action only where one is given,
    // so expo has no suggestion.
    const std::pair<const char*, const char*> cases[] = {
        {"quit\nclik ZELQ 128\n", "script line 2: unknown action 'clik'"},
        {"command\n", "script line 1: command takes [WINDOW] ID"},
        {"command attic Add\n",
         "script line 1: no window 'attic' (main, drawer, rules, prefs, help, about, app)"},
        {"command Added\n", "script line 1: a command has one to four characters, not 'Added'"},
        {"value ZELQ 138\n", "script line 1: value takes SIG NUM N"},
        {"value ZELQ 138 x\n", "script line 1: 'x' is not a whole number"},
        {"click ZEL 128\n", "script line 1: click takes SIG NUM"},
        {"click ZELQ twelve\n", "script line 1: click takes SIG NUM"},
        {"key 70000\n", "script line 1: '70000' is not a UTF-16 unit"},
        {"screenshot app x.png\n",
         "script line 1: no window 'app' (main, drawer, rules, prefs, help, about)"},
        {"state\n", "script line 1: state takes FILE"},
        {"text ZELQ 128 \"open\n", "script line 1: a quote is not closed"},
        {"quit now\n", "script line 1: quit takes no arguments"},
        // A file dialog would wait offscreen for ever.
        {"command open\n",
         "script line 1: command open asks for a file in a dialog; a script names the file: "
         "open FILE"},
        {"key 8\ncommand app sava\n",
         "script line 2: command sava asks for a file in a dialog; a script names the file: "
         "save FILE"},
        {"command impo\n",
         "script line 1: command impo asks for a file in a dialog; a script names the file: "
         "open FILE"},
        {"command expo\n", "script line 1: command expo asks for a file in a dialog"},
        {"score 80\n", "script line 1: score takes X Y [shift|alt]"},
        {"score 80 185 ctrl\n", "script line 1: score takes X Y [shift|alt]"},
    };
    for (const auto& [script, message] : cases) EXPECT_EQ(ErrorOf(script), message) << script;
}

}  // namespace
}  // namespace discant
