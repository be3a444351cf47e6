#pragma once

// Who the program is: its version (the project's, set in the build) and its licence.

#include <string_view>

namespace discant {

std::string_view ProgramVersion();

inline constexpr std::string_view kLicenceId = "GPL-3.0-or-later";
inline constexpr std::string_view kLicenceName = "GNU General Public License, version 3 or later";

}  // namespace discant
