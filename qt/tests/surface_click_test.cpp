// A mouse press on the score reaches the handler in points from the bottom left, with the
// modifiers held.

#include <QTest>

#include "qt/canvas_widget.h"
#include "qt/tests/toolkit_fixture.h"

namespace discant::qt_testing {
namespace {

using SurfaceClickTest = ToolkitTest;

// Posts four clicks to the canvas and checks what the handler recorded. Qt counts y down from the
// top of a canvas 310 high, while the handler gets it counted up from the bottom, so each position
// is written as 310 minus the expected y.
TEST_F(SurfaceClickTest, APressOnTheScoreComesInPointsFromTheBottomLeft) {
    const std::shared_ptr<Window> main = Make("MainWindow");
    main->Show();
    std::vector<Window::SurfaceClick> clicks;
    main->InstallSurfaceClickHandler(
        [&clicks](const Window::SurfaceClick& click) { clicks.push_back(click); });
    auto* canvas = WidgetOf(*main)->findChild<CanvasWidget*>();
    ASSERT_NE(canvas, nullptr);
    // Widget y is 310 - 185 = 125, and the handler must see 310 - 125 = 185 again; x stays as it
    // is.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(80, 310 - 185));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ShiftModifier, QPoint(120, 310 - 170));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::AltModifier, QPoint(160, 310 - 200));
    QTest::mouseClick(canvas, Qt::RightButton, Qt::NoModifier, QPoint(200, 100));
    // Four clicks give three entries, since the right button is not reported.
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].at, (Point{80, 185}));
    EXPECT_FALSE(clicks[0].shift || clicks[0].alt);
    EXPECT_EQ(clicks[1].at, (Point{120, 170}));
    EXPECT_TRUE(clicks[1].shift);
    EXPECT_EQ(clicks[2].at, (Point{160, 200}));
    EXPECT_TRUE(clicks[2].alt);
}

}  // namespace
}  // namespace discant::qt_testing
