#pragma once

// The two font names the score asks for, mapped to fonts that exist here: "Maestro" to the SMuFL
// font Leland, whose glyphs sit at other characters and want small offsets (docs/fonts.md), and
// "Times-Roman" to Nimbus Roman. Sizes are points of the window, which are our pixels.

#include <optional>
#include <string_view>

#include <QChar>
#include <QFont>
#include <QString>

namespace discant {

struct ScoreFont {
    QFont font;
    bool music = false;  // its characters go through MusicGlyphFor
};

// Where a character of the music font is drawn: its SMuFL code point, and the offset in points
// from the asked-for point (x right, y up) that puts the glyph where the old font had it.
struct MusicGlyph {
    char16_t codePoint = 0;
    double dx = 0;
    double dy = 0;
};

// One of "&" (G clef), "?" (F clef), "w" (whole note), "#" (sharp), "b" (flat), offsets scaled
// to the font's pixel size; or a SMuFL code point itself, on the centre of its line.
std::optional<MusicGlyph> MusicGlyphFor(QChar character, int pixelSize);

// The font for a name and size; `antialias` false asks for hard-edged glyphs, `smooth` false for
// glyphs without subpixel smoothing.
ScoreFont ResolveScoreFont(std::string_view name, double size, bool antialias, bool smooth);

// Leland's family name, registered on first use; empty when the file is missing, after one
// warning on standard error.
QString MusicFontFamily();

// The music font at the pixel size the score's 36-point glyphs are drawn at (40 px: one em is
// four staff spaces of 10).
inline constexpr int kMusicPixelsAt36 = 40;

}  // namespace discant
