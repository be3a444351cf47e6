// File > Export: the score drawn again, by the same routines, on a picture of the main window's
// size, in the format the file name asks for.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "app/score_export.h"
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

class ScoreExportTest : public ::testing::Test, protected StartedApp {
  protected:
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
    EXPECT_TRUE(app.messageLine.starts_with("One of ")) << "the export leaves the message as it was";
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
    EXPECT_EQ(app.messageLine, "Can't export: name the file .pdf, .svg or .png");
    EXPECT_TRUE(toolkit.pictures.empty());

    toolkit.exportAnswer = "score.png";
    toolkit.failWrites = true;
    EXPECT_FALSE(ExportScoreFile(app, "score.png"));
    EXPECT_EQ(toolkit.beeps.size(), 2u);
    EXPECT_EQ(app.messageLine, "Couldn't export the score to that file");
    EXPECT_EQ(app.composition.note, before.note);
    EXPECT_EQ(app.composition.playHead, before.playHead);
}

}  // namespace
}  // namespace discant
