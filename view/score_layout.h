#pragma once

// Where the score stands on the main window, in points from the bottom left of its content, y up:
// the message line lowest, then the key text, the bass and treble staves, the entry marker and
// the two interval rows on top.

#include <cstdint>
#include <string_view>

#include "view/toolkit.h"

namespace discant {

inline constexpr std::int16_t STAFF_ORIGIN_X = 20;   // staff lines, clefs and key letter begin here
inline constexpr std::int16_t STAFF_ORIGIN_Y = 120;  // the lowest line of the bass staff
inline constexpr std::int16_t NOTE_SPACE_X = 40;     // from one position to the next
inline constexpr std::int16_t NOTE_SPACE_Y = 5;      // one diatonic step
inline constexpr std::int16_t LEDGERLINE_LEN = 18;
inline constexpr std::int16_t PLAYHEAD_OFFSET_X = 4;  // the entry marker stands right of the note
inline constexpr std::int16_t PLAYHEAD_OFFSET = 130;  // the entry marker's y above STAFF_ORIGIN_Y
inline constexpr std::int16_t ANALYSIS_M_Y = 145;     // melodic row baseline above STAFF_ORIGIN_Y
inline constexpr std::int16_t ANALYSIS_H_Y = 160;     // harmonic row baseline above STAFF_ORIGIN_Y
inline constexpr std::int16_t NOTE_FONTSIZE = 36;
inline constexpr std::int16_t MAESTRO_FONTSIZE = 36;
inline constexpr std::int16_t KEY_TEXT_SIZE = 12;
// A whole note a bar, as first species is printed: a barline through both staves halfway to the
// next position, and after the last position a double barline (thin, then thick) where the
// staves end.
inline constexpr double kBarlineAfterNote = 20;
inline constexpr double kStaffBottom = 120, kStaffTop = 221;  // the lowest line to the top one
inline constexpr double kFinalThinX = 660, kFinalThickX = 663, kFinalThickWidth = 3;
inline constexpr double kStaffWidth = kFinalThickX + kFinalThickWidth - 20;

inline constexpr Rect staffArea{0, 60, 780, 200};  // cleared white by a reset
inline constexpr Rect messageArea{0, 65, 740, 20};
inline constexpr Rect analysisAreaM{60, 262, 675, 17};
inline constexpr Rect analysisAreaH{60, 279, 675, 17};

// The main window's key-mode pop-up: item k is key mode k - 1.
inline constexpr ControlID ModeCtrlID{"ZELQ", 138};

inline constexpr std::string_view kMusicFont = "Maestro";
inline constexpr std::string_view kTextFont = "Times-Roman";

// Characters of the music font.
inline constexpr std::string_view G_CLEF_CHR = "&";
inline constexpr std::string_view F_CLEF_CHR = "?";
inline constexpr std::string_view WHOLE_NOTE_CHR = "w";
inline constexpr std::string_view SHARP_CHR = "#";
inline constexpr std::string_view FLAT_CHR = "b";

inline constexpr RGBA kBlack{0, 0, 0, 1};
inline constexpr RGBA kWhite{1, 1, 1, 1};
inline constexpr RGBA kRed{1, 0, 0, 1};
inline constexpr RGBA kDarkGreen{0, 0.5, 0, 1};

// The x of a position's notes: position 1 at 80, position 15 at 640.
constexpr double NoteX(int position) {
    return NOTE_SPACE_X * position + 40;
}

}  // namespace discant
