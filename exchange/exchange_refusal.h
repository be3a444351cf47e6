#pragma once

#include <string>

namespace discant {

// Why a piece could not leave Discant, or a file could not become a piece, in a sentence for
// the student.
struct ExchangeRefusal {
    std::string message;
};

}  // namespace discant
