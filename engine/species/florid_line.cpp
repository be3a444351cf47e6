/*
 * Translates a florid line between notes and quarter cells, in both directions. Reading walks the
 * cells beside the sorted notes, gives each cell a struck pitch, a hold, a rest or an eighth pair,
 * and returns a message at the first cell it cannot read. Writing starts a note at each pitch and
 * stretches it over the holds that follow. Ties read as holds, and a hold across a barline is
 * written as a tie again.
 */
#include "engine/species/florid_line.h"

#include <algorithm>

#include "engine/mode_spelling.h"
#include "engine/species/fifth_species_rules.h"

namespace discant {

namespace {

constexpr int kEighthTicks = kTicksPerBar / 8;

std::string Where(const SlotLayout& layout, int slot) {
    return "bar " + std::to_string(layout.Bar(slot)) + ", beat " +
           std::to_string(layout.Beat(slot));
}

}  // namespace

std::variant<SpeciesLine, std::string> FloridLineOfNotes(const VoiceNotes& written, int bars,
                                                         bool partial) {
    const SlotLayout layout(5, bars);
    VoiceNotes notes = written;
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Note& a, const Note& b) { return a.onset < b.onset; });
    const int end = notes.empty() ? 0 : notes.back().End();
    SpeciesLine line;
    std::size_t next = 0;
    for (int slot = 0; slot < layout.Count(); ++slot) {
        const int onset = layout.Onset(slot), length = layout.Length(slot);
        // Without notes end is 0, so a partial reading returns an empty line.
        if (partial && onset >= end) break;
        while (next < notes.size() && notes[next].End() <= onset) ++next;
        if (next == notes.size() || notes[next].onset >= onset + length) {
            // An opening half rest reads as a rest and then a hold; silence that gets here from
            // the third cell on is refused.
            if (slot == 0 || (slot == 1 && line[0] == kRestSlot)) {
                line.push_back(slot == 0 ? kRestSlot : kHoldSlot);
                continue;
            }
            return "the counterpoint rests at " + Where(layout, slot) +
                   ": only its opening may be a half rest";
        }
        const Note& note = notes[next];
        // Struck in an earlier cell and still sounding: a half on beat 1 gives its pitch there and
        // a hold on beat 2.
        if (note.onset < onset) {
            line.push_back(kHoldSlot);
            continue;
        }
        if (note.onset != onset)
            return "a note starts between the quarters at " + Where(layout, slot) +
                   ": fifth species starts its notes on a quarter, or writes two eighths";
        if (note.length == kEighthTicks) {
            const bool paired = next + 1 < notes.size() &&
                                notes[next + 1].onset == onset + kEighthTicks &&
                                notes[next + 1].length == kEighthTicks;
            if (!paired) return "the eighth note at " + Where(layout, slot) + " has no pair";
            line.push_back(EighthPair(note.pitch, notes[next + 1].pitch));
            // Moves to the second eighth, which ends at the next cell's onset and is passed over
            // there.
            ++next;
            continue;
        }
        // A dotted quarter fails this test, but a dotted half is three whole quarters and passes
        // as a pitch and two holds, left to kS5Rhythms.
        if (note.length % (kTicksPerBar / 4) != 0)
            return "the note at " + Where(layout, slot) +
                   " is dotted: fifth species writes whole, half, quarter and eighth notes";
        if (slot == layout.Last() && note.length != kTicksPerBar)
            return "the last bar holds one whole note";
        const Note* before = next > 0 ? &notes[next - 1] : nullptr;
        // A tied note is not struck again, so a half tied to a quarter gives the same cells as one
        // note of three quarters.
        if (before != nullptr && before->tie && before->End() == onset) {
            if (before->pitch != note.pitch)
                return "the note before " + Where(layout, slot) + " is tied to another note";
            line.push_back(kHoldSlot);
        } else {
            line.push_back(note.pitch);
        }
    }
    return line;
}

VoiceNotes FloridLineNotes(const SpeciesProblem& problem, const SpeciesLine& line) {
    const SlotLayout layout(problem);
    const ModeSpelling spelling = SpellingOf(problem.cantus);
    VoiceNotes notes;
    auto add = [&](int onset, int length, int pitch) {
        const SpelledPitch spelled = spelling.Spell(pitch);
        notes.push_back(
            {onset, length, static_cast<std::int16_t>(pitch),
             Spelling{"CDEFGAB"[spelled.letter], static_cast<std::int8_t>(spelled.accidental)},
             false});
    };
    bool sounding = false;  // whether the last cell written holds a note
    for (int slot = 0; slot < static_cast<int>(line.size()) && slot < layout.Count(); ++slot) {
        const int x = line[static_cast<std::size_t>(slot)];
        const int onset = layout.Onset(slot), length = layout.Length(slot);
        if (x == kHoldSlot) {
            // Past this test notes has an entry, which both uses of back() below need.
            if (!sounding) continue;  // the opening rest goes on
            if (layout.Beat(slot) == 1) {
                // A half on beat 3 held into the next bar's first quarter becomes a tied half and
                // a quarter. The tie is set before add, which makes the new note the last one.
                notes.back().tie = true;
                add(onset, length, notes.back().pitch);
            } else {
                notes.back().length += length;
            }
            continue;
        }
        sounding = x > kRestSlot;
        if (!sounding) continue;
        if (IsEighthPair(x)) {
            add(onset, length / 2, PairFirst(x));
            add(onset + length / 2, length / 2, PairSecond(x));
        } else {
            add(onset, length, x);
        }
    }
    return notes;
}

}  // namespace discant
