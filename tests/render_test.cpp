// discant-cli render: the program's playback written into a WAV file and listened to.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "exchange/piece_file.h"
#include "model/spelling.h"
#include "playback/tests/audio_analysis.h"
#include "playback/tests/rendering.h"
#include "storage/composition_file.h"
#include "tests/support/fux_examples.h"

namespace discant::cli {
namespace {

using analysis::kMarimba;
using analysis::Recording;
using analysis::ScratchFile;

// Tempo 60: each position lasts 60 ticks, one second, long enough for the Marimba's release
// to fade before the next position is listened to.
constexpr std::int32_t kTempo = 60;
// Has to follow kTempo: the rendering takes its length from the tempo, while the expected times
// and listening windows come from this constant. At tempo 30 it would have to be 2.0.
constexpr double kNoteSeconds = 1.0;

// Entry i of both lists sounds at position i + 1. PieceFile indexes both by the length of the
// cantus, so the soprano must not be shorter.
const std::vector<int> kCantusPitches = {48, 50, 52, 53};
const std::vector<int> kSopranoPitches = {64, 65, 67, 69};

// A solved piece in a composition file of the test's own.
class PieceFile {
  public:
    PieceFile() : file_(".dsc") {
        // Positions count from 1, so row 0 stays zeroed and the first notes go into row 1.
        Grid grid{};
        for (std::size_t i = 0; i < kCantusPitches.size(); ++i) {
            SpellRecord(grid[i + 1][kCantus], kCantusPitches[i]);
            SpellRecord(grid[i + 1][kSoprano], kSopranoPitches[i]);
            grid[i + 1][kSoprano].voice = kSoprano;
        }
        // Four notes are encoded with the number 5, the first row after them; the tests below
        // expect four positions from the file, not five.
        const CompositionFileImage image =
            EncodeCompositionFile(static_cast<std::int16_t>(kCantusPitches.size() + 1), grid);
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before a render opens it.
        std::ofstream(file_.Path(), std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::ssize(image));
    }
    const std::string& Path() const { return file_.Path(); }

  private:
    ScratchFile file_;
};

struct Rendered {
    int status = -1;
    std::string out, err;
    Recording recording;
};

// The options are taken by value because their wav path is replaced by a scratch file; a caller
// can go on using its own copy. To test a particular output path, call RunRender directly.
Rendered Render(RenderOptions options) {
    const ScratchFile wav(".wav");
    options.wav = wav.Path();
    std::ostringstream out, err;
    Rendered rendered;
    rendered.status = RunRender(options, out, err);
    rendered.out = out.str();
    rendered.err = err.str();
    // When no file can be read the recording stays empty, which is what the refusal test looks
    // for.
    if (auto recording = analysis::ReadRecording(wav.Path())) rendered.recording = *recording;
    return rendered;
}

RenderOptions FileOptions(const PieceFile& piece) {
    RenderOptions options;
    options.file = piece.Path();
    options.settings.tempo = kTempo;
    options.settings.instrument = kMarimba;
    return options;
}

// What sounds at each position, listened to from a quarter of the note to its end.
std::vector<std::vector<int>> PitchesByPosition(const Recording& recording, int positions) {
    std::vector<std::vector<int>> heard;
    for (int p = 0; p < positions; ++p) {
        const double start = p * kNoteSeconds;
        // Position index 2 is heard from 2.25 to 3.0 seconds. The quarter left out gives the
        // preceding note time to die away, so that it is not taken for part of this chord.
        heard.push_back(
            analysis::PitchesSounding(recording, start + kNoteSeconds / 4, start + kNoteSeconds));
    }
    return heard;
}

TEST(RenderCommand, BothVoicesSoundAtTheirPitchesOnTheTempoGrid) {
    const PieceFile piece;
    const Rendered rendered = Render(FileOptions(piece));
    ASSERT_EQ(rendered.status, kExitOk) << rendered.err;
    const Recording& recording = rendered.recording;
    EXPECT_DOUBLE_EQ(recording.Seconds(), 4 * kNoteSeconds) << "four positions, nothing after";
    EXPECT_EQ(PitchesByPosition(recording, 4),
              (std::vector<std::vector<int>>{{48, 64}, {50, 65}, {52, 67}, {53, 69}}));
    const std::vector<double> onsets = analysis::OnsetTimes(recording);
    // Fatal, because the loop pairs onset p with position p: one extra or missing onset would
    // shift all that follow.
    ASSERT_EQ(onsets.size(), 4u);
    for (std::size_t p = 0; p < onsets.size(); ++p)
        EXPECT_NEAR(onsets[p], static_cast<double>(p) * kNoteSeconds, 0.010)
            << "position " << p + 1;
}

// A score of Discant's of any species renders as playback plays it: Fux's fourth species, the
// cantus silenced, strikes each tied note once, and each note on its onset.
TEST(RenderCommand, ATiedNoteOfAScoreIsStruckOnce) {
    discant::Piece syncopated;
    // Without a matching figure the piece stays empty, and the checks of species and length below
    // fail.
    for (const testing::FuxExample& example : testing::FuxExamples())
        if (example.figure == "73") syncopated = example.piece;
    const ScratchFile score(".musicxml");
    const auto bytes = PieceFileBytes(syncopated, PieceFileFormat::MusicXml, {"Fux"});
    // std::get throws if the variant holds its other alternative, so a failed export ends the test
    // here and no broken score is rendered.
    std::ofstream(score.Path(), std::ios::binary)
        .write(reinterpret_cast<const char*>(std::get<std::vector<std::uint8_t>>(bytes).data()),
               std::ssize(std::get<std::vector<std::uint8_t>>(bytes)));
    RenderOptions options;
    options.file = score.Path();
    // At tempo 30 a bar lasts 120 ticks, two seconds, so an onset in seconds is also a count of
    // half notes from the start.
    options.settings.tempo = kTempo / 2;  // a half note a second
    options.settings.instrument = kMarimba;
    // The cantus would strike at every barline and hide whether a tied note is struck again there.
    options.switches.bassOn = 0;
    options.json = true;
    const Rendered rendered = Render(options);
    ASSERT_EQ(rendered.status, kExitOk) << rendered.err;
    EXPECT_EQ(nlohmann::json::parse(rendered.out)["species"], 4);
    EXPECT_DOUBLE_EQ(rendered.recording.Seconds(), 22.0) << "eleven bars of two seconds";
    // Twenty half notes and the final, eight tied over: twelve strokes.
    const std::vector<double> expected = {1, 3, 5, 7, 9, 10, 11, 13, 15, 17, 19, 20};
    // Barlines fall on the even seconds. The ones missing from the list, 2, 4, 6, 8, 12, 14, 16
    // and 18, are where a tied note sounds on; striking it again would add an onset there. The
    // last note starts at 20 and fills the bar up to 22.
    const std::vector<double> onsets = analysis::OnsetTimes(rendered.recording);
    ASSERT_EQ(onsets.size(), expected.size()) << ::testing::PrintToString(onsets);
    for (std::size_t i = 0; i < onsets.size(); ++i) EXPECT_NEAR(onsets[i], expected[i], 0.010) << i;
}

// The switches and settings of playback, heard: the soprano moves by octaves, the cantus never.
TEST(RenderCommand, SwitchesAndTransposeChangeWhatSounds) {
    struct Case {
        const char* name;
        bool soprano = true, cantus = true;
        std::int32_t transpose = 0;
        std::vector<std::vector<int>> heard;
    };
    // An octave is 12 semitones, so the first soprano note 64 becomes 76 or 52 while the cantus
    // stays at 48. Pitches sounding together are listed from low to high.
    const Case cases[] = {
        {"soprano off", false, true, 0, {{48}, {50}, {52}, {53}}},
        {"cantus off", true, false, 0, {{64}, {65}, {67}, {69}}},
        {"an octave up", true, true, 1, {{48, 76}, {50, 77}, {52, 79}, {53, 81}}},
        {"an octave down", true, true, -1, {{48, 52}, {50, 53}, {52, 55}, {53, 57}}},
    };
    const PieceFile piece;
    for (const Case& k : cases) {
        RenderOptions options = FileOptions(piece);
        options.switches.sopranoOn = k.soprano ? 1 : 0;
        options.switches.bassOn = k.cantus ? 1 : 0;
        options.settings.transpose = k.transpose;
        const Rendered rendered = Render(options);
        ASSERT_EQ(rendered.status, kExitOk) << k.name << rendered.err;
        EXPECT_EQ(PitchesByPosition(rendered.recording, 4), k.heard) << k.name;
        // Every position starts on its tick (a third of the Marimba may beat once in between).
        const std::vector<double> onsets = analysis::OnsetTimes(rendered.recording);
        // Extra onsets are tolerated, a missing one is not: each position needs an onset within 10
        // ms of its start.
        for (int p = 0; p < 4; ++p) {
            EXPECT_TRUE(std::ranges::any_of(
                onsets, [p](double t) { return std::abs(t - p * kNoteSeconds) <= 0.010; }))
                << k.name << ": position " << p + 1 << " in " << ::testing::PrintToString(onsets);
        }
    }
}

// Nothing sounds, yet every position takes its time, as the marker would walk.
TEST(RenderCommand, SilentPiecesStillTakeTheirTime) {
    const PieceFile piece;
    // Two different ways to silence: here the notes are played with velocity 0, which in MIDI ends
    // a note, while below both voices are switched off.
    RenderOptions velocityZero = FileOptions(piece);
    velocityZero.settings.velocity = 0;
    RenderOptions bothOff = FileOptions(piece);
    bothOff.switches = {.sopranoOn = 0, .bassOn = 0};
    for (const RenderOptions& options : {velocityZero, bothOff}) {
        const Rendered rendered = Render(options);
        ASSERT_EQ(rendered.status, kExitOk) << rendered.err;
        EXPECT_DOUBLE_EQ(rendered.recording.Seconds(), 4 * kNoteSeconds);
        EXPECT_LT(analysis::PeakLevel(rendered.recording, 0, 4 * kNoteSeconds), 1e-3);
    }
}

// A sample is a cantus until it is solved; the solve prints the piece as `solve` does.
TEST(RenderCommand, ASampleSoundsItsSopranoOnlyOnceSolved) {
    RenderOptions options;
    options.sample = "Ion3";
    options.settings.tempo = kTempo;
    options.settings.instrument = kMarimba;
    options.json = true;
    const Rendered cantus = Render(options);
    ASSERT_EQ(cantus.status, kExitOk) << cantus.err;
    EXPECT_EQ(PitchesByPosition(cantus.recording, 2), (std::vector<std::vector<int>>{{48}, {43}}));
    EXPECT_EQ(nlohmann::json::parse(cantus.out)["soprano"][0], nullptr);

    // The same options are used again with the solve added, so the difference from the first
    // rendering comes from the solve alone.
    options.solve = true;
    options.seed = 3;
    options.mode = "major";
    const Rendered solved = Render(options);
    ASSERT_EQ(solved.status, kExitOk) << solved.err;
    const auto piece = nlohmann::json::parse(solved.out);
    EXPECT_TRUE(piece["solved"]);
    // The expected pitch is taken from the printed piece, so the test does not depend on which
    // solution the seed leads to. It does rely on the soprano starting above the cantus, since the
    // lower pitch is listed first.
    const std::vector<int> soprano = piece["soprano"];
    EXPECT_EQ(solved.recording.Seconds(), 9 * kNoteSeconds);
    EXPECT_EQ(PitchesByPosition(solved.recording, 1),
              (std::vector<std::vector<int>>{{48, soprano[0]}}));
}

TEST(RenderCommand, RefusesBadInputWithExitTwo) {
    const PieceFile piece;
    // Exactly one source is required: a file and a sample together are refused just as neither is.
    RenderOptions both = FileOptions(piece);
    both.sample = "Ion3";
    RenderOptions neither;
    RenderOptions notAFile;
    notAFile.file = "/nonexistent/piece.dsc";
    for (const RenderOptions& options : {both, neither, notAFile}) {
        const Rendered rendered = Render(options);
        EXPECT_EQ(rendered.status, kExitBadInput);
        EXPECT_TRUE(rendered.recording.samples.empty()) << "no file is written";
    }

    // Calls RunRender itself, because Render would replace the unwritable path with a scratch
    // file.
    std::ostringstream out, err;
    RenderOptions unwritable = FileOptions(piece);
    unwritable.wav = "/nonexistent/folder/piece.wav";
    EXPECT_EQ(RunRender(unwritable, out, err), kExitBadInput);
    EXPECT_NE(err.str().find("cannot render"), std::string::npos) << err.str();
}

// The program itself: its options reach the same code.
TEST(RenderCommand, TheProgramTakesItsOptions) {
    const PieceFile piece;
    const ScratchFile wav(".wav");
    auto run = [&](const std::string& args) {
        const std::string command =
            std::string(DISCANT_CLI_PATH) + " render " + args + " >/dev/null 2>&1";
        // std::system returns a wait status, not the exit code. A program ended by a signal gives
        // -1 here, which matches none of the expected codes.
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(run(piece.Path() + " --tempo 60 --instrument 13 --transpose 1 --no-cantus --wav " +
                  wav.Path()),
              0);
    const auto recording = analysis::ReadRecording(wav.Path());
    ASSERT_TRUE(recording);
    EXPECT_EQ(PitchesByPosition(*recording, 4),
              (std::vector<std::vector<int>>{{76}, {77}, {79}, {81}}));
    // Exit code 1 means the options were fine but the search found no soprano; 2 means the input
    // itself was refused.
    EXPECT_EQ(run("--sample Dor1 --solve --seed 2 --wav " + wav.Path()), 1) << "no soprano";
    EXPECT_EQ(run("--sample Ion1"), 2) << "no --wav";
    EXPECT_EQ(run("--sample Ion1 --tempo fast --wav " + wav.Path()), 2);
}

}  // namespace
}  // namespace discant::cli
