#include "exchange/musicxml_writer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <map>
#include <sstream>
#include <utility>

#include <pugixml.hpp>

#include "exchange/written_pitch.h"
#include "model/key_signature.h"
#include "model/record_grid.h"

namespace discant {

namespace {

struct Clef {
    const char* sign;
    int line;
    int octaveChange;  // -1: the treble clef with an 8 below, for a tenor's line
    int bottom, top;   // the diatonic places of the staff's outer lines, counted from C0
};
constexpr Clef kTreble = {"G", 2, 0, 7 * 4 + 2, 7 * 5 + 3};        // E4, F5
constexpr Clef kBass = {"F", 4, 0, 7 * 2 + 4, 7 * 3 + 5};          // G2, A3
constexpr Clef kTenorTreble = {"G", 2, -1, 7 * 3 + 2, 7 * 4 + 3};  // E3, F4 as it sounds

// The diatonic place of a written note, counted in letters from C0.
int DiatonicPlace(const Note& note) {
    constexpr std::string_view kLetters = "CDEFGAB";
    return 7 * WrittenOctave(note.pitch, note.spelling) +
           static_cast<int>(kLetters.find(note.spelling.letter));
}

// Ledger lines the notes need on the clef's staff.
int LedgerLinesOn(const VoiceNotes& notes, const Clef& clef) {
    int lines = 0;
    for (const Note& note : notes) {
        const int place = DiatonicPlace(note);
        if (place < clef.bottom) lines += (clef.bottom - place) / 2;
        if (place > clef.top) lines += (place - clef.top) / 2;
    }
    return lines;
}

// The clef that needs the fewest ledger lines, the treble and then the bass clef first when
// they need as few.
Clef ClefByRange(const VoiceNotes& notes) {
    Clef best = kTreble;
    for (const Clef& clef : {kBass, kTenorTreble})
        if (LedgerLinesOn(notes, clef) < LedgerLinesOn(notes, best)) best = clef;
    return best;
}

// The first-species piece above the cantus keeps the clefs it has always had: the soprano on
// the treble staff, the cantus on the bass staff unless the treble staff needs fewer ledger lines.
Clef RecordsCantusClef(const VoiceNotes& cantus) {
    return LedgerLinesOn(cantus, kTreble) < LedgerLinesOn(cantus, kBass) ? kTreble : kBass;
}

const char* AccidentalWord(int alter) {
    switch (alter) {
        case 2:
            return "double-sharp";
        case 1:
            return "sharp";
        case -1:
            return "flat";
        case -2:
            return "flat-flat";
        default:
            return "natural";
    }
}

struct WrittenValue {
    const char* type;
    bool dotted;
};
WrittenValue ValueOf(int ticks) {
    switch (ticks) {
        case 1:
            return {"eighth", false};
        case 2:
            return {"quarter", false};
        case 3:
            return {"quarter", true};
        case 4:
            return {"half", false};
        case 6:
            return {"half", true};
        default:
            return {"whole", false};
    }
}

void AddText(pugi::xml_node parent, const char* name, std::string_view text) {
    parent.append_child(name).text().set(std::string(text).c_str());
}
void AddNumber(pugi::xml_node parent, const char* name, int number) {
    parent.append_child(name).text().set(number);
}

// How the score is laid out: the first-species piece above the cantus as it has always been
// written (a division a quarter), any other with a division an eighth.
struct Layout {
    int divisions;
    KeySignature key;
    int bars;
};

int Duration(const Layout& layout, int ticks) {
    return ticks * layout.divisions / kTicksPerQuarter;
}

void AddAttributes(pugi::xml_node measure, const Layout& layout, const Clef& clef) {
    pugi::xml_node attributes = measure.append_child("attributes");
    AddNumber(attributes, "divisions", layout.divisions);
    pugi::xml_node keyNode = attributes.append_child("key");
    AddNumber(keyNode, "fifths", layout.key.fifths);
    if (!layout.key.mode.empty()) AddText(keyNode, "mode", layout.key.mode);
    // A bar is one whole note; the meter itself is not shown, as in a species exercise.
    pugi::xml_node time = attributes.append_child("time");
    time.append_attribute("print-object") = "no";
    AddNumber(time, "beats", 4);
    AddNumber(time, "beat-type", 4);
    pugi::xml_node clefNode = attributes.append_child("clef");
    AddText(clefNode, "sign", clef.sign);
    AddNumber(clefNode, "line", clef.line);
    if (clef.octaveChange != 0) AddNumber(clefNode, "clef-octave-change", clef.octaveChange);
}

// Rests filling the ticks [from, to) of a bar: the whole bar as a bar's rest, otherwise the
// longest values that start on a multiple of their own length.
void AddRests(pugi::xml_node measure, const Layout& layout, int from, int to) {
    if (from % kTicksPerBar == 0 && to - from == kTicksPerBar) {
        pugi::xml_node rest = measure.append_child("note");
        rest.append_child("rest").append_attribute("measure") = "yes";
        AddNumber(rest, "duration", Duration(layout, kTicksPerBar));
        return;
    }
    while (from < to) {
        int ticks = 4;
        while (ticks > 1 && (from % ticks != 0 || from + ticks > to)) ticks /= 2;
        pugi::xml_node rest = measure.append_child("note");
        rest.append_child("rest");
        AddNumber(rest, "duration", Duration(layout, ticks));
        AddText(rest, "type", ValueOf(ticks).type);
        from += ticks;
    }
}

// The signs in force in a bar: each letter at each octave starts from the key signature, and a
// sign written before a note holds for the rest of the bar.
class BarSigns {
  public:
    explicit BarSigns(int fifths) : fifths_(fifths) {}
    // Whether the note needs its sign written; a note held over by a tie never does, and leaves
    // the signs as they were.
    bool Shows(const Note& note, bool heldOver) {
        if (heldOver) return false;
        const std::pair key{note.spelling.letter, WrittenOctave(note.pitch, note.spelling)};
        const auto found = inForce_.find(key);
        const int current =
            found != inForce_.end() ? found->second : SignatureAlter(fifths_, key.first);
        inForce_[key] = note.spelling.alter;
        return note.spelling.alter != current;
    }

  private:
    int fifths_;
    std::map<std::pair<char, int>, int> inForce_;
};

void AddTieMarks(pugi::xml_node note, bool stops, bool starts) {
    for (const auto& [on, type] : {std::pair{stops, "stop"}, std::pair{starts, "start"}})
        if (on) note.append_child("tie").append_attribute("type") = type;
}

void AddTiedMarks(pugi::xml_node note, bool stops, bool starts) {
    if (!stops && !starts) return;
    pugi::xml_node notations = note.append_child("notations");
    for (const auto& [on, type] : {std::pair{stops, "stop"}, std::pair{starts, "start"}})
        if (on) notations.append_child("tied").append_attribute("type") = type;
}

// The beam of an eighth: two eighths on one quarter's beat are beamed together; any other
// eighth keeps its flag.
const char* BeamOf(const VoiceNotes& notes, std::size_t i) {
    const Note& n = notes[i];
    if (n.length != 1) return nullptr;
    const bool onBeat = n.onset % kTicksPerQuarter == 0;
    if (onBeat && i + 1 < notes.size() && notes[i + 1].length == 1 && notes[i + 1].onset == n.End())
        return "begin";
    if (!onBeat && i > 0 && notes[i - 1].length == 1 && notes[i - 1].End() == n.onset) return "end";
    return nullptr;
}

void AddNote(pugi::xml_node measure, const Layout& layout, const VoiceNotes& notes, std::size_t i,
             BarSigns& signs) {
    const Note& n = notes[i];
    const bool heldOver = i > 0 && notes[i - 1].tie;
    pugi::xml_node note = measure.append_child("note");
    pugi::xml_node pitch = note.append_child("pitch");
    AddText(pitch, "step", std::string(1, n.spelling.letter));
    if (n.spelling.alter != 0) AddNumber(pitch, "alter", n.spelling.alter);
    AddNumber(pitch, "octave", WrittenOctave(n.pitch, n.spelling));
    AddNumber(note, "duration", Duration(layout, n.length));
    AddTieMarks(note, heldOver, n.tie);
    const WrittenValue value = ValueOf(n.length);
    AddText(note, "type", value.type);
    if (value.dotted) note.append_child("dot");
    if (signs.Shows(n, heldOver)) AddText(note, "accidental", AccidentalWord(n.spelling.alter));
    if (const char* beam = BeamOf(notes, i)) {
        pugi::xml_node beamNode = note.append_child("beam");
        beamNode.append_attribute("number") = 1;
        beamNode.text().set(beam);
    }
    AddTiedMarks(note, heldOver, n.tie);
}

void AddPart(pugi::xml_node score, const char* id, const VoiceNotes& notes, const Layout& layout,
             const Clef& clef) {
    pugi::xml_node part = score.append_child("part");
    part.append_attribute("id") = id;
    std::size_t next = 0;
    for (int bar = 0; bar < layout.bars; ++bar) {
        pugi::xml_node measure = part.append_child("measure");
        measure.append_attribute("number") = static_cast<unsigned>(bar + 1);
        if (bar == 0) AddAttributes(measure, layout, clef);
        BarSigns signs(layout.key.fifths);
        const int start = bar * kTicksPerBar, end = start + kTicksPerBar;
        int at = start;
        for (; next < notes.size() && notes[next].onset < end; ++next) {
            if (notes[next].onset > at) AddRests(measure, layout, at, notes[next].onset);
            AddNote(measure, layout, notes, next, signs);
            at = notes[next].End();
        }
        if (at < end) AddRests(measure, layout, at, end);
        if (bar + 1 == layout.bars) {
            pugi::xml_node barline = measure.append_child("barline");
            barline.append_attribute("location") = "right";
            AddText(barline, "bar-style", "light-heavy");
        }
    }
}

void AddPartName(pugi::xml_node partList, const char* id, std::string_view name) {
    pugi::xml_node part = partList.append_child("score-part");
    part.append_attribute("id") = id;
    AddText(part, "part-name", name);
    // Notation programs look for the instrument that plays a part; a voice sings it.
    pugi::xml_node instrument = part.append_child("score-instrument");
    instrument.append_attribute("id") = (std::string(id) + "-I1").c_str();
    AddText(instrument, "instrument-name", name);
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

void AddSettingsFields(pugi::xml_node identification, const Piece& piece,
                       const ScoreDetails& details) {
    pugi::xml_node fields = identification.append_child("miscellaneous");
    const auto field = [&fields](std::string_view name, std::string_view value) {
        pugi::xml_node node = fields.append_child("miscellaneous-field");
        node.append_attribute("name") = std::string(name).c_str();
        node.text().set(std::string(value).c_str());
    };
    field(kSpeciesField, std::to_string(piece.species));
    field(kCantusVoiceField, CantusVoiceWord(piece.cantusPlace));
    field(kModeField, LowerCase(KeyModeDisplayName(piece.mode)));
    if (!details.rulebook.empty()) field(kRulebookField, details.rulebook);
}

struct PartPlan {
    const char* id;
    std::string_view name;
    const VoiceNotes* notes;
    Clef clef;
};

}  // namespace

std::string_view CantusVoiceWord(CantusPlace place) {
    return place == CantusPlace::Upper ? "upper" : "lower";
}

std::string MusicXmlText(const Piece& whole, const ScoreDetails& details) {
    const Piece piece = NotesOnScore(whole);
    assert(!piece.Cantus().empty());
    const bool asRecords = !RecordsCannotHold(piece);
    const Layout layout{asRecords ? 1 : kTicksPerQuarter, KeySignatureOfPiece(piece),
                        TypedCantusBars(piece)};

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
    std::string title = details.title;
    std::replace_if(
        title.begin(), title.end(), [](char c) { return c >= 0 && c < ' '; }, ' ');
    AddText(score.append_child("work"), "work-title", title);
    pugi::xml_node identification = score.append_child("identification");
    AddText(identification.append_child("encoding"), "software", "Discant");
    if (!asRecords) AddSettingsFields(identification, piece, details);

    // The upper voice first, as a score lists them.
    std::vector<PartPlan> parts;
    const bool counterpoint = !piece.Counterpoint().empty();
    if (piece.CounterpointBelow()) {
        parts.push_back({"P1", kCantusPartName, &piece.Cantus(), ClefByRange(piece.Cantus())});
        if (counterpoint) {
            parts.push_back({"P2", kLowerCounterpointPartName, &piece.Counterpoint(),
                             ClefByRange(piece.Counterpoint())});
        }
    } else {
        if (counterpoint) {
            parts.push_back({"P1", kSopranoPartName, &piece.Counterpoint(),
                             asRecords ? kTreble : ClefByRange(piece.Counterpoint())});
        }
        parts.push_back(
            {"P2", kCantusPartName, &piece.Cantus(),
             asRecords ? RecordsCantusClef(piece.Cantus()) : ClefByRange(piece.Cantus())});
    }
    pugi::xml_node partList = score.append_child("part-list");
    for (const PartPlan& part : parts) AddPartName(partList, part.id, part.name);
    for (const PartPlan& part : parts) AddPart(score, part.id, *part.notes, layout, part.clef);

    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

}  // namespace discant
