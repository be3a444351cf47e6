// MusicXML of every species: Fux's examples written, read back, and read as another program's
// score; and the pair of functions that saves and opens a piece in any of Discant's formats.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "exchange/musicxml_reader.h"
#include "exchange/musicxml_writer.h"
#include "exchange/mxl_archive.h"
#include "exchange/piece_file.h"
#include "model/record_grid.h"
#include "tests/support/fux_examples.h"

namespace discant {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::FuxExample;
using testing::FuxExamples;

Bytes BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

const ScoreDetails kDetails{"Fux", "textbook"};

ImportedPiece Read(const Bytes& bytes, const ImportOptions& options = {}) {
    auto read = ReadMusicXml(bytes, options);
    if (const auto* refused = std::get_if<ExchangeRefusal>(&read)) {
        ADD_FAILURE() << refused->message;
        return {};
    }
    return std::get<ImportedPiece>(read);
}

const FuxExample& Figure(const std::vector<FuxExample>& examples, const std::string& figure) {
    for (const FuxExample& example : examples)
        if (example.figure == figure) return example;
    ADD_FAILURE() << "no figure " << figure;
    return examples.front();
}

TEST(MusicXmlSpecies, EveryExampleComesBackWholeWithItsSettings) {
    const std::vector<FuxExample> examples = FuxExamples();
    ASSERT_EQ(examples.size(), 10u);
    for (const FuxExample& example : examples) {
        SCOPED_TRACE("figure " + example.figure);
        const std::string text = MusicXmlText(example.piece, kDetails);
        for (const Bytes& bytes : {BytesOf(text), MxlArchiveOf(text)}) {
            const ImportedPiece back = Read(bytes);
            EXPECT_EQ(back.piece, example.piece);
            EXPECT_EQ(back.title, "Fux");
            EXPECT_EQ(back.rulebook, "textbook");
        }
        // The cantus alone, as typed before any counterpoint, keeps its place and species.
        Piece alone = example.piece;
        alone.voices[kCounterpointVoice].clear();
        alone.counterpointShown = false;
        EXPECT_EQ(Read(BytesOf(MusicXmlText(alone, kDetails))).piece, alone);
    }
}

// Without Discant's settings the score is one any notation program could write: the cantus is
// the part of whole notes, the species comes from the counterpoint's rhythm, the cantus's place
// from the pitches, and the mode from the key's word (a white-key mode is Modal).
TEST(MusicXmlSpecies, AScoreWithoutSettingsShowsItsSpeciesAndItsCantus) {
    for (const FuxExample& example : FuxExamples()) {
        SCOPED_TRACE("figure " + example.figure);
        std::string text = MusicXmlText(example.piece, {"Fux"});
        const std::size_t from = text.find("<miscellaneous>");
        ASSERT_NE(from, std::string::npos);
        const std::string end = "</miscellaneous>";
        text.erase(from, text.find(end) + end.size() - from);
        // Both parts of first species are whole notes: the part's name tells the cantus.
        Piece expected = example.piece;
        expected.mode = kModal;
        EXPECT_EQ(Read(BytesOf(text)).piece, expected);
    }
}

// The score another program reads: rests, values, dots, ties with their drawing, beams, the
// accidentals of a bar, the clef of each part, the key of the mode and the settings.
TEST(MusicXmlSpecies, WritesTheValuesTiesBeamsAndSignsOfAFloridLine) {
    const std::vector<FuxExample> examples = FuxExamples();
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(MusicXmlText(Figure(examples, "83").piece, kDetails).c_str()));
    const pugi::xml_node score = document.child("score-partwise");
    std::vector<std::string> fields;
    for (pugi::xml_node field :
         score.child("identification").child("miscellaneous").children("miscellaneous-field"))
        fields.push_back(std::string(field.attribute("name").as_string()) + "=" +
                         field.text().as_string());
    EXPECT_EQ(fields,
              (std::vector<std::string>{"discant-species=5", "discant-cantus-voice=upper",
                                        "discant-mode=dorian", "discant-rulebook=textbook"}));
    std::vector<pugi::xml_node> parts;
    for (pugi::xml_node part : score.children("part")) parts.push_back(part);
    ASSERT_EQ(parts.size(), 2u);
    const pugi::xml_node attributes = parts[0].child("measure").child("attributes");
    EXPECT_EQ(attributes.child("divisions").text().as_int(), 2);
    EXPECT_EQ(attributes.child("key").child("fifths").text().as_int(), 0);
    EXPECT_STREQ(attributes.child("key").child_value("mode"), "dorian");
    EXPECT_STREQ(attributes.child("clef").child_value("sign"), "G");  // the cantus, D4 to A4
    // The counterpoint below, G3 to F4: a tenor's line, on the treble staff with an 8 below.
    const pugi::xml_node tenor = parts[1].child("measure").child("attributes").child("clef");
    EXPECT_STREQ(tenor.child_value("sign"), "G");
    EXPECT_EQ(tenor.child("clef-octave-change").text().as_int(), -1);

    // Each note of the counterpoint's first four bars as "type[.] [tie marks] [beam] [sign]".
    std::vector<std::string> notes;
    int bar = 0;
    for (pugi::xml_node measure : parts[1].children("measure")) {
        if (++bar > 4) break;
        for (pugi::xml_node note : measure.children("note")) {
            std::string text =
                note.child("rest") ? "rest " : note.child("pitch").child_value("step");
            text +=
                std::to_string(note.child("duration").text().as_int()) + note.child_value("type");
            if (note.child("dot")) text += ".";
            for (pugi::xml_node tie : note.children("tie"))
                text += std::string(" tie-") + tie.attribute("type").as_string();
            for (pugi::xml_node tied : note.child("notations").children("tied"))
                text += std::string(" tied-") + tied.attribute("type").as_string();
            if (note.child("beam")) text += std::string(" ") + note.child_value("beam");
            if (note.child("accidental")) text += std::string(" ") + note.child_value("accidental");
            notes.push_back(text);
        }
    }
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "rest 4half", "D4half tie-start tied-start", "D4half tie-stop tied-stop",
                         "A2quarter", "B2quarter", "C2quarter", "G2quarter",
                         "C4half tie-start tied-start", "C2quarter tie-stop tied-stop",
                         "B1eighth begin", "A1eighth end", "B2quarter", "A2quarter"}));

    // Signs hold for their bar: the second B flat of a bar has none, the next bar's has its own.
    ASSERT_TRUE(document.load_string(MusicXmlText(Figure(examples, "55").piece, kDetails).c_str()));
    std::vector<std::string> signs;
    for (pugi::xml_node measure :
         document.child("score-partwise").child("part").children("measure")) {
        std::string bar_signs;
        for (pugi::xml_node note : measure.children("note"))
            bar_signs += note.child("accidental") ? note.child_value("accidental")[0] : '-';
        signs.push_back(bar_signs);
    }
    EXPECT_EQ(signs, (std::vector<std::string>{"----", "----", "----", "--f-", "f---", "----",
                                               "--f-", "f---", "----", "---s", "-"}));
}

// A score of two parts of whole notes, neither named as the cantus: the lower is the cantus
// unless the reader is told the upper.
TEST(MusicXmlSpecies, TheCantusOfTwoUnnamedLinesIsTheVoiceNamedOrTheLower) {
    Piece above = Figure(FuxExamples(), "5").piece;
    // In a mode of the program's own, a first-species piece above carries no settings.
    above.mode = kModal;
    std::string text = MusicXmlText(above, {"Two lines"});
    for (const char* name : {"Soprano", "Cantus firmus"}) {
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name))
            text.replace(at, std::string(name).size(), "Voice");
    }
    EXPECT_EQ(text.find("miscellaneous"), std::string::npos);
    EXPECT_EQ(Read(BytesOf(text)).piece, above);
    const Piece upper = Read(BytesOf(text), {CantusPlace::Upper}).piece;
    EXPECT_EQ(upper.cantusPlace, CantusPlace::Upper);
    EXPECT_EQ(upper.Cantus(), above.Counterpoint());
    EXPECT_EQ(upper.Counterpoint(), above.Cantus());
    EXPECT_EQ(Read(BytesOf(text), {CantusPlace::Lower}).piece, above);
}

// A counterpoint's first bar (or more, with their own <measure>s) above a cantus of whole notes,
// both counted in sixteenths.
std::string Exercise(const std::string& counterpoint, int cantusBars = 2,
                     const std::string& extraPart = "") {
    const std::string divisions = "<attributes><divisions>4</divisions></attributes>";
    std::string cantus;
    for (int bar = 1; bar <= cantusBars; ++bar)
        cantus += "<measure number=\"" + std::to_string(bar) + "\">" + (bar == 1 ? divisions : "") +
                  "<note><pitch><step>D</step><octave>4</octave></pitch><duration>16</duration>"
                  "</note></measure>";
    return "<score-partwise><part-list><score-part id=\"A\"/><score-part id=\"B\"/></part-list>"
           "<part id=\"A\"><measure number=\"1\">" +
           divisions + counterpoint + "</measure></part><part id=\"B\">" + cantus + "</part>" +
           extraPart + "</score-partwise>";
}

std::string Note(const std::string& step, int sixteenths, const std::string& extra = "") {
    return "<note><pitch><step>" + step + "</step><octave>5</octave></pitch><duration>" +
           std::to_string(sixteenths) + "</duration>" + extra + "</note>";
}

TEST(MusicXmlSpecies, RefusesWhatAPieceCannotHoldWithASentence) {
    const std::string bar = "</measure><measure number=\"2\">";
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"a tuplet", Exercise(Note("A", 16, "<time-modification/>")), "has a tuplet"},
        {"a sixteenth", Exercise(Note("A", 1) + Note("B", 15)), "shorter than an eighth"},
        {"a counterpoint past the cantus",
         Exercise(Note("A", 16) + bar + Note("B", 16) + "</measure><measure>" + Note("C", 16)),
         "goes on past the last bar of the cantus"},
        {"16 bars of whole notes", Exercise(Note("A", 8) + Note("B", 8), 16), "more than 15 bars"},
        {"a bar too full", Exercise(Note("A", 8) + Note("B", 16)), "more than a whole note"},
        {"a third part",
         Exercise(Note("A", 8) + Note("B", 8), 2, "<part id=\"C\"><measure/></part>"), "3 parts"},
        {"a chord", Exercise(Note("A", 8) + Note("C", 8, "<chord/>")), "chord"},
        {"a note of five eighths", Exercise(Note("A", 10) + Note("B", 6)), "cannot write"},
    };
    for (const auto& c : cases) {
        auto read = ReadMusicXml(BytesOf(c.text));
        const auto* refused = std::get_if<ExchangeRefusal>(&read);
        ASSERT_TRUE(refused) << c.what;
        EXPECT_NE(refused->message.find(c.says), std::string::npos)
            << c.what << ": " << refused->message;
    }
    // Two halves against a whole note a bar: second species.
    auto halves = ReadMusicXml(BytesOf(Exercise(Note("A", 8) + Note("B", 8))));
    ASSERT_TRUE(std::holds_alternative<ImportedPiece>(halves));
    EXPECT_EQ(std::get<ImportedPiece>(halves).piece.species, 2);
    EXPECT_EQ(std::get<ImportedPiece>(halves).piece.Counterpoint().size(), 2u);
}

TEST(PieceFile, SavesInTheFormatThatHoldsThePieceAndOpensEveryFormat) {
    for (const FuxExample& example : FuxExamples()) {
        SCOPED_TRACE("figure " + example.figure);
        Piece piece = example.piece;
        // First species above in a mode of the program's own goes into the records.
        if (example.figure == "5") piece.mode = kModal;
        const PieceFileFormat saving = SavingFormatOf(piece);
        EXPECT_EQ(saving,
                  example.figure == "5" ? PieceFileFormat::Composition : PieceFileFormat::MusicXml);
        for (PieceFileFormat format :
             {PieceFileFormat::Composition, PieceFileFormat::MusicXml, PieceFileFormat::Mxl}) {
            auto bytes = PieceFileBytes(piece, format, kDetails);
            if (format == PieceFileFormat::Composition && saving != format) {
                ASSERT_TRUE(std::holds_alternative<ExchangeRefusal>(bytes));
                EXPECT_NE(std::get<ExchangeRefusal>(bytes).message.find("save it as MusicXML"),
                          std::string::npos);
                continue;
            }
            auto opened = PieceOfFileBytes(std::get<Bytes>(bytes));
            ASSERT_TRUE(std::holds_alternative<PieceFileContents>(opened));
            const PieceFileContents& contents = std::get<PieceFileContents>(opened);
            EXPECT_EQ(contents.format, format);
            Piece expected = piece;
            // The records hold no mode, and their notes a key of their own.
            if (format == PieceFileFormat::Composition) {
                expected.keyNumber = contents.imported.piece.keyNumber;
                expected.mode = contents.imported.piece.mode;
            }
            EXPECT_EQ(contents.imported.piece, expected);
        }
    }
    EXPECT_EQ(PieceFileFormatOfPath("a/b.MXL"), PieceFileFormat::Mxl);
    EXPECT_EQ(PieceFileFormatOfPath("b.xml"), PieceFileFormat::MusicXml);
    EXPECT_EQ(PieceFileFormatOfPath("b.discant"), PieceFileFormat::Composition);
    EXPECT_EQ(PieceFileFormatOfPath("b.mid"), std::nullopt);
    // A damaged file of neither kind says so.
    auto damaged = PieceOfFileBytes(BytesOf("no piece"));
    ASSERT_TRUE(std::holds_alternative<ExchangeRefusal>(damaged));
    EXPECT_NE(std::get<ExchangeRefusal>(damaged).message.find("not a Discant composition"),
              std::string::npos);
}

}  // namespace
}  // namespace discant
