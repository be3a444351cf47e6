// Writes the MusicXML fuzzer's seed corpus with Discant's own writer: every sample solved, as a
// score and as an archive, a lone cantus, a partial soprano and typed flats in each key mode, and
// Fux's examples of every species, the cantus below and above, with and without Discant's
// settings. The folder is emptied first, so the corpus does not grow from run to run.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/solve.h"
#include "exchange/musicxml_writer.h"
#include "exchange/mxl_archive.h"
#include "exchange/written_pitch.h"
#include "storage/samples.h"
#include "tests/support/fux_examples.h"
#include "tests/support/piece.h"

namespace {

using namespace discant;

void Write(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::ssize(bytes));
}

void WriteBoth(const std::filesystem::path& folder, const std::string& name,
               const std::string& text) {
    Write(folder / (name + ".musicxml"), text);
    const std::vector<std::uint8_t> archive = MxlArchiveOf(text);
    Write(folder / (name + ".mxl"),
          std::string_view(reinterpret_cast<const char*>(archive.data()), archive.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: discant_musicxml_fuzz_seeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    RuleSwitchSet rules = DefaultRuleSwitches();
    rules[11] = rules[18] = 0;
    for (const SampleCantus& sample : SampleLibrary()) {
        Piece c;
        SetSampleCantus(c, sample.records);
        const std::string name(sample.command);
        WriteBoth(folder, name + "-cantus", MusicXmlText(PieceOnScore(c, false), {name}));
        RandomSource random(1);
        if (testing::SolveTypedCantus(c, rules, Rulebook::Classic, false, random))
            WriteBoth(folder, name + "-solved", MusicXmlText(NotesOnScore(c), {name}));
    }

    // Typed flats, a soprano that stops half way, in each key mode.
    const WrittenPitch cantus[] = {{'F', 0, 3}, {'B', -1, 3}, {'A', 0, 3}, {'G', -1, 3}};
    Grid records{};
    for (std::size_t i = 0; i < std::size(cantus); ++i)
        records[i + 1][kCantus] = *RecordOf(cantus[i], kCantus);
    records[1][kSoprano] = *RecordOf({'C', 1, 4}, kSoprano);
    records[2][kSoprano] = *RecordOf({'D', -1, 4}, kSoprano);
    Piece typed = testing::PieceOfRecords(records, 5, 4, true);
    for (int mode : {kMajor, kMinor, kModal, kPenta}) {
        typed.mode = static_cast<std::int16_t>(mode);
        WriteBoth(folder, "typed-" + std::to_string(mode),
                  MusicXmlText(NotesOnScore(typed), {"typed"}));
    }

    for (const testing::FuxExample& example : testing::FuxExamples()) {
        const std::string name = "fux-" + example.figure;
        std::string text = MusicXmlText(example.piece, {name, "textbook"});
        WriteBoth(folder, name, text);
        // As another program would write it: without Discant's settings.
        const std::size_t from = text.find("<miscellaneous>");
        const std::string end = "</miscellaneous>";
        text.erase(from, text.find(end) + end.size() - from);
        WriteBoth(folder, name + "-foreign", text);
    }
    return 0;
}
