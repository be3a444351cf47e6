// discant-cli export into pictures: the piece reaches the drawing helper whole, a refusal or a
// failure writes nothing, and a failed search still draws the cantus.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/exchange_commands.h"
#include "playback/tests/rendering.h"

namespace discant::cli {
namespace {

using analysis::ScratchFile;

// What one export left behind. The bytes are whatever lies at the output path afterwards, so they
// stay empty when no file can be read there.
struct Exported {
    int status = -1;
    std::string out, err, bytes;
};

// Runs the command in process, with string streams standing in for standard output and standard
// error. The file is read back whatever the status, because a search that finds nothing still
// writes a picture. If the file cannot be opened, the stream iterator equals the end at once and
// the bytes are empty.
Exported Export(const ExportOptions& options) {
    std::ostringstream out, err;
    Exported exported;
    exported.status = RunExport(options, out, err);
    exported.out = out.str();
    exported.err = err.str();
    std::ifstream file(options.output, std::ios::binary);
    exported.bytes.assign(std::istreambuf_iterator<char>(file), {});
    return exported;
}

// The seed is fixed so that two calls differ only in their output path, which the byte-for-byte
// comparison of two pictures relies on. The format is left unset, so the extension has to decide
// it unless a test sets one.
ExportOptions SolvedSample(const std::string& output) {
    ExportOptions options;
    options.sample = "Ion3";
    options.solve = true;
    options.seed = 1;
    options.output = output;
    return options;
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& png) {
    // PNG numbers are four bytes, highest first. Each char goes through unsigned char because a
    // byte above 127 could otherwise turn negative and set all the higher bits. Width 1560 is
    // stored as 0, 0, 6, 24, and 6 * 256 + 24 gives it back.
    const auto at = [&](std::size_t i) {
        return int((unsigned char)png[i]) << 24 | int((unsigned char)png[i + 1]) << 16 |
               int((unsigned char)png[i + 2]) << 8 | int((unsigned char)png[i + 3]);
    };
    // Eight bytes of signature, four of chunk length and four of chunk name come first, so the
    // width starts at 16 and the height at 20. Fewer than 24 bytes, an empty file included, give 0
    // by 0 instead of a read past the end.
    return png.size() < 24 ? std::pair(0, 0) : std::pair(at(16), at(20));
}

TEST(PictureExport, EachFormatByOptionOrExtension) {
    // The extension .picture names no format, so the last export below succeeds only through its
    // format option.
    const ScratchFile pdf(".pdf"), svg(".svg"), png(".png"), named(".picture");
    const Exported asPdf = Export(SolvedSample(pdf.Path()));
    ASSERT_EQ(asPdf.status, kExitOk) << asPdf.err;
    EXPECT_TRUE(asPdf.bytes.starts_with("%PDF-")) << asPdf.bytes.substr(0, 8);
    EXPECT_EQ(asPdf.err, "") << "the helper's own notes stay quiet";

    ExportOptions withRows = SolvedSample(svg.Path());
    withRows.intervals = true;
    const Exported asSvg = Export(withRows);
    ASSERT_EQ(asSvg.status, kExitOk) << asSvg.err;
    EXPECT_NE(asSvg.bytes.find("<svg"), std::string::npos);
    EXPECT_NE(asSvg.bytes.find(">P5 </text>"), std::string::npos) << "an interval label as text";

    const Exported asPng = Export(SolvedSample(png.Path()));
    ASSERT_EQ(asPng.status, kExitOk) << asPng.err;
    EXPECT_EQ(PngSize(asPng.bytes), std::pair(1560, 620));

    ExportOptions byOption = SolvedSample(named.Path());
    // Capitals here, while the extension above is in small letters: both must lead to the same
    // format.
    byOption.format = "PNG";
    const Exported asNamed = Export(byOption);
    ASSERT_EQ(asNamed.status, kExitOk) << asNamed.err;
    EXPECT_EQ(asNamed.bytes, asPng.bytes) << "the same options draw the same picture";
}

// The text of a PDF, as pdftotext reads it.
std::string PdfText(const std::string& path) {
    std::string text;
    // The final dash sends the text to standard output, where the pipe picks it up. Without
    // pdftotext the shell still starts but yields nothing, so the result is empty and a search in
    // it fails.
    if (FILE* pipe = ::popen(("pdftotext -q '" + path + "' -").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

// A typed title heads the page, in whatever script it is written; without one, the file's name.
TEST(PictureExport, APageIsHeadedByTheTypedTitleOrElseTheFilesName) {
    const ScratchFile titled(".titled.pdf"), untitled(".untitled.pdf");
    ExportOptions options = SolvedSample(titled.Path());
    options.title = "Kyrie \u2013 \u00dcbung";
    ASSERT_EQ(Export(options).status, kExitOk);
    EXPECT_NE(PdfText(titled.Path()).find("Kyrie \u2013 \u00dcbung"), std::string::npos)
        << PdfText(titled.Path());
    ASSERT_EQ(Export(SolvedSample(untitled.Path())).status, kExitOk);
    // The stem drops only the last extension, .pdf. Comparing no more than 20 characters keeps the
    // check valid if a long name is broken or cut further on in the heading.
    const std::string stem = std::filesystem::path(untitled.Path()).stem().string().substr(0, 20);
    EXPECT_NE(PdfText(untitled.Path()).find(stem), std::string::npos) << PdfText(untitled.Path());
}

TEST(PictureExport, RefusalsAndFailuresWriteNothing) {
    // The loop can't tell a file left from before from one just written, so nothing may exist at
    // these paths when it starts.
    const ScratchFile pdf(".pdf"), text(".txt");
    // Each set of options has its own reason to be refused: an extension that names no picture, an
    // unsupported format, a soprano given together with a search for one, two soprano notes
    // against four in the cantus, an input that does not exist, and a folder that does not exist.
    // Four of them share the PDF path, so a file left by one would fail the later ones too.
    ExportOptions noFormat = SolvedSample(text.Path());
    ExportOptions badFormat = SolvedSample(pdf.Path());
    badFormat.format = "gif";
    ExportOptions sopranoAndSolve = SolvedSample(pdf.Path());
    sopranoAndSolve.soprano = "60 62";
    ExportOptions shortSoprano;
    shortSoprano.cantus = "D3 F3 E3 D3";
    shortSoprano.soprano = "A3 A3";
    shortSoprano.output = pdf.Path();
    ExportOptions missingFile;
    missingFile.file = "/nonexistent/piece.discant";
    missingFile.output = pdf.Path();
    ExportOptions noFolder = SolvedSample("/nonexistent/folder/score.pdf");
    for (const auto& options :
         {noFormat, badFormat, sopranoAndSolve, shortSoprano, missingFile, noFolder}) {
        const Exported exported = Export(options);
        EXPECT_EQ(exported.status, kExitBadInput) << options.output;
        EXPECT_TRUE(exported.err.starts_with("discant-cli: ")) << exported.err;
        EXPECT_FALSE(std::filesystem::exists(options.output)) << exported.err;
    }
}

TEST(PictureExport, AGivenSopranoOrAFailedSearchIsDrawnAsTheProgramWould) {
    const ScratchFile given(".given.svg"), failed(".failed.svg");
    ExportOptions written;
    written.cantus = "D3 F3 E3 D3";
    written.soprano = "A3 A3 C4 D4";
    written.output = given.Path();
    const Exported withSoprano = Export(written);
    ASSERT_EQ(withSoprano.status, kExitOk) << withSoprano.err;

    // No soprano keeps these rules over this cantus: the cantus alone is drawn, and solve's
    // answer is given.
    ExportOptions none;
    // The same cantus as above, so the two SVG sizes can be compared.
    none.cantus = "D3 F3 E3 D3";
    none.solve = true;
    none.seed = 1;
    none.rules = "all";
    none.output = failed.Path();
    const Exported unsolved = Export(none);
    ASSERT_EQ(unsolved.status, kExitNo) << unsolved.err;
    EXPECT_EQ(unsolved.out, "No Solution Found\n");
    EXPECT_LT(unsolved.bytes.size(), withSoprano.bytes.size()) << "four notes fewer";
}

TEST(PictureExport, APieceOfAnySpeciesIsEngravedWithItsTies) {
    const ScratchFile untied(".second.svg"), tied(".fourth.svg"), png(".fourth.png");
    ExportOptions second;
    second.cantus = "D4 F4 E4 D4";
    second.mode = "dorian";
    second.rulebook = "textbook";
    second.species = 2;
    // Bars are divided by upright strokes, one for each cantus note, and r is a rest. In the
    // fourth-species line further down, a tilde ties a note to the next one.
    second.soprano = "r A4 | A4 D5 | D5 C#5 | D5";
    second.output = untied.Path();
    const Exported halves = Export(second);
    ASSERT_EQ(halves.status, kExitOk) << halves.err;

    // Copied so that cantus, mode and rulebook stay equal. Only the species, the two tildes and
    // the output path change, which lets the path counts be compared.
    ExportOptions fourth = second;
    fourth.species = 4;
    fourth.soprano = "r A4~ | A4 D5~ | D5 C#5 | D5";
    fourth.output = tied.Path();
    const Exported syncopated = Export(fourth);
    ASSERT_EQ(syncopated.status, kExitOk) << syncopated.err;
    EXPECT_NE(syncopated.bytes.find(">Species 4, counterpoint above the cantus, D Dorian<"),
              std::string::npos);
    // Counts opening path tags. Captions are written as text elements, so their different wording
    // does not disturb the count.
    const auto paths = [](const std::string& svg) {
        std::size_t count = 0;
        for (std::size_t at = svg.find("<path"); at != std::string::npos;
             at = svg.find("<path", at + 1))
            ++count;
        return count;
    };
    // The tied pairs are A4 to A4 and D5 to D5, each adding one curve.
    EXPECT_EQ(paths(syncopated.bytes), paths(halves.bytes) + 2) << "the same notes and two ties";

    // The extension alone now switches the same piece to PNG. A missing or cut-off file would give
    // a width of 0.
    fourth.output = png.Path();
    const Exported picture = Export(fourth);
    ASSERT_EQ(picture.status, kExitOk) << picture.err;
    EXPECT_GT(PngSize(picture.bytes).first, 0);
}

}  // namespace
}  // namespace discant::cli
