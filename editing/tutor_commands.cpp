/*
 * Runs the tutor's check, hint and solve outcome on the main window, and keeps their answers in
 * step with the score. Each answer is stored in session.tutor with a subject, a list of numbers
 * for what it was judged on; KeepTutorAnswersCurrent compares that list with the present one and
 * rechecks or removes what no longer fits. Check and hint begin at ProblemOnScore and pass pieces
 * written by beats on to the species versions. checkShown and hintShown remember what was drawn,
 * so whatever erases marks must read them before they are reset. A solve without a count gets its
 * explanation later, through StartExplaining and ShowExplanation.
 */
#include "editing/tutor_commands.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "editing/main_window_score.h"
#include "editing/refusal.h"
#include "editing/soprano_entry.h"
#include "editing/species_entry.h"
#include "editing/species_tutor_commands.h"
#include "editing/tutor_work.h"
#include "engine/cantus_rules.h"
#include "engine/explain.h"
#include "engine/explanation_words.h"
#include "engine/hint.h"
#include "engine/mode_spelling.h"
#include "engine/soprano_check.h"
#include "engine/soprano_count.h"
#include "engine/tutor_json.h"
#include "engine/violation_words.h"
#include "model/record_grid.h"
#include "model/spelling.h"
#include "view/check_marks.h"
#include "view/score_layout.h"

namespace discant {

namespace {

constexpr RGBA kGreen{0, 0.55, 0, 1};
constexpr RGBA kPale{0.72, 0.72, 0.72, 1};
// WipeCheck compares the message line with this text and the next to know a check's own message,
// so a check must show exactly these constants.
constexpr std::string_view kNoBrokenRules = "No broken rules";
constexpr std::string_view kCantusSound = "The cantus firmus breaks no rule for a cantus";

// The cantus note drawn at a position, beside which a soprano head stands.
std::optional<NoteRecord> CantusRecordAt(const Session& session, int position) {
    // Gives none where the bar has no cantus note; the head is then plotted without a partner.
    const Note* cantus = NoteAtBar(session.piece.Cantus(), position);
    return cantus != nullptr ? std::optional(RecordOfNote(*cantus, kCantus)) : std::nullopt;
}

// A hint's note head, spelled as a note entered there would be.
NoteRecord PaleRecord(const Session& session, int pitch) {
    // The bar given here is always 1, because the callers pass the real position to PlotNote and
    // take only pitch and spelling from this record.
    return RecordOfNote(WholeNote(1, pitch, SpellingOnScore(session, pitch)), kSoprano);
}

}  // namespace

// Replaces the whole text of the pane and, in step with it, the list of places that
// ChooseFaultInPane looks up by line number. Each PaneLine must therefore stay a single line: a
// line break inside one would shift every place after it. An empty list clears the pane. The
// places and the kind of answer are kept even when there is no window or pane control to show the
// text.
void ShowInPane(Session& session, const std::vector<PaneLine>& lines, PaneAnswer answer) {
    session.tutor.paneAnswer = answer;
    std::vector<int>& positions = session.tutor.checkShown.lines;
    positions.clear();
    std::string text;
    for (const PaneLine& line : lines) {
        text += (text.empty() ? "" : "\n") + line.text;
        positions.push_back(line.position);
    }
    Control* pane = session.mainWindow ? session.mainWindow->FindControl(kTutorPaneID) : nullptr;
    if (pane != nullptr) pane->SetText(text);
}

namespace {

// The note a check marked at `position` drawn again in `color`, after a white square took the
// old one: the soprano's, or the cantus's when the check judged the cantus.
void ReplotCheckedNote(Session& session, int position, RGBA color, bool cantus) {
    const int voice = cantus ? kCantusVoice : kCounterpointVoice;
    // When the soprano in the records is not on the score, there is no drawn note to take away or
    // recolour.
    if (!cantus && !SopranoOnScore(session)) return;
    PlotPieceNote(session, position, voice, false);
    PlotPieceNote(session, position, voice, true, color);
}

// The check's marks off the score: its red notes black again, its numbers and "No broken rules"
// gone.
void WipeCheck(Session& session) {
    // The chosen fault needs its old mark to be drawn back, and the loop below needs the marks and
    // the voice, so all of these are used or saved before checkShown is emptied.
    TakeAwayChosenFault(session);
    const std::vector<std::string> marks = std::move(session.tutor.checkShown.marks);
    const bool cantus = session.tutor.checkShown.cantus;
    session.tutor.checkShown = {};
    if (!session.mainWindow) return;
    for (std::size_t b = 1; b < marks.size(); ++b)
        if (!marks[b].empty()) ReplotCheckedNote(session, static_cast<int>(b), kBlack, cantus);
    ClearCheckMarks(*session.mainWindow);
    // Only a message that the check itself put up is cleared; any other text on the message line
    // stays.
    if (session.messageLine == kNoBrokenRules || session.messageLine == kCantusSound)
        session.Score().ClearMessage();
}

// The problem of the score for a check or a hint; none, with a beep, without a cantus.
std::optional<SearchProblem> ProblemOnScore(Session& session) {
    // Callers rely on this test: once they hold a problem, they use session.mainWindow without
    // looking again.
    if (!session.mainWindow) return std::nullopt;
    SearchProblem problem = TutorProblem(session);
    if (problem.length < 1) {
        Beep(session);
        return std::nullopt;
    }
    // No beep is added here, because the refusal gives its own signal and tells the reason.
    if (RefuseCantusOutsideMode(session)) return std::nullopt;
    return problem;
}

}  // namespace

SearchProblem TutorProblem(const Session& session) {
    return TypedCantusProblem(session.piece, session.rules.kRulesCheckBox, session.rules.rulebook);
}

Spelling SpellingOnScore(const Session& session, int pitch) {
    // Outside Textbook the notes already written have no say, so the problem need not be built.
    if (session.rules.rulebook != Rulebook::Textbook) return SharpSpelling(pitch);
    SearchProblem problem = TutorProblem(session);
    // Spellings already written in the counterpoint are taken into the problem first, so that a
    // new note is spelled in agreement with them.
    TakeWrittenSpellings(problem, session.piece.Counterpoint());
    return WrittenSpelling(SpellingOf(problem), pitch);
}

std::vector<std::int16_t> WrittenSoprano(const Session& session) {
    const Piece& piece = session.piece;
    const bool shown = SopranoOnScore(session);
    std::vector<std::int16_t> soprano;
    // Position p lands at index p - 1: a playHead of 5 gives four entries, for bars 1 to 4. The
    // second bound keeps p below kPositions however far the playHead stands.
    for (int p = 1; p < piece.playHead && p < kPositions; ++p) {
        const Note* note = shown ? NoteAtBar(piece.Counterpoint(), p) : nullptr;
        soprano.push_back(note ? note->pitch : static_cast<std::int16_t>(kNoNote));
    }
    return soprano;
}

// The list is only ever compared as a whole with an earlier one. Whatever can change a solve's
// answer has to be in it, or an outdated count or explanation would stay in the pane.
std::vector<std::int16_t> CantusSubject(const Session& session) {
    const Piece& piece = session.piece;
    std::vector<std::int16_t> subject{piece.mode, static_cast<std::int16_t>(session.rules.rulebook),
                                      static_cast<std::int16_t>(piece.cantusPlace), piece.species};
    subject.insert(subject.end(), session.rules.kRulesCheckBox.begin(),
                   session.rules.kRulesCheckBox.end());
    for (int p = 1; p < piece.playHead && p < kPositions; ++p) {
        const Note* note = NoteAtBar(piece.Cantus(), p);
        // A gap in the cantus still takes an entry, 0, so that the notes after it keep their
        // places in the comparison.
        subject.push_back(note ? note->pitch : std::int16_t{0});
    }
    return subject;
}

std::vector<std::int16_t> TutorSubject(const Session& session) {
    std::vector<std::int16_t> subject = CantusSubject(session);
    const std::vector<std::int16_t> soprano = WrittenSoprano(session);
    subject.insert(subject.end(), soprano.begin(), soprano.end());
    // WrittenSoprano looks up one note a bar, which would miss a change on a later beat; the line
    // by slots is added to catch it.
    if (WritesByBeats(session.piece)) {
        // The line as written by beats, and whether a rest waits for its first note.
        for (int x : WrittenLine(session)) subject.push_back(static_cast<std::int16_t>(x));
        subject.push_back(session.tutor.openingRest ? 1 : 0);
    }
    return subject;
}

// Needs the main window, which CheckSopranoOnScore has made sure of through ProblemOnScore before
// calling.
void CheckCantusOnScore(Session& session, const SearchProblem& problem) {
    const std::vector<CantusFault> faults = CheckCantus(problem);
    session.tutor.check = CantusJson(faults);
    session.tutor.checkFor = TutorSubject(session);
    TakeAwayChosenFault(session);
    ClearCheckMarks(*session.mainWindow);
    auto& shown = session.tutor.checkShown;
    // Marks are indexed by bar from 1, so there is one more than the cantus has notes; entry 0
    // stays empty.
    shown.marks.assign(static_cast<std::size_t>(problem.length) + 1, "");
    shown.cantus = true;
    std::vector<PaneLine> lines;
    // Each fault marks its cantus note red with "!", as a soprano's fault without a number is.
    for (const CantusFault& fault : faults) {
        lines.push_back({CantusFaultSentence(fault), fault.position});
        // A fault that names no bar of the cantus is still listed in the pane, but has no note to
        // mark.
        if (fault.position < 1 || fault.position > problem.length) continue;
        std::string& mark = shown.marks[static_cast<std::size_t>(fault.position)];
        // One "!" a note is enough: two faults at bar 3 give two lines in the pane but a single
        // mark, drawn once.
        if (!mark.empty()) continue;
        mark = "!";
        ReplotCheckedNote(session, fault.position, kRed, true);
        DrawCheckMark(*session.mainWindow, fault.position, mark);
    }
    if (faults.empty()) {
        session.Score().Message(kCantusSound, kGreen);
        lines.push_back({std::string(kCantusSound)});
    } else {
        session.Score().ClearMessage();
    }
    ShowInPane(session, lines, PaneAnswer::Check);
}

namespace {

bool NoSopranoWritten(const std::vector<std::int16_t>& soprano) {
    // An empty list also counts as no soprano, as all_of is true of an empty range.
    return std::all_of(soprano.begin(), soprano.end(), [](int p) { return p == kNoNote; });
}

}  // namespace

// Chooses what there is to judge before judging it. By beats, an empty line turns the check to the
// cantus and anything written goes to the species check. In first species the cantus is judged
// alone only under Textbook; under another rulebook a missing soprano is checked as usual and gets
// a "?" in each bar.
void CheckSopranoOnScore(Session& session) {
    auto asked = ProblemOnScore(session);
    if (!asked) return;
    SearchProblem& problem = *asked;
    if (WritesByBeats(session.piece)) {
        if (WrittenLine(session).empty()) return CheckCantusOnScore(session, problem);
        return CheckSpeciesOnScore(session);
    }
    if (problem.rulebook == Rulebook::Textbook && NoSopranoWritten(WrittenSoprano(session)))
        return CheckCantusOnScore(session, problem);
    // The soprano is judged as written: a D flat is not a C sharp.
    if (SopranoOnScore(session)) TakeWrittenSpellings(problem, session.piece.Counterpoint());
    const std::vector<std::int16_t> soprano = WrittenSoprano(session);
    const SopranoCheck check = CheckWrittenSoprano(problem, soprano);
    session.tutor.check = CheckJson(problem, soprano, check);
    session.tutor.checkFor = TutorSubject(session);

    Window& window = *session.mainWindow;
    // Runs while the old marks are still there, since it draws the chosen note back by them.
    TakeAwayChosenFault(session);
    ScoreView score = session.Score();
    ClearCheckMarks(window);
    std::vector<std::string>& marks = session.tutor.checkShown.marks;
    marks.assign(static_cast<std::size_t>(problem.length) + 1, "");
    session.tutor.checkShown.cantus = false;
    std::vector<PaneLine> lines;
    // Going bar by bar, and through all the violations for each bar, puts the pane's lines in the
    // order of the score whatever order the check found them in.
    for (int b = 1; b <= problem.length; ++b) {
        std::string& numbers = marks[static_cast<std::size_t>(b)];
        for (const Violation& v : check.violations) {
            if (v.position != b) continue;
            lines.push_back({ViolationSentence(problem, soprano, v), b});
            // A violation without a rule number is marked "!" instead.
            const std::string number = v.rule ? std::to_string(*v.rule) : "!";
            if (numbers.find(number) == std::string::npos)
                numbers += (numbers.empty() ? "" : " ") + number;
        }
        const Note* note = SopranoNoteAt(session, b);
        if (note == nullptr) {
            // The "?" takes the place of any numbers gathered for this bar; their sentences are
            // already in the pane and stay there.
            numbers = "?";
            DrawCheckMark(window, b, numbers);
            lines.push_back({"Bar " + std::to_string(b) + ": no soprano note yet", b});
            continue;
        }
        // Every written note is plotted again, not only the faulty ones, so a note left red by an
        // earlier check turns black once it is mended.
        score.PlotNote(static_cast<std::int16_t>(b), RecordOfNote(*note, kSoprano), true,
                       numbers.empty() ? kBlack : kRed, ShownPartner(session.piece, b, kSoprano));
        if (!numbers.empty()) DrawCheckMark(window, b, numbers);
    }
    if (check.Valid()) {
        score.Message(kNoBrokenRules, kGreen);
        lines.push_back({std::string(kNoBrokenRules)});
    } else {
        score.ClearMessage();
    }
    ShowInPane(session, lines, PaneAnswer::Check);
}

void ShowHint(Session& session) {
    const auto asked = ProblemOnScore(session);
    if (!asked) return;
    // Comes after ProblemOnScore, so that an empty cantus or one outside its mode is refused alike
    // in every species.
    if (WritesByBeats(session.piece)) return ShowSpeciesHint(session);
    const SearchProblem& problem = *asked;
    const SopranoHint hint = HintFor(problem, WrittenSoprano(session));
    session.tutor.hint = HintJson(hint);
    session.tutor.hintFor = TutorSubject(session);
    // The former hint is erased while hintShown still describes it; only then are the new heads
    // drawn and remembered.
    ClearHintMarks(session);
    if (hint.position) {
        ScoreView score = session.Score();
        const std::optional<NoteRecord> cantus = CantusRecordAt(session, *hint.position);
        for (int pitch : hint.notes) {
            score.PlotNote(static_cast<std::int16_t>(*hint.position), PaleRecord(session, pitch),
                           true, kPale, cantus);
        }
        session.tutor.hintShown = {*hint.position, hint.notes};
    }
    ShowInPane(session, {{HintSentence(problem, hint)}}, PaneAnswer::Hint);
}

void ClearHintMarks(Session& session) {
    auto& shown = session.tutor.hintShown;
    // A hint may be remembered without heads, such as one offering only the opening rest; then
    // there is nothing to erase and only the record goes.
    if (shown.notes.empty() || !session.mainWindow) {
        shown = {};
        return;
    }
    ScoreView score = session.Score();
    const std::optional<NoteRecord> cantus = CantusRecordAt(session, shown.position);
    for (int pitch : shown.notes) {
        score.PlotNote(static_cast<std::int16_t>(shown.position), PaleRecord(session, pitch), false,
                       kBlack, cantus);
    }
    // The white squares took the notes standing there too.
    PlotPieceNote(session, shown.position, kCantusVoice, true, kBlack, false);
    // Drawn back in black whatever a check made of it, which is why KeepTutorAnswersCurrent clears
    // a hint before it checks again.
    if (const Note* soprano = SopranoNoteAt(session, shown.position))
        score.PlotNote(static_cast<std::int16_t>(shown.position), RecordOfNote(*soprano, kSoprano),
                       true, kBlack, cantus);
    shown = {};
}

void ChooseFaultInPane(Session& session, const CommandEvent& event) {
    TakeAwayChosenFault(session);
    auto& shown = session.tutor.checkShown;
    const int line = event.control != nullptr ? event.control->Value() : 0;
    if (!session.mainWindow || line < 1 || line > static_cast<int>(shown.lines.size())) return;
    const int position = shown.lines[static_cast<std::size_t>(line - 1)];
    // Place 0 means a line about no single note. The upper bound matters later too, because
    // TakeAwayChosenFault uses the chosen place as an index into marks without testing it.
    if (position < 1 || position >= static_cast<int>(shown.marks.size())) return;
    shown.chosen = position;
    // An engraved score draws the chosen note with the rest of it (editing/engraved_window.h).
    if (session.Engraved()) return;
    DrawChosenCheckMark(*session.mainWindow, position,
                        shown.marks[static_cast<std::size_t>(position)]);
    ReplotCheckedNote(session, position, kChosenFaultColor, shown.cantus);
}

void TakeAwayChosenFault(Session& session) {
    auto& shown = session.tutor.checkShown;
    // The choice is emptied in the same step as it is read, so a second call finds nothing to do,
    // and it is forgotten even when there is no window or the score is engraved.
    const std::optional<int> chosen = std::exchange(shown.chosen, std::nullopt);
    if (!chosen || !session.mainWindow || session.Engraved()) return;
    const std::string& mark = shown.marks[static_cast<std::size_t>(*chosen)];
    RedrawCheckMark(*session.mainWindow, *chosen, mark);
    // The note goes back to the colour its mark calls for: red with a mark, black without one.
    ReplotCheckedNote(session, *chosen, mark.empty() ? kBlack : kRed, shown.cantus);
}

void ForgetCheckMarks(Session& session) {
    // Only the records are dropped and nothing is drawn. Were they kept, a later ClearHintMarks
    // would put white squares over heads that are no longer there.
    session.tutor.checkShown = {};
    session.tutor.hintShown = {};
}

void ToggleCheckAsYouWrite(Session& session, const CommandEvent& event) {
    bool& on = session.tutor.checkAsYouWrite;
    // Switching it on does not run a check; the first one comes with the next change.
    on = !on;
    session.toolkit.CheckMenuItem(event.menu, kCheckAsYouWriteItem, on);
}

void SopranoChanged(Session& session) {
    RedrawIntervalRows(session);
    if (session.tutor.checkAsYouWrite) CheckSopranoOnScore(session);
}

// The count's sentence and the explanation of a solve of another cantus go, from the message
// line and the pane.
void ForgetStaleSolveOutcome(Session& session) {
    // Must come before the early return: while an explanation is still being worked out, neither
    // count nor explanation is set, and the return would leave that work running for another
    // cantus.
    AbandonStaleTutorWork(session);
    TutorState& tutor = session.tutor;
    if ((!tutor.count && !tutor.explanation) || tutor.solveFor == CantusSubject(session)) return;
    tutor.count.reset();
    tutor.explanation.reset();
    // The message line is cleared only if it still shows this count, and countMessage is emptied
    // after the comparison that needs it.
    if (session.mainWindow && !tutor.countMessage.empty() &&
        session.messageLine == tutor.countMessage)
        session.Score().ClearMessage();
    tutor.countMessage.clear();
    if (tutor.paneAnswer == PaneAnswer::Solve) ShowInPane(session, {}, PaneAnswer::None);
}

// Brings a solve's outcome, the hint and the check up to date, in that order. The hint goes before
// the check because erasing its heads redraws the soprano in black, which would spoil the red
// notes of a fresh check.
void KeepTutorAnswersCurrent(Session& session) {
    ForgetStaleSolveOutcome(session);
    TutorState& tutor = session.tutor;
    if (!tutor.check && !tutor.hint) return;
    const std::vector<std::int16_t> now = TutorSubject(session);
    const bool hintStale = tutor.hint && tutor.hintFor != now;
    const bool checkStale = tutor.check && tutor.checkFor != now;
    if (hintStale) {
        ClearHintMarks(session);
        tutor.hint.reset();
    }
    if (checkStale) {
        // The length is tested here because CheckSopranoOnScore beeps without a cantus, and
        // emptying the score should not cause a beep.
        if (tutor.checkAsYouWrite && session.mainWindow && TutorProblem(session).length >= 1) {
            CheckSopranoOnScore(session);
        } else {
            WipeCheck(session);
            tutor.check.reset();
        }
    }
    // Read only now, since a new check may just have filled the pane: its lines then count as
    // Check and are not wiped on account of the stale hint. A stale check clears the pane only if
    // it was wiped rather than made again.
    const PaneAnswer pane = tutor.paneAnswer;
    if ((hintStale && pane == PaneAnswer::Hint) ||
        (checkStale && !tutor.check && pane == PaneAnswer::Check))
        ShowInPane(session, {}, PaneAnswer::None);
}

bool RefuseCantusOutsideMode(Session& session) {
    const std::optional<std::string> misfit = CantusOutsideMode(TutorProblem(session));
    if (!misfit) return false;
    Refuse(session, "The cantus is not in " + ModeName(TutorProblem(session)));
    // Still a refusal without a window; only the pane's sentence is left out.
    if (!session.mainWindow) return true;
    std::string sentence = *misfit;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    ShowInPane(session, {{sentence + "."}}, PaneAnswer::Solve);
    return true;
}

void TellSolveOutcome(Session& session, bool shown) {
    const SearchProblem problem = TutorProblem(session);
    // Work begun for an earlier solve is dropped first, so that its explanation does not turn up
    // as the answer to this one.
    AbandonTutorWork(session);
    session.tutor.count.reset();
    session.tutor.explanation.reset();
    // The solve replaced the soprano that was checked or hinted: the pane now tells the solve.
    session.tutor.check.reset();
    session.tutor.hint.reset();
    session.tutor.countMessage.clear();
    if (problem.length < 1 || !session.mainWindow) return;
    // Set before the two outcomes part, so that an explanation arriving later is also tied to the
    // cantus it was asked about.
    session.tutor.solveFor = CantusSubject(session);
    // Nothing is counted when no soprano was shown; the 0 then leads to the explanation, as a true
    // count of 0 does.
    const LineCount count = shown ? CountSopranos(problem) : 0;
    if (count > 0) {
        session.tutor.count = CountDigits(count);
        session.tutor.countMessage = CountLine(count);
        session.Score().Message(CountLine(count), kBlack);
        ShowInPane(session, {{CountLine(count)}}, PaneAnswer::Solve);
        return;
    }
    // Under the Strict rules this counts for most of a second: off the window's thread.
    StartExplaining(session, problem);
}

// Fills the pane once the explanation is ready. It does not set solveFor, which TellSolveOutcome
// has done already, and marks the lines as a Solve answer so that ForgetStaleSolveOutcome can take
// them away when the cantus changes.
void ShowExplanation(Session& session, const SearchProblem& problem,
                     const Explanation& explanation) {
    session.tutor.explanation = ExplanationJson(explanation);
    std::vector<PaneLine> lines;
    for (std::string& line : ExplanationLines(explanation, problem.rulebook, problem.length))
        lines.push_back({std::move(line)});
    // The cantus itself may be at fault: a cantus firmus the textbooks would not set.
    if (problem.rulebook == Rulebook::Textbook) {
        for (const CantusFault& fault : CheckCantus(problem))
            lines.push_back({CantusFaultSentence(fault)});
    }
    ShowInPane(session, lines, PaneAnswer::Solve);
}

}  // namespace discant
