#pragma once

// The tutor on the main window: the check of the soprano on the score, the hint, and what a
// solve says about the number of sopranos or why there is none.

#include <cstdint>
#include <string>
#include <vector>

#include "editing/session.h"
#include "engine/candidates.h"

namespace discant {

struct Explanation;

// The cantus typed so far (positions 1..playHead-1) under the rules in force and the mode chosen.
SearchProblem TutorProblem(const Session& session);
// The letters of a pitch entered without a sign, as a found soprano is spelled: under Textbook
// those of the piece's notes and its mode (B flat in G Dorian), under Classic a black key's sharp.
Spelling SpellingOnScore(const Session& session, int pitch);
// The soprano on the score against that cantus, kNoNote where a position has none; all kNoNote
// when the records' soprano is not on the score.
std::vector<std::int16_t> WrittenSoprano(const Session& session);
// What a solve's count or explanation speaks of: the mode, the rulebook, the switches in force
// and the cantus typed.
std::vector<std::int16_t> CantusSubject(const Session& session);
// What a check or a hint answers: the mode, the rulebook and the switches in force, the cantus
// typed and WrittenSoprano.
std::vector<std::int16_t> TutorSubject(const Session& session);

// A line of the pane, and the place whose note it speaks of (0: none): a bar in first species,
// a slot from 1 in the species written by beats.
struct PaneLine {
    std::string text;
    int position = 0;
};
// The pane shows these lines, each chosen line finding its place.
void ShowInPane(Session& session, const std::vector<PaneLine>& lines, PaneAnswer answer);
// With no counterpoint written, Check judges the cantus firmus itself by the rules for a cantus.
void CheckCantusOnScore(Session& session, const SearchProblem& problem);

// "Chck": faulty notes red with their rule numbers, missing ones marked, the faults listed in
// the pane, "No broken rules" in green when there are none.
void CheckSopranoOnScore(Session& session);
// "Hint": pale note heads at the first empty or faulty position, from which the soprano can
// still be finished; the pane says so, or where to change course.
void ShowHint(Session& session);
// "Line": a line of the pane chosen; the note whose fault it names shows blue, its rule number
// white on blue, in place of the note chosen before. Lines that name no note choose nothing.
void ChooseFaultInPane(Session& session, const CommandEvent& event);
// The chosen note and its mark as the check drew them; before whatever may change the score.
void TakeAwayChosenFault(Session& session);
// The score was cleared: the check's marks, and a fault chosen among them, went with it.
void ForgetCheckMarks(Session& session);
// "ChkW": check after every change of the soprano, or not.
void ToggleCheckAsYouWrite(Session& session, const CommandEvent& event);
inline constexpr int kCheckAsYouWriteItem = 10;  // in the Options menu

// Called after each change of the soprano written by hand: the interval rows follow it, and
// the check when Check as you write is on.
void SopranoChanged(Session& session);
// After whatever changed the piece (a note written, undo, a file opened, a reset) or what it is
// judged by (the mode, the rules put in force): a check or a hint that answered something else is
// checked again when Check as you write is on, or else taken off the score and out of the pane.
// A hint is only taken away; a solve's count and explanation go when the cantus they speak of
// changed.
void KeepTutorAnswersCurrent(Session& session);
// Takes the hint's pale note heads away, if shown.
void ClearHintMarks(Session& session);
// After a solve: "One of N sopranos under these rules", or why there is none; that answer comes
// later (editing/tutor_work.h).
void TellSolveOutcome(Session& session, bool shown);
// Why there is no soprano, in the pane and the state dump.
void ShowExplanation(Session& session, const SearchProblem& problem,
                     const Explanation& explanation);
// A cantus with notes outside its church mode by name is no exercise in that mode: the beep,
// the message line and the pane say so. True when it was refused.
bool RefuseCantusOutsideMode(Session& session);

}  // namespace discant
