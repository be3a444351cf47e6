#pragma once

// The model and the interface as one JSON object, keys named as in the program: what the
// automation script's "state" action writes.

#include <nlohmann/json.hpp>

namespace discant {

class Application;

nlohmann::ordered_json StateDump(Application& app);

}  // namespace discant
