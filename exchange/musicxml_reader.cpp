#include "exchange/musicxml_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "exchange/exchange_piece.h"
#include "exchange/musicxml_writer.h"
#include "exchange/mxl_archive.h"
#include "exchange/written_pitch.h"
#include "model/key_signature.h"
#include "model/record_grid.h"
#include "model/spelling.h"
#include "model/utf8_text.h"

namespace discant {

namespace {

// A part read note by note holds at most this many notes and rests: fifteen bars of eighths,
// many times over, and still far fewer than a large file could bring.
constexpr std::size_t kMostEvents = 4096;

// A note or a rest of a part.
struct Event {
    std::optional<WrittenPitch> pitch;  // none: a rest
    std::string bar;                    // the measure's number, for messages
    int onset = 0;                      // ticks from the start, when the part is timed
    int length = 0;
    bool tieStart = false, tieStop = false;
};

struct Part {
    std::string name;  // for messages: its name in the score, or "part 1"
    bool namedCantus = false;
    std::vector<Event> events;
    std::optional<int> keyMode;
    // Every onset and length is known in eighths and each bar holds a whole note; otherwise why
    // not, with the bar where it shows.
    bool timed = true;
    std::string untimed;

    double MeanPitch() const {
        double sum = 0;
        int count = 0;
        for (const Event& e : events) {
            if (!e.pitch) continue;
            sum += e.pitch->Midi();
            ++count;
        }
        return sum / std::max(1, count);
    }
    // Whole notes on the barlines, none tied: a cantus firmus, or a first-species line.
    bool WholeNotes() const {
        return timed && std::all_of(events.begin(), events.end(), [](const Event& e) {
                   return !e.pitch ||
                          (e.length == kTicksPerBar && e.onset % kTicksPerBar == 0 && !e.tieStart);
               });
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

// A name from the file, cut to a length a message line can show.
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

bool HasTie(pugi::xml_node note, std::string_view type) {
    for (pugi::xml_node tie : note.children("tie"))
        if (std::string_view(tie.attribute("type").as_string()) == type) return true;
    return false;
}

// Time within a part as the score counts it: divisions of a quarter, from the bar's start.
struct Clock {
    long long divisions = 1;  // a score that names none counts in quarters
    long long position = 0;   // in divisions, from the start of the bar
    int barStart = 0;         // in ticks
};

void NotTimed(Part& part, const std::string& why) {
    if (!part.timed) return;
    part.timed = false;
    part.untimed = why;
}

void ReadNote(pugi::xml_node note, const std::string& bar, Part& part, Clock& clock) {
    if (note.child("cue")) return;  // a reminder of another part, not sounded
    if (note.child("chord"))
        Refuse(Where(part, bar) + " has a chord; Discant takes one note at a time in each part.");
    if (note.child("grace"))
        Refuse(Where(part, bar) + " has a grace note; Discant takes plain notes only.");
    if (note.child("time-modification"))
        Refuse(Where(part, bar) +
               " has a tuplet; Discant takes whole, half, quarter and eighth notes.");
    Event event;
    event.bar = bar;
    if (pugi::xml_node pitch = note.child("pitch")) {
        event.pitch = PitchOf(pitch, part, bar);
        event.tieStart = HasTie(note, "start");
        event.tieStop = HasTie(note, "stop");
    } else if (!note.child("rest")) {
        Refuse(Where(part, bar) + " has a note without a pitch (percussion).");
    }

    const std::optional<double> duration = NumberIn(note.child("duration"));
    const long long at = clock.position;
    if (!duration || *duration <= 0 || *duration != std::floor(*duration) || *duration > 1e6) {
        NotTimed(part, Where(part, bar) + " has a note without a length Discant can read.");
    } else {
        clock.position += static_cast<long long>(*duration);
        const long long onset = at * kTicksPerQuarter, length = clock.position * kTicksPerQuarter;
        if (onset % clock.divisions != 0 || length % clock.divisions != 0) {
            NotTimed(part, Where(part, bar) +
                               " has a note shorter than an eighth; Discant writes eighths at the "
                               "shortest.");
        } else if (length / clock.divisions > kTicksPerBar) {
            NotTimed(part, Where(part, bar) + " holds more than a whole note.");
        } else {
            event.onset = clock.barStart + static_cast<int>(onset / clock.divisions);
            event.length = static_cast<int>((length - onset) / clock.divisions);
        }
    }
    if (part.events.size() >= kMostEvents)
        Refuse(part.name + " has far more notes than a piece of 15 bars.");
    part.events.push_back(std::move(event));
}

// Whether a time signature makes a bar of a whole note: 4/4 or 2/2 (or none at all).
bool WholeNoteBars(pugi::xml_node time) {
    const std::optional<double> beats = NumberIn(time.child("beats"));
    const std::optional<double> beatType = NumberIn(time.child("beat-type"));
    return !beats || !beatType || *beats == *beatType;
}

void ReadAttributes(pugi::xml_node attributes, const std::string& bar, Part& part, Clock& clock) {
    if (!part.keyMode) part.keyMode = KeyModeOfWord(attributes.child("key").child_value("mode"));
    if (pugi::xml_node divisions = attributes.child("divisions")) {
        const std::optional<double> value = NumberIn(divisions);
        if (value && *value >= 1 && *value <= 1e6 && *value == std::floor(*value)) {
            // A change of divisions within a bar keeps the time already counted.
            clock.position = clock.position * static_cast<long long>(*value) / clock.divisions;
            clock.divisions = static_cast<long long>(*value);
        } else {
            NotTimed(part, Where(part, bar) + " counts its time in a way Discant cannot read.");
        }
    }
    for (pugi::xml_node time : attributes.children("time")) {
        if (!WholeNoteBars(time))
            NotTimed(part, Where(part, bar) + " is not a bar of a whole note (4/4 or 2/2).");
    }
}

Part ReadPart(pugi::xml_node partNode, const std::string& name) {
    Part part;
    part.name = name;
    Clock clock;
    for (pugi::xml_node measure : partNode.children("measure")) {
        const std::string bar = Shortened(measure.attribute("number").as_string("?"), 8);
        clock.position = 0;
        for (pugi::xml_node child : measure.children()) {
            const std::string_view kind = child.name();
            if (kind == "note") {
                ReadNote(child, bar, part, clock);
            } else if (kind == "backup" || kind == "forward") {
                Refuse(Where(part, bar) +
                       " has a second voice; Discant takes one line in each part.");
            } else if (kind == "attributes") {
                ReadAttributes(child, bar, part, clock);
            }
        }
        if (clock.barStart <= kTicksPerBar * static_cast<int>(kMostEvents))
            clock.barStart += kTicksPerBar;
    }
    // Rests after the last note do not count.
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
               " parts; Discant takes one or two (a cantus firmus and a counterpoint).");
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

// Discant's settings fields, when the score is one Discant wrote.
struct SettingsFields {
    std::optional<int> species;
    std::optional<CantusPlace> cantusVoice;
    std::optional<int> mode;
    std::string rulebook;
};

SettingsFields FieldsOf(pugi::xml_node score) {
    SettingsFields fields;
    for (pugi::xml_node field :
         score.child("identification").child("miscellaneous").children("miscellaneous-field")) {
        const std::string_view name = field.attribute("name").as_string();
        const std::string_view value = field.text().as_string();
        if (name == kSpeciesField && value.size() == 1 && value[0] >= '1' && value[0] <= '5')
            fields.species = value[0] - '0';
        if (name == kCantusVoiceField) {
            for (CantusPlace place : {CantusPlace::Upper, CantusPlace::Lower})
                if (value == CantusVoiceWord(place)) fields.cantusVoice = place;
        }
        if (name == kModeField) {
            if (const auto mode = ParseKeyMode(value)) fields.mode = *mode;
        }
        if (name == kRulebookField) fields.rulebook = Shortened(value, 20);
    }
    return fields;
}

std::string HeldRange() {
    return PitchText(WrittenPitchOf(NoteRecord{'A', kLowestHeldPitch})) + " to " +
           PitchText(WrittenPitchOf(NoteRecord{'G', kHighestHeldPitch}));
}

Note Held(const Part& part, const Event& event, int onset, int length) {
    const WrittenPitch& written = *event.pitch;
    const int pitch = written.Midi();
    if (pitch < kLowestHeldPitch || pitch > kHighestHeldPitch) {
        Refuse("The note " + PitchText(written) + " in " + Where(part, event.bar) +
               " lies outside the range Discant holds (" + HeldRange() + ").");
    }
    return Note{onset, length, static_cast<std::int16_t>(pitch),
                Spelling{written.step, static_cast<std::int8_t>(written.alter)}, false};
}

[[noreturn]] void RefuseMoreThan(const Part& part, const char* what) {
    Refuse(part.name + " has more than " + std::to_string(kMaxBars) + " " + what +
           "; Discant holds at most " + std::to_string(kMaxBars) + ".");
}

// A part taken note by note, one a bar, whatever its lengths: a note tied over from the one
// before is the same note held on.
VoiceNotes OneNoteABar(const Part& part, bool cantus) {
    VoiceNotes notes;
    int bar = 0;
    const Event* before = nullptr;
    for (const Event& event : part.events) {
        const bool held = event.pitch && event.tieStop && before != nullptr && before->pitch &&
                          before->pitch->Midi() == event.pitch->Midi();
        before = &event;
        if (held) continue;
        if (++bar > kMaxBars) RefuseMoreThan(part, "notes");
        if (!event.pitch) {
            if (cantus)
                Refuse(Where(part, event.bar) + " has a rest; a cantus firmus is a line of notes.");
            continue;
        }
        notes.push_back(Held(part, event, (bar - 1) * kTicksPerBar, kTicksPerBar));
    }
    return notes;
}

// The cantus of whole notes, a note on every bar.
VoiceNotes CantusOfWholeNotes(const Part& part) {
    VoiceNotes notes;
    for (const Event& event : part.events) {
        if (event.onset / kTicksPerBar >= kMaxBars) RefuseMoreThan(part, "bars");
        if (!event.pitch || event.onset != static_cast<int>(notes.size()) * kTicksPerBar)
            Refuse(Where(part, event.bar) + " has a rest; a cantus firmus is a line of notes.");
        notes.push_back(Held(part, event, event.onset, event.length));
    }
    return notes;
}

// The counterpoint in its rhythm, within the bars of the cantus.
VoiceNotes CounterpointInTime(const Part& part, int bars) {
    if (!part.timed) Refuse(part.untimed);
    VoiceNotes notes;
    for (const Event& event : part.events) {
        if (!event.pitch) continue;
        if (event.onset >= bars * kTicksPerBar)
            Refuse(Where(part, event.bar) + " goes on past the last bar of the cantus firmus.");
        if (!IsWrittenLength(event.length) ||
            event.onset / kTicksPerBar != (event.onset + event.length - 1) / kTicksPerBar)
            Refuse(Where(part, event.bar) +
                   " has a note Discant cannot write: a whole, a half, a quarter or an eighth "
                   "note, dotted or not, within its bar.");
        notes.push_back(Held(part, event, event.onset, event.length));
        notes.back().tie = event.tieStart;
    }
    // A tie holds only onto the next note of the same pitch.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        notes[i].tie = notes[i].tie && i + 1 < notes.size() &&
                       notes[i + 1].onset == notes[i].End() && notes[i + 1].pitch == notes[i].pitch;
    }
    return notes;
}

// The species the counterpoint's rhythm shows, the last bar aside (it holds the final): whole
// notes first, half notes second, tied half notes fourth, quarter notes third, anything else
// fifth.
int SpeciesOfRhythm(const VoiceNotes& counterpoint, int bars) {
    bool whole = true, halves = true, quarters = true, tied = false;
    for (const Note& note : counterpoint) {
        if (note.onset >= (bars - 1) * kTicksPerBar) break;
        whole = whole && note.length == kTicksPerBar;
        halves = halves && note.length == kTicksPerBar / 2;
        quarters = quarters && note.length == kTicksPerQuarter;
        tied = tied || note.tie;
    }
    if (whole && !tied) return 1;
    if (halves) return tied ? 4 : 2;
    if (quarters && !tied) return 3;
    return 5;
}

// Which of two parts is the cantus when both could be, and whether it stands above: a part
// named as the cantus is, and it stands above only when it is listed first and sounds higher
// (otherwise its counterpoint crosses below it); else the voice the options name; else the lower.
std::pair<int, CantusPlace> ChosenCantus(const std::vector<Part>& parts,
                                         const ImportOptions& options) {
    const bool firstHigher = parts[0].MeanPitch() > parts[1].MeanPitch();
    if (parts[0].namedCantus != parts[1].namedCantus) {
        const bool upper = parts[0].namedCantus && firstHigher;
        return {parts[0].namedCantus ? 0 : 1, upper ? CantusPlace::Upper : CantusPlace::Lower};
    }
    // On equal footing the first part is the upper, as a score lists them.
    const int upper = parts[1].MeanPitch() > parts[0].MeanPitch() ? 1 : 0;
    if (options.cantusVoice == CantusPlace::Upper) return {upper, CantusPlace::Upper};
    return {1 - upper, CantusPlace::Lower};
}

ImportedPiece PieceOfParts(const std::vector<Part>& parts, const SettingsFields& fields,
                           const ImportOptions& options) {
    Piece piece;
    const Part* cantus = &parts[0];
    const Part* counterpoint = nullptr;
    if (parts.size() == 1) {
        piece.voices[kCantusVoice] = OneNoteABar(parts[0], true);
        // A cantus alone keeps the place a score of Discant's gives it.
        if (fields.cantusVoice) piece.cantusPlace = *fields.cantusVoice;
    } else {
        const bool wholeFirst = parts[0].WholeNotes(), wholeSecond = parts[1].WholeNotes();
        auto [index, place] = ChosenCantus(parts, options);
        if (wholeFirst != wholeSecond && !fields.cantusVoice) {
            index = wholeFirst ? 0 : 1;
            place = parts[static_cast<std::size_t>(index)].MeanPitch() >
                            parts[static_cast<std::size_t>(1 - index)].MeanPitch()
                        ? CantusPlace::Upper
                        : CantusPlace::Lower;
        }
        // Discant lists the upper voice first.
        if (fields.cantusVoice) {
            place = *fields.cantusVoice;
            index = place == CantusPlace::Upper ? 0 : 1;
        }
        cantus = &parts[static_cast<std::size_t>(index)];
        counterpoint = &parts[static_cast<std::size_t>(1 - index)];
        piece.cantusPlace = place;
        if (cantus->WholeNotes()) {
            piece.voices[kCantusVoice] = CantusOfWholeNotes(*cantus);
            const int bars = static_cast<int>(piece.Cantus().size());
            piece.voices[kCounterpointVoice] = CounterpointInTime(*counterpoint, bars);
            piece.species = static_cast<std::int8_t>(SpeciesOfRhythm(piece.Counterpoint(), bars));
        } else {
            piece.voices[kCantusVoice] = OneNoteABar(*cantus, true);
            piece.voices[kCounterpointVoice] = OneNoteABar(*counterpoint, false);
            if (piece.Counterpoint().size() > 0 &&
                piece.Counterpoint().back().onset >= piece.Cantus().back().End()) {
                Refuse("The " +
                       std::string(piece.CounterpointBelow() ? "counterpoint" : "soprano") +
                       " has more notes than the cantus firmus (" +
                       std::to_string(piece.Counterpoint().back().onset / kTicksPerBar + 1) +
                       " against " + std::to_string(piece.Cantus().size()) +
                       "); Discant sets note against note.");
            }
        }
    }
    if (fields.species) piece.species = static_cast<std::int8_t>(*fields.species);

    const int bars = static_cast<int>(piece.Cantus().size());
    piece.lengthOfPiece = static_cast<std::int16_t>(bars);
    piece.playHead = static_cast<std::int16_t>(bars + 1);
    piece.keyNumber = static_cast<std::int16_t>(PitchClass(piece.Cantus().front().pitch));
    std::optional<int> mode = fields.mode ? fields.mode : cantus->keyMode;
    if (!mode && counterpoint != nullptr) mode = counterpoint->keyMode;
    piece.mode = static_cast<std::int16_t>(mode.value_or(kModal));
    piece.counterpointShown = !piece.Counterpoint().empty();
    if (const auto fault = PieceFault(piece))
        Refuse("This score holds something Discant cannot: " + *fault + ".");
    return {std::move(piece), {}, fields.rulebook};
}

}  // namespace

std::variant<ImportedPiece, ExchangeRefusal> ReadMusicXml(std::span<const std::uint8_t> bytes,
                                                          const ImportOptions& options) {
    try {
        if (bytes.size() > kLargestMusicXmlFile)
            Refuse("This file is far too large for a piece of at most 15 bars.");
        std::string unpacked;
        if (LooksLikeZip(bytes)) {
            auto text = ScoreTextOfMxl(bytes, kLargestMusicXmlFile);
            if (auto* refused = std::get_if<ExchangeRefusal>(&text)) return std::move(*refused);
            unpacked = std::move(std::get<std::string>(text));
            bytes =
                std::span(reinterpret_cast<const std::uint8_t*>(unpacked.data()), unpacked.size());
        }
        pugi::xml_document document;
        const pugi::xml_node score = ScoreOf(document, bytes);
        ImportedPiece imported = PieceOfParts(PartsOf(score), FieldsOf(score), options);
        imported.title = Shortened(score.child("work").child_value("work-title"), 200);
        return imported;
    } catch (Refused& refused) {
        return std::move(refused.refusal);
    }
}

std::variant<Piece, ExchangeRefusal> DecodeMusicXml(std::span<const std::uint8_t> bytes) {
    auto read = ReadMusicXml(bytes);
    if (auto* refused = std::get_if<ExchangeRefusal>(&read)) return std::move(*refused);
    Piece piece = std::move(std::get<ImportedPiece>(read).piece);
    if (piece.species != 1 || piece.CounterpointBelow() || IsChurchMode(piece.mode)) {
        const std::string what = piece.species != 1
                                     ? "a piece of species " + std::to_string(piece.species)
                                 : piece.CounterpointBelow() ? "a counterpoint below the cantus"
                                                             : "a piece in a named mode";
        return ExchangeRefusal{"This score holds " + what +
                               "; the window opens first-species pieces with the counterpoint "
                               "above the cantus."};
    }
    // Spelled as the program stores a typed note, which a composition file can bring back.
    for (int voice : {kCantus, kSoprano}) {
        for (Note& note : piece.voices[static_cast<std::size_t>(voice)]) {
            const int bar = note.onset / kTicksPerBar + 1;
            note = NoteOfRecord(*RecordOf(WrittenPitchOf(note), voice), bar);
        }
    }
    AssertPieceOk(piece);
    return piece;
}

}  // namespace discant
