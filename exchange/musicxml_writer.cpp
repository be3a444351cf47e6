#include "exchange/musicxml_writer.h"

#include <algorithm>
#include <cassert>
#include <sstream>

#include <pugixml.hpp>

#include "exchange/written_pitch.h"
#include "model/key_signature.h"

namespace discant {

namespace {

// A bar holds one whole note: four quarters of one division each.
constexpr int kDivisions = 1;
constexpr int kWholeNote = 4 * kDivisions;

struct Clef {
    const char* sign;
    int line;
};
constexpr Clef kTreble = {"G", 2};
constexpr Clef kBass = {"F", 4};

// The diatonic place of a written note, counted in letters from C0.
int DiatonicPlace(const WrittenPitch& written) {
    constexpr std::string_view kLetters = "CDEFGAB";
    return 7 * written.octave + static_cast<int>(kLetters.find(written.step));
}

// Ledger lines the notes need on a staff whose lines run from `bottom` to `top`.
int LedgerLinesOn(const std::vector<NoteRecord>& notes, int bottom, int top) {
    int lines = 0;
    for (const NoteRecord& record : notes) {
        if (record.pitch == 0) continue;
        const int place = DiatonicPlace(WrittenPitchOf(record));
        if (place < bottom) lines += (bottom - place) / 2;
        if (place > top) lines += (place - top) / 2;
    }
    return lines;
}

// The cantus goes on the bass staff unless the treble staff needs fewer ledger lines for it.
Clef CantusClef(const std::vector<NoteRecord>& cantus) {
    constexpr int kTrebleBottom = 7 * 4 + 2, kTrebleTop = 7 * 5 + 3;  // E4, F5
    constexpr int kBassBottom = 7 * 2 + 4, kBassTop = 7 * 3 + 5;      // G2, A3
    return LedgerLinesOn(cantus, kTrebleBottom, kTrebleTop) <
                   LedgerLinesOn(cantus, kBassBottom, kBassTop)
               ? kTreble
               : kBass;
}

const char* AccidentalWord(int alter) {
    switch (alter) {
        case 1:
            return "sharp";
        case -1:
            return "flat";
        default:
            return "natural";
    }
}

void AddText(pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).text().set(text.c_str());
}
void AddNumber(pugi::xml_node parent, const char* name, int number) {
    parent.append_child(name).text().set(number);
}

void AddAttributes(pugi::xml_node measure, const KeySignature& key, Clef clef) {
    pugi::xml_node attributes = measure.append_child("attributes");
    AddNumber(attributes, "divisions", kDivisions);
    pugi::xml_node keyNode = attributes.append_child("key");
    AddNumber(keyNode, "fifths", key.fifths);
    if (!key.mode.empty()) AddText(keyNode, "mode", std::string(key.mode));
    // A bar is one whole note; the meter itself is not shown, as in a species exercise.
    pugi::xml_node time = attributes.append_child("time");
    time.append_attribute("print-object") = "no";
    AddNumber(time, "beats", 4);
    AddNumber(time, "beat-type", 4);
    pugi::xml_node clefNode = attributes.append_child("clef");
    AddText(clefNode, "sign", clef.sign);
    AddNumber(clefNode, "line", clef.line);
}

void AddNote(pugi::xml_node measure, const NoteRecord& record, int fifths) {
    pugi::xml_node note = measure.append_child("note");
    if (record.pitch == 0) {
        note.append_child("rest").append_attribute("measure") = "yes";
        AddNumber(note, "duration", kWholeNote);
        return;
    }
    const WrittenPitch written = WrittenPitchOf(record);
    pugi::xml_node pitch = note.append_child("pitch");
    AddText(pitch, "step", std::string(1, written.step));
    if (written.alter != 0) AddNumber(pitch, "alter", written.alter);
    AddNumber(pitch, "octave", written.octave);
    AddNumber(note, "duration", kWholeNote);
    AddText(note, "type", "whole");
    // Each bar holds one note, so only the key signature decides whether a sign is shown.
    if (written.alter != SignatureAlter(fifths, written.step))
        AddText(note, "accidental", AccidentalWord(written.alter));
}

void AddPart(pugi::xml_node score, const char* id, const std::vector<NoteRecord>& notes,
             const KeySignature& key, Clef clef) {
    pugi::xml_node part = score.append_child("part");
    part.append_attribute("id") = id;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        pugi::xml_node measure = part.append_child("measure");
        measure.append_attribute("number") = static_cast<unsigned>(i + 1);
        if (i == 0) AddAttributes(measure, key, clef);
        AddNote(measure, notes[i], key.fifths);
        if (i + 1 == notes.size()) {
            pugi::xml_node barline = measure.append_child("barline");
            barline.append_attribute("location") = "right";
            AddText(barline, "bar-style", "light-heavy");
        }
    }
}

void AddPartName(pugi::xml_node partList, const char* id, std::string_view name) {
    pugi::xml_node part = partList.append_child("score-part");
    part.append_attribute("id") = id;
    AddText(part, "part-name", std::string(name));
    // Notation programs look for the instrument that plays a part; a voice sings it.
    pugi::xml_node instrument = part.append_child("score-instrument");
    instrument.append_attribute("id") = (std::string(id) + "-I1").c_str();
    AddText(instrument, "instrument-name", std::string(name));
}

}  // namespace

std::string MusicXmlText(const ExchangePiece& piece) {
    assert(!piece.cantus.empty());
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    document.append_child(pugi::node_doctype)
        .set_value(
            "score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
            "\"http://www.musicxml.org/dtds/partwise.dtd\"");
    pugi::xml_node score = document.append_child("score-partwise");
    score.append_attribute("version") = "4.0";
    // XML 1.0 has no place for control characters, which a file name could bring.
    std::string title = piece.title;
    std::replace_if(
        title.begin(), title.end(), [](char c) { return c >= 0 && c < ' '; }, ' ');
    AddText(score.append_child("work"), "work-title", title);
    AddText(score.append_child("identification").append_child("encoding"), "software", "Discant");

    pugi::xml_node partList = score.append_child("part-list");
    if (piece.HasSoprano()) AddPartName(partList, "P1", kSopranoPartName);
    AddPartName(partList, "P2", kCantusPartName);

    const WrittenPitch written = WrittenPitchOf(piece.cantus.front());
    const KeySignature key = KeySignatureOf(
        Spelling{written.step, static_cast<std::int8_t>(written.alter)}, piece.keyModeNumber);
    if (piece.HasSoprano()) AddPart(score, "P1", piece.soprano, key, kTreble);
    AddPart(score, "P2", piece.cantus, key, CantusClef(piece.cantus));

    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

}  // namespace discant
