// Writes the fuzzer's seed corpus with the program's own writer: the empty composition, every
// sample as loaded, solved, and solved with its last note deleted, and typed flats and sharps.
// The folder is emptied first, so the corpus does not grow from run to run.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "engine/solve.h"
#include "model/spelling.h"
#include "storage/composition_file.h"
#include "storage/samples.h"
#include "tests/support/piece.h"

namespace {

using namespace discant;

void Write(const std::filesystem::path& folder, const std::string& name,
           const CompositionFileImage& image) {
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::ssize(image));
}

void Write(const std::filesystem::path& folder, const std::string& name, const Piece& piece) {
    Write(folder, name, EncodeCompositionFile(piece));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: discant_fuzz_seeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    Write(folder, "empty", Piece{});
    RandomSource random(1);
    for (const SampleCantus& sample : SampleLibrary()) {
        Piece c;
        SetSampleCantus(c, sample.records);
        const std::string name(sample.command);
        Write(folder, name + "-loaded", c);
        if (testing::SolveTypedCantus(c, DefaultRuleSwitches(), Rulebook::Classic, false, random))
            Write(folder, name + "-solved", c);
        --c.playHead;  // a deletion leaves the record behind
        Write(folder, name + "-deleted", c);
    }

    // Typed notes keep their letter and sign: B flat, A flat, F sharp, high and low.
    struct Typed {
        char name;
        int pitch;
        std::int16_t accidental;
    };
    const Typed notes[] = {{'B', 46, kFlat},
                           {'A', 44, kFlat},
                           {'F', 54, kSharp},
                           {'G', 103, kNoAccidental},
                           {'A', 45, kNoAccidental}};
    Grid typed{};
    std::size_t position = 1;
    for (const Typed& note : notes) {
        NoteRecord& r = typed[position++][kCantus];
        SpellRecord(r, note.pitch);
        r.name = note.name;
        r.accidental = note.accidental;
        r.octave = DrawnOctave(note.pitch, note.accidental);
    }
    Write(folder, "typed", EncodeCompositionFile(6, typed));
    return 0;
}
