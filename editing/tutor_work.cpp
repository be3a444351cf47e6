#include "editing/tutor_work.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <system_error>
#include <thread>

#include "editing/session.h"
#include "editing/tutor_commands.h"
#include "engine/explain.h"

namespace discant {

// One explanation being worked out, and the cantus and rules it speaks of (CantusSubject).
class ExplainJob {
  public:
    ExplainJob(const SearchProblem& problem, std::vector<std::int16_t> subject);
    // Abandons the work and waits for its thread, which stops after the count it is in.
    ~ExplainJob();
    ExplainJob(const ExplainJob&) = delete;
    ExplainJob& operator=(const ExplainJob&) = delete;

    bool Done() const { return done_; }
    void Abandon() { abandoned_ = true; }
    // Waits for the thread; then the answer can be read.
    void Finish();
    // None when the work failed (no memory, no thread to be had).
    const Explanation* Answer() const { return failed_ ? nullptr : &answer_; }
    const SearchProblem& Problem() const { return problem_; }
    const std::vector<std::int16_t>& Subject() const { return subject_; }

  private:
    SearchProblem problem_;
    std::vector<std::int16_t> subject_;
    Explanation answer_;
    bool failed_ = false;
    std::atomic<bool> abandoned_{false}, done_{false};
    std::thread thread_;
};

namespace {

// How often the window looks for the answer: soon enough to seem at once.
constexpr std::uint32_t kLookEvery = 15;  // milliseconds
constexpr std::string_view kWorking =
    "No soprano under these rules. Looking for a change of rule or mode that gives one...";

void Show(Session& session, std::unique_ptr<ExplainJob> job) {
    job->Finish();
    const Explanation* answer = job->Answer();
    if (answer != nullptr && job->Subject() == CantusSubject(session))
        ShowExplanation(session, job->Problem(), *answer);
}

void ReapAbandoned(TutorWork& work) {
    std::erase_if(work.abandoned, [](const std::unique_ptr<ExplainJob>& job) {
        return job->Done();  // its thread has ended: joined at once
    });
}

void Look(Session& session) {
    TutorWork& work = session.tutorWork;
    work.timer = 0;
    ReapAbandoned(work);
    if (work.explaining && work.explaining->Done()) {
        Show(session, std::move(work.explaining));
    }
    if (work.explaining || !work.abandoned.empty())
        work.timer = session.toolkit.StartTimer(kLookEvery, [&session] { Look(session); });
}

void Abandon(TutorWork& work) {
    if (!work.explaining) return;
    work.explaining->Abandon();
    work.abandoned.push_back(std::move(work.explaining));
}

}  // namespace

ExplainJob::ExplainJob(const SearchProblem& problem, std::vector<std::int16_t> subject)
    : problem_(problem), subject_(std::move(subject)) {
    try {
        thread_ = std::thread([this] {
            try {
                answer_ = Explain(problem_, &abandoned_);
            } catch (const std::bad_alloc&) {
                failed_ = true;
            } catch (const std::system_error&) {
                failed_ = true;
            }
            done_ = true;
        });
    } catch (const std::system_error&) {
        // No thread to be had: the work is done here, as it was before there were threads.
        answer_ = Explain(problem_);
        done_ = true;
    }
}

ExplainJob::~ExplainJob() {
    Abandon();
    Finish();
}

void ExplainJob::Finish() {
    if (thread_.joinable()) thread_.join();
}

TutorWork::TutorWork() = default;

TutorWork::~TutorWork() {
    if (toolkit != nullptr && timer != 0) toolkit->CancelTimer(timer);
    if (explaining) explaining->Abandon();
    for (auto& job : abandoned) job->Abandon();
}

void StartExplaining(Session& session, const SearchProblem& problem) {
    TutorWork& work = session.tutorWork;
    Abandon(work);
    work.toolkit = &session.toolkit;
    work.explaining = std::make_unique<ExplainJob>(problem, CantusSubject(session));
    ShowInPane(session, {{std::string(kWorking)}}, PaneAnswer::Solve);
    if (work.timer == 0)
        work.timer = session.toolkit.StartTimer(kLookEvery, [&session] { Look(session); });
}

bool TutorWorking(const Session& session) {
    return session.tutorWork.explaining != nullptr;
}

void FinishTutorWork(Session& session) {
    TutorWork& work = session.tutorWork;
    if (!work.explaining) return;
    Show(session, std::move(work.explaining));
}

void AbandonTutorWork(Session& session) {
    Abandon(session.tutorWork);
}

void AbandonStaleTutorWork(Session& session) {
    TutorWork& work = session.tutorWork;
    if (!work.explaining || work.explaining->Subject() == CantusSubject(session)) return;
    Abandon(work);
    if (session.tutor.paneAnswer == PaneAnswer::Solve) ShowInPane(session, {}, PaneAnswer::None);
}

}  // namespace discant
