// The scroll bar and the pairs of arrows call their action procedure with the part code the
// person holds; the procedure, not Qt, decides how far the value moves.

#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "qt/arrows_widget.h"
#include "qt/tests/toolkit_fixture.h"

namespace discant::qt_testing {
namespace {

using ControlActionsTest = ToolkitTest;

TEST_F(ControlActionsTest, TheScrollBarLeavesTheStepToTheActionProcedure) {
    const std::shared_ptr<Window> help = Make("HelpWindow");
    Control* control = help->FindControl({"help", 1});
    auto* bar = static_cast<QScrollBar*>(WidgetOf(control));
    control->SetMinimum(0);
    control->SetMaximum(752);
    control->SetViewSize(400);
    control->SetValue(100);

    // Like the help window's: five points an arrow, a view less one a page, nothing at the ends.
    std::vector<std::pair<std::int16_t, std::int32_t>> calls;  // part, value seen
    control->SetAction([&calls](Control& c, std::int16_t part) {
        calls.emplace_back(part, c.Value());
        if (part == kControlUpButtonPart && c.Value() > c.Minimum())
            c.SetValue(std::max(c.Minimum(), c.Value() - 5));
        if (part == kControlPageDownPart) c.SetValue(std::min(c.Maximum(), c.Value() + 399));
    });

    const struct {
        QAbstractSlider::SliderAction action;
        std::int16_t part;
        std::int32_t before, after;
    } cases[] = {
        {QAbstractSlider::SliderSingleStepSub, kControlUpButtonPart, 100, 95},
        {QAbstractSlider::SliderPageStepAdd, kControlPageDownPart, 95, 494},
        // The procedure takes no step: Qt's own step must not happen either.
        {QAbstractSlider::SliderSingleStepAdd, kControlDownButtonPart, 494, 494},
        {QAbstractSlider::SliderPageStepSub, kControlPageUpPart, 494, 494},
    };
    for (const auto& c : cases) {
        calls.clear();
        bar->triggerAction(c.action);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], std::make_pair(c.part, c.before));
        EXPECT_EQ(control->Value(), c.after);
        EXPECT_EQ(bar->sliderPosition(), c.after);
    }

    // Dragging the thumb: the value has moved when the procedure is called.
    calls.clear();
    bar->setSliderDown(true);
    bar->setSliderPosition(300);
    bar->setSliderDown(false);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), std::make_pair(kControlIndicatorPart, std::int32_t{300}));
}

TEST_F(ControlActionsTest, HoldingAnArrowRepeatsItsPart) {
    const std::shared_ptr<Window> drawer = Make("DrawerWindow");
    Control* control = drawer->FindControl({"drwr", 4});
    std::vector<std::int16_t> parts;
    control->SetAction([&parts](Control&, std::int16_t part) { parts.push_back(part); });
    auto* arrows = static_cast<ArrowsWidget*>(WidgetOf(control));

    QTest::mouseClick(arrows->DownButton(), Qt::LeftButton);
    EXPECT_EQ(parts, std::vector<std::int16_t>{kControlDownButtonPart});

    parts.clear();
    QTest::mousePress(arrows->UpButton(), Qt::LeftButton);
    EXPECT_EQ(parts.size(), 1u);  // at once, before any repeat
    QTest::qWait(arrows->UpButton()->autoRepeatDelay() +
                 3 * arrows->UpButton()->autoRepeatInterval());
    QTest::mouseRelease(arrows->UpButton(), Qt::LeftButton);
    const std::size_t held = parts.size();
    EXPECT_GE(held, 3u);
    EXPECT_TRUE(std::all_of(parts.begin(), parts.end(),
                            [](std::int16_t p) { return p == kControlUpButtonPart; }));
    QTest::qWait(2 * arrows->UpButton()->autoRepeatInterval());
    EXPECT_EQ(parts.size(), held);  // nothing after the release
}

}  // namespace
}  // namespace discant::qt_testing
