#include "editing/tutor_commands.h"

#include <algorithm>
#include <optional>

#include "engine/explain.h"
#include "engine/explanation_words.h"
#include "engine/hint.h"
#include "engine/soprano_check.h"
#include "engine/soprano_count.h"
#include "engine/tutor_json.h"
#include "engine/violation_words.h"
#include "model/spelling.h"
#include "view/check_marks.h"
#include "view/score_layout.h"

namespace discant {

namespace {

constexpr RGBA kGreen{0, 0.55, 0, 1};
constexpr RGBA kPale{0.72, 0.72, 0.72, 1};
constexpr std::string_view kNoBrokenRules = "No broken rules";

void ShowInPane(Session& session, const std::vector<std::string>& lines) {
    Control* pane = session.mainWindow ? session.mainWindow->FindControl(kTutorPaneID) : nullptr;
    if (pane == nullptr) return;
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    pane->SetText(text);
}

// The problem of the score for a check or a hint; none, with a beep, without a cantus.
std::optional<SearchProblem> ProblemOnScore(Session& session) {
    if (!session.mainWindow) return std::nullopt;
    SearchProblem problem = TutorProblem(session);
    if (problem.length < 1) {
        session.toolkit.SysBeep(30);
        return std::nullopt;
    }
    return problem;
}

}  // namespace

SearchProblem TutorProblem(const Session& session) {
    Composition c = session.composition;
    c.lengthOfPiece = static_cast<std::int16_t>(std::max(0, c.playHead - 1));
    c.keyNumber = static_cast<std::int16_t>(PitchClass(c.note[1][kCantus].pitch));
    return ProblemOf(c, session.rules.kRulesCheckBox, session.rules.rulebook);
}

std::vector<std::int16_t> WrittenSoprano(const Session& session) {
    const Composition& c = session.composition;
    std::vector<std::int16_t> soprano;
    for (int p = 1; p < c.playHead && p < kPositions; ++p)
        soprano.push_back(c.note[static_cast<std::size_t>(p)][kSoprano].pitch);
    return soprano;
}

void CheckSopranoOnScore(Session& session) {
    const auto asked = ProblemOnScore(session);
    if (!asked) return;
    const SearchProblem& problem = *asked;
    const std::vector<std::int16_t> soprano = WrittenSoprano(session);
    const SopranoCheck check = CheckWrittenSoprano(problem, soprano);
    session.tutor.check = CheckJson(problem, soprano, check);

    Window& window = *session.mainWindow;
    ScoreView score = session.Score();
    ClearCheckMarks(window);
    std::vector<std::string> lines;
    for (int b = 1; b <= problem.length; ++b) {
        const NoteRecord& note = session.composition.note[static_cast<std::size_t>(b)][kSoprano];
        std::string numbers;
        for (const Violation& v : check.violations) {
            if (v.position != b) continue;
            lines.push_back(ViolationSentence(problem, soprano, v));
            const std::string number = v.rule ? std::to_string(*v.rule) : "!";
            if (numbers.find(number) == std::string::npos)
                numbers += (numbers.empty() ? "" : " ") + number;
        }
        if (note.pitch == 0) {
            DrawCheckMark(window, b, "?");
            lines.push_back("Bar " + std::to_string(b) + ": no soprano note yet");
            continue;
        }
        score.PlotNote(static_cast<std::int16_t>(b), note, true, numbers.empty() ? kBlack : kRed);
        if (!numbers.empty()) DrawCheckMark(window, b, numbers);
    }
    if (check.Valid()) {
        score.Message(kNoBrokenRules, kGreen);
        lines.push_back(std::string(kNoBrokenRules));
    } else {
        score.ClearMessage();
    }
    ShowInPane(session, lines);
}

void ShowHint(Session& session) {
    const auto asked = ProblemOnScore(session);
    if (!asked) return;
    const SearchProblem& problem = *asked;
    const SopranoHint hint = HintFor(problem, WrittenSoprano(session));
    session.tutor.hint = HintJson(hint);
    ClearHintMarks(session);
    if (hint.position) {
        ScoreView score = session.Score();
        Composition pale;
        const auto at = static_cast<std::size_t>(*hint.position);
        for (int pitch : hint.notes) {
            FillNote(pale, pitch, *hint.position, kSoprano);
            score.PlotNote(static_cast<std::int16_t>(*hint.position), pale.note[at][kSoprano], true,
                           kPale);
        }
        session.tutor.hintShown = {*hint.position, hint.notes};
    }
    ShowInPane(session, {HintSentence(problem, hint)});
}

void ClearHintMarks(Session& session) {
    auto& shown = session.tutor.hintShown;
    if (shown.notes.empty() || !session.mainWindow) {
        shown = {};
        return;
    }
    ScoreView score = session.Score();
    Composition pale;
    const auto at = static_cast<std::size_t>(shown.position);
    for (int pitch : shown.notes) {
        FillNote(pale, pitch, shown.position, kSoprano);
        score.PlotNote(static_cast<std::int16_t>(shown.position), pale.note[at][kSoprano], false);
    }
    // The white squares took the notes standing there too.
    const auto& pair = session.composition.note[at];
    for (const NoteRecord& note : pair)
        if (note.pitch != 0) score.PlotNote(static_cast<std::int16_t>(shown.position), note, true);
    shown = {};
}

void ToggleCheckAsYouWrite(Session& session, const CommandEvent& event) {
    bool& on = session.tutor.checkAsYouWrite;
    on = !on;
    session.toolkit.CheckMenuItem(event.menu, kCheckAsYouWriteItem, on);
}

void SopranoChanged(Session& session) {
    if (session.tutor.checkAsYouWrite) CheckSopranoOnScore(session);
}

void TellSolveOutcome(Session& session, bool shown) {
    const SearchProblem problem = TutorProblem(session);
    session.tutor.count.reset();
    session.tutor.explanation.reset();
    if (problem.length < 1 || !session.mainWindow) return;
    const LineCount count = shown ? CountSopranos(problem) : 0;
    if (count > 0) {
        session.tutor.count = CountDigits(count);
        session.Score().Message(CountLine(count), kBlack);
        ShowInPane(session, {CountLine(count)});
        return;
    }
    const Explanation explanation = Explain(problem);
    session.tutor.explanation = ExplanationJson(explanation);
    std::vector<std::string> lines{ExplanationLine(explanation)};
    for (const std::string& line :
         ExplanationDetails(explanation, problem.rulebook, problem.length))
        lines.push_back(line);
    ShowInPane(session, lines);
}

}  // namespace discant
