#pragma once

// The helper programs that do the heavy parts of discant-cli's commands, so that the commands
// that only search and check start without loading the sound or drawing libraries.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "cli/helper_request.h"

namespace discant::cli {

inline constexpr std::string_view kRenderHelper = "discant-render";  // FluidSynth
inline constexpr std::string_view kDrawHelper = "discant-draw";      // Qt

// The helper's path: in the installed helpers' folder, beside this executable (a build folder),
// or in the build folder the tests were made in.
std::optional<std::string> FindHelper(std::string_view name);

// Runs the helper on the request and returns its exit status; what it says on its error stream
// is copied to `err`. A helper that is missing or fails to run is reported with status 2.
int RunHelper(std::string_view name, const HelperRequest& request, std::ostream& err);

// The helper's side: the request on standard input, or nothing when it is unreadable.
std::optional<HelperRequest> ReadHelperRequest();

}  // namespace discant::cli
