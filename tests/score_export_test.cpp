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
#include "view/score_picture.h"

namespace discant {
namespace {

using testing::Mark;
using testing::RecordingToolkit;
using testing::RecordingWindow;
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
std::vector<std::tuple<int, char, int, int>> NotesOf(const Piece& c) {
    std::vector<std::tuple<int, char, int, int>> notes;
    const Grid grid = GridOf(c);
    for (int voice : {kCantus, kSoprano}) {
        for (int position = 1; position < c.playHead; ++position) {
            const NoteRecord& n =
                grid[static_cast<std::size_t>(position)][static_cast<std::size_t>(voice)];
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

    // The piece a MusicXML export gives back when it is read.
    static Piece Imported(const std::vector<std::uint8_t>& bytes) {
        auto decoded = DecodeMusicXml(bytes);
        EXPECT_TRUE(std::holds_alternative<Piece>(decoded));
        return std::holds_alternative<Piece>(decoded) ? std::get<Piece>(decoded) : Piece{};
    }

    std::filesystem::path dir;
    RecordingToolkit::Picture& OnlyPicture() {
        EXPECT_EQ(toolkit.pictures.size(), 1u);
        return toolkit.pictures.back();
    }
    // The score as drawn into a picture: its last part (a PDF's first part is its page's title).
    static RecordingWindow& ScoreOf(const RecordingToolkit::Picture& picture) {
        return *picture.parts.back().window;
    }
};

TEST_F(ScoreExportTest, TheFileShowsWhatTheWindowShows) {
    toolkit.ChooseMenuItem("Ion3");
    toolkit.Command("Conv");
    toolkit.ChooseMenuItem("intH");
    ASSERT_TRUE(app.piece.counterpointShown);

    const struct {
        const char* path;
        PictureFormat format;
    } cases[] = {{"score.pdf", PictureFormat::Pdf},
                 {"score.SVG", PictureFormat::Svg},
                 {"a.b/score.png", PictureFormat::Png}};
    std::filesystem::create_directory(dir / "a.b");
    for (const auto& c : cases) {
        toolkit.pictures.clear();
        toolkit.exportAnswer = (dir / c.path).string();
        EXPECT_EQ(toolkit.ChooseMenuItem("expo"), noErr);
        const RecordingToolkit::Picture& picture = OnlyPicture();
        // The recording toolkit's picture file names the format it was drawn in.
        std::ifstream written(dir / c.path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}),
                  PictureFormatName(c.format));
        EXPECT_EQ(picture.format, c.format);
        // A PDF is a page of paper with the window's score under its title, as wide as the
        // margins leave; a PNG or an SVG is the window's score.
        const PaperSize paper = SizeOf(PaperFromEnvironment());
        const Rect page{0, 0, paper.width, paper.height};
        EXPECT_EQ(picture.bounds, c.format == PictureFormat::Pdf ? page : (Rect{0, 0, 780, 310}));
        ASSERT_EQ(picture.parts.size(), c.format == PictureFormat::Pdf ? 2u : 1u);
        const Rect area = picture.parts.back().area;
        EXPECT_NEAR(area.width / area.height, 780.0 / 310, 1e-9);
        EXPECT_LE(area.x + area.width, picture.bounds.width);
        EXPECT_EQ(ScoreOf(picture).bounds, (Rect{0, 0, 780, 310}));
        for (const auto& part : picture.parts) EXPECT_EQ(part.window->canvas.faults, 0);
    }
    // Every note, accidental, clef, the key and the harmonic labels, each where the window has it;
    // no melodic row, no entry marker.
    const std::vector<Mark> drawn = ScoreOf(OnlyPicture()).canvas.marks;
    // The message line (the count of sopranos) is the window's, not the score's.
    auto shown = BlackTexts(Main().canvas.marks);
    std::erase_if(shown, [&](const auto& text) { return std::get<0>(text) == app.messageLine; });
    EXPECT_EQ(BlackTexts(drawn), shown);
    EXPECT_TRUE(std::ranges::none_of(drawn, [](const Mark& m) { return m.color == kDarkGreen; }));
    const auto heads = std::ranges::count(drawn, std::string(WHOLE_NOTE_CHR), &Mark::text);
    EXPECT_EQ(heads, 2 * app.piece.lengthOfPiece);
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
        toolkit.exportAnswer = (dir / "score.pdf").string();
        toolkit.ChooseMenuItem("expo");
        return std::ranges::count(ScoreOf(OnlyPicture()).canvas.marks, std::string(WHOLE_NOTE_CHR),
                                  &Mark::text);
    };
    EXPECT_EQ(heads(), 4) << "the cantus alone, as on the window";
    toolkit.ChooseMenuItem("wtch");
    EXPECT_EQ(heads(), 4 + 3) << "and the soprano as far as the search got";
}

TEST_F(ScoreExportTest, TheNotesLeaveForANotationProgramOrAMidiPlayer) {
    toolkit.ChooseMenuItem("Ion3");
    toolkit.Command("Conv");
    ASSERT_TRUE(app.piece.counterpointShown);
    app.settings.tempo = 96;
    app.settings.instrument = 20;
    for (const char* name : {"piece.musicxml", "piece.MXL"}) {
        Piece back = Imported(Exported(name));
        EXPECT_EQ(NotesOf(back), NotesOf(app.piece)) << name;
    }
    const auto midi = Exported("piece.mid");
    ASSERT_GE(midi.size(), 4u);
    EXPECT_EQ(std::string(midi.begin(), midi.begin() + 4), "MThd");
    const auto expected =
        ExportBytes(NotesOnScore(app.piece), {"Counterpoint"}, ExportFormat::Midi, app.settings);
    EXPECT_EQ(midi, std::get<std::vector<std::uint8_t>>(expected)) << "sounding as playback does";
    EXPECT_TRUE(toolkit.beeps.empty());
    EXPECT_TRUE(toolkit.pictures.empty());
}

TEST_F(ScoreExportTest, AFailedSearchsSopranoLeavesOnlyWhenShown) {
    app.rules.kRulesCheckBox[kHRulesEndOn135] = 0;  // no last note can pass
    for (const char* text : {"C", "E", "D", "C"}) Type(text);
    toolkit.Command("Conv");
    Piece back = Imported(Exported("hidden.musicxml"));
    EXPECT_EQ(NotesOf(back).size(), 4u) << "the cantus alone, as on the window";
    toolkit.ChooseMenuItem("wtch");
    back = Imported(Exported("shown.musicxml"));
    EXPECT_EQ(NotesOf(back).size(), 4u + 3u) << "and the soprano as far as the search got";
}

// A soprano the student writes against a typed cantus, never solved, leaves in every format as
// it stands on the score.
TEST_F(ScoreExportTest, ASopranoWrittenByHandLeavesAsItStands) {
    for (const char* text : {"C", "E", "D", "C"}) Type(text);
    Main().ControlAt(kVoiceCtrlID).Choose(kSopranoEntry);
    Type("E1");
    Type("G1");
    ASSERT_TRUE(app.piece.counterpointShown);
    const std::vector<std::tuple<int, char, int, int>> written = NotesOf(app.piece);
    ASSERT_EQ(written.size(), 4u + 2u);
    Piece back = Imported(Exported("written.musicxml"));
    EXPECT_EQ(NotesOf(back), written);
    const auto expected =
        ExportBytes(NotesOnScore(app.piece), {"Counterpoint"}, ExportFormat::Midi, app.settings);
    EXPECT_EQ(Exported("written.mid"), std::get<std::vector<std::uint8_t>>(expected));
    toolkit.exportAnswer = (dir / "written.pdf").string();
    toolkit.ChooseMenuItem("expo");
    EXPECT_EQ(std::ranges::count(ScoreOf(OnlyPicture()).canvas.marks, std::string(WHOLE_NOTE_CHR),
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
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "the folder alone";
}

TEST_F(ScoreExportTest, ACancelAnUnknownKindOrAFailedWriteChangesNothing) {
    toolkit.ChooseMenuItem("Ion3");
    const Piece before = app.piece;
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

    toolkit.failPictures = true;
    EXPECT_FALSE(ExportScoreFile(app, (dir / "score.png").string()));
    EXPECT_EQ(toolkit.beeps.size(), 2u);
    EXPECT_EQ(app.messageLine, "Couldn't draw the score into a picture");
    toolkit.failPictures = false;
    for (const char* name : {"score.png", "score.mid"}) {
        EXPECT_FALSE(ExportScoreFile(app, (dir / "no such folder" / name).string()));
        EXPECT_EQ(app.messageLine,
                  "Couldn't export the score to that file: the folder does not exist");
    }
    EXPECT_EQ(toolkit.beeps.size(), 4u);
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "nothing was written";
    EXPECT_EQ(GridOf(app.piece), GridOf(before));
    EXPECT_EQ(app.piece.playHead, before.playHead);
}

}  // namespace
}  // namespace discant
