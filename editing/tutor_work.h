#pragma once

// The tutor's answers that may take long, worked out on a thread of their own so that the window
// stays live: the explanation of a failed solve counts some twenty-five times, under the Strict
// rules for most of a second. The answer is shown only if the piece, its mode and the rules are
// still those it was asked about; scripts wait for it, so that they run the same every time.

#include <memory>
#include <vector>

#include "view/toolkit.h"

namespace discant {

struct Session;
struct SearchProblem;

// One explanation being worked out (editing/tutor_work.cpp).
class ExplainJob;

// The session's long answers: the one awaited, and those abandoned whose threads are ending.
struct TutorWork {
    // Both out of line, where a job is a complete type.
    TutorWork();
    ~TutorWork();
    TutorWork(const TutorWork&) = delete;
    TutorWork& operator=(const TutorWork&) = delete;

    std::unique_ptr<ExplainJob> explaining;
    std::vector<std::unique_ptr<ExplainJob>> abandoned;
    Toolkit* toolkit = nullptr;  // whose timer looks for the answer
    int timer = 0;               // 0: none running
};

// Starts explaining why the session's cantus has no soprano; the pane says the work is under way
// until the answer replaces it. An explanation still awaited is abandoned.
void StartExplaining(Session& session, const SearchProblem& problem);
// Whether an answer is still awaited.
bool TutorWorking(const Session& session);
// Waits for the awaited answer and shows it, as its timer would: for scripts and tests, which
// must see the same answer every time.
void FinishTutorWork(Session& session);
// Abandons the awaited answer, which a new one replaces.
void AbandonTutorWork(Session& session);
// The piece, its mode or the rules changed: an answer about what they were is abandoned, and the
// pane no longer says it is coming.
void AbandonStaleTutorWork(Session& session);

}  // namespace discant
