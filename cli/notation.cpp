/*
 * Turns the command line's text for notes, draws and rule sets into values, and pitches back into
 * names. Text is cut by Tokens and each piece is read by ParseNote or as a rule change; ParsePitch
 * and ParsePitchList both rest on ParseNote, so a single note and a list follow the same rules.
 * The functions that return a struct report a problem through its `error` text, and callers must
 * look at that before using the rest.
 */
#include "cli/notation.h"

#include <cctype>
#include <charconv>

#include "engine/species/species_rules.h"
#include "model/key_mode.h"
#include "model/spelling.h"

namespace discant::cli {

namespace {

// The whole text has to be a number: "12x", "+4" and a value too large for an int give nothing. A
// leading minus is accepted, which the octave in "C-1" needs.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// The cast to unsigned char matters: tolower is undefined for the negative values a plain char can
// have.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower;
}

// Splits on blanks and commas, dropping empty pieces.
std::vector<std::string_view> Tokens(std::string_view text) {
    // The tokens are views into `text` and hold no copy, so the text must outlive them.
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

// A leading digit means a MIDI number, anything else a letter name. "F#3" is letter F, alter 1,
// octave 3: 12 * 4 + 5 + 1 = 54. The first character is the letter in either case, so "b4" is B
// natural and "bb4" B flat; the flat sign itself must be a small b.
std::optional<GivenNote> ParseNote(std::string_view text) {
    GivenNote note;
    if (!text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) != 0)) {
        const std::optional<int> number = ParseInt(text);
        if (!number) return std::nullopt;
        note.pitch = *number;
    } else if (!text.empty()) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        if (letter < 'A' || letter > 'G') return std::nullopt;
        Spelling spelling{letter, 0};
        std::string_view rest = text.substr(1);
        if (!rest.empty() && (rest[0] == '#' || rest[0] == 'b')) {
            spelling.alter = rest[0] == '#' ? 1 : -1;
            rest.remove_prefix(1);
        }
        const std::optional<int> octave = ParseInt(rest);
        // Bounding the octave here also keeps the multiplication below from overflowing.
        if (!octave || *octave < -1 || *octave > 9) return std::nullopt;
        note.pitch = 12 * (*octave + 1) + LetterPitchClass(letter) + spelling.alter;
        note.spelling = spelling;
    } else {
        return std::nullopt;
    }
    // Still needed after the octave check: "Cb-1" comes to -1 and "G#9" to 128.
    if (note.pitch < 0 || note.pitch > 127) return std::nullopt;
    return note;
}

std::optional<int> ParsePitch(std::string_view text) {
    const std::optional<GivenNote> note = ParseNote(text);
    return note ? std::optional(note->pitch) : std::nullopt;
}

// Stops at the first bad token, with the notes before it still in the lists. Empty text gives
// empty lists and no error, so a caller that needs notes has to check the count.
PitchList ParsePitchList(std::string_view text) {
    PitchList list;
    for (std::string_view token : Tokens(text)) {
        const std::optional<GivenNote> note = ParseNote(token);
        if (!note) {
            list.error =
                Quoted(token) + " is not a note (use MIDI numbers or names like C4, F#3, Bb4)";
            return list;
        }
        list.pitches.push_back(note->pitch);
        list.spellings.push_back(note->spelling);
    }
    return list;
}

std::string PitchName(int pitch) {
    static constexpr const char* kClassNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                    "F#", "G",  "G#", "A",  "A#", "B"};
    // Taking off the pitch class leaves a multiple of 12: for 61, (61 - 1) / 12 - 1 = 4, hence
    // "C#4".
    const int octave = (pitch - PitchClass(pitch)) / 12 - 1;
    return std::string(kClassNames[PitchClass(pitch)]) + std::to_string(octave);
}

DrawSelection ParseDrawSelection(std::string_view text, Rulebook rulebook) {
    // Starts from the rulebook's default, which stays in `draw` when the text is empty or refused.
    DrawSelection selection{DefaultDraw(rulebook), {}};
    if (text.empty()) return selection;
    const std::optional<LineDraw> draw = ParseLineDraw(text);
    if (!draw) {
        selection.error = "no draw " + Quoted(text) +
                          " (uniform: every line the rules allow, equally likely; model: lines "
                          "weighted toward a teacher's style, the Textbook rulebook's)";
    } else if (!DrawAllowed(rulebook, *draw)) {
        selection.error =
            "--draw model takes --rulebook textbook. " + std::string(kClassicDrawsItsOwn);
    } else {
        selection.draw = *draw;
    }
    return selection;
}

// Tokens act from left to right on one set that starts as the rulebook's defaults. A base word
// replaces the whole set, so "all,-6" switches off rule 6 alone, while "-6,all" ends with it on
// again.
RuleSelection ParseRuleSelection(std::string_view text, Rulebook rulebook) {
    RuleSelection selection;
    selection.rules = DefaultSwitches(rulebook);
    const std::vector<std::string_view> tokens = Tokens(text);
    if (tokens.empty()) {
        selection.error = "empty rule set (use default, strict, all, none, or changes like -6,+20)";
        return selection;
    }
    for (std::string_view token : tokens) {
        const std::string lower = Lower(token);
        if (lower == "default") {
            selection.rules = DefaultSwitches(rulebook);
        } else if (lower == "strict") {
            const std::optional<RuleSwitchSet> strict = StrictSwitches(rulebook);
            if (!strict) {
                selection.error = "the " + std::string(RulebookTitle(rulebook)) +
                                  " rulebook has no strict set (it is the Textbook's)";
                return selection;
            }
            selection.rules = *strict;
        } else if (lower == "all") {
            selection.rules.fill(1);
        } else if (lower == "none") {
            selection.rules.fill(0);
        } else {
            // The sign is taken off before parsing, because it tells on from off and is not part
            // of the number. A bare "6" or a lone "+" therefore is no change.
            const std::optional<int> number =
                token.size() > 1 && (token[0] == '+' || token[0] == '-') ? ParseInt(token.substr(1))
                                                                         : std::nullopt;
            // The Textbook rulebook has a second table, of species rules, whose numbers are
            // accepted too.
            if (!number || (FindRule(rulebook, *number) == nullptr &&
                            !(rulebook == Rulebook::Textbook && FindSpeciesRule(*number)))) {
                selection.error =
                    Quoted(token) + " is not a rule change (use +n or -n with a rule number)";
                return selection;
            }
            // The lookup above is the guard on this index: a number that names no rule never gets
            // here.
            selection.rules[static_cast<std::size_t>(*number)] = token[0] == '+' ? 1 : 0;
        }
    }
    return selection;
}

}  // namespace discant::cli
