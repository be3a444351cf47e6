/*
 * Copies the tutor's state into an existing JSON object, with null for what has no value yet.
 */
#include "app/tutor_state_dump.h"

namespace discant {

void AddTutorState(nlohmann::ordered_json& state, const TutorState& tutor) {
    using Json = nlohmann::ordered_json;
    const auto parsed = [](const std::optional<std::string>& text) {
        // The answers are held as JSON text and nested here as values, not quoted strings; text
        // that is not valid JSON makes parse throw.
        return text ? Json::parse(*text) : Json(nullptr);
    };
    state["entryVoice"] = tutor.entryVoice;
    state["checkAsYouWrite"] = tutor.checkAsYouWrite;
    state["check"] = parsed(tutor.check);
    state["checkChosen"] = tutor.checkShown.chosen ? Json(*tutor.checkShown.chosen) : Json(nullptr);
    state["hint"] = parsed(tutor.hint);
    state["count"] = parsed(tutor.count);
    state["explanation"] = parsed(tutor.explanation);
}

}  // namespace discant
