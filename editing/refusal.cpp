/*
 * Sounds the beep for a refused command and, through Refuse, shows the reason too.
 */
#include "editing/refusal.h"

#include "editing/session.h"

namespace discant {

void Beep(Session& session) {
    session.toolkit.SysBeep(30);
}

void Refuse(Session& session, std::string_view message) {
    Beep(session);
    if (session.mainWindow) session.Score().Message(message);
}

}  // namespace discant
