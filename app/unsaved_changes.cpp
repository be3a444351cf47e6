/*
 * Decides whether work that would discard the piece may go on, taking the answer from the
 * toolkit's dialog or, in a script, from a queue.
 */
#include "app/unsaved_changes.h"

#include "app/application.h"
#include "app/composition_files.h"
#include "editing/piece_changes.h"

namespace discant {

namespace {

SaveAnswer Ask(Application& app, const std::string& question) {
    if (!app.scriptRunning) return app.toolkit.AskSaveChanges(question);
    if (app.scriptAnswers.empty()) return SaveAnswer::Cancel;
    const SaveAnswer answer = app.scriptAnswers.front();
    // An answer serves one question only, so a script's answers are used in the order they were
    // queued.
    app.scriptAnswers.pop_front();
    return answer;
}

}  // namespace

bool SettleUnsavedChanges(Application& app, std::string_view before) {
    if (!IsModified(app)) return true;
    const std::string question =
        "Save changes to \u201c" + DocumentName(app) + "\u201d before " + std::string(before) + "?";
    switch (Ask(app, question)) {
        case SaveAnswer::Discard:
            return true;
        case SaveAnswer::Cancel:
            return false;
        case SaveAnswer::Save:
            break;
    }
    // A piece that already has a file is saved there without a file dialog, in a script too.
    if (!app.filePath.empty()) return SaveCompositionFile(app, app.filePath);
    if (app.scriptRunning) return false;  // a script has no one to choose a file
    const auto path = app.toolkit.AskFileToSave();
    return path && SaveCompositionFile(app, *path);
}

void QuitAfterAsking(Application& app) {
    if (!SettleUnsavedChanges(app, "quitting")) return;
    // Playback stops only once the question is settled, so a cancelled quit leaves it running.
    app.playback.Stop();
    app.toolkit.QuitApplicationEventLoop();
}

}  // namespace discant
