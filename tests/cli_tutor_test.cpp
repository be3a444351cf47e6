/*
 * Puts the tutor's three questions to a cantus: how many sopranos it admits, which notes can come
 * next, and what keeps it from having one. Count, Hint and Explain all go through Ask, which sets
 * the options, runs the command on string streams and returns its status and texts. The figures
 * support one another: the 403 sopranos counted in major turn up again when explain looks for
 * changes that help the modal cantus. The last test runs the built program for its exit statuses.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/tutor_commands.h"

namespace discant::cli {
namespace {

constexpr const char* kDorianCantus = "D4 F4 E4 D4 G4 F4 A4 G4 F4 E4 D4";

struct Reply {
    int status;
    std::string out, err;
};

// The mode, rules and JSON arguments overwrite what the options hold, which is why Count passes
// its options' own mode and rules back in. The default cantus is used only when neither a sample
// nor a cantus is given.
template <typename Options, typename Run>
Reply Ask(Options options, const std::string& mode, const std::string& rules, bool json, Run run) {
    if (options.sample.empty() && options.cantus.empty()) options.cantus = kDorianCantus;
    options.mode = mode;
    options.rules = rules;
    options.json = json;
    std::ostringstream out, err;
    const int status = run(options, out, err);
    return {status, out.str(), err.str()};
}

Reply Count(PieceOptions options, bool json = false) {
    return Ask(options, options.mode, options.rules, json, RunCount);
}

Reply Hint(const std::string& soprano, const std::string& mode = "major", bool json = true) {
    HintOptions options;
    options.soprano = soprano;
    return Ask(options, mode, "default", json, RunHint);
}

Reply Explain(const std::string& mode, const std::string& rules, bool json) {
    return Ask(PieceOptions{}, mode, rules, json, RunExplain);
}

// The count is exact in all its digits, in JSON too, far beyond 64 bits.
TEST(CountCommand, PrintsEveryDigit) {
    PieceOptions dorian;
    dorian.cantus = kDorianCantus;
    dorian.mode = "major";
    EXPECT_EQ(Count(dorian).out, "403\n");
    dorian.mode = "modal";
    const Reply none = Count(dorian, true);
    // A count of zero is a valid answer, printed as usual, but it exits with kExitNo.
    EXPECT_EQ(none.status, kExitNo);
    EXPECT_EQ(none.out, "{\"count\": 0}\n");

    PieceOptions free;
    free.cantus = "D4 F4 E4 D4 G4 F4 A4 G4 F4 E4 D4 C4 D4 E4 D4";
    free.rulebook = "textbook";
    free.rules = "none";
    const Reply all = Count(free, true);
    EXPECT_EQ(all.status, kExitOk);
    // With no rules each of the 15 notes is free to take any pitch from A1 (33) to G6 (91), 59 in
    // all. The text is compared because a parser would round so long a number to a double; the
    // next line shows only that it is written as a number, without quotes.
    EXPECT_EQ(all.out, "{\"count\": 365409786560616989860302899}\n");  // 59^15
    EXPECT_EQ(nlohmann::json::parse(all.out)["count"].is_number(), true);
}

TEST(HintCommand, NamesTheNotesThatCanStillBeFinished) {
    // The underscore leaves bar 2 open while bar 3 is fixed, so the hint is for position 2 and its
    // notes must still lead to F#5. The ordered JSON type keeps the keys as printed, for the
    // comparison below.
    const auto open = nlohmann::ordered_json::parse(Hint("A4 _ F#5").out);
    EXPECT_EQ(open["position"], 2);
    EXPECT_FALSE(open["notes"].empty());
    EXPECT_EQ(open["completable"], true);
    EXPECT_TRUE(open["changeFrom"].is_null());
    std::vector<std::string> keys;
    for (const auto& [key, value] : open.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"position", "notes", "completable", "changeFrom"}));

    // After A4 A5 no note leads on; another note in bar 2 does.
    const Reply stuck = Hint("A4 A5");
    EXPECT_EQ(stuck.status, kExitNo);
    EXPECT_EQ(stuck.out,
              "{\"position\": 3, \"notes\": [], \"completable\": false, \"changeFrom\": 2}\n");
    EXPECT_EQ(Hint("A4 A5", "major", false).out,
              "Bar 3: no note leads to a soprano after the notes before it; a different note in "
              "bar 2 still can.\n");
    EXPECT_EQ(Hint("A4", "modal", false).out, "No soprano fits this cantus under these rules.\n");
    EXPECT_NE(Hint("_", "major", false).out.find("Bar 1: the soprano can still be finished from "),
              std::string::npos);
}

TEST(HintCommand, RefusesWhatIsNotASoprano) {
    // An unknown note name, twelve notes over a cantus of eleven, and a doubled underscore, which
    // is not the mark for an open bar.
    for (const char* soprano : {"A4 H4", "A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4", "A4 __"}) {
        const Reply refused = Hint(soprano);
        EXPECT_EQ(refused.status, kExitBadInput) << soprano;
        EXPECT_TRUE(refused.out.empty());
        EXPECT_NE(refused.err.find("discant-cli: "), std::string::npos) << refused.err;
    }
}

// The explanation of a cantus without a soprano: how far one gets, and each change that helps.
TEST(ExplainCommand, NamesEverySingleChangeThatGivesSopranos) {
    const Reply modal = Explain("modal", "default", true);
    EXPECT_EQ(modal.status, kExitNo);
    const auto json = nlohmann::ordered_json::parse(modal.out);
    EXPECT_EQ(json["solvable"], false);
    EXPECT_EQ(json["count"], 0);
    // Ten of the eleven bars can be filled in modal, so only the last one fails.
    EXPECT_EQ(json["reach"], 10);
    EXPECT_EQ(json["relaxations"][0],
              (nlohmann::ordered_json{{"rule", 4}, {"on", false}, {"count", 403}}));
    EXPECT_EQ(json["modes"],
              nlohmann::ordered_json::parse(
                  R"([{"mode": "major", "count": 403}, {"mode": "minor", "count": 125}])"));

    const Reply words = Explain("modal", "default", false);
    EXPECT_NE(words.out.find("A soprano gets as far as bar 10 of 11.\n"), std::string::npos);
    EXPECT_NE(words.out.find("With rule 4 off (no repeated patterns): 403 sopranos.\n"),
              std::string::npos)
        << words.out;
    EXPECT_NE(words.out.find("In Minor: 125 sopranos.\n"), std::string::npos);

    // Every permission off: nothing may sound between the first and last notes.
    const auto cleared = nlohmann::json::parse(Explain("major", "none", true).out);
    EXPECT_EQ(cleared["noIntervalAllowed"], true);
    EXPECT_EQ(Explain("major", "default", true).status, kExitOk);
}

TEST(DiscantCliProgram, KnowsTheTutorsCommands) {
    auto status = [](const std::string& args) {
        const std::string command = std::string(DISCANT_CLI_PATH) + " " + args + " >/dev/null 2>&1";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(status("count --sample Ion1 --mode major"), 0);
    EXPECT_EQ(status("explain --sample Dor1 --json"), 1);
    // The single quotes are for the shell, which would otherwise split the soprano into two
    // arguments.
    EXPECT_EQ(status("hint --sample Dor1 --soprano 'A4 _' --mode major"), 0);
    EXPECT_EQ(status("hint --sample Dor1"), 2);
    EXPECT_EQ(status("count --sample Dor1 --rulebook fux"), 2);
}

}  // namespace
}  // namespace discant::cli
