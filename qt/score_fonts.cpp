#include "qt/score_fonts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include <QFontDatabase>

#include "qt/resource_paths.h"

namespace discant {

namespace {

struct GlyphRow {
    char character;
    MusicGlyph glyph;  // offsets at 40 px
};

// Measured with Leland at 40 px (docs/fonts.md). dy +0.5 puts the glyph's baseline on the centre
// of the one-point staff line or space; dx centres the head on its ledger line and keeps the
// accidentals clear of it.
constexpr std::array<GlyphRow, 5> kGlyphs{{
    {'&', {0xE050, 0, 0.5}},
    {'?', {0xE062, 0, 0.5}},
    {'w', {0xE0A2, 0.5, 0.5}},
    {'#', {0xE262, -2, 0.5}},
    {'b', {0xE260, -1, 0.5}},
}};

// The private use area, where SMuFL puts its glyphs.
constexpr char16_t kPrivateUseFirst = 0xE000, kPrivateUseLast = 0xF8FF;

QString LoadMusicFont() {
    const QStringList folders = FontFolders();
    const QString path = FindFileIn(folders, QStringLiteral("Leland.otf"));
    const int id = path.isEmpty() ? -1 : QFontDatabase::addApplicationFont(path);
    const QString family = id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
    if (family.isEmpty()) {
        std::fprintf(stderr,
                     "discant: music font Leland.otf not found in %s; clefs and notes will be "
                     "missing (run scripts/install-fonts.sh or set DISCANT_FONTS)\n",
                     qPrintable(folders.join(QStringLiteral(", "))));
    }
    return family;
}

}  // namespace

std::optional<MusicGlyph> MusicGlyphFor(QChar character, int pixelSize) {
    // The font's own characters, asked for by code point, stand on their line's centre too.
    if (character.unicode() >= kPrivateUseFirst && character.unicode() <= kPrivateUseLast)
        return MusicGlyph{character.unicode(), 0, 0.5};
    for (const GlyphRow& row : kGlyphs) {
        if (character != QLatin1Char(row.character)) continue;
        MusicGlyph glyph = row.glyph;
        glyph.dx *= pixelSize / double(kMusicPixelsAt36);
        return glyph;
    }
    return std::nullopt;
}

QString MusicFontFamily() {
    static const QString family = LoadMusicFont();
    return family;
}

ScoreFont ResolveScoreFont(std::string_view name, double size, bool antialias, bool smooth) {
    ScoreFont resolved;
    int strategy = QFont::NoFontMerging;  // a missing glyph must not come from another font
    if (!antialias) strategy |= QFont::NoAntialias;
    if (!smooth) strategy |= QFont::NoSubpixelAntialias;
    double pixels = size;
    if (name == "Maestro") {
        resolved.music = true;
        resolved.font.setFamilies({MusicFontFamily()});
        pixels = size * kMusicPixelsAt36 / 36.0;
    } else if (name == "Times-Roman") {
        resolved.font.setFamilies(
            {QStringLiteral("Nimbus Roman"), QStringLiteral("Liberation Serif")});
        // Fractional advances, the same on every desktop.
        strategy |= QFont::PreferNoHinting;
    } else {
        resolved.font.setFamilies({QString::fromUtf8(name.data(), qsizetype(name.size()))});
    }
    resolved.font.setPixelSize(std::max(1, int(std::lround(pixels))));
    resolved.font.setStyleStrategy(QFont::StyleStrategy(strategy));
    return resolved;
}

}  // namespace discant
