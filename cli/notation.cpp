#include "cli/notation.h"

#include <cctype>
#include <charconv>

#include "engine/species/species_rules.h"
#include "model/key_mode.h"
#include "model/spelling.h"

namespace discant::cli {

namespace {

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower;
}

// Splits on blanks and commas, dropping empty pieces.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() &&
               (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ','))
            ++i;
        std::size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])) &&
               text[j] != ',')
            ++j;
        if (j > i) tokens.push_back(text.substr(i, j - i));
        i = j;
    }
    return tokens;
}

// 'text', built by appending: GCC 12 warns falsely (-Wrestrict) on "'" + std::string(...).
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    quoted.append(text);
    quoted += '\'';
    return quoted;
}

}  // namespace

std::optional<int> ParsePitch(std::string_view text) {
    std::optional<int> pitch;
    if (!text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) != 0)) {
        pitch = ParseInt(text);
    } else if (!text.empty()) {
        static constexpr int kLetterClass[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        if (letter < 'A' || letter > 'G') return std::nullopt;
        int pc = kLetterClass[letter - 'A'];
        std::string_view rest = text.substr(1);
        if (!rest.empty() && (rest[0] == '#' || rest[0] == 'b')) {
            pc += rest[0] == '#' ? 1 : -1;
            rest.remove_prefix(1);
        }
        const std::optional<int> octave = ParseInt(rest);
        if (!octave || *octave < -1 || *octave > 9) return std::nullopt;
        pitch = 12 * (*octave + 1) + pc;
    }
    if (!pitch || *pitch < 0 || *pitch > 127) return std::nullopt;
    return pitch;
}

PitchList ParsePitchList(std::string_view text) {
    PitchList list;
    for (std::string_view token : Tokens(text)) {
        const std::optional<int> pitch = ParsePitch(token);
        if (!pitch) {
            list.error =
                Quoted(token) + " is not a note (use MIDI numbers or names like C4, F#3, Bb4)";
            return list;
        }
        list.pitches.push_back(*pitch);
    }
    return list;
}

std::string PitchName(int pitch) {
    static constexpr const char* kClassNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                    "F#", "G",  "G#", "A",  "A#", "B"};
    const int octave = (pitch - PitchClass(pitch)) / 12 - 1;
    return std::string(kClassNames[PitchClass(pitch)]) + std::to_string(octave);
}

RuleSelection ParseRuleSelection(std::string_view text, Rulebook rulebook) {
    RuleSelection selection;
    selection.rules = DefaultSwitches(rulebook);
    const std::vector<std::string_view> tokens = Tokens(text);
    if (tokens.empty()) {
        selection.error = "empty rule set (use default, all, none, or changes like -6,+20)";
        return selection;
    }
    for (std::string_view token : tokens) {
        const std::string lower = Lower(token);
        if (lower == "default") {
            selection.rules = DefaultSwitches(rulebook);
        } else if (lower == "all") {
            selection.rules.fill(1);
        } else if (lower == "none") {
            selection.rules.fill(0);
        } else {
            const std::optional<int> number =
                token.size() > 1 && (token[0] == '+' || token[0] == '-') ? ParseInt(token.substr(1))
                                                                         : std::nullopt;
            if (!number || (FindRule(rulebook, *number) == nullptr &&
                            !(rulebook == Rulebook::Textbook && FindSpeciesRule(*number)))) {
                selection.error =
                    Quoted(token) + " is not a rule change (use +n or -n with a rule number)";
                return selection;
            }
            selection.rules[static_cast<std::size_t>(*number)] = token[0] == '+' ? 1 : 0;
        }
    }
    return selection;
}

}  // namespace discant::cli
