// The main window's definition is read once for the menus and the first main window: the menus
// outlive every window, and a menu bar made for a window loads no image plug-in.

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

#include <fstream>
#include <iterator>

#include "qt/tests/toolkit_fixture.h"

namespace discant::qt_testing {
namespace {

using MenuBarTest = ToolkitTest;

// The image-format plug-ins this process has loaded, by the lines of its memory map.
bool ImagePlugInLoaded() {
    std::ifstream maps("/proc/self/maps");
    const std::string text{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    return text.find("/imageformats/") != std::string::npos;
}

TEST_F(MenuBarTest, TheMenusOutliveTheMainWindowsTheyWereReadWith) {
    CommandLog application;
    toolkit.InstallApplicationCommandHandler(application.Handler());
    const auto quit = toolkit.FindMenuItem("quit");
    ASSERT_TRUE(quit);
    {
        // The first is the one read with the menus; both come without menus of their own.
        const std::shared_ptr<Window> first = Make("MainWindow");
        const std::shared_ptr<Window> second = Make("MainWindow");
        EXPECT_NE(WidgetOf(*first), WidgetOf(*second));
        for (const auto& window : {first, second}) {
            EXPECT_EQ(WidgetOf(*window)->findChild<QMenuBar*>(), nullptr);
            EXPECT_TRUE(WidgetOf(*window)->findChildren<QAction*>().isEmpty());
            EXPECT_NE(window->FindControl({"ZELQ", 128}), nullptr) << "the note field";
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Chosen from the menu bar of a window made after them.
    const std::shared_ptr<Window> third = Make("MainWindow");
    third->Show();
    QMenuBar* bar = WidgetOf(*third)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    bar->actions().at(quit->first - 1)->menu()->actions().at(quit->second - 1)->trigger();
    ASSERT_EQ(application.events.size(), 1u);
    EXPECT_EQ(application.events[0].command, FourCC("quit"));
}

TEST_F(MenuBarTest, AWindowsMenuBarLoadsNoImagePlugIn) {
    if (ImagePlugInLoaded()) GTEST_SKIP() << "an earlier test of this process loaded one";
    const std::shared_ptr<Window> main = Make("MainWindow");
    main->Show();
    ASSERT_NE(WidgetOf(*main)->findChild<QMenuBar*>(), nullptr);
    EXPECT_FALSE(ImagePlugInLoaded());
    // The arrow shown when the menus do not fit is still the style's.
    const QIcon arrow =
        WidgetOf(*main)->style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    EXPECT_FALSE(arrow.pixmap(16, 16).isNull());
}

}  // namespace
}  // namespace discant::qt_testing
