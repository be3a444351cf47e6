/*
 * Turns the engine's results into JSON text by plain string concatenation. The small helpers in
 * the unnamed namespace write booleans, quoted strings, optional integers and arrays; the public
 * functions fix the key names and order, and pass a lambda to the array helper for each kind of
 * list element. Counts go through CountDigits and stand unquoted, as JSON numbers. Nothing is kept
 * between calls.
 */
#include "engine/tutor_json.h"

#include <cctype>

#include "engine/soprano_count.h"
#include "engine/violation_words.h"

namespace discant {

namespace {

std::string Bool(bool value) {
    return value ? "true" : "false";
}

// A JSON string: quotes and backslashes escaped; the sentences hold no control characters.
std::string Quoted(const std::string& text) {
    // The backslash goes in ahead of the character it escapes, so a"b becomes "a\"b" with its
    // outer quotes.
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "\"";
}

std::string Maybe(const std::optional<int>& value) {
    return value ? std::to_string(*value) : "null";
}

// "[a, b]" of the items as `each` writes them.
template <typename List, typename Each>
std::string Array(const List& list, Each each) {
    // A length above 1 means an item already follows the bracket, so each item must write at least
    // one character. Items 3 and 5 grow the text as "[", "[3", "[3, 5"; an empty list gives "[]".
    std::string text = "[";
    for (const auto& item : list) text += (text.size() > 1 ? ", " : "") + each(item);
    return text + "]";
}

}  // namespace

std::string ModeWord(int keyMode) {
    std::string word(KeyModeDisplayName(keyMode));
    // tolower is undefined for negative values other than EOF, which a plain char may hold, hence
    // the unsigned char cast.
    for (char& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return word;
}

std::string CountJson(LineCount count) {
    return "{\"count\": " + CountDigits(count) + "}";
}

std::string HintJson(const SopranoHint& hint) {
    return "{\"position\": " + Maybe(hint.position) +
           ", \"notes\": " + Array(hint.notes, [](int note) { return std::to_string(note); }) +
           ", \"completable\": " + Bool(hint.completable) +
           ", \"changeFrom\": " + Maybe(hint.changeFrom) + "}";
}

std::string CheckJson(const SearchProblem& problem, std::span<const std::int16_t> soprano,
                      const SopranoCheck& check) {
    // Captures by reference because the sentence is built from the problem and soprano as well as
    // the violation; the lambda is used up before the function returns.
    const auto violation = [&](const Violation& v) {
        return "{\"position\": " + std::to_string(v.position) + ", \"rule\": " + Maybe(v.rule) +
               ", \"explanation\": " + Quoted(ViolationSentence(problem, soprano, v)) + "}";
    };
    return "{\"valid\": " + Bool(check.Valid()) +
           ", \"violations\": " + Array(check.violations, violation) +
           ", \"missing\": " + Array(check.missing, [](int p) { return std::to_string(p); }) + "}";
}

std::string CantusJson(const std::vector<CantusFault>& faults) {
    const auto fault = [](const CantusFault& f) {
        return "{\"position\": " + std::to_string(f.position) +
               ", \"id\": " + Quoted(std::string(f.id)) +
               ", \"explanation\": " + Quoted(f.sentence) + "}";
    };
    // Validity is simply the absence of faults, so true always comes with an empty "cantus" array.
    return "{\"valid\": " + Bool(faults.empty()) + ", \"cantus\": " + Array(faults, fault) + "}";
}

std::string ExplanationJson(const Explanation& e) {
    const auto relaxation = [](const Relaxation& r) {
        return "{\"rule\": " + std::to_string(r.rule) + ", \"on\": " + Bool(r.on) +
               ", \"count\": " + CountDigits(r.count) + "}";
    };
    const auto mode = [](const ModeCount& m) {
        // The mode word is put between quotes without escaping, so display names must hold no
        // quote or backslash.
        return "{\"mode\": \"" + ModeWord(m.mode) + "\", \"count\": " + CountDigits(m.count) + "}";
    };
    return "{\"solvable\": " + Bool(e.solvable) + ", \"count\": " + CountDigits(e.count) +
           ", \"reach\": " + std::to_string(e.reach) +
           ", \"noIntervalAllowed\": " + Bool(e.noIntervalAllowed) +
           ", \"relaxations\": " + Array(e.relaxations, relaxation) +
           ", \"modes\": " + Array(e.modes, mode) + "}";
}

}  // namespace discant
