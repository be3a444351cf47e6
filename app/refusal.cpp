/*
 * Beeps, and shows the reason when there is a main window.
 */
#include "app/refusal.h"

#include "app/application.h"

namespace discant {

void Refuse(Application& app, std::string_view message) {
    app.toolkit.SysBeep(30);
    if (app.mainWindow) app.Score().Message(message);
}

}  // namespace discant
