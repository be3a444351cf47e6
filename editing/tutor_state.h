#pragma once

// What the tutor keeps between commands: the voice that typed notes go into, and the last
// answers of check, hint, solve count and explanation as the state dump shows them.

#include <optional>
#include <string>
#include <vector>

#include "view/toolkit.h"

namespace discant {

// The "Voice" pop-up beside the note field: item 1 Cantus, item 2 Soprano.
inline constexpr ControlID kVoiceCtrlID{"ZELQ", 139};
inline constexpr int kCantusEntry = 1;
inline constexpr int kSopranoEntry = 2;

// The pane under the score that lists the check's faults, the hint and the explanation.
inline constexpr ControlID kTutorPaneID{"ZELQ", 142};

struct TutorState {
    int entryVoice = kCantusEntry;
    bool checkAsYouWrite = true;
    // JSON text, none until the first answer of its kind.
    std::optional<std::string> check;
    std::optional<std::string> hint;
    std::optional<std::string> count;        // after a solve that found a soprano
    std::optional<std::string> explanation;  // after a solve that found none
    // The hint's pale note heads on the score, to be taken away before the next change.
    struct HintShown {
        int position = 0;
        std::vector<int> notes;
    } hintShown;
};

}  // namespace discant
