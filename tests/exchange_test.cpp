/*
 * Tests the conversion of pieces to and from exchange formats below the command line: spelling,
 * key signatures, MusicXML, its compressed archive, MIDI and the choice of format. The round-trip
 * tests build a Piece, reduce it to the notes on its score, write it, decode it and compare the
 * two record by record. Reader tests put their scores together from strings instead, so they do
 * not depend on the writer, and MIDI files are taken apart into timed events by a small parser.
 * Throughout, grid positions count from 1 and the play head stands one past the last note.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/solve.h"
#include "exchange/export_format.h"
#include "exchange/midi_writer.h"
#include "exchange/musicxml_reader.h"
#include "exchange/musicxml_writer.h"
#include "exchange/mxl_archive.h"
#include "exchange/written_pitch.h"
#include "model/key_signature.h"
#include "model/spelling.h"
#include "storage/samples.h"
#include "support/fux_examples.h"
#include "support/piece.h"

namespace discant {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// The default rules without the two that leave some samples with no soprano at all.
RuleSwitchSet RulesSolvingEverySample() {
    RuleSwitchSet rules = DefaultRuleSwitches();
    rules[11] = 0;
    rules[18] = 0;
    return rules;
}

// The random source always starts from 1, so each sample gets the same soprano on every run. A
// failed solve is reported with the sample's name and the piece is returned all the same.
Piece SolvedSample(const SampleCantus& sample, int keyMode = kModal) {
    Piece c;
    c.mode = static_cast<std::int16_t>(keyMode);
    SetSampleCantus(c, sample.records);
    RandomSource random(1);
    EXPECT_TRUE(
        testing::SolveTypedCantus(c, RulesSolvingEverySample(), Rulebook::Classic, false, random))
        << sample.command;
    return c;
}

// A cantus typed with flats, as the entry field stores them: "F", "Bb", "A", "Gb", "Cb1", "F".
Piece TypedFlatCantus() {
    Grid grid{};
    // Each spelling stands beside the pitch it must give. The octave belongs to the letter, so C
    // flat 4 is 60 - 1 = 59, below middle C, though its octave number is 4.
    const std::pair<WrittenPitch, int> typed[] = {
        {{'F', 0, 3}, 53},  {{'B', -1, 3}, 58}, {{'A', 0, 3}, 57},
        {{'G', -1, 3}, 54}, {{'C', -1, 4}, 59}, {{'F', 0, 3}, 53},
    };
    int p = 1;
    for (const auto& [written, pitch] : typed) {
        NoteRecord& record = grid[static_cast<std::size_t>(p++)][kCantus];
        record = *RecordOf(written, kCantus);
        EXPECT_EQ(record.pitch, pitch);
    }
    // After six notes p is 7: the play head goes one past the last note, and the length is 6.
    return testing::PieceOfRecords(grid, p, p - 1);
}

// The notes a score shows of the piece, with its counterpoint or without.
Piece OnScore(Piece c, bool shown) {
    // The piece was passed by value, so the caller's own setting is not touched.
    c.counterpointShown = shown;
    return NotesOnScore(c);
}

// The title ends in a control character that XML 1.0 cannot hold. Every round trip through this
// helper therefore also shows that the writer replaces it, as an unreadable document would fail to
// decode.
std::string MusicXmlOf(const Piece& c, bool sopranoShown = true) {
    Piece shown = c;
    shown.counterpointShown = sopranoShown;
    return MusicXmlText(NotesOnScore(shown), {"Exercise\x01"});
}

// For input that must decode: a refusal fails the test, which then goes on with an empty Piece.
// Tests that expect a refusal call DecodeMusicXml themselves.
Piece Decoded(const Bytes& bytes) {
    auto decoded = DecodeMusicXml(bytes);
    if (const auto* refused = std::get_if<ExchangeRefusal>(&decoded)) {
        ADD_FAILURE() << refused->message;
        return {};
    }
    return std::get<Piece>(decoded);
}

// What an exchange must carry of a piece.
void ExpectSamePiece(const Piece& got, const Piece& expected, bool withSoprano,
                     const std::string& context) {
    SCOPED_TRACE(context);
    const Grid gotNotes = GridOf(got), expectedNotes = GridOf(expected);
    // Measured against the play head and not the expected piece's own length, because the notes
    // before the play head are what is carried over: with a play head of 7, six notes must come
    // back.
    EXPECT_EQ(got.lengthOfPiece, expected.playHead - 1);
    EXPECT_EQ(got.playHead, expected.playHead);
    EXPECT_EQ(got.mode, expected.mode);
    // The key comes from the first cantus note and not from the expected piece's key field: a
    // cantus starting on 53 gives 5.
    EXPECT_EQ(got.keyNumber, PitchClass(expectedNotes[1][kCantus].pitch));
    for (int p = 1; p < expected.playHead; ++p) {
        const auto& want = expectedNotes[static_cast<std::size_t>(p)];
        const auto& have = gotNotes[static_cast<std::size_t>(p)];
        EXPECT_EQ(have[kCantus], want[kCantus]) << "cantus at " << p;
        // Without a soprano each position must equal a blank record, so no trace of one may come
        // through.
        EXPECT_EQ(have[kSoprano], withSoprano ? want[kSoprano] : NoteRecord{})
            << "soprano at " << p;
    }
}

TEST(WrittenPitch, SpellsAnImportedNoteAsTheProgramStoresIt) {
    struct Case {
        WrittenPitch written;
        int pitch;
        char name;
        // Stored octaves change at A and not at C: B3 and C4 are both in 6, A1 is in 4, A flat 2
        // in 5 and G6 in 8. An altered note takes the octave of its letter, so C flat 4 stays in
        // 6.
        std::int16_t accidental, octave;
    };
    // Single alterations keep the letter as written, even for C flat and E sharp. Double ones are
    // respelled: C double sharp is 60 + 2 = 62 and is stored as a plain D, and so is E double
    // flat, 64 - 2.
    const Case cases[] = {
        {{'C', 0, 4}, 60, 'C', kNoAccidental, 6},
        {{'F', 1, 4}, 66, 'F', kSharp, 6},
        {{'B', -1, 3}, 58, 'B', kFlat, 6},
        {{'A', -1, 2}, 44, 'A', kFlat, 5},  // drawn beside A 45, as typed
        {{'C', -1, 4}, 59, 'C', kFlat, 6},  // a typed C flat keeps its letter
        {{'F', -1, 4}, 64, 'F', kFlat, 6},  // and so does F flat
        {{'E', 1, 4}, 65, 'E', kSharp, 6},  // E sharp in F sharp major stays E sharp
        {{'B', 1, 3}, 60, 'B', kSharp, 6},  // drawn beside B 59, octave 6
        {{'C', 2, 4}, 62, 'D', kNoAccidental, 6},
        {{'E', -2, 4}, 62, 'D', kNoAccidental, 6},
        {{'A', 0, 1}, 33, 'A', kNoAccidental, 4},
        {{'G', 0, 6}, 91, 'G', kNoAccidental, 8},
    };
    for (const Case& c : cases) {
        const std::string name = PitchText(c.written);
        const std::optional<NoteRecord> record = RecordOf(c.written, kSoprano);
        ASSERT_TRUE(record) << name;
        EXPECT_EQ(record->pitch, c.pitch) << name;
        EXPECT_EQ(record->name, c.name) << name;
        EXPECT_EQ(record->accidental, c.accidental) << name;
        EXPECT_EQ(record->octave, c.octave) << name;
        EXPECT_EQ(record->voice, kSoprano) << name;
        EXPECT_EQ(record->filled, 1) << name;
        std::uint8_t shift = 0;
        // The ledger lines follow from the sounding pitch alone; shift is an output the call
        // requires but this test does not check.
        EXPECT_EQ(record->ledgerLines, GetLegerLines(c.pitch, shift)) << name;
        // What is stored is written back the same way, unless it had to be respelled.
        if (record->name == c.written.step) {
            EXPECT_EQ(WrittenPitchOf(*record), c.written) << name;
        }
    }
    // Both lie one semitone outside the range whose ends, A1 (33) and G6 (91), are accepted in the
    // table above.
    EXPECT_FALSE(RecordOf({'G', 1, 1}, kCantus));  // G#1, 32
    EXPECT_FALSE(RecordOf({'G', 1, 6}, kCantus));  // G#6, 92
}

// The stored pitch has the last word. Letter and sign are kept only if together they give that
// pitch: D without a sign is not 60, so C4 is written, but B with a sharp is 59 + 1 = 60 and is
// kept as B sharp 3.
TEST(WrittenPitch, ALetterThatDoesNotNameThePitchYieldsToThePitch) {
    NoteRecord record;
    SpellRecord(record, 60);
    record.name = 'D';  // as a damaged file could leave it
    EXPECT_EQ(WrittenPitchOf(record), (WrittenPitch{'C', 0, 4}));
    record.name = 'B';
    record.accidental = kSharp;  // B sharp 60 is whole again
    EXPECT_EQ(WrittenPitchOf(record), (WrittenPitch{'B', 1, 3}));
}

TEST(KeySignature, FollowsTheTonicAsSpelledAndTheKeyMode) {
    struct Case {
        WrittenPitch tonic;
        int mode;
        // Sharps count up from zero and flats down, as in MusicXML.
        int fifths;
        // Empty where the modal key has no mode name for its tonic, as on C sharp.
        std::string_view word;
    };
    // The spelling decides between keys that sound alike: C sharp major has 7 sharps and D flat
    // major 5 flats. D sharp major would need 9 sharps, so it gets the 3 flats of E flat major. A
    // mode takes the signature of the major scale that shares its notes: G dorian has the one flat
    // of F major.
    const Case cases[] = {
        {{'C', 0, 4}, kMajor, 0, "major"},        {{'D', 0, 4}, kMajor, 2, "major"},
        {{'B', -1, 3}, kMajor, -2, "major"},      {{'D', 1, 4}, kMajor, -3, "major"},
        {{'C', 1, 4}, kMajor, 7, "major"},        {{'D', -1, 4}, kMajor, -5, "major"},
        {{'A', 0, 3}, kMinor, 0, "minor"},        {{'C', 1, 4}, kMinor, 4, "minor"},
        {{'F', 0, 3}, kMinor, -4, "minor"},       {{'D', 0, 4}, kModal, 0, "dorian"},
        {{'E', 0, 4}, kModal, 0, "phrygian"},     {{'C', 1, 4}, kModal, 0, ""},
        {{'F', 1, 4}, kPenta, 6, "pentatonic"},   {{'G', -1, 4}, kPenta, -6, "pentatonic"},
        {{'G', 0, 4}, kDorian, -1, "dorian"},     {{'F', 1, 4}, kDorian, 4, "dorian"},
        {{'A', 0, 4}, kPhrygian, -1, "phrygian"}, {{'D', 0, 4}, kMixolydian, 1, "mixolydian"},
        {{'B', -1, 3}, kLydian, -1, "lydian"},    {{'G', 0, 4}, kAeolian, -2, "aeolian"},
        {{'E', 0, 4}, kIonian, 4, "ionian"},
    };
    for (const Case& c : cases) {
        const KeySignature key =
            KeySignatureOf({c.tonic.step, static_cast<std::int8_t>(c.tonic.alter)}, c.mode);
        EXPECT_EQ(key.fifths, c.fifths) << PitchText(c.tonic) << ' ' << c.mode;
        EXPECT_EQ(key.mode, c.word) << PitchText(c.tonic) << ' ' << c.mode;
        // The names of church modes are read back as kModal, as "lydian" shows below, so those
        // modes could not return as themselves and are left out here.
        if (!c.word.empty() && !IsChurchMode(c.mode)) {
            EXPECT_EQ(KeyModeOfWord(c.word), c.mode) << c.word;
        }
    }
    EXPECT_EQ(KeyModeOfWord("lydian"), kModal);
    EXPECT_EQ(KeyModeOfWord("none"), std::nullopt);
    // Sharps in the order F C G, flats in the order B E A.
    EXPECT_EQ(SignatureAlter(2, 'F'), 1);
    // With two sharps F and C are raised and G is not; with two flats E is lowered and A is not.
    // Seven of either reach every letter, down to the last in the order.
    EXPECT_EQ(SignatureAlter(2, 'C'), 1);
    EXPECT_EQ(SignatureAlter(2, 'G'), 0);
    EXPECT_EQ(SignatureAlter(-2, 'E'), -1);
    EXPECT_EQ(SignatureAlter(-2, 'A'), 0);
    EXPECT_EQ(SignatureAlter(7, 'B'), 1);
    EXPECT_EQ(SignatureAlter(-7, 'F'), -1);
    EXPECT_EQ(SignatureAlter(0, 'B'), 0);
}

// The score as a test reads it back.
struct ScoreReading {
    pugi::xml_document document;
    // A handle into document, so it is valid only as long as this object lives. It is empty if the
    // text did not parse or has another root, which a test can check before going on.
    pugi::xml_node score;

    explicit ScoreReading(const std::string& text) {
        EXPECT_TRUE(document.load_string(text.c_str()));
        score = document.child("score-partwise");
    }
    std::vector<pugi::xml_node> Parts() const {
        std::vector<pugi::xml_node> parts;
        for (pugi::xml_node part : score.children("part")) parts.push_back(part);
        return parts;
    }
};

TEST(MusicXmlWriter, WritesTwoPartsOfWholeNotesInTheKeyOfThePiece) {
    Piece typed;
    // F major: the B flat needs no sign, a B natural and an A sharp do.
    testing::SetPiece(typed, {53, 55, 57, 59, 58, 57, 53}, {65, 64, 65, 67, 70, 72, 0});
    Grid grid = GridOf(typed);
    // SetPiece is given bare pitches, so the spellings that matter are put in by hand. Pitch 70
    // occurs twice in the soprano: as A sharp at position 4, which needs a sign, and as B flat at
    // 5, which the signature of F major covers.
    grid[5][kSoprano] = *RecordOf({'B', -1, 4}, kSoprano);
    grid[4][kSoprano] = *RecordOf({'A', 1, 4}, kSoprano);
    grid[4][kCantus] = *RecordOf({'B', 0, 3}, kCantus);
    grid[5][kCantus] = *RecordOf({'B', -1, 3}, kCantus);
    Piece c = testing::PieceOfRecords(grid, typed.playHead, typed.lengthOfPiece);
    c.mode = kMajor;
    const std::string text = MusicXmlOf(c);
    const ScoreReading reading(text);
    ASSERT_TRUE(reading.score);
    EXPECT_STREQ(reading.score.attribute("version").as_string(), "4.0");
    // The document type is looked for in the text because pugixml drops it when parsing with its
    // default options.
    EXPECT_NE(text.find("<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0"),
              std::string::npos);
    // The control character at the end of the title has become a space.
    EXPECT_STREQ(reading.score.child("work").child_value("work-title"), "Exercise ");
    std::vector<std::string> names;
    for (pugi::xml_node part : reading.score.child("part-list").children("score-part"))
        names.push_back(part.child_value("part-name"));
    EXPECT_EQ(names, (std::vector<std::string>{"Soprano", "Cantus firmus"}));

    const auto parts = reading.Parts();
    ASSERT_EQ(parts.size(), 2u);
    const struct {
        const char* clef;
        std::vector<std::string> accidentals;  // per bar, "" without a sign
    } expected[] = {
        {"G", {"", "", "", "sharp", "", "", ""}},
        {"F", {"", "", "", "natural", "", "", ""}},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        const pugi::xml_node first = parts[i].child("measure");
        EXPECT_STREQ(first.child("attributes").child("clef").child_value("sign"), expected[i].clef);
        EXPECT_EQ(first.child("attributes").child("key").child("fifths").text().as_int(), -1);
        EXPECT_STREQ(first.child("attributes").child("key").child_value("mode"), "major");
        std::vector<std::string> accidentals;
        int bars = 0;
        for (pugi::xml_node measure : parts[i].children("measure")) {
            ++bars;
            EXPECT_EQ(measure.attribute("number").as_int(), bars);
            EXPECT_EQ(
                std::distance(measure.children("note").begin(), measure.children("note").end()), 1);
            const pugi::xml_node note = measure.child("note");
            // Divisions are counted per quarter note, so a whole note lasts four times that
            // number, whatever value the writer chose.
            EXPECT_EQ(note.child("duration").text().as_int(),
                      4 * first.child("attributes").child("divisions").text().as_int());
            accidentals.push_back(note.child_value("accidental"));
            const bool last = bars == 7;
            // A missing element reads as an empty string, so this one comparison requires the
            // closing barline in bar 7 and its absence in the six before.
            EXPECT_EQ(std::string(measure.child("barline").child_value("bar-style")),
                      last ? "light-heavy" : "");
        }
        EXPECT_EQ(accidentals, expected[i].accidentals);
    }
    // The soprano's missing last note is a bar's rest.
    EXPECT_TRUE(parts[0].last_child().child("note").child("rest"));
}

// The clef follows how high the cantus lies, and the samples cover both outcomes. With the soprano
// not shown there must be one part and no empty staff for the missing voice.
TEST(MusicXmlWriter, PutsAHighCantusOnTheTrebleStaffAndALoneCantusInItsOwnPart) {
    struct Case {
        const char* sample;
        const char* clef;
    };
    for (const Case& c : {Case{"Ion3", "F"}, Case{"Dor1", "G"}, Case{"Aeo2", "F"},
                          Case{"Dor3", "F"}, Case{"Lyd1", "G"}}) {
        Piece piece;
        SetSampleCantus(piece, FindSample(c.sample)->records);
        const ScoreReading reading(MusicXmlOf(piece, false));
        const auto parts = reading.Parts();
        ASSERT_EQ(parts.size(), 1u) << c.sample;
        EXPECT_STREQ(reading.score.child("part-list").child("score-part").child_value("part-name"),
                     "Cantus firmus");
        EXPECT_STREQ(
            parts[0].child("measure").child("attributes").child("clef").child_value("sign"), c.clef)
            << c.sample;
    }
}

// Both containers are given the same text, so a failure in the archive alone points to the packing
// and not to the notes.
TEST(MusicXmlRoundTrip, EverySampleSolvedComesBackAsItWent) {
    for (const SampleCantus& sample : SampleLibrary()) {
        const Piece c = SolvedSample(sample);
        const std::string text = MusicXmlOf(c);
        ExpectSamePiece(Decoded(BytesOf(text)), c, true, std::string(sample.command) + " xml");
        ExpectSamePiece(Decoded(MxlArchiveOf(text)), c, true, std::string(sample.command) + " mxl");
    }
}

TEST(MusicXmlRoundTrip, KeepsTypedFlatsKeyModesAPartialSopranoAndALoneCantus) {
    Piece c = TypedFlatCantus();
    // The key mode changes the signature and so which notes need a printed sign, but the records
    // read back must be the same each time.
    for (int mode : {kMajor, kMinor, kModal, kPenta}) {
        c.mode = static_cast<std::int16_t>(mode);
        ExpectSamePiece(Decoded(BytesOf(MusicXmlOf(c, false))), c, false,
                        "flats, mode " + std::to_string(mode));
    }
    // A soprano found only in part: rests where it has no note.
    Grid partial = GridOf(c);
    // Three notes against a cantus of six. D flat 5 and C sharp 5 are the same pitch, 73, so they
    // come back right only if the letters travel with them.
    partial[1][kSoprano] = *RecordOf({'A', 0, 4}, kSoprano);
    partial[2][kSoprano] = *RecordOf({'D', -1, 5}, kSoprano);
    partial[3][kSoprano] = *RecordOf({'C', 1, 5}, kSoprano);
    // PieceOfRecords builds a new piece from the notes alone, so the mode, now kPenta from the
    // last turn of the loop, is carried over by hand.
    const std::int16_t mode = c.mode;
    c = testing::PieceOfRecords(partial, c.playHead, c.lengthOfPiece);
    c.mode = mode;
    const Piece back = Decoded(BytesOf(MusicXmlOf(c, true)));
    ExpectSamePiece(back, c, true, "partial soprano");
    EXPECT_TRUE(back.counterpointShown);
    // A soprano crossing below the cantus stays the soprano: its part says so.
    Piece crossing;
    // The cantus starts on 62 and the soprano on 57, so a reader that took the higher part for the
    // soprano would swap the voices.
    testing::SetPiece(crossing, {62, 64, 65}, {57, 59, 60});
    crossing.counterpointShown = true;
    ExpectSamePiece(Decoded(BytesOf(MusicXmlOf(crossing))), crossing, true, "crossing");
    // A soprano on the model but not on the score stays behind.
    const Piece alone = Decoded(BytesOf(MusicXmlOf(c, false)));
    ExpectSamePiece(alone, c, false, "cantus alone");
    EXPECT_FALSE(alone.counterpointShown);
}

// A score as a notation program might write it, around the notes of each part.
std::string Score(const std::vector<std::string>& parts, const std::string& before = "") {
    // The extra text goes between the XML declaration and the root element, the place for a
    // document type.
    std::string text = "<?xml version=\"1.0\"?>" + before + "<score-partwise version=\"3.1\">";
    text += "<part-list>";
    // Identifiers count from 0 and names from 1, so part P0 is "Voice 1". Refusal messages quote
    // the name.
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += "<score-part id=\"P" + std::to_string(i) + "\"><part-name>Voice " +
                std::to_string(i + 1) + "</part-name></score-part>";
    text += "</part-list>";
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += "<part id=\"P" + std::to_string(i) + "\">" + parts[i] + "</part>";
    return text + "</score-partwise>";
}

// An alteration of 0 is left out altogether, as scores usually do. Every note lasts 2 units, and
// the extra elements, such as a tie, chord or grace mark, follow the duration.
std::string Note(const std::string& step, int octave, const std::string& extra = "",
                 int alter = 0) {
    return "<note><pitch><step>" + step + "</step>" +
           (alter != 0 ? "<alter>" + std::to_string(alter) + "</alter>" : "") + "<octave>" +
           std::to_string(octave) + "</octave></pitch><duration>2</duration>" + extra + "</note>";
}

std::string Bar(int number, const std::string& content) {
    return "<measure number=\"" + std::to_string(number) + "\">" + content + "</measure>";
}

// Each string is the content of one bar, numbered from 1; it may hold several notes or any other
// elements.
std::string Bars(const std::vector<std::string>& notes) {
    std::string text;
    for (std::size_t i = 0; i < notes.size(); ++i) text += Bar(static_cast<int>(i + 1), notes[i]);
    return text;
}

// A part with the same note in each bar, for tests in which only the number of notes matters.
std::string Line(int count, const std::string& step = "C", int octave = 4) {
    return Bars(std::vector<std::string>(static_cast<std::size_t>(count), Note(step, octave)));
}

const std::string kRest = "<note><rest/><duration>2</duration></note>";

TEST(MusicXmlReader, TakesNotesOneAgainstOneWhateverTheirLengths) {
    // Two half notes a bar, the upper part listed second, a tie holding one note over the bar,
    // a rest closing each part, and a second key change that does not matter.
    const std::string upper = Bar(1, Note("A", 4) + Note("B", 4, "<tie type=\"start\"/>")) +
                              Bar(2, Note("B", 4, "<tie type=\"stop\"/>") + Note("C", 5)) +
                              Bar(3, Note("D", 5, "", -1) + kRest);
    const std::string lower =
        Bar(1, "<attributes><key><fifths>1</fifths><mode>minor</mode></key></attributes>" +
                   Note("D", 3) + Note("E", 3)) +
        Bar(2, "<attributes><key><fifths>2</fifths><mode>major</mode></key></attributes>" +
                   Note("F", 3, "", 1) + Note("G", 3)) +
        Bar(3, kRest + kRest);
    // Notes are paired by their order and not by their time. The upper part is A4, B4 tied over
    // the bar, C5, D flat 5; the tied B counts once, so C5 meets the cantus's third note, F sharp
    // 3, though it sounds later. That leaves four notes in each voice, and the closing rests add
    // nothing.
    const Piece c = Decoded(BytesOf(Score({lower, upper})));
    EXPECT_EQ(c.lengthOfPiece, 4);
    EXPECT_EQ(c.playHead, 5);
    // The tonic is the pitch class of the first cantus note, D3: 50 mod 12 is 2. The signature of
    // one sharp with "minor" would suggest E, but it supplies only the mode.
    EXPECT_EQ(c.keyNumber, 2);
    EXPECT_EQ(c.mode, kMinor);
    EXPECT_TRUE(c.counterpointShown);
    const int cantus[] = {50, 52, 54, 55}, soprano[] = {69, 71, 72, 73};
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(GridOf(c)[static_cast<std::size_t>(p)][kCantus].pitch, cantus[p - 1]) << p;
        EXPECT_EQ(GridOf(c)[static_cast<std::size_t>(p)][kSoprano].pitch, soprano[p - 1]) << p;
    }
    EXPECT_EQ(GridOf(c)[4][kSoprano].name, 'D');
    EXPECT_EQ(GridOf(c)[4][kSoprano].accidental, kFlat);

    // One part is the cantus, with the default key mode.
    const Piece alone = Decoded(BytesOf(Score({Line(15, "E", 3)})));
    EXPECT_EQ(alone.lengthOfPiece, 15);
    EXPECT_EQ(alone.mode, kModal);
    EXPECT_FALSE(alone.counterpointShown);
    EXPECT_EQ(GridOf(alone)[15][kCantus].pitch, 52);
    EXPECT_EQ(GridOf(alone)[1][kSoprano], NoteRecord{});
}

TEST(MusicXmlReader, RefusesWhatDiscantCannotHold) {
    // The longest line that is accepted, so where it is combined with others the refusal must come
    // from something else, such as the third part or the longer voice.
    const std::string fifteen = Line(15);
    struct Case {
        const char* what;
        std::string text;
        const char* says;  // a piece of the message
    };
    // Each row breaks one rule, and the fragment shows that the right rule was reported. A6 is 93
    // and G1 is 31, outside the range of 33 to 91. An overlong bar number is cut to eight
    // characters in the message. The last row is blanks one byte over the limit; it must be called
    // too large and not "not MusicXML", so size is checked before parsing.
    const Case cases[] = {
        {"text", "just some words", "not MusicXML"},
        {"XML of another kind", "<html><body/></html>", "not a MusicXML score"},
        {"a timewise score", "<score-timewise/>", "timewise"},
        {"no parts", Score({}), "no parts"},
        {"three parts", Score({fifteen, fifteen, fifteen}), "3 parts"},
        {"16 notes", Score({Line(16)}), "more than 15 notes"},
        {"16 notes in the upper part", Score({fifteen, Line(16, "C", 5)}), "more than 15"},
        {"a chord", Score({Bars({Note("C", 4), Note("E", 4, "<chord/>")})}), "chord"},
        {"a grace note", Score({Bars({Note("C", 4, "<grace/>")})}), "grace"},
        {"two voices", Score({Bars({Note("C", 4) + "<backup><duration>2</duration></backup>"})}),
         "second voice"},
        {"a drum", Score({Bars({"<note><unpitched/><duration>1</duration></note>"})}),
         "without a pitch"},
        {"a note too high", Score({Bars({Note("A", 6)})}), "A6 in the part \"Voice 1\", bar 1"},
        {"a note too low", Score({Bars({Note("G", 1)})}), "(A1 to G6)"},
        {"a bad step",
         Score({Bars({"<note><pitch><step>H</step><octave>4</octave></pitch></note>"})}),
         "no pitch Discant can read"},
        {"a rest inside the cantus", Score({Bars({Note("C", 4), kRest, Note("D", 4)})}),
         "has a rest"},
        {"a soprano longer than the cantus", Score({Line(3, "C", 3), Line(4, "C", 5)}),
         "more notes than the cantus"},
        {"only rests", Score({Bars({kRest})}), "has no notes"},
        {"a long bar number",
         Score({"<measure number=\"" + std::string(1000, '7') + "\">" + Note("C", 4, "<chord/>") +
                "</measure>"}),
         "\"Voice 1\", bar 77777777... has a chord"},
        {"too large", std::string(kLargestMusicXmlFile + 1, ' '), "too large"},
    };
    for (const Case& c : cases) {
        auto decoded = DecodeMusicXml(BytesOf(c.text));
        const auto* refused = std::get_if<ExchangeRefusal>(&decoded);
        ASSERT_TRUE(refused) << c.what;
        EXPECT_NE(refused->message.find(c.says), std::string::npos)
            << c.what << ": " << refused->message;
    }
    // Alterations are decimal numbers: a whole one is a sign, with blanks or a fraction of
    // nought; any other is a microtone.
    const auto withAlter = [](const std::string& alter) {
        std::string text = Score({Bars({Note("C", 4)})});
        // Inserted just before the octave, so the element stands between step and octave as in a
        // real score.
        text.replace(text.find("<octave>"), 0, "<alter>" + alter + "</alter>");
        return DecodeMusicXml(BytesOf(text));
    };
    for (const char* sharp : {"1", " 1.0\n", "+1"}) {
        auto decoded = withAlter(sharp);
        ASSERT_TRUE(std::holds_alternative<Piece>(decoded)) << sharp;
        // Cantus() counts its notes from 0, unlike the grid. C4 is 60, and each of these spellings
        // raises it to 61.
        EXPECT_EQ(std::get<Piece>(decoded).Cantus()[0].pitch, 61) << sharp;
    }
    auto microtone = withAlter("0.5");
    ASSERT_TRUE(std::holds_alternative<ExchangeRefusal>(microtone));
    EXPECT_EQ(std::get<ExchangeRefusal>(microtone).message,
              "A note in the part \"Voice 1\", bar 1 lies between the keys (a microtone).");
    // A comma is not a decimal point in MusicXML. Reading the number only as far as the comma
    // would give 0 and accept the note as a plain C.
    EXPECT_TRUE(std::holds_alternative<ExchangeRefusal>(withAlter("0,5")));
}

TEST(MusicXmlReader, DoesNotExpandEntitiesOfTheDocument) {
    // Nine levels of ten: a reader that expanded them would make a billion copies.
    std::string doctype = "<!DOCTYPE score-partwise [<!ENTITY l0 \"ha\">";
    // Each level is ten references to the one before, so l9 stands for 10 to the ninth copies of
    // "ha".
    for (int level = 1; level <= 9; ++level) {
        doctype += "<!ENTITY l" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i) doctype += "&l" + std::to_string(level - 1) + ";";
        doctype += "\">";
    }
    // A second danger of the same kind: an entity whose text would come from a file on the
    // machine.
    doctype += "<!ENTITY outside SYSTEM \"file:///etc/passwd\">]>";
    std::string text = Score({Line(3)}, doctype);
    // The references replace the first part's name, the first "Voice 1" in the text, and leave the
    // notes alone. The score must therefore still decode, with its three notes.
    text.replace(text.find("Voice 1"), 7, "&l9;&outside;");
    const auto start = std::chrono::steady_clock::now();
    const Piece c = Decoded(BytesOf(text));
    // Expanding a billion copies would take far longer than this, so the limit can be generous to
    // slow machines. The steady clock does not jump when the system time is set.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(c.lengthOfPiece, 3);
}

TEST(MxlArchive, RefusesDamagedArchivesAndOnesThatUnpackTooLarge) {
    const Bytes good = MxlArchiveOf(MusicXmlOf(SolvedSample(*FindSample("Dor2"))));
    ASSERT_TRUE(LooksLikeZip(good));
    EXPECT_TRUE(std::holds_alternative<Piece>(DecodeMusicXml(good)));

    // A zip archive keeps its directory at the end, so cutting off the second half takes the
    // directory with it.
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    Bytes corrupted = good;
    // A byte of the compressed score, past its entry's header.
    const std::string_view name = "score.musicxml";
    const auto header = std::search(good.begin(), good.end(), name.begin(), name.end());
    // Moves 100 bytes past the first place the name occurs in the archive. Flipping bits with a
    // mask that is not zero always changes the byte, so the copy is sure to differ from the good
    // one.
    corrupted[static_cast<std::size_t>(header - good.begin()) + name.size() + 100] ^= 0x55;
    // A score of zeros past the bound packs into a few kilobytes.
    const Bytes bomb = MxlArchiveOf(std::string(kLargestMusicXmlFile + 1, ' '));
    // Makes sure that the packed file is small, so the refusal below must come from the unpacked
    // size and not from the size of the archive.
    ASSERT_LT(bomb.size(), 64u * 1024);
    const struct {
        const char* what;
        Bytes bytes;
        const char* says;
    } cases[] = {
        {"truncated", truncated, "damaged"},
        {"corrupted", corrupted, "damaged"},
        {"unpacking too large", bomb, "too large"},
        {"just the signature", Bytes{'P', 'K', 3, 4}, "damaged"},
    };
    for (const auto& c : cases) {
        auto decoded = DecodeMusicXml(c.bytes);
        const auto* refused = std::get_if<ExchangeRefusal>(&decoded);
        ASSERT_TRUE(refused) << c.what;
        EXPECT_NE(refused->message.find(c.says), std::string::npos)
            << c.what << ": " << refused->message;
    }
}

// An import is a piece of its own: nothing of the piece before it (a longer cantus, a soprano)
// comes with it.
TEST(MusicXmlImport, AnImportedScoreIsAPieceOfItsOwn) {
    // A score of sixteen notes is refused first. Had the reader kept anything of it, it would show
    // at position 5 of the four-note piece below.
    EXPECT_TRUE(
        std::holds_alternative<ExchangeRefusal>(DecodeMusicXml(BytesOf(Score({Line(16)})))));
    const Piece c = Decoded(BytesOf(Score({Line(4, "D", 3)})));
    EXPECT_EQ(c.lengthOfPiece, 4);
    EXPECT_EQ(c.playHead, 5);
    EXPECT_EQ(GridOf(c)[5][kCantus], NoteRecord{});
    EXPECT_EQ(GridOf(c)[1][kSoprano], NoteRecord{});
}

// The events of a MIDI track: absolute time, status and data bytes; meta events as 0xFF, type.
struct MidiEvent {
    std::uint32_t time;
    std::vector<std::uint8_t> bytes;
};
// Walks through the chunks of a MIDI file and returns each track's events at absolute times;
// format and division come back through the references. Reads go through at(), so a wrong length
// in the file throws instead of running past the end. It expects a status byte with each event and
// does not handle running status.
std::vector<std::vector<MidiEvent>> ReadTracks(const Bytes& file, int& format, int& division) {
    auto number = [&](std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | file.at(at + static_cast<std::size_t>(i));
        return value;
    };
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "MThd");
    format = static_cast<int>(number(8, 2));
    const std::uint32_t count = number(10, 2);
    division = static_cast<int>(number(12, 2));
    std::vector<std::vector<MidiEvent>> tracks;
    std::size_t at = 14;
    for (std::uint32_t t = 0; t < count; ++t) {
        EXPECT_EQ(std::string(file.begin() + static_cast<long>(at),
                              file.begin() + static_cast<long>(at) + 4),
                  "MTrk");
        // The 8 bytes of tag and length are not counted in the stored length, so they are added to
        // find where the track stops.
        const std::size_t end = at + 8 + number(at + 4, 4);
        at += 8;
        std::vector<MidiEvent> events;
        std::uint32_t time = 0;
        // Reads a variable-length number: seven bits to a byte, with the top bit set while more
        // follow. The bytes 0x83 0x60 give 3 * 128 + 96 = 480.
        auto quantity = [&] {
            std::uint32_t value = 0;
            std::uint8_t byte = 0;
            do {
                byte = file.at(at++);
                value = (value << 7) | (byte & 0x7F);
            } while (byte & 0x80);
            return value;
        };
        while (at < end) {
            // The file stores the time since the previous event; the sum turns it into the time
            // since the start.
            time += quantity();
            const std::uint8_t status = file.at(at++);
            MidiEvent event{time, {status}};
            if (status == 0xFF) {
                event.bytes.push_back(file.at(at++));
                // The length of a meta event is used and then dropped, so the stored bytes are
                // 0xFF, the type and the data. Expected values in the tests must leave it out.
                const std::uint32_t length = quantity();
                for (std::uint32_t i = 0; i < length; ++i) event.bytes.push_back(file.at(at++));
            } else {
                // A program change has one data byte, while notes on and off have two.
                const int data = (status & 0xF0) == 0xC0 ? 1 : 2;
                for (int i = 0; i < data; ++i) event.bytes.push_back(file.at(at++));
            }
            events.push_back(event);
        }
        // The last event must finish exactly where the track's length says, and below, the last
        // track where the file does.
        EXPECT_EQ(at, end);
        tracks.push_back(events);
    }
    EXPECT_EQ(at, file.size());
    return tracks;
}

TEST(MidiWriter, SoundsAsPlaybackPlays) {
    Piece c;
    // An octave up, the soprano's 57 and 62 become 69 and 74, while 124 becomes 136, above MIDI's
    // highest note of 127. The 0 is an empty position. Two of the four must sound.
    testing::SetPiece(c, {50, 53, 52, 50}, {57, 0, 124, 62});
    c.counterpointShown = true;
    PlaybackSettings settings;
    settings.tempo = 60;  // a note a second
    // Above MIDI's range on purpose: the expected notes carry 127.
    settings.velocity = 200;
    settings.instrument = 20;
    settings.transpose = 1;
    int format = 0, division = 0;
    const auto tracks =
        ReadTracks(MidiFileBytes(OnScore(c, true), "T", settings), format, division);
    EXPECT_EQ(format, 1);
    ASSERT_EQ(tracks.size(), 3u);
    const std::uint32_t whole = 4 * static_cast<std::uint32_t>(division);
    // The tempo track: title, four quarters a bar, a quarter of a second a quarter note.
    EXPECT_EQ(tracks[0][0].bytes, (std::vector<std::uint8_t>{0xFF, 0x03, 'T'}));
    // The three data bytes are 0x03D090, or 250000 microseconds for a quarter note. Four of them
    // make the whole note last one second, as a tempo of 60 asks.
    EXPECT_EQ(tracks[0][2].bytes, (std::vector<std::uint8_t>{0xFF, 0x51, 0x03, 0xD0, 0x90}));
    EXPECT_EQ(tracks[0].back().time, 4 * whole);

    // The soprano an octave up at the loudest velocity; its empty position and the note pushed
    // past MIDI's range stay silent.
    const std::vector<MidiEvent>& soprano = tracks[1];
    // Instruments are counted from 1 in the settings and from 0 in MIDI, so 20 is sent as 19.
    EXPECT_EQ(soprano[1].bytes, (std::vector<std::uint8_t>{0xC0, 19}));
    const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> notes = {
        {0, {0x90, 69, 127}},
        {whole, {0x80, 69, 0}},
        {3 * whole, {0x90, 74, 127}},
        {4 * whole, {0x80, 74, 0}}};
    // Two events open the track, the second being the program change, and one closes it; the notes
    // lie between them.
    ASSERT_EQ(soprano.size(), 2 + notes.size() + 1);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(soprano[i + 2].time, notes[i].first) << i;
        EXPECT_EQ(soprano[i + 2].bytes, notes[i].second) << i;
    }
    // The cantus on a channel of its own, untransposed.
    EXPECT_EQ(tracks[2][1].bytes, (std::vector<std::uint8_t>{0xC1, 19}));
    EXPECT_EQ(tracks[2][2].bytes, (std::vector<std::uint8_t>{0x91, 50, 127}));
    // Four notes give eight events at places 2 to 9, so place 9 is the end of the last note.
    EXPECT_EQ(tracks[2][9].time, 4 * whole);

    // Silent at velocity 0, as playback; an unknown instrument plays the first.
    settings.velocity = 0;
    // Subtracting 1 from 0 would leave MIDI's range; the first program is expected instead.
    settings.instrument = 0;
    const auto quiet =
        ReadTracks(MidiFileBytes(OnScore(c, false), "T", settings), format, division);
    ASSERT_EQ(quiet.size(), 2u);
    // Just the two opening events and the closing one: at velocity 0 no note events are written.
    // The cantus keeps its second channel even though the soprano's track is gone.
    ASSERT_EQ(quiet[1].size(), 3u);
    EXPECT_EQ(quiet[1][1].bytes, (std::vector<std::uint8_t>{0xC1, 0}));
}

// Fux's fourth species: the counterpoint's tied notes sound as one, each at its length.
TEST(MidiWriter, TiedNotesSoundAsOneNoteFromOnsetToTheEndOfTheTie) {
    testing::FuxExample syncopated;
    for (const testing::FuxExample& example : testing::FuxExamples())
        if (example.figure == "73") syncopated = example;
    PlaybackSettings settings;
    int format = 0, division = 0;
    const auto tracks =
        ReadTracks(MidiFileBytes(syncopated.piece, "Fig. 73", settings), format, division);
    ASSERT_EQ(tracks.size(), 3u);
    const std::uint32_t half = 2 * static_cast<std::uint32_t>(division);
    // Each note of the counterpoint as on time, off time, key.
    std::vector<std::array<std::uint32_t, 3>> notes;
    for (const MidiEvent& event : tracks[1]) {
        // An off event is credited to the note that began last. This holds because the voice
        // sounds one note at a time and each note ends before the next begins; a note left open
        // would keep the off time 0.
        if ((event.bytes[0] & 0xF0) == 0x90) notes.push_back({event.time, 0, event.bytes[1]});
        if ((event.bytes[0] & 0xF0) == 0x80) notes.back()[1] = event.time;
    }
    // Twenty written notes, eight of them tied to the next: twelve sound.
    ASSERT_EQ(notes.size(), 12u);
    // The first A4 starts on the second half of bar 1 and ends halfway through bar 2, so two
    // written halves give a single on and off.
    EXPECT_EQ(notes[0], (std::array<std::uint32_t, 3>{half, 3 * half, 69}));       // A4 over a bar
    EXPECT_EQ(notes[4], (std::array<std::uint32_t, 3>{9 * half, 10 * half, 67}));  // G4, untied
    EXPECT_EQ(notes[11], (std::array<std::uint32_t, 3>{20 * half, 22 * half, 74}));  // the final
    // Two opening events, an on and an off for each of the eleven notes, and one closing event: 25
    // in all.
    EXPECT_EQ(tracks[2].size(), 2 + 2 * 11 + 1u) << "the cantus: eleven whole notes";
}

TEST(ExportFormat, NamesFormatsAndRefusesWhatItCannotWrite) {
    EXPECT_EQ(ExportFormatOfPath("a/b.MusicXML"), ExportFormat::MusicXml);
    EXPECT_EQ(ExportFormatOfPath("b.xml"), ExportFormat::MusicXml);
    EXPECT_EQ(ExportFormatOfPath("b.mxl"), ExportFormat::Mxl);
    EXPECT_EQ(ExportFormatOfPath("b.mid"), ExportFormat::Midi);
    EXPECT_EQ(ExportFormatOfPath("b.png"), ExportFormat::Png);
    // The dot belongs to the folder and not to the file, so this name has no ending.
    EXPECT_EQ(ExportFormatOfPath("a.d/b"), std::nullopt);
    EXPECT_EQ(ExportFormatOfPath("b.discant"), std::nullopt);
    EXPECT_EQ(ExportFormatNamed("MIDI"), ExportFormat::Midi);

    Piece c;
    const PlaybackSettings settings;
    auto empty = ExportBytes(OnScore(c, true), {"T"}, ExportFormat::Midi, settings);
    ASSERT_TRUE(std::holds_alternative<ExchangeRefusal>(empty));
    EXPECT_EQ(std::get<ExchangeRefusal>(empty).message, kNothingToExportMessage);
    // Pitch 5 is F-1, far below the lowest note MusicXML export takes here. MIDI keys run from 0
    // to 127, so the same piece is accepted there.
    testing::SetPiece(c, {5, 60});
    auto low = ExportBytes(OnScore(c, true), {"T"}, ExportFormat::MusicXml, settings);
    ASSERT_TRUE(std::holds_alternative<ExchangeRefusal>(low));
    EXPECT_NE(std::get<ExchangeRefusal>(low).message.find("F-1"), std::string::npos);
    EXPECT_TRUE(std::holds_alternative<Bytes>(
        ExportBytes(OnScore(c, true), {"T"}, ExportFormat::Midi, settings)));
    EXPECT_TRUE(std::holds_alternative<ExchangeRefusal>(
        ExportBytes(OnScore(c, true), {"T"}, ExportFormat::Svg, settings)));
}

}  // namespace
}  // namespace discant
