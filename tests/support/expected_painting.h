#pragma once

// What the score drawing paints on a fresh main window, to compare with what the program
// painted: a test states the expected drawing as calls of the score view.

#include <functional>
#include <memory>
#include <vector>

#include "tests/support/recording_toolkit.h"
#include "view/score_view.h"

namespace discant::testing {

inline std::vector<Mark> Painted(const std::function<void(ScoreView&)>& paint) {
    RecordingToolkit toolkit;
    std::shared_ptr<Window> window;
    toolkit.CreateWindowFromNib("MainWindow", window);
    ScoreView score(toolkit, *window);
    paint(score);
    return static_cast<RecordingWindow&>(*window).canvas.marks;
}

}  // namespace discant::testing
