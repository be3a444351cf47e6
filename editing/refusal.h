#pragma once

// How the program turns down what it cannot do: the beep, and the reason on the message line.

#include <string_view>

namespace discant {

struct Session;

void Beep(Session& session);
// Beeps, and says why on the message line when there is a main window to show it.
void Refuse(Session& session, std::string_view message);

}  // namespace discant
