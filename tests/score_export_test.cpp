// File > Export: the score drawn again, by the same routines, on a picture of the main window's
// size, in the format the file name asks for.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>
#include <variant>

#include "app/score_export.h"
#include "editing/tutor_state.h"
#include "exchange/export_format.h"
#include "exchange/musicxml_reader.h"
#include "tests/support/started_app.h"
#include "view/score_layout.h"

namespace discant {
namespace {

using testing::Mark;
using testing::RecordingToolkit;
using testing::StartedApp;

// The black texts drawn (note heads, accidentals, clefs, key, labels) where they were drawn; the
// window draws some of them more than once.
std::set<std::tuple<std::string, double, double>> BlackTexts(const std::vector<Mark>& marks) {
    std::set<std::tuple<std::string, double, double>> texts;
    for (const Mark& mark : marks) {
        if (mark.kind == Mark::Kind::Text && mark.color == kBlack)
            texts.emplace(mark.text, mark.at.x, mark.at.y);
    }
    return texts;
}

// Each voice's notes as spelled and sounding, in order; rests and empty places left out.
std::vector<std::tuple<int, char, int, int>> NotesOf(const Composition& c) {
    std::vector<std::tuple<int, char, int, int>> notes;
    for (int voice : {kCantus, kSoprano}) {
        for (int position = 1; position < c.playHead; ++position) {
            const NoteRecord& n = c.note[position][voice];
            if (n.pitch != 0) notes.emplace_back(voice, n.name, n.pitch, n.accidental);
        }
    }
    return notes;
}

class ScoreExportTest : public ::testing::Test, protected StartedApp {
  protected:
    ScoreExportTest() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("discant-export-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::create_directories(dir);
    }
    ~ScoreExportTest() override { std::filesystem::remove_all(dir); }

    std::vector<std::uint8_t> Exported(const std::string& name) {
        toolkit.exportAnswer = (dir / name).string();
        EXPECT_EQ(toolkit.ChooseMenuItem("expo"), noErr);
        std::ifstream file(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir;
    RecordingToolkit::Picture& OnlyPicture() {
        EXPECT_EQ(toolkit.pictures.size(), 1u);
        return toolkit.pictures.back();
    }
};

TEST_F(ScoreExportTest, TheFileShowsWhatTheWindowShows) {
    toolkit.ChooseMenuItem("Ion3");
    toolkit.Command("Conv");
    toolkit.ChooseMenuItem("intH");
    ASSERT_EQ(app.composition.solutionFound, 1);

    const struct {
        const char* path;
        PictureFormat format;
    } cases[] = {{"score.pdf", PictureFormat::Pdf},
                 {"score.SVG", PictureFormat::Svg},
                 {"a.b/score.png", PictureFormat::Png}};
    for (const auto& c : cases) {
        toolkit.pictures.clear();
        toolkit.exportAnswer = c.path;
        EXPECT_EQ(toolkit.ChooseMenuItem("expo"), noErr);
        const RecordingToolkit::Picture& picture = OnlyPicture();
        EXPECT_EQ(picture.path, c.path);
        EXPECT_EQ(picture.format, c.format);
        EXPECT_EQ(picture.bounds, (Rect{0, 0, 780, 310}));
        EXPECT_EQ(picture.window->canvas.faults, 0);
    }
    // Every note, accidental, clef, the key and the harmonic labels, each where the window has it;
    // no melodic row, no entry marker.
    const std::vector<Mark> drawn = OnlyPicture().window->canvas.marks;
    // The message line (the count of sopranos) is the window's, not the score's.
    auto shown = BlackTexts(Main().canvas.marks);
    std::erase_if(shown, [&](const auto& text) { return std::get<0>(text) == app.messageLine; });
    EXPECT_EQ(BlackTexts(drawn), shown);
    EXPECT_TRUE(std::ranges::none_of(drawn, [](const Mark& m) { return m.color == kDarkGreen; }));
    const auto heads = std::ranges::count(drawn, std::string(WHOLE_NOTE_CHR), &Mark::text);
    EXPECT_EQ(heads, 2 * app.composition.lengthOfPiece);
    EXPECT_TRUE(toolkit.beeps.empty());
    EXPECT_TRUE(app.messageLine.starts_with("One of "))
        << "the export leaves the message as it was";
}

TEST_F(ScoreExportTest, AFailedSearchsSopranoOnlyWhenPartialResultsAreShown) {
    app.rules.kRulesCheckBox[kHRulesEndOn135] = 0;  // no last note can pass
    for (const char* text : {"C", "E", "D", "C"}) Type(text);
    toolkit.Command("Conv");
    auto heads = [&] {
        toolkit.pictures.clear();
        toolkit.exportAnswer = "score.pdf";
        toolkit.ChooseMenuItem("expo");
        return std::ranges::count(OnlyPicture().window->canvas.marks, std::string(WHOLE_NOTE_CHR),
                                  &Mark::text);
    };
    EXPECT_EQ(heads(), 4) << "the cantus alone, as on the window";
    toolkit.ChooseMenuItem("wtch");
    EXPECT_EQ(heads(), 4 + 3) << "and the soprano as far as the search got";
}

TEST_F(ScoreExportTest, TheNotesLeaveForANotationProgramOrAMidiPlayer) {
    toolkit.ChooseMenuItem("Ion3");
    toolkit.Command("Conv");
    ASSERT_EQ(app.composition.solutionFound, 1);
    app.settings.tempo = 96;
    app.settings.instrument = 20;
    for (const char* name : {"piece.musicxml", "piece.MXL"}) {
        Composition back;
        ASSERT_FALSE(ImportMusicXml(back, Exported(name))) << name;
        EXPECT_EQ(NotesOf(back), NotesOf(app.composition)) << name;
    }
    const auto midi = Exported("piece.mid");
    ASSERT_GE(midi.size(), 4u);
    EXPECT_EQ(std::string(midi.begin(), midi.begin() + 4), "MThd");
    const auto expected = ExportBytes(PieceOnScore(app.composition, true), {"Counterpoint"},
                                      ExportFormat::Midi, app.settings);
    EXPECT_EQ(midi, std::get<std::vector<std::uint8_t>>(expected)) << "sounding as playback does";
    EXPECT_TRUE(toolkit.beeps.empty());
    EXPECT_TRUE(toolkit.pictures.empty());
}

TEST_F(ScoreExportTest, AFailedSearchsSopranoLeavesOnlyWhenShown) {
    app.rules.kRulesCheckBox[kHRulesEndOn135] = 0;  // no last note can pass
    for (const char* text : {"C", "E", "D", "C"}) Type(text);
    toolkit.Command("Conv");
    Composition back;
    ASSERT_FALSE(ImportMusicXml(back, Exported("hidden.musicxml")));
    EXPECT_EQ(NotesOf(back).size(), 4u) << "the cantus alone, as on the window";
    toolkit.ChooseMenuItem("wtch");
    ASSERT_FALSE(ImportMusicXml(back, Exported("shown.musicxml")));
    EXPECT_EQ(NotesOf(back).size(), 4u + 3u) << "and the soprano as far as the search got";
}

// A soprano the student writes against a typed cantus, never solved, leaves in every format as
// it stands on the score.
TEST_F(ScoreExportTest, ASopranoWrittenByHandLeavesAsItStands) {
    for (const char* text : {"C", "E", "D", "C"}) Type(text);
    Main().ControlAt(kVoiceCtrlID).Choose(kSopranoEntry);
    Type("E1");
    Type("G1");
    ASSERT_EQ(app.composition.solutionFound, 1);
    const std::vector<std::tuple<int, char, int, int>> written = NotesOf(app.composition);
    ASSERT_EQ(written.size(), 4u + 2u);
    Composition back;
    ASSERT_FALSE(ImportMusicXml(back, Exported("written.musicxml")));
    EXPECT_EQ(NotesOf(back), written);
    const auto expected = ExportBytes(PieceOnScore(app.composition, true), {"Counterpoint"},
                                      ExportFormat::Midi, app.settings);
    EXPECT_EQ(Exported("written.mid"), std::get<std::vector<std::uint8_t>>(expected));
    toolkit.exportAnswer = "written.pdf";
    toolkit.ChooseMenuItem("expo");
    EXPECT_EQ(std::ranges::count(OnlyPicture().window->canvas.marks, std::string(WHOLE_NOTE_CHR),
                                 &Mark::text),
              4 + 2);
    EXPECT_TRUE(toolkit.beeps.empty());
}

TEST_F(ScoreExportTest, NoCantusOrAPlaceThatIsNoFileIsRefused) {
    toolkit.exportAnswer = (dir / "empty.mid").string();
    toolkit.ChooseMenuItem("expo");
    EXPECT_EQ(app.messageLine, kNothingToExportMessage);
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.mid"));

    toolkit.ChooseMenuItem("Ion3");
    std::filesystem::create_directory(dir / "folder.musicxml");
    toolkit.exportAnswer = (dir / "folder.musicxml").string();
    toolkit.ChooseMenuItem("expo");
    EXPECT_EQ(app.messageLine, "Can't export over that: it is not a file");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.musicxml"));
    EXPECT_EQ(toolkit.beeps.size(), 2u);
    EXPECT_TRUE(toolkit.writes.empty());
}

TEST_F(ScoreExportTest, ACancelAnUnknownKindOrAFailedWriteChangesNothing) {
    toolkit.ChooseMenuItem("Ion3");
    const Composition before = app.composition;
    toolkit.ClearLogs();

    toolkit.exportAnswer.reset();
    EXPECT_EQ(toolkit.ChooseMenuItem("expo"), noErr);
    EXPECT_EQ(toolkit.exportDialogs, 1);
    EXPECT_TRUE(toolkit.beeps.empty()) << "cancelled";

    toolkit.exportAnswer = "score.gif";
    toolkit.ChooseMenuItem("expo");
    EXPECT_EQ(toolkit.beeps.size(), 1u);
    EXPECT_EQ(app.messageLine,
              "Can't export: name the file .pdf, .svg, .png, .musicxml, .mxl or .mid");
    EXPECT_TRUE(toolkit.pictures.empty());

    toolkit.exportAnswer = "score.png";
    toolkit.failWrites = true;
    EXPECT_FALSE(ExportScoreFile(app, "score.png"));
    EXPECT_EQ(toolkit.beeps.size(), 2u);
    EXPECT_EQ(app.messageLine, "Couldn't export the score to that file");
    EXPECT_FALSE(ExportScoreFile(app, "score.mid"));
    EXPECT_EQ(toolkit.beeps.size(), 3u);
    EXPECT_EQ(app.messageLine, "Couldn't export the score to that file");
    EXPECT_EQ(app.composition.note, before.note);
    EXPECT_EQ(app.composition.playHead, before.playHead);
}

}  // namespace
}  // namespace discant
