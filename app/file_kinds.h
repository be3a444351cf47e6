#pragma once

// Opening a file by its kind, as its extension names it: what `discant FILE` opens at start.

#include <string>

namespace discant {

class Application;

// Opens the file as File > Open (or the import for its kind) would, with the same refusals;
// true when it was opened.
bool OpenFileByKind(Application& app, const std::string& path);

}  // namespace discant
