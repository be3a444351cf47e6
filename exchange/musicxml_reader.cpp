#include "exchange/musicxml_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "exchange/mxl_archive.h"
#include "exchange/written_pitch.h"
#include "model/key_signature.h"
#include "model/piece_edit.h"
#include "model/record_grid.h"
#include "model/spelling.h"
#include "model/utf8_text.h"

namespace discant {

namespace {

constexpr int kMostNotes = kPositions - 1;

// One position of a part: a note, or a rest when `pitch` is empty.
struct Event {
    std::optional<WrittenPitch> pitch;
    std::string bar;  // the measure's number, for messages
};

struct Part {
    std::string name;  // for messages: its name in the score, or "part 1"
    bool namedCantus = false;
    std::vector<Event> events;
    std::optional<int> keyMode;

    int NoteCount() const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [](const Event& e) { return e.pitch.has_value(); }));
    }
    double MeanPitch() const {
        double sum = 0;
        for (const Event& e : events)
            if (e.pitch) sum += e.pitch->Midi();
        return sum / std::max(1, NoteCount());
    }
};

// A refusal carried out of the nested reading loops.
struct Refused {
    ExchangeRefusal refusal;
};

// The message begins as a sentence does, whatever part name it begins with, and is UTF-8
// whatever bytes the file gave it.
[[noreturn]] void Refuse(std::string message) {
    message = ShownAsUtf8(message);
    if (!message.empty() && message[0] >= 'a' && message[0] <= 'z')
        message[0] = static_cast<char>(message[0] - 'a' + 'A');
    throw Refused{{std::move(message)}};
}

std::string LowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A name from the file, cut between characters to a length a message line can show.
std::string Shortened(std::string_view text, std::size_t most) {
    const std::string shown = ShownAsUtf8(text);
    const std::string_view cut = CutBetweenCharacters(shown, most);
    return cut.size() == shown.size() ? shown : std::string(cut) + "...";
}

std::string Where(const Part& part, const std::string& bar) {
    return part.name + ", bar " + bar;
}

// The decimal number an element holds, blanks around it allowed; none when it holds anything
// else. Read without the locale, which may want a decimal comma.
std::optional<double> NumberIn(pugi::xml_node node) {
    std::string_view text = node.text().as_string();
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

WrittenPitch PitchOf(pugi::xml_node pitch, const Part& part, const std::string& bar) {
    const std::string step = pitch.child_value("step");
    const std::optional<double> alter =
        pitch.child("alter") ? NumberIn(pitch.child("alter")) : std::optional<double>(0);
    const std::optional<double> octave = NumberIn(pitch.child("octave"));
    if (step.size() != 1 || step[0] < 'A' || step[0] > 'G' || !octave ||
        *octave != std::floor(*octave) || *octave < 0 || *octave > 9 || !alter)
        Refuse("A note in " + Where(part, bar) + " has no pitch Discant can read.");
    if (*alter != std::floor(*alter) || std::abs(*alter) > 2)
        Refuse("A note in " + Where(part, bar) + " lies between the keys (a microtone).");
    return {step[0], static_cast<int>(*alter), static_cast<int>(*octave)};
}

bool EndsATie(pugi::xml_node note) {
    for (pugi::xml_node tie : note.children("tie"))
        if (std::string_view(tie.attribute("type").as_string()) == "stop") return true;
    return false;
}

void ReadNote(pugi::xml_node note, const std::string& bar, Part& part) {
    if (note.child("cue")) return;  // a reminder of another part, not sounded
    if (note.child("chord"))
        Refuse(Where(part, bar) + " has a chord; Discant takes one note at a time in each part.");
    if (note.child("grace"))
        Refuse(Where(part, bar) + " has a grace note; Discant takes plain notes only.");
    Event event{std::nullopt, bar};
    if (pugi::xml_node pitch = note.child("pitch")) {
        event.pitch = PitchOf(pitch, part, bar);
        // A note tied over from the one before is the same note held on.
        const bool held = EndsATie(note) && !part.events.empty() && part.events.back().pitch &&
                          part.events.back().pitch->Midi() == event.pitch->Midi();
        if (held) return;
    } else if (!note.child("rest")) {
        Refuse(Where(part, bar) + " has a note without a pitch (percussion).");
    }
    if (static_cast<int>(part.events.size()) >= kMostNotes) {
        // Rests after the last note do not count.
        if (!event.pitch) return;
        Refuse(part.name + " has more than " + std::to_string(kMostNotes) +
               " notes; Discant holds at most " + std::to_string(kMostNotes) + ".");
    }
    part.events.push_back(std::move(event));
}

Part ReadPart(pugi::xml_node partNode, const std::string& name) {
    Part part;
    part.name = name;
    for (pugi::xml_node measure : partNode.children("measure")) {
        const std::string bar = Shortened(measure.attribute("number").as_string("?"), 8);
        for (pugi::xml_node child : measure.children()) {
            const std::string_view kind = child.name();
            if (kind == "note") {
                ReadNote(child, bar, part);
            } else if (kind == "backup" || kind == "forward") {
                Refuse(Where(part, bar) +
                       " has a second voice; Discant takes one line in each part.");
            } else if (kind == "attributes" && !part.keyMode) {
                part.keyMode = KeyModeOfWord(child.child("key").child_value("mode"));
            }
        }
    }
    while (!part.events.empty() && !part.events.back().pitch) part.events.pop_back();
    if (part.events.empty()) Refuse(part.name + " has no notes.");
    return part;
}

// The score element of MusicXML text, or a refusal.
pugi::xml_node ScoreOf(pugi::xml_document& document, std::span<const std::uint8_t> bytes) {
    // Only the five predefined entities are expanded and no external one is fetched, so entity
    // tricks cannot make the text grow.
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
    if (!parsed) Refuse("This file is not MusicXML: it is not readable XML.");
    pugi::xml_node score = document.child("score-partwise");
    if (document.child("score-timewise"))
        Refuse(
            "This MusicXML score is written measure by measure (timewise); Discant reads "
            "scores written part by part, as notation programs save them.");
    if (!score) Refuse("This file is not a MusicXML score.");
    return score;
}

std::vector<Part> PartsOf(pugi::xml_node score) {
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node node : score.children("part")) nodes.push_back(node);
    if (nodes.empty()) Refuse("This MusicXML score has no parts.");
    if (nodes.size() > 2)
        Refuse("This score has " + std::to_string(nodes.size()) +
               " parts; Discant takes one or two (a cantus firmus and a soprano).");
    std::vector<Part> parts;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        std::string name = "part " + std::to_string(i + 1);
        const std::string id = nodes[i].attribute("id").as_string();
        for (pugi::xml_node listed : score.child("part-list").children("score-part")) {
            const std::string partName = listed.child_value("part-name");
            if (id == listed.attribute("id").as_string() && !partName.empty())
                name = "the part \"" + Shortened(partName, 40) + "\"";
        }
        parts.push_back(ReadPart(nodes[i], name));
        parts.back().namedCantus = LowerCase(name).find("cantus") != std::string::npos;
    }
    return parts;
}

NoteRecord Held(const Part& part, const Event& event, int voice) {
    const std::optional<NoteRecord> record = RecordOf(*event.pitch, voice);
    if (!record) {
        Refuse("The note " + PitchText(*event.pitch) + " in " + Where(part, event.bar) +
               " lies outside the range Discant holds (" +
               PitchText(WrittenPitchOf(NoteRecord{'A', kLowestHeldPitch})) + " to " +
               PitchText(WrittenPitchOf(NoteRecord{'G', kHighestHeldPitch})) + ").");
    }
    return *record;
}

Piece PieceOf(const Part& cantus, const Part* soprano) {
    Grid note{};
    const int length = static_cast<int>(cantus.events.size());
    for (int i = 0; i < length; ++i) {
        const Event& event = cantus.events[static_cast<std::size_t>(i)];
        if (!event.pitch)
            Refuse(Where(cantus, event.bar) + " has a rest; a cantus firmus is a line of notes.");
        note[static_cast<std::size_t>(i + 1)][kCantus] = Held(cantus, event, kCantus);
    }
    if (soprano != nullptr) {
        if (soprano->events.size() > cantus.events.size()) {
            Refuse("The soprano has more notes than the cantus firmus (" +
                   std::to_string(soprano->events.size()) + " against " + std::to_string(length) +
                   "); Discant sets note against note.");
        }
        for (std::size_t i = 0; i < soprano->events.size(); ++i) {
            const Event& event = soprano->events[i];
            if (event.pitch) note[i + 1][kSoprano] = Held(*soprano, event, kSoprano);
        }
    }
    Piece piece;
    TakeNotesFromGrid(piece, note);
    piece.counterpointShown = soprano != nullptr;
    piece.lengthOfPiece = static_cast<std::int16_t>(length);
    piece.playHead = static_cast<std::int16_t>(length + 1);
    piece.keyNumber = static_cast<std::int16_t>(PitchClass(note[1][kCantus].pitch));
    std::optional<int> mode = cantus.keyMode;
    if (!mode && soprano != nullptr) mode = soprano->keyMode;
    piece.mode = static_cast<std::int16_t>(mode.value_or(kModal));
    AssertPieceOk(piece);
    return piece;
}

}  // namespace

std::variant<Piece, ExchangeRefusal> DecodeMusicXml(std::span<const std::uint8_t> bytes) {
    try {
        if (bytes.size() > kLargestMusicXmlFile)
            Refuse("This file is far too large for a piece of at most 15 notes.");
        std::string unpacked;
        if (LooksLikeZip(bytes)) {
            auto text = ScoreTextOfMxl(bytes, kLargestMusicXmlFile);
            if (auto* refused = std::get_if<ExchangeRefusal>(&text)) return std::move(*refused);
            unpacked = std::move(std::get<std::string>(text));
            bytes =
                std::span(reinterpret_cast<const std::uint8_t*>(unpacked.data()), unpacked.size());
        }
        pugi::xml_document document;
        const std::vector<Part> parts = PartsOf(ScoreOf(document, bytes));
        if (parts.size() == 1) return PieceOf(parts[0], nullptr);
        // A part named as the cantus is the cantus, even where the soprano crosses below it;
        // otherwise the lower line is, and on equal footing the second part, as a score lists
        // the upper voice first.
        const bool firstIsLower = parts[0].namedCantus != parts[1].namedCantus
                                      ? parts[0].namedCantus
                                      : parts[0].MeanPitch() < parts[1].MeanPitch();
        const Part& cantus = firstIsLower ? parts[0] : parts[1];
        const Part& soprano = firstIsLower ? parts[1] : parts[0];
        return PieceOf(cantus, &soprano);
    } catch (Refused& refused) {
        return std::move(refused.refusal);
    }
}

}  // namespace discant
