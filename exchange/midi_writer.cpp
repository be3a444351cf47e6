/*
 * Builds a type 1 MIDI file in memory: a tempo track, then the counterpoint if the score shows
 * one, then the cantus. Each track gathers its events as bytes, timed by the distance from the
 * event before, and is wrapped in a chunk once its length is known. The tracks all end on the same
 * tick, a whole note for each bar. Tempo, instrument and velocity come from the playback settings,
 * and the transposition there moves the counterpoint alone.
 */
#include "exchange/midi_writer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "exchange/musicxml_writer.h"
#include "model/playback_settings.h"
#include "model/sounding_line.h"

namespace discant {

namespace {

constexpr int kWholeNoteTicks = 4 * kMidiTicksPerQuarter;
// A whole-number division: the MIDI resolution must be a multiple of the piece's, or notes would
// drift away from the bar lines.
constexpr int kMidiTicksPerPieceTick = kMidiTicksPerQuarter / kTicksPerQuarter;
constexpr double kSecondsPerTick = 1.0 / kTicksPerSecond;  // playback's ticks
// The low four bits of these status bytes are zero, leaving room for the channel.
constexpr std::uint8_t kNoteOff = 0x80, kNoteOn = 0x90, kProgramChange = 0xC0;
constexpr std::uint8_t kMeta = 0xFF, kTrackName = 0x03, kEndOfTrack = 0x2F, kTempo = 0x51,
                       kTimeSignature = 0x58;

// Events must be added in time order, since each stores only its distance from the one before, and
// End must come last.
class Track {
  public:
    // An event `delta` ticks after the one before.
    void Event(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) {
        Quantity(delta);
        data_.insert(data_.end(), bytes);
    }
    void Meta(std::uint32_t delta, std::uint8_t type, const std::vector<std::uint8_t>& bytes) {
        Quantity(delta);
        data_.push_back(kMeta);
        data_.push_back(type);
        // The length is a variable-length quantity too, so a title of 128 bytes or more takes two
        // length bytes.
        Quantity(static_cast<std::uint32_t>(bytes.size()));
        data_.insert(data_.end(), bytes.begin(), bytes.end());
    }
    void Name(std::string_view name) {
        Meta(0, kTrackName, std::vector<std::uint8_t>(name.begin(), name.end()));
    }
    void End(std::uint32_t delta) { Meta(delta, kEndOfTrack, {}); }
    const std::vector<std::uint8_t>& Bytes() const { return data_; }

  private:
    // MIDI's variable-length quantity: seven bits a byte, the high bit set on all but the last.
    void Quantity(std::uint32_t value) {
        // Five bytes of seven bits hold 35 bits, enough for any 32-bit value.
        std::uint8_t bytes[5];
        int count = 0;
        // Runs at least once, so 0 still writes a byte. The groups come out lowest first and are
        // appended in reverse: 200 splits into 0x48 and 1 and is written as 0x81 0x48.
        do {
            bytes[count++] = static_cast<std::uint8_t>(value & 0x7F);
            value >>= 7;
        } while (value != 0);
        while (count > 1) data_.push_back(static_cast<std::uint8_t>(bytes[--count] | 0x80));
        data_.push_back(bytes[0]);
    }
    std::vector<std::uint8_t> data_;
};

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    // For two bytes the shifts are 8 and 0, for four 24, 16, 8 and 0; the cast keeps the low eight
    // bits each time.
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(std::vector<std::uint8_t>& out, std::string_view type,
                 const std::vector<std::uint8_t>& data) {
    out.insert(out.end(), type.begin(), type.end());
    // The length counts the data alone, without the type or the length field itself.
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
}

Track TempoTrack(std::string_view title, int bars, const PlaybackSettings& settings) {
    Track track;
    track.Name(title);
    // Four quarters a bar; a metronome click each quarter (24 MIDI clocks), eight 32nds a quarter.
    track.Meta(0, kTimeSignature, {4, 2, 24, 8});
    // A whole note lasts playback's note length, so a quarter a fourth of it.
    const double noteSeconds = NoteLengthTicks(settings.tempo) * kSecondsPerTick;
    // A whole note of 2 seconds gives 500000 microseconds a quarter, written below as 0x07 0xA1
    // 0x20. Three bytes can hold a quarter of up to about 16.7 seconds.
    const auto quarterMicroseconds = static_cast<std::uint32_t>(std::lround(noteSeconds * 1e6 / 4));
    track.Meta(0, kTempo,
               {static_cast<std::uint8_t>(quarterMicroseconds >> 16),
                static_cast<std::uint8_t>(quarterMicroseconds >> 8),
                static_cast<std::uint8_t>(quarterMicroseconds)});
    // The events before this all stand at tick 0, so the delta is the full length.
    track.End(static_cast<std::uint32_t>(kWholeNoteTicks * bars));
    return track;
}

Track VoiceTrack(std::string_view name, const VoiceNotes& notes, int bars, int channel,
                 std::int32_t octaves, const PlaybackSettings& settings) {
    Track track;
    track.Name(name);
    const bool knownInstrument =
        settings.instrument >= kFirstInstrument && settings.instrument <= kLastInstrument;
    // Program numbers count from 0 at the first instrument; a setting outside the known range
    // falls back to program 0.
    const int program = knownInstrument ? settings.instrument - kFirstInstrument : 0;
    const auto status = [channel](std::uint8_t kind) {
        return static_cast<std::uint8_t>(kind | channel);
    };
    track.Event(0, {status(kProgramChange), static_cast<std::uint8_t>(program)});
    const auto velocity =
        static_cast<std::uint8_t>(std::clamp(settings.velocity, 0, kHighestMidiPitch));
    const auto midiTime = [](int tick) {
        return static_cast<std::uint32_t>(tick * kMidiTicksPerPieceTick);
    };
    // The tick of the last event written. Deltas are unsigned, so notes must come in order and
    // without overlap, or the subtraction would wrap round.
    std::uint32_t now = 0;
    // In MIDI a note-on with velocity 0 means note-off, so a silent voice writes no notes but
    // keeps its full length.
    if (velocity > 0) {
        for (const SoundingNote& note : SoundingLine(notes, bars * kTicksPerBar, octaves)) {
            const auto key = static_cast<std::uint8_t>(note.pitch);
            track.Event(midiTime(note.onset) - now, {status(kNoteOn), key, velocity});
            track.Event(midiTime(note.end) - midiTime(note.onset), {status(kNoteOff), key, 0});
            now = midiTime(note.end);
        }
    }
    // Fills the time after the last note, so a voice ending early still lasts as long as the
    // others.
    track.End(static_cast<std::uint32_t>(kWholeNoteTicks * bars) - now);
    return track;
}

}  // namespace

std::vector<std::uint8_t> MidiFileBytes(const Piece& whole, std::string_view title,
                                        const PlaybackSettings& settings) {
    // Trimmed here as well as in ExportBytes, so a direct caller may pass the whole piece.
    const Piece piece = NotesOnScore(whole);
    const int bars = TypedCantusBars(piece);
    // In a type 1 file the tempo map belongs in the first track, so this one must stay ahead of
    // the voices.
    std::vector<Track> tracks{TempoTrack(title, bars, settings)};
    if (!piece.Counterpoint().empty()) {
        tracks.push_back(VoiceTrack(
            piece.CounterpointBelow() ? kLowerCounterpointPartName : kSopranoPartName,
            piece.Counterpoint(), bars, kMidiSopranoChannel, settings.transpose, settings));
    }
    tracks.push_back(
        VoiceTrack(kCantusPartName, piece.Cantus(), bars, kMidiCantusChannel, 0, settings));

    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> header;
    AppendBigEndian(header, 1, 2);  // type 1: tracks played together
    // The count includes the tempo track: three with a counterpoint, two without.
    AppendBigEndian(header, static_cast<std::uint32_t>(tracks.size()), 2);
    AppendBigEndian(header, kMidiTicksPerQuarter, 2);
    AppendChunk(file, "MThd", header);
    for (const Track& track : tracks) AppendChunk(file, "MTrk", track.Bytes());
    return file;
}

}  // namespace discant
