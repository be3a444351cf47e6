#include "view/score_picture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "model/record_grid.h"
#include "view/score_layout.h"
#include "view/score_view.h"

namespace discant {

namespace {

struct NamedFormat {
    std::string_view name;
    PictureFormat format;
};
constexpr std::array<NamedFormat, 3> kFormats{{
    {"pdf", PictureFormat::Pdf},
    {"svg", PictureFormat::Svg},
    {"png", PictureFormat::Png},
}};

}  // namespace

void DrawScorePicture(Toolkit& toolkit, Window& window, const Piece& piece,
                      const ScorePictureContent& content) {
    ScoreView score(toolkit, window);
    {
        // The whole surface, not only the staff area a reset clears: a picture starts empty.
        Drawing drawing(window);
        drawing->SetFillColor(kWhite);
        drawing->FillRect({0, 0, kScorePictureWidth, kScorePictureHeight});
    }
    score.ClearScore();
    if (piece.lengthOfPiece > 0) {
        // The window has no mode pop-up, so the piece's own key mode is written.
        Piece keyed = piece;
        score.DrawKey(keyed);
    }
    const Grid note = GridOf(piece);
    for (std::int16_t p = 1; p < kPositions; ++p) {
        const VoicePair& notes = note[static_cast<std::size_t>(p)];
        if (p < piece.playHead && notes[kCantus].pitch != 0)
            score.PlotNote(p, notes[kCantus], true);
        if (content.sopranoShown && p <= piece.lengthOfPiece && notes[kSoprano].pitch != 0)
            score.PlotNote(p, notes[kSoprano], true, kBlack, ShownPartner(piece, p, kSoprano));
    }
    if (content.harmonicRow) score.Analyze(piece, kHarmonicRow, true);
    if (content.melodicRow) score.Analyze(piece, kMelodicRow, true);
}

std::optional<PictureFormat> PictureFormatNamed(std::string_view name) {
    std::string lower(name);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    const auto found = std::ranges::find(kFormats, lower, &NamedFormat::name);
    if (found == kFormats.end()) return std::nullopt;
    return found->format;
}

std::string_view PictureFormatName(PictureFormat format) {
    return std::ranges::find(kFormats, format, &NamedFormat::format)->name;
}

std::optional<PictureFormat> PictureFormatOfPath(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return std::nullopt;
    return PictureFormatNamed(path.substr(dot + 1));
}

}  // namespace discant
