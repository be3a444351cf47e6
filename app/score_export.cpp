#include "app/score_export.h"

#include <optional>

#include "app/application.h"
#include "app/refusal.h"
#include "view/score_picture.h"

namespace discant {

OSStatus ExportScore(Application& app) {
    if (const auto path = app.toolkit.AskFileToExport()) ExportScoreFile(app, *path);
    return noErr;
}

bool ExportScoreFile(Application& app, const std::string& path) {
    const std::optional<PictureFormat> format = PictureFormatOfPath(path);
    if (!format) {
        Refuse(app, "Can't export: name the file .pdf, .svg or .png");
        return false;
    }
    const Composition& c = app.composition;
    const ScorePictureContent content{
        // A failed search leaves its notes in the records; they stand on the score only when
        // partial sopranos are shown.
        .sopranoShown = c.solutionFound != 0 || app.display.showPartial,
        .harmonicRow = app.display.showHIntervals,
        .melodicRow = app.display.showMIntervals,
    };
    const bool written = app.toolkit.WritePictureFile(
        path, *format, kScorePictureWidth, kScorePictureHeight,
        [&](Window& picture) { DrawScorePicture(app.toolkit, picture, c, content); });
    if (!written) Refuse(app, "Couldn't export the score to that file");
    return written;
}

}  // namespace discant
