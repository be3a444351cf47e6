#pragma once

// Text that comes from outside (a file's name, a part's name in a score) is bytes, and need not
// be UTF-8. Where it is shown or put into JSON it must be; where it is cut, it is cut between
// characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace discant {

bool IsUtf8(std::string_view text);

// The text with every byte that does not belong to a UTF-8 character replaced by U+FFFD, for
// showing it; a path shown so is never used to reach the file.
std::string ShownAsUtf8(std::string_view text);

// At most `most` bytes of the text, ending before a character that would not fit whole.
std::string_view CutBetweenCharacters(std::string_view text, std::size_t most);

}  // namespace discant
