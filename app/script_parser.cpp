/*
 * Turns the text of an automation script into a list of actions, or into one error naming the
 * first bad line. ParseScript cuts the text at newlines and gives each line to a new LineParser,
 * which splits it into words, looks up the first as a verb and lets a method for that verb's
 * arguments fill in a ScriptAction. Blank and comment lines give an empty optional, so they count
 * in the line numbers but add no action. Nothing is run here: whether a named control or window
 * exists at that moment is found out by the runner.
 */
#include "app/script_parser.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "app/command_table.h"
#include "app/window_registry.h"

namespace discant {

namespace {

// words and starts have the same length unless error is set: an open quote leaves a start without
// its word.
struct Words {
    std::vector<std::string> words;
    std::vector<std::size_t> starts;  // where each word begins in the line
    std::string error;
};

// Splits a line on blanks; a word in double quotes may hold blanks and be empty.
Words Split(std::string_view line) {
    Words out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        // For a quoted word this is the place of the quote itself, which ParseText relies on to
        // tell a quoted text from a bare one.
        out.starts.push_back(i);
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                out.error = "a quote is not closed";
                return out;
            }
            out.words.emplace_back(line.substr(i + 1, close - i - 1));
            // No blank is needed after the closing quote: "a"b gives the two words a and b.
            i = close + 1;
        } else {
            // A quote inside a bare word is an ordinary character, so a"b stays one word.
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
            out.words.emplace_back(line.substr(i, j - i));
            i = j;
        }
    }
    return out;
}

std::optional<std::int32_t> Number(const std::string& word) {
    std::int32_t value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The whole word must be the number: "12x" stops before the x, and "3000000000" does not fit
    // 32 bits. from_chars takes a leading minus but no plus.
    if (word.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Reads one line and is then thrown away. What it returns must not point into its own words, which
// go with it.
class LineParser {
  public:
    LineParser(std::string_view line, int number) : line_(line), number_(number) {}

    std::variant<std::optional<ScriptAction>, ScriptError> Parse() {
        const std::size_t first = line_.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line_[first] == '#')
            return std::optional<ScriptAction>{};
        while (!line_.empty() && (line_.back() == '\r')) line_.remove_suffix(1);
        // The line holds something other than blanks by now, so Split gives at least one word or
        // an error, and words[0] exists. It may be the empty word "", which is then an unknown
        // action.
        words_ = Split(line_);
        if (!words_.error.empty()) return Error(words_.error);
        action_.line = number_;
        const std::string& verb = words_.words[0];
        using K = ScriptAction::Kind;
        static const std::map<std::string, K> kVerbs = {
            {"command", K::Command}, {"text", K::Text},
            {"value", K::Value},     {"click", K::Click},
            {"arrow", K::Arrow},     {"key", K::Key},
            {"press", K::Press},     {"screenshot", K::Screenshot},
            {"state", K::State},     {"open", K::Open},
            {"save", K::Save},       {"quit", K::Quit},
            {"answer", K::Answer},   {"wait", K::Wait},
            {"score", K::Score},
        };
        const auto verbIt = kVerbs.find(verb);
        if (verbIt == kVerbs.end()) return Error("unknown action '" + verb + "'");
        action_.kind = verbIt->second;
        switch (action_.kind) {
            case K::Command:
                return ParseCommand();
            case K::Text:
                return ParseText();
            case K::Value:
            case K::Arrow:
                return ParseControl(3, "SIG NUM N");
            case K::Click:
                return ParseControl(2, "SIG NUM");
            case K::Key:
            case K::Press:
                return ParseKey();
            case K::Screenshot:
                return ParseScreenshot();
            case K::State:
            case K::Open:
            case K::Save:
                return ParseFile();
            case K::Answer:
                return ParseAnswer();
            case K::Wait:
                return ParseWait();
            case K::Score:
                return ParseScoreClick();
            case K::Quit:
                return Expect(1, "no arguments");
        }
        // Every kind returns from the switch; this return only gives the function an end.
        return Error("unknown action '" + verb + "'");
    }

  private:
    using Result = std::variant<std::optional<ScriptAction>, ScriptError>;

    ScriptError Error(const std::string& message) const {
        return {number_, "script line " + std::to_string(number_) + ": " + message};
    }
    Result Done() const { return std::optional<ScriptAction>(action_); }
    // The count includes the verb, so 1 means no arguments.
    Result Expect(std::size_t count, const std::string& usage) {
        if (words_.words.size() != count) return Error(words_.words[0] + " takes " + usage);
        return Done();
    }
    const std::string& Word(std::size_t i) const { return words_.words[i]; }

    Result ParseCommand() {
        const std::size_t n = words_.words.size();
        if (n != 2 && n != 3) return Error("command takes [WINDOW] ID");
        // With two words the window stays kFrontmostWindow. action_.window is a view, so it is set
        // from the constant or from the registry entry and not from Word(1), whose string dies
        // with this parser.
        if (n == 3) {
            if (Word(1) == kApplicationTarget) {
                action_.window = kApplicationTarget;
            } else if (const WindowEntry* window = WindowNamedInScripts(Word(1))) {
                action_.window = window->scriptName;
            } else {
                return Error("no window '" + Word(1) + "' (" + ScriptWindowNames() + ", " +
                             std::string(kApplicationTarget) + ")");
            }
        }
        // The ID is the last word in both forms. One that FindCommand does not know is let
        // through, as a window or the application may still handle it.
        const std::optional<FourCC> command = FourCC::Padded(Word(n - 1));
        if (!command)
            return Error("a command has one to four characters, not '" + Word(n - 1) + "'");
        // A file dialog would wait offscreen for ever. Whether Save asks is known only when
        // the script runs (app/script_runner.cpp).
        if (const CommandEntry* entry = FindCommand(*command)) {
            if (std::string refusal = DialogRefusal(*entry, true); !refusal.empty())
                return Error(refusal);
        }
        action_.command = *command;
        return Done();
    }

    bool ReadControl() {
        if (words_.words.size() < 3) return false;
        const std::optional<FourCC> signature = FourCC::Padded(Word(1));
        const std::optional<std::int32_t> id = Number(Word(2));
        // Padded would also take a shorter signature, as it does for commands, so the length is
        // checked here: a control's signature is written with all four characters.
        if (!signature || Word(1).size() != 4 || !id) return false;
        action_.control = {*signature, *id};
        return true;
    }

    Result ParseControl(std::size_t arguments, const std::string& usage) {
        // The verb is not among the arguments: "value abcd 5 2" has 3 + 1 words. The count comes
        // first, so Word(3) exists when it is read below.
        if (words_.words.size() != arguments + 1 || !ReadControl())
            return Error(Word(0) + " takes " + usage);
        if (arguments == 3) {
            const std::optional<std::int32_t> n = Number(Word(3));
            if (!n) return Error("'" + Word(3) + "' is not a whole number");
            action_.number = *n;
        }
        return Done();
    }

    // The text is the rest of the line after NUM and one blank (blanks it begins with count),
    // or one quoted word.
    Result ParseText() {
        if (!ReadControl()) return Error("text takes SIG NUM TEXT");
        // Only blanks, or nothing, follow NUM: the text is empty. A text made of blanks alone has
        // to be quoted.
        if (words_.words.size() == 3) return Done();
        if (line_[words_.starts[3]] == '"') {
            // Words after the closing quote are refused rather than dropped.
            if (words_.words.size() != 4) return Error("text takes one quoted TEXT");
            action_.text = Word(3);
            return Done();
        }
        // In "text abcd 12  hi" NUM starts at 10 and has 2 characters, so the text starts at 13
        // and is " hi": the first blank separates, the second belongs to the text. Blanks at the
        // end of the line are kept too.
        const std::size_t afterNumber = words_.starts[2] + Word(2).size() + 1;
        // substr throws when the start lies beyond the end, hence the min.
        action_.text = std::string(line_.substr(std::min(afterNumber, line_.size())));
        return Done();
    }

    Result ParseKey() {
        if (words_.words.size() != 2) return Error(Word(0) + " takes N");
        const std::optional<std::int32_t> n = Number(Word(1));
        // The runner casts the number to char16_t, so 65536 would turn into 0 without this range.
        if (!n || *n < 0 || *n > 0xFFFF) return Error("'" + Word(1) + "' is not a UTF-16 unit");
        action_.number = *n;
        return Done();
    }

    Result ParseScreenshot() {
        if (words_.words.size() != 3) return Error("screenshot takes WINDOW FILE");
        const WindowEntry* window = WindowNamedInScripts(Word(1));
        if (window == nullptr)
            return Error("no window '" + Word(1) + "' (" + ScriptWindowNames() + ")");
        action_.window = window->scriptName;
        action_.text = Word(2);
        return Done();
    }

    Result ParseWait() {
        // An hour at most: a longer wait is a typing error, not a test.
        constexpr std::int32_t kLongestWait = 3'600'000;
        // A missing, extra or malformed argument gives nullopt, so one message covers them all.
        // The lower bound matters to the runner, which casts the number to unsigned for its timer.
        const std::optional<std::int32_t> ms =
            words_.words.size() == 2 ? Number(Word(1)) : std::nullopt;
        if (!ms || *ms < 0 || *ms > kLongestWait)
            return Error("wait takes MS, a whole number of milliseconds up to 3600000");
        action_.number = *ms;
        return Done();
    }

    Result ParseAnswer() {
        static const std::map<std::string, SaveAnswer, std::less<>> kAnswers = {
            {"save", SaveAnswer::Save},
            {"discard", SaveAnswer::Discard},
            {"cancel", SaveAnswer::Cancel}};
        // A wrong number of words goes straight to end(), so Word(1) is read only when it is
        // there.
        const auto it = words_.words.size() == 2 ? kAnswers.find(Word(1)) : kAnswers.end();
        if (it == kAnswers.end()) return Error("answer takes save, discard or cancel");
        action_.answer = it->second;
        return Done();
    }

    Result ParseScoreClick() {
        const std::size_t n = words_.words.size();
        // "score 120 -40 alt" gives number 120, y -40 and text "alt"; coordinates may be negative.
        // The modifier travels in text, which stays empty without one.
        const std::optional<std::int32_t> x = n >= 3 ? Number(Word(1)) : std::nullopt;
        const std::optional<std::int32_t> y = n >= 3 ? Number(Word(2)) : std::nullopt;
        const bool modifierRead = n == 3 || (n == 4 && (Word(3) == "shift" || Word(3) == "alt"));
        if (!x || !y || !modifierRead) return Error("score takes X Y [shift|alt]");
        action_.number = *x;
        action_.y = *y;
        if (n == 4) action_.text = Word(3);
        return Done();
    }

    Result ParseFile() {
        // A quoted word can be empty, so the count alone does not prove that there is a file name.
        if (words_.words.size() != 2 || Word(1).empty()) return Error(Word(0) + " takes FILE");
        action_.text = Word(1);
        return Done();
    }

    // A view into the caller's script. The starts in words_ are offsets into it, so it must not be
    // trimmed at the front once Split has run.
    std::string_view line_;
    int number_;
    Words words_;
    ScriptAction action_;
};

}  // namespace

std::variant<std::vector<ScriptAction>, ScriptError> ParseScript(std::string_view script) {
    std::vector<ScriptAction> actions;
    int number = 0;
    while (!script.empty()) {
        const std::size_t end = script.find('\n');
        const std::string_view line = script.substr(0, end);
        // A newline at the very end starts no further line: "quit\n" is one line. LoadScript
        // counts lines by the same rule.
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        ++number;
        auto parsed = LineParser(line, number).Parse();
        // The first error drops the actions read so far, so a script with a bad line never runs in
        // part.
        if (auto* error = std::get_if<ScriptError>(&parsed)) return *error;
        if (auto& action = std::get<std::optional<ScriptAction>>(parsed))
            actions.push_back(*action);
    }
    return actions;
}

}  // namespace discant
