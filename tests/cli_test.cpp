/*
 * Runs the solve, check and show commands in the process, with string streams in place of the
 * terminal, and then the built program through the shell. The helpers Solve, Check and Show each
 * return an Outcome of exit status, output and error text, which the tests compare as JSON or as
 * sentences. Sopranos that solve finds are handed to check, so the two commands must agree on what
 * is admissible. Show needs real files, so its fixture writes byte images to the temporary
 * directory and removes them after the test. The readers of notes and rule sets are tested apart
 * from the commands.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/notation.h"
#include "engine/intervals.h"
#include "model/spelling.h"
#include "storage/composition_file.h"
#include "storage/samples.h"

namespace discant::cli {
namespace {

// Middle C is C4, 60. The octave number belongs to the letter before the accidental is applied, so
// B#3 is 59 + 1 = 60 and Cb4 is 60 - 1 = 59. The accepted range is 0 to 127: G9 just fits, and G#9
// would be 128. The last refused text ends in the letter O, not a zero.
TEST(Notation, ReadsMidiNumbersAndScientificNames) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"60", 60},
        {"C4", 60},
        {"c4", 60},
        {"F#3", 54},
        {"Bb4", 70},
        {"bb4", 70},
        {"B#3", 60},
        {"Cb4", 59},
        {"C-1", 0},
        {"G9", 127},
        {"A0", 21},
        {"0", 0},
        {"127", 127},
        {"128", std::nullopt},
        {"G#9", std::nullopt},
        {"H4", std::nullopt},
        {"C#", std::nullopt},
        {"C4x", std::nullopt},
        {"-3", std::nullopt},
        {"", std::nullopt},
        {"C##4", std::nullopt},
        {"6O", std::nullopt},
    };
    for (const auto& [text, pitch] : cases) EXPECT_EQ(ParsePitch(text), pitch) << text;
    // Commas and spaces both separate notes, alone or together.
    EXPECT_EQ(ParsePitchList("D4, F4  E4,D4").pitches, (std::vector<int>{62, 65, 64, 62}));
    EXPECT_EQ(PitchName(60), "C4");
    EXPECT_EQ(PitchName(54), "F#3");
    EXPECT_EQ(PitchName(0), "C-1");
}

TEST(Notation, ReadsRuleSetsAsChangesToTheDefaults) {
    RuleSwitchSet expected = DefaultRuleSwitches();
    expected[6] = 0;
    expected[20] = 1;
    EXPECT_EQ(ParseRuleSelection("-6,+20").rules, expected);
    EXPECT_EQ(ParseRuleSelection("default").rules, DefaultRuleSwitches());
    RuleSwitchSet all;
    all.fill(1);
    EXPECT_EQ(ParseRuleSelection("ALL").rules, all);
    RuleSwitchSet one{};
    one[1] = 1;
    EXPECT_EQ(ParseRuleSelection("none,+1").rules, one);
    // A change needs its sign, so a bare 6 is refused, and so are an empty text, an unknown word
    // and numbers that name no switch.
    for (const char* bad : {"", "-8", "+30", "6", "-x", "most"})
        EXPECT_FALSE(ParseRuleSelection(bad).error.empty()) << bad;
    EXPECT_EQ(ParseKeyMode("Penta"), kPenta);
    EXPECT_EQ(ParseKeyMode("dorian"), kDorian);
    EXPECT_EQ(ParseKeyMode("locrian"), std::nullopt);
}

struct Outcome {
    int status;
    std::string out, err;
};

// Takes the options by value, so a caller can go on changing its own copy between runs, as the
// tests do with the partial and JSON flags.
Outcome Solve(SolveOptions options) {
    std::ostringstream out, err;
    const int status = RunSolve(options, out, err);
    return {status, out.str(), err.str()};
}

Outcome Check(CheckOptions options) {
    std::ostringstream out, err;
    const int status = RunCheck(options, out, err);
    return {status, out.str(), err.str()};
}

// Turns a soprano from solve's JSON into text that check can read, as MIDI numbers with spaces. It
// needs a finished line: reading a null entry as an integer throws.
std::string Notes(const nlohmann::json& pitches) {
    std::string text;
    for (const auto& p : pitches) text += std::to_string(p.get<int>()) + " ";
    return text;
}

// Every sample in every mode: a solved piece is one the rules accept, with its interval rows; an
// unsolved one says so and exits 1, and with --partial shows an admissible prefix and still
// exits 1.
TEST(SolveCommand, AnswersForEverySampleInEveryMode) {
    // Counts the solved pieces, so that the test cannot pass by taking the unsolved branch each
    // time.
    int solved = 0;
    for (const SampleCantus& sample : SampleLibrary()) {
        for (const char* mode : {"major", "minor", "modal", "penta"}) {
            SolveOptions options;
            options.sample = std::string(sample.command);
            options.mode = mode;
            options.seed = 7;
            options.json = true;
            const Outcome run = Solve(options);
            SCOPED_TRACE(std::string(sample.command) + " " + mode);
            const auto json = nlohmann::json::parse(run.out);
            ASSERT_EQ(json["cantus"].size(), static_cast<std::size_t>(sample.Length()));
            // The key is the pitch class of the first cantus note: D3 is 50, and 50 % 12 = 2.
            // Record 1 is that note, as positions count from 1.
            EXPECT_EQ(json["key"], sample.records[1].pitch % 12);
            // No melodic interval leads into the first note, so its entry is null and the row
            // stays as long as the cantus.
            EXPECT_EQ(json["melodic"][0], nullptr);
            if (json["solved"]) {
                ++solved;
                EXPECT_EQ(run.status, kExitOk);
                // The window's three-place label, without its padding.
                std::string label(IntervalLabel(json["soprano"][0].template get<int>() -
                                                json["cantus"][0].template get<int>()));
                // If the label were all spaces the search would return npos, and npos + 1 is 0, so
                // the whole text would be erased.
                label.erase(label.find_last_not_of(' ') + 1);
                EXPECT_EQ(json["harmonic"][0], label);
                CheckOptions check;
                check.sample = options.sample;
                check.mode = mode;
                check.soprano = Notes(json["soprano"]);
                EXPECT_EQ(Check(check).status, kExitOk) << check.soprano;
            } else {
                EXPECT_EQ(run.status, kExitNo);
                EXPECT_EQ(run.err, "No Solution Found\n");
                // Without the partial option an unsolved piece shows no soprano at all, though the
                // JSON is still printed with the cantus.
                for (const auto& s : json["soprano"]) EXPECT_EQ(s, nullptr);
                options.partial = true;
                const Outcome partial = Solve(options);
                EXPECT_EQ(partial.status, kExitNo) << "shown, but not solved";
                const auto p = nlohmann::json::parse(partial.out);
                EXPECT_TRUE(p["partial"]);
                EXPECT_FALSE(p["solved"]);
                // The partial soprano is a prefix padded with nulls, so its last entry has to be
                // null; otherwise the piece would be complete.
                EXPECT_EQ(p["soprano"].back(), nullptr);
            }
        }
    }
    EXPECT_GT(solved, 10);
}

TEST(SolveCommand, CountsSolvesFromOneSeedOneObjectPerLine) {
    SolveOptions options;
    options.cantus = "D3 F3 E3 D3";
    options.mode = "Minor";
    options.seed = 1;
    options.count = 5;
    options.json = true;
    const Outcome first = Solve(options);
    EXPECT_EQ(first.status, kExitOk);
    EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 5);
    // The seed fixes the whole run of five, not just the first piece, so the complete outputs can
    // be compared.
    EXPECT_EQ(Solve(options).out, first.out) << "the same seed gives the same sopranos";
    // Compared as text because parsing would hide the order of the keys and the spacing.
    EXPECT_TRUE(first.out.starts_with(
        R"({"solved":true,"partial":false,"cantus":[50,53,52,50],"soprano":[)"));
}

TEST(SolveCommand, RefusesBadInputWithExitTwo) {
    auto options = [](std::string cantus) {
        SolveOptions o;
        o.cantus = std::move(cantus);
        return o;
    };
    // In order: no cantus at all, sixteen notes, a name that is no note, a pitch that parses but
    // is refused in a cantus, and a valid cantus that is about to get a sample as well.
    std::vector<SolveOptions> bad = {options(""),
                                     options("60 62 64 65 67 69 71 72 74 76 77 79 81 83 84 86"),
                                     options("D4 X4"), options("0 62"), options("D4 F4")};
    // Each use of back() alters the entry added last, so these pairs of lines must stay in order.
    bad.back().sample = "Dor1";
    bad.push_back(options("D4"));
    bad.back().mode = "dorian";
    bad.push_back(options("D4"));
    bad.back().rules = "-8";
    bad.push_back(SolveOptions{});
    bad.back().sample = "Zzz9";
    for (const SolveOptions& o : bad) {
        const Outcome run = Solve(o);
        EXPECT_EQ(run.status, kExitBadInput) << o.cantus;
        // A refusal leaves the output stream empty, so a program reading it never takes an error
        // message for a piece.
        EXPECT_TRUE(run.out.empty());
        EXPECT_TRUE(run.err.starts_with("discant-cli: ")) << run.err;
    }
}

TEST(CheckCommand, ListsEachBrokenRuleWithItsPositionAndMeaning) {
    CheckOptions options;
    options.cantus = "D3 F3 E3 G3 D3";
    options.soprano = "A3 G#3 E4 G4 D4";
    options.json = true;
    const Outcome run = Check(options);
    EXPECT_EQ(run.status, kExitNo);
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_FALSE(json["valid"]);
    // G#3 over F3 in bar 2 is met by no permission. The rule is null because the fault belongs to
    // the allowing rules together and not to one numbered rule.
    EXPECT_EQ(
        json["violations"][0],
        nlohmann::json::parse(
            R"({"position":2,"rule":null,"id":"allowedIntervals","meaning":"no allowed interval in force admits it","explanation":"Between the first and the last note the soprano stands at one of the intervals that the allowing rules in force name."})"));
    EXPECT_EQ(json["violations"][1]["id"], "kMRulesNoChrom");
    EXPECT_EQ(json["violations"].size(), 7u);

    // Two notes against a cantus of five cannot be judged bar by bar, so this is bad input and not
    // a list of violations.
    options.soprano = "A3 A3";
    EXPECT_EQ(Check(options).status, kExitBadInput);
    // G1 is 31 and the range starts at A1, 33. The note is still read and reported as a fault in
    // its bar, unlike a text that is no note.
    options.soprano = "A3 A3 E4 D5 G1";
    options.json = false;
    const Outcome text = Check(options);
    EXPECT_NE(text.out.find("Bar 5: G1 lies outside the soprano's range (A1 to G6)"),
              std::string::npos)
        << text.out;
}

// Show reads from disk, so each test writes its bytes through Write, which records the path for
// TearDown. The counter keeps the files of one test apart, the process id those of different runs.
class ShowCommand : public ::testing::Test {
  protected:
    std::filesystem::path Write(const std::vector<std::uint8_t>& bytes) {
        const auto path =
            std::filesystem::temp_directory_path() /
            ("discant-show-" + std::to_string(::getpid()) + "-" + std::to_string(files_++));
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // file before the path is returned. Binary mode keeps them unaltered.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        paths_.push_back(path);
        return path;
    }
    // Runs after a failed assertion too, so no files stay behind.
    void TearDown() override {
        for (const auto& p : paths_) std::filesystem::remove(p);
    }
    Outcome Show(const std::filesystem::path& path) {
        std::ostringstream out, err;
        const int status = RunShow(path.string(), true, out, err);
        return {status, out.str(), err.str()};
    }
    int files_ = 0;
    std::vector<std::filesystem::path> paths_;
};

TEST_F(ShowCommand, PrintsThePieceOfAFileAndRefusesDamagedOnes) {
    Grid grid{};
    // A soprano of 0 stands for no note: that record is left as the zeroed grid made it, and show
    // must print null there.
    const int cantus[] = {50, 53, 52}, soprano[] = {57, 57, 0};
    for (int p = 1; p <= 3; ++p) {
        SpellRecord(grid[p][kCantus], cantus[p - 1]);
        if (soprano[p - 1])
            SpellRecord(grid[p][kSoprano], soprano[p - 1]), grid[p][kSoprano].voice = kSoprano;
    }
    // The stored count is one more than the number of cantus notes, 4 for three.
    const CompositionFileImage image = EncodeCompositionFile(4, grid);
    const Outcome run = Show(Write({image.begin(), image.end()}));
    EXPECT_EQ(run.status, kExitOk);
    // Comparing parsed values ignores layout and key order. The missing third soprano note gives
    // null in the harmonic and melodic rows, but is simply absent from the counterpoint's list of
    // notes.
    EXPECT_EQ(nlohmann::json::parse(run.out),
              nlohmann::json::parse(
                  R"({"solved":false,"partial":true,"cantus":[50,53,52],"soprano":[57,57,null],
                  "key":2,"mode":null,"harmonic":["P5","M3",null],"melodic":[null,"uni",null],"count":4,
                  "species":1,"cantusVoice":"lower","voices":[
                  {"role":"counterpoint","notes":[{"onset":0,"length":4,"pitch":57,"name":"A3","tie":false},
                                                  {"onset":4,"length":4,"pitch":57,"name":"A3","tie":false}]},
                  {"role":"cantus","notes":[{"onset":0,"length":4,"pitch":50,"name":"D3","tie":false},
                                            {"onset":4,"length":4,"pitch":53,"name":"F3","tie":false},
                                            {"onset":8,"length":4,"pitch":52,"name":"E3","tie":false}]}]})"));

    std::vector<std::uint8_t> badCount(image.begin(), image.end());
    badCount[0] = 17;
    std::vector<std::uint8_t> badPitch(image.begin(), image.end());
    // The image is 2 bytes of count and 16 positions of 48 bytes, 770 in all. Skipping the count
    // and position 0 leads to position 1, where byte 5 is the high byte of the cantus pitch. With
    // 0x80 there, D3 (0x32) becomes 0x8032, which is -32718 as a signed 16-bit number.
    badPitch[2 + 48 + 5] = 0x80;
    // The first two images fail on size alone; the other two have the right size and fail on what
    // they contain.
    const std::pair<std::vector<std::uint8_t>, const char*> refusals[] = {
        {{}, "is not a Discant composition: 0 bytes, not 770"},
        {{image.begin(), image.begin() + 100}, "is not a Discant composition: 100 bytes"},
        {badCount, "is not a Discant composition: count 17, not 1 to 16"},
        {badPitch, "is not a composition: position 1: pitch -32718"},
    };
    for (const auto& [bytes, says] : refusals) {
        const Outcome refused = Show(Write(bytes));
        EXPECT_EQ(refused.status, kExitBadInput);
        EXPECT_NE(refused.err.find(says), std::string::npos) << refused.err;
    }
    EXPECT_EQ(Show("/nonexistent/discant").status, kExitBadInput);
}

// The installed program: argument errors and the "No Solution Found" exit status.
TEST(DiscantCliProgram, ExitsWithTheDocumentedStatuses) {
    auto status = [](const std::string& args) {
        const std::string command = std::string(DISCANT_CLI_PATH) + " " + args + " >/dev/null 2>&1";
        // The result of system is a wait status, not the exit code, and has to be unpacked. A
        // program ended by a signal gives -1, which matches none of the expected values.
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(status("samples"), 0);
    EXPECT_EQ(status("--help"), 0);
    EXPECT_EQ(status("solve --sample Ion1 --mode major --seed 2"), 0);
    EXPECT_EQ(status("solve --sample Dor1 --seed 2"), 1);
    EXPECT_EQ(status("solve --sample Dor1 --cantus D4"), 2);
    EXPECT_EQ(status("solve --sample Ion1 --count 0"), 2);
    EXPECT_EQ(status("frobnicate"), 2);
    EXPECT_EQ(status(""), 2);
    EXPECT_EQ(status("check --sample Dor3"), 2);
}

}  // namespace
}  // namespace discant::cli
