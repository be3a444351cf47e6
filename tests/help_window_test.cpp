// The help window's scroll arithmetic and drawing, the about window, and the two messages for a
// missing picture, on a recording toolkit.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/help_window.h"
#include "storage/program_info.h"
#include "tests/support/started_app.h"

namespace discant {
namespace {

using testing::Mark;
using testing::RecordingWindow;
using testing::StartedApp;

// What the program writes on standard error meanwhile.
class StandardError {
  public:
    // The redirection happens inside the initialiser of old_: rdbuf installs the new buffer and
    // returns the one it replaced. text_ is declared before old_, so its buffer exists by then;
    // with the two members swapped, std::cerr would be handed a buffer not yet constructed.
    StandardError() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    // The old buffer goes back while text_ is still alive, because members are destroyed after
    // this body. Nested captures must end in the reverse of the order they began.
    ~StandardError() { std::cerr.rdbuf(old_); }
    std::string Text() const { return text_.str(); }

  private:
    std::ostringstream text_;
    std::streambuf* old_;
};

class HelpWindowTest : public ::testing::Test, public StartedApp {
  protected:
    // StartedApp is a base and pictures_ has its own initialiser, so the toolkit and the path are
    // both ready before this body runs. The two files are empty: the tests compare only the path
    // and place drawn, and the picture height of 1152 cannot come from them.
    HelpWindowTest() {
        std::filesystem::create_directories(pictures_);
        for (const char* name : {"Help.jpg", "TarnIconApp.icns"}) std::ofstream(pictures_ / name);
        toolkit.pictureFolder = pictures_.string();
    }
    // Bases are destroyed after this body, so the toolkit can still be asked here, and each test
    // of the fixture ends with this check.
    ~HelpWindowTest() override {
        std::filesystem::remove_all(pictures_);
        EXPECT_EQ(toolkit.DrawingFaults(), 0) << "a drawing nested";
    }

    // Looked up afresh on each call, so once the window has been made again this gives the new
    // one. Don't keep the reference across a close or a hide.
    RecordingWindow& Help() { return toolkit.Latest("HelpWindow"); }
    testing::RecordingControl& Scroller() { return Help().ControlAt(VScrollCtrlID); }
    std::string HelpPicture() const { return (pictures_ / "Help.jpg").string(); }
    // The pictures drawn on a window since its log was last cleared: (path, x, y).
    static std::vector<std::tuple<std::string, double, double>> Images(RecordingWindow& window) {
        std::vector<std::tuple<std::string, double, double>> images;
        for (const Mark& mark : window.canvas.marks) {
            if (mark.kind == Mark::Kind::Image)
                images.emplace_back(mark.text, mark.at.x, mark.at.y);
        }
        return images;
    }

    // The process id keeps test processes that run side by side out of each other's folder.
    std::filesystem::path pictures_ =
        std::filesystem::temp_directory_path() / ("discant-pictures-" + std::to_string(::getpid()));
};

TEST_F(HelpWindowTest, HelpShowsThePictureFromItsTopWithTheScrollBarSetUp) {
    EXPECT_EQ(toolkit.ChooseMenuItem("help"), noErr);
    RecordingWindow& help = Help();
    EXPECT_TRUE(help.visible);
    EXPECT_EQ(toolkit.FrontWindow(), &help);
    EXPECT_EQ(app.help.contentHeight, 400);
    EXPECT_EQ(app.help.picHeight, 1152);
    // 400 - 1152 = -752: the picture starts 752 below the window's lower edge, and its top, at
    // -752 + 1152 = 400, meets the top of the content.
    EXPECT_EQ(app.help.picOffset, -752);
    EXPECT_EQ(Scroller().minimum, 0);
    // The range is the part of the picture that doesn't fit, 1152 - 400 = 752. The greatest value
    // thus brings the offset to 0 and shows the picture's foot.
    EXPECT_EQ(Scroller().maximum, 752);
    EXPECT_EQ(Scroller().viewSize, 400);
    EXPECT_EQ(Scroller().value, 0);
    EXPECT_EQ(Images(help), (std::vector{std::tuple{HelpPicture(), 0.0, -752.0}}));
}

struct Scroll {
    int from;  // the scroll bar's value before
    std::int16_t part;
    int to;  // its value after
    // False where the value stays as it was: an action that moves nothing must draw nothing.
    bool drawn;
};

// picOffset follows the value: contentHeight - picHeight + value.
TEST_F(HelpWindowTest, ArrowsPagesAndTheThumbMoveThePicture) {
    // Arrows move by 5 and pages by 399, one less than the content height, so a sliver of the
    // previous view stays in sight. Results are held within 0 to 752: 400 + 399 = 799 becomes 752,
    // and 4 - 5 = -1 becomes 0. Parts 0 and 24 change nothing.
    const Scroll cases[] = {
        {0, kControlDownButtonPart, 5, true},
        {750, kControlDownButtonPart, 752, true},
        {752, kControlDownButtonPart, 752, false},
        {748, kControlDownButtonPart, 752, true},
        {10, kControlUpButtonPart, 5, true},
        {4, kControlUpButtonPart, 0, true},
        {0, kControlUpButtonPart, 0, false},
        {0, kControlPageDownPart, 399, true},
        {400, kControlPageDownPart, 752, true},
        {752, kControlPageDownPart, 752, false},
        {500, kControlPageUpPart, 101, true},
        {399, kControlPageUpPart, 0, true},
        {0, kControlPageUpPart, 0, false},
        {300, 0, 300, false},
        {300, 24, 300, false},
    };
    toolkit.ChooseMenuItem("help");
    for (const Scroll& scroll : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << scroll.from << ", part " << scroll.part);
        // Where the thumb leaves it.
        Scroller().value = scroll.from;
        // The value was set directly, so the action is run once with the thumb's part to bring
        // picOffset into step; from 750 it becomes -2. If that fails, the assertion below ends the
        // test, as the later cases would mean nothing.
        Scroller().Track(kControlIndicatorPart);
        ASSERT_EQ(app.help.picOffset, -752 + scroll.from);
        // Drops the drawing made while setting up, so that the log holds only what the tracked
        // part causes.
        Help().ClearLog();

        Scroller().Track(scroll.part);
        EXPECT_EQ(Scroller().value, scroll.to);
        EXPECT_EQ(app.help.picOffset, -752 + scroll.to);
        // Compared as a whole list, so a second drawing of the same picture fails as surely as a
        // missing one.
        const auto drawn = scroll.drawn
                               ? std::vector{std::tuple{HelpPicture(), 0.0, -752.0 + scroll.to}}
                               : std::vector<std::tuple<std::string, double, double>>{};
        EXPECT_EQ(Images(Help()), drawn);
    }
}

TEST_F(HelpWindowTest, DraggingTheThumbPlacesThePicture) {
    toolkit.ChooseMenuItem("help");
    Help().ClearLog();
    Scroller().Choose(300);  // the toolkit moves the value, then calls the action
    EXPECT_EQ(app.help.picOffset, -452);
    EXPECT_EQ(Images(Help()), (std::vector{std::tuple{HelpPicture(), 0.0, -452.0}}));
}

TEST_F(HelpWindowTest, HelpOnAnOpenWindowDrawsItAgainWhereItWas) {
    toolkit.ChooseMenuItem("help");
    Scroller().Choose(100);
    // Neither clearing nor loading a composition moves it.
    toolkit.SendCommand(app.mainWindow.get(), {"RSET"});
    toolkit.ChooseMenuItem("Ion2");
    Help().ClearLog();

    // Sent to the main window instead of chosen from the menu, with the help window already open
    // at value 100. The offset expected below is 400 - 1152 + 100 = -652.
    EXPECT_EQ(toolkit.SendCommand(app.mainWindow.get(), {"help"}), noErr)
        << "the main window's handler takes it";
    EXPECT_EQ(toolkit.WindowsMade("HelpWindow"), 1);
    EXPECT_EQ(Scroller().value, 100);
    EXPECT_EQ(app.help.picHeight, 1152);
    EXPECT_EQ(Images(Help()), (std::vector{std::tuple{HelpPicture(), 0.0, 400.0 - 1152 + 100}}));
    EXPECT_EQ(toolkit.FrontWindow(), &Help());
}

TEST_F(HelpWindowTest, AHelpWindowNotOnScreenIsMadeAgainFromTheTop) {
    toolkit.ChooseMenuItem("help");
    Scroller().Choose(200);
    Help().Close();
    toolkit.ChooseMenuItem("help");
    // The count covers the whole test, closed windows included: the first window, then this one.
    // The value of 200 chosen in the first is not carried over.
    EXPECT_EQ(toolkit.WindowsMade("HelpWindow"), 2);
    EXPECT_EQ(Scroller().value, 0);
    EXPECT_EQ(app.help.picOffset, -752);

    Help().Hide();
    toolkit.ChooseMenuItem("help");
    EXPECT_EQ(toolkit.WindowsMade("HelpWindow"), 3) << "a hidden one is not used again";
}

TEST_F(HelpWindowTest, AboutShowsTheIconTheVersionAndTheLicence) {
    EXPECT_EQ(toolkit.ChooseMenuItem("abou"), noErr);
    RecordingWindow& about = toolkit.Latest("AboutWindow");
    EXPECT_TRUE(about.visible);
    EXPECT_EQ(toolkit.FrontWindow(), &about);
    EXPECT_EQ(Images(about),
              (std::vector{std::tuple{(pictures_ / "TarnIconApp.icns").string(), 145.0, 125.0}}));
    std::vector<std::string> texts;
    for (const auto& mark : about.Texts()) texts.push_back(mark.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Version " + std::string(ProgramVersion()),
                                        "Free software: you may share and change it under the",
                                        "GNU General Public License, version 3 or later."}));
    toolkit.ChooseMenuItem("abou");
    EXPECT_EQ(toolkit.WindowsMade("AboutWindow"), 1) << "shown already: drawn again, not made";
}

TEST_F(HelpWindowTest, AMissingPictureIsToldOnStandardErrorAndTheWindowStillShows) {
    toolkit.pictureFolder.clear();  // the resources of the source tree have no pictures
    {
        // The block ends this capture before the next begins, so std::cerr has its own buffer back
        // and the second text starts empty.
        StandardError err;
        toolkit.ChooseMenuItem("help");
        EXPECT_EQ(err.Text(), "Couldn't create the URL for our Image file!\n");
    }
    EXPECT_TRUE(Help().visible);
    EXPECT_TRUE(Images(Help()).empty());

    // Without a resource folder two messages come, the failed bundle first and then the failed
    // picture address; with a folder but no picture, as above, only the second comes.
    toolkit.hasResourceFolder = false;
    StandardError err;
    toolkit.ChooseMenuItem("abou");
    EXPECT_EQ(err.Text(),
              "Can't get the app bundle!\nCouldn't create the URL for our Image file!\n");
    EXPECT_TRUE(toolkit.Latest("AboutWindow").visible);
    EXPECT_TRUE(toolkit.beeps.empty()) << "nothing is shown to the user";
}

}  // namespace
}  // namespace discant
