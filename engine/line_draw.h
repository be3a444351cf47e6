#pragma once

// How a solve chooses among the lines that obey the rules in force: any of them with the same
// probability, or a model line, each line as likely as its style weight (engine/line_style.h)
// says. The names the command line reads, the titles the window shows and the state dump's words
// all come from this one table.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/rule_switches.h"

namespace discant {

enum class LineDraw : std::uint8_t { Uniform, Model };

struct LineDrawInfo {
    LineDraw draw;
    std::string_view name;   // the command line's and the state dump's word
    std::string_view title;  // the window's pop-up item
};

inline constexpr LineDrawInfo kLineDraws[] = {
    {LineDraw::Uniform, "uniform", "Any line"},
    {LineDraw::Model, "model", "Model line"},
};

constexpr const LineDrawInfo& InfoOf(LineDraw draw) {
    return kLineDraws[static_cast<int>(draw)];
}

// Either name, in any case.
inline std::optional<LineDraw> ParseLineDraw(std::string_view name) {
    for (const LineDrawInfo& info : kLineDraws) {
        if (name.size() != info.name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) == info.name[i];
        if (same) return info.draw;
    }
    return std::nullopt;
}

// Textbook draws model lines unless asked otherwise; Classic keeps the distribution of its own
// search, which no weighting may change.
constexpr LineDraw DefaultDraw(Rulebook rulebook) {
    return rulebook == Rulebook::Textbook ? LineDraw::Model : LineDraw::Uniform;
}
constexpr bool DrawAllowed(Rulebook rulebook, LineDraw draw) {
    return draw == LineDraw::Uniform || rulebook == Rulebook::Textbook;
}
// Why Classic refuses a model line: the command line's refusal and the pop-up's tooltip.
inline constexpr std::string_view kClassicDrawsItsOwn =
    "The Classic rulebook draws its solutions as its own search always has; model lines are the "
    "Textbook rulebook's.";

}  // namespace discant
