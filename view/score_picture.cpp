/*
 * Turns a piece into a picture file in one of two styles: the grand staff, replayed note by note
 * through a ScoreView, or an engraving broken into systems under a title and description. Laying
 * out comes first: it settles sizes and positions and stores the drawing as closures, which hold
 * copies of the piece or the finished geometry but refer to the toolkit, so that must outlive
 * them. The toolkit then runs the closures to make the bytes. PDF keeps the paper's size, while
 * SVG and PNG take the size of their content.
 */
#include "view/score_picture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/intervals.h"
#include "model/record_grid.h"
#include "view/score_layout.h"
#include "view/score_view.h"

namespace discant {

namespace {

struct NamedFormat {
    std::string_view name;
    PictureFormat format;
};
// Names stay lower case, because the lookup lowers what it is given before comparing.
constexpr std::array<NamedFormat, 3> kFormats{{
    {"pdf", PictureFormat::Pdf},
    {"svg", PictureFormat::Svg},
    {"png", PictureFormat::Png},
}};

// The territories whose paper is Letter; the rest of the world prints on A4.
constexpr std::array<std::string_view, 14> kLetterTerritories = {
    "US", "CA", "MX", "PR", "PH", "CL", "CO", "VE", "CR", "GT", "PA", "NI", "SV", "DO"};

// A page: margins, the title and the description above the systems, the staff space of print.
constexpr double kMargin = 50;
constexpr double kTitleSize = 18, kDescriptionSize = 11;
constexpr double kPrintSpace = 7, kLeastSpace = 4, kSpaceStep = 0.5;

// Each counterpoint note's interval with the cantus note sounding with it, and its step to the
// next.
void LabelIntervals(const Piece& piece, const ScorePictureContent& content,
                    ScoreDecorations& marks) {
    const VoiceNotes& counterpoint = piece.Counterpoint();
    // With the counterpoint hidden both label lists stay empty, whatever rows were asked for.
    if (!piece.counterpointShown) return;
    for (std::size_t i = 0; i < counterpoint.size(); ++i) {
        const Note& note = counterpoint[i];
        if (content.harmonicRow) {
            // An empty label stands in where no cantus note sounds, which keeps label i with note
            // i. A counterpoint at 67 over a cantus at 60 is labelled for 7; below the cantus the
            // difference is negative.
            const Note* cantus = NoteSounding(piece.Cantus(), note.onset);
            marks.harmonicLabels.emplace_back(
                cantus != nullptr ? IntervalLabel(note.pitch - cantus->pitch) : "");
        }
        // The last note has no next one and a tied note only carries on into it, so both get an
        // empty label to keep the indices in step.
        if (content.melodicRow && i + 1 < counterpoint.size() && !note.tie)
            marks.melodicLabels.emplace_back(IntervalLabel(counterpoint[i + 1].pitch - note.pitch));
        else if (content.melodicRow)
            marks.melodicLabels.emplace_back();
    }
}

struct Page {
    double width, height;
    double top;  // of the first system
};

// Fitting and the final pass both come through here, so they differ only in page and staff space.
// Room for rows is reserved once either row is wanted.
Engraving EngraveOnPage(const Piece& piece, const ScorePictureContent& content, const Page& page,
                        double space) {
    EngraveOptions options;
    options.topLeft = {kMargin, page.top};
    options.width = page.width - 2 * kMargin;
    options.breakSystems = true;
    options.space = space;
    options.rows = content.harmonicRow || content.melodicRow;
    return Engrave(piece, options);
}

// The engraving that fits the page: at the staff size of print, or smaller when it must.
Engraving FitOnPage(const Piece& piece, const ScorePictureContent& content, const Page& page) {
    // Tries 7, 6.5 and so on down to 4, engraving anew each time because a smaller space changes
    // where systems break. At 4 the next step would be 3.5, under the least, so that engraving is
    // returned whether or not it clears the bottom margin.
    for (double space = kPrintSpace;; space -= kSpaceStep) {
        Engraving e = EngraveOnPage(piece, content, page, space);
        if (e.bottom >= kMargin || space - kSpaceStep < kLeastSpace) return e;
    }
}

void DrawPage(Window& window, const Page& page, const std::string& title,
              const std::string& description, const Engraving& engraving,
              const ScoreDecorations& marks) {
    Drawing drawing(window);
    // White goes down before any text, since it covers the whole page.
    drawing->SetFillColor(kWhite);
    drawing->FillRect({0, 0, page.width, page.height});
    drawing->SetFillColor(kBlack);
    drawing->SelectFont(kTextFont, kTitleSize);
    drawing->ShowText({kMargin, page.height - kMargin - kTitleSize}, title);
    drawing->SelectFont(kTextFont, kDescriptionSize);
    drawing->ShowText({kMargin, page.height - kMargin - kTitleSize - 1.8 * kDescriptionSize},
                      description);
    DrawEngraving(*drawing, engraving, marks);
}

// Must stay in step with the baselines in DrawPage. On Letter, 792 high, the title sits at 724,
// the description at 704.2 and the systems start at 685.5.
double SystemsTop(double pageHeight) {
    return pageHeight - kMargin - kTitleSize - 3.5 * kDescriptionSize;
}

}  // namespace

PaperSize SizeOf(Paper paper) {
    return paper == Paper::Letter ? PaperSize{612, 792} : PaperSize{595.276, 841.89};
}

Paper PaperOfLocale(std::string_view name) {
    // "en_US.UTF-8" gives "US" and so Letter; "C", with no underscore, gives A4. The comparison is
    // case-sensitive.
    const std::size_t underscore = name.find('_');
    if (underscore == std::string_view::npos) return Paper::A4;
    const std::string_view territory = name.substr(underscore + 1, 2);
    return std::ranges::find(kLetterTerritories, territory) != kLetterTerritories.end()
               ? Paper::Letter
               : Paper::A4;
}

Paper PaperFromEnvironment() {
    // The first variable that is set and not empty decides alone: LC_ALL=C gives A4 even when LANG
    // is en_US.
    for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return PaperOfLocale(value);
    }
    return Paper::A4;
}

std::string DescriptionOf(const Piece& piece) {
    std::string text = "Species " + std::to_string(piece.species) + ", counterpoint " +
                       (piece.CounterpointBelow() ? "below" : "above") + " the cantus";
    const VoiceNotes& cantus = piece.Cantus();
    const int typed = ShownCount(piece, kCantusVoice);
    // Without a typed cantus note there is no tonic to read, so the text ends before the key.
    if (typed == 0) return text;
    // A church mode takes its tonic from the last cantus note typed so far, the other modes from
    // the first.
    const Spelling tonic = IsChurchMode(piece.mode)
                               ? cantus[static_cast<std::size_t>(typed - 1)].spelling
                               : cantus.front().spelling;
    text += ", ";
    text += tonic.letter;
    // One sign for each semitone of alteration: B with alter -1 becomes "Bb".
    for (int k = 0; k < std::abs(int(tonic.alter)); ++k) text += tonic.alter > 0 ? "#" : "b";
    text += " ";
    text += KeyModeDisplayName(piece.mode);
    return text;
}

ScorePictureLayout LayOutScorePicture(Toolkit& toolkit, const Piece& piece,
                                      const ScorePictureContent& content, PictureFormat format,
                                      Paper paper) {
    const PaperSize size = SizeOf(paper);
    const bool pdf = format == PictureFormat::Pdf;
    ScorePictureLayout layout;
    if (content.grandStaff) {
        ScorePictureContent shown = content;
        // The piece's own flag replaces whatever the caller put in sopranoShown.
        shown.sopranoShown = piece.counterpointShown;
        const auto drawScore = [&toolkit, piece, shown](Window& window) {
            DrawScorePicture(toolkit, window, piece, shown);
        };
        if (!pdf) {
            layout = {kScorePictureWidth, kScorePictureHeight, {}, {}};
            layout.parts.push_back({{0, 0, kScorePictureWidth, kScorePictureHeight},
                                    kScorePictureWidth,
                                    kScorePictureHeight,
                                    drawScore});
            return layout;
        }
        // On paper, the window's picture under the title, as wide as the margins leave.
        const Page page{size.width, size.height, SystemsTop(size.height)};
        // One factor for both directions keeps the picture's proportions; on Letter it is drawn
        // 512 points wide.
        const double scale = (size.width - 2 * kMargin) / kScorePictureWidth;
        const double height = kScorePictureHeight * scale;
        layout = {size.width, size.height, {}, {}};
        const std::string title = content.title, description = DescriptionOf(piece);
        // The page part comes before the score because it paints everything white. Its empty
        // Engraving leaves just the title and description to show.
        layout.parts.push_back({{0, 0, size.width, size.height},
                                size.width,
                                size.height,
                                [page, title, description](Window& window) {
                                    DrawPage(window, page, title, description, Engraving{}, {});
                                }});
        layout.parts.push_back({{kMargin, page.top - height, size.width - 2 * kMargin, height},
                                kScorePictureWidth,
                                kScorePictureHeight,
                                drawScore});
        return layout;
    }
    ScoreDecorations marks;
    LabelIntervals(piece, content, marks);
    Page page{size.width, size.height, SystemsTop(size.height)};
    Engraving engraving = FitOnPage(piece, content, page);
    // Moving the top by the same amount as the height puts the lowest band exactly on the margin.
    // On A4 with a bottom at 500, the height becomes 391.89, the top drops from 735.39 to 285.39
    // and the bottom lands at 50. The geometry holds absolute positions, so it is engraved again
    // at the space already found.
    if (!pdf) {
        // As tall as the systems need.
        page.height = size.height - engraving.bottom + kMargin;
        page.top = SystemsTop(page.height);
        engraving = EngraveOnPage(piece, content, page, engraving.options.space);
    }
    layout = {page.width, page.height, {}, {}};
    layout.parts.push_back(
        {{0, 0, page.width, page.height},
         page.width,
         page.height,
         [page, title = content.title, description = DescriptionOf(piece), engraving, marks](
             Window& window) { DrawPage(window, page, title, description, engraving, marks); }});
    // Moved only now, after the closure above has taken its own copy.
    layout.engraving = std::move(engraving);
    return layout;
}

std::optional<std::vector<std::uint8_t>> ScorePictureBytes(Toolkit& toolkit, const Piece& piece,
                                                           const ScorePictureContent& content,
                                                           PictureFormat format, Paper paper) {
    // Kept in a local because its parts hold the closures that the toolkit runs during the call.
    const ScorePictureLayout layout = LayOutScorePicture(toolkit, piece, content, format, paper);
    return toolkit.DrawPictureFile(format, layout.width, layout.height, layout.parts);
}

void DrawScorePicture(Toolkit& toolkit, Window& window, const Piece& piece,
                      const ScorePictureContent& content) {
    ScoreView score(toolkit, window);
    {
        // The whole surface, not only the staff area a reset clears: a picture starts empty.
        Drawing drawing(window);
        drawing->SetFillColor(kWhite);
        drawing->FillRect({0, 0, kScorePictureWidth, kScorePictureHeight});
    }
    // The block above ends its Drawing before the ScoreView starts on the same window.
    score.ClearScore();
    if (piece.lengthOfPiece > 0) {
        // The window has no mode pop-up, so the piece's own key mode is written.
        Piece keyed = piece;
        score.DrawKey(keyed);
    }
    const Grid note = GridOf(piece);
    // Positions count from 1 and pitch 0 marks an empty one. The cantus stops before the play
    // head, the soprano includes the last position: with playHead 4 and length 5, cantus notes
    // come from 1 to 3 and soprano notes from 1 to 5.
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
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::string lower(name);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    const auto found = std::ranges::find(kFormats, lower, &NamedFormat::name);
    if (found == kFormats.end()) return std::nullopt;
    return found->format;
}

std::string_view PictureFormatName(PictureFormat format) {
    // The result is dereferenced unchecked, so every PictureFormat needs its row in kFormats.
    return std::ranges::find(kFormats, format, &NamedFormat::format)->name;
}

std::optional<PictureFormat> PictureFormatOfPath(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // A dot followed by a slash belongs to a directory: "a.b/score" has no format, while
    // "out/score.PNG" is Png. A trailing dot leaves an empty name, which matches none.
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return std::nullopt;
    return PictureFormatNamed(path.substr(dot + 1));
}

}  // namespace discant
