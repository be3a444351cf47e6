#pragma once

// What the tutor keeps between commands: the voice that typed notes go into, and the last
// answers of check, hint, solve count and explanation as the state dump shows them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/piece.h"
#include "view/toolkit.h"

namespace discant {

// The "Voice" pop-up beside the note field: item 1 Cantus, item 2 Soprano.
inline constexpr ControlID kVoiceCtrlID{"ZELQ", 139};
inline constexpr int kCantusEntry = 1;
inline constexpr int kSopranoEntry = 2;

// The pane under the score that lists the check's faults, the hint and the explanation. A line
// chosen in it sends "Line".
inline constexpr ControlID kTutorPaneID{"ZELQ", 142};

// What the pane under the score shows.
enum class PaneAnswer { None, Check, Hint, Solve };

struct TutorState {
    int entryVoice = kCantusEntry;
    // In second and third species: the student typed the counterpoint's opening rest, and its
    // first note goes after it. A rest before a note is the gap the piece holds; only a rest
    // with no note after it yet is kept here.
    bool openingRest = false;
    // In fifth species: the length (ticks) of the last note typed, which a note typed without
    // one takes; the half note to begin with.
    int floridLength = kTicksPerBar / 2;
    bool checkAsYouWrite = true;
    // JSON text, none until the first answer of its kind.
    std::optional<std::string> check;
    std::optional<std::string> hint;
    std::optional<std::string> count;        // after a solve that found a soprano
    std::optional<std::string> explanation;  // after a solve that found none
    // What the check and the hint answered (TutorSubject), so that a change of the piece shows
    // which of them went stale.
    std::vector<std::int16_t> checkFor, hintFor;
    // The cantus and the rules the last solve's count or explanation speaks of (CantusSubject),
    // and the count's sentence on the message line, both to go when the cantus changes.
    std::vector<std::int16_t> solveFor;
    std::string countMessage;
    PaneAnswer paneAnswer = PaneAnswer::None;
    // The hint's pale note heads on the score, to be taken away before the next change.
    struct HintShown {
        int position = 0;
        std::vector<int> notes;
    } hintShown;
    // The last check as drawn: each position's mark ("21", "4 26", "?"; "" for none), and the
    // position each line of the pane names (0 for a line that names none, and every line of a
    // hint or an explanation), so that a line chosen in the pane finds its note.
    struct CheckShown {
        std::vector<std::string> marks;  // by position, from 1
        std::vector<int> lines;          // by line of the pane, from the first
        std::optional<int> chosen;       // the position shown as chosen now
        bool cantus = false;  // the check judged the cantus: its marks stand on cantus notes
    } checkShown;
};

}  // namespace discant
