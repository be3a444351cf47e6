/*
 * Carries a counterpoint between a piece's notes, with their onsets and lengths, and the engine's
 * line of one entry per slot. LineOfPiece reads the notes in and stops at the first misfit,
 * returning a sentence about it instead of a line; SpeciesLineNotes writes a line back out as
 * spelled notes. Both hand the fifth species to the florid functions.
 */
#include "engine/species/species_piece.h"

#include "engine/mode_spelling.h"
#include "engine/species/florid_line.h"

namespace discant {

SpeciesProblem SpeciesProblemOf(const Piece& piece, const RuleSwitchSet& rules) {
    SpeciesProblem problem;
    problem.cantus = ProblemOf(piece, rules, Rulebook::Textbook);
    const Note* first = NoteAtBar(piece.Cantus(), 1);
    // The key is the pitch class of the cantus's first note: 62 gives 2. With no note at bar 1,
    // the value from ProblemOf stands.
    if (first != nullptr) problem.cantus.keyNumber = static_cast<std::int16_t>(first->pitch % 12);
    problem.species = piece.species;
    return problem;
}

std::variant<SpeciesLine, std::string> LineOfPiece(const Piece& piece) {
    if (piece.species == 5)
        return FloridLineOfNotes(piece.Counterpoint(), piece.lengthOfPiece, false);
    const SlotLayout layout(piece.species, piece.lengthOfPiece);
    SpeciesLine line(static_cast<std::size_t>(layout.Count()), kRestSlot);
    const std::string value = piece.species == 3 ? "quarter" : "half";
    // This index only moves forward through the voice, so the notes must come in order of onset.
    std::size_t next = 0;
    const VoiceNotes& notes = piece.Counterpoint();
    for (int slot = 0; slot < layout.Count(); ++slot) {
        const std::string where = "bar " + std::to_string(layout.Bar(slot)) + ", beat " +
                                  std::to_string(layout.Beat(slot));
        const int onset = layout.Onset(slot);
        while (next < notes.size() && notes[next].End() <= onset) ++next;
        // A note that began before this slot and still sounds is not taken for a rest; it fails
        // the onset test further down.
        if (next == notes.size() || notes[next].onset >= onset + layout.Length(slot)) {
            if (slot == 0) continue;  // the opening rest
            return "the counterpoint rests at " + where + ": only its opening may be a rest";
        }
        const Note& note = notes[next];
        if (note.onset != onset || note.length != layout.Length(slot)) {
            return "at " + where + " the counterpoint does not hold a " +
                   (slot == layout.Last() ? std::string("whole") : value) + " note: species " +
                   std::to_string(piece.species) + " writes " + value +
                   " notes and a whole note in the last bar";
        }
        const bool weakHalf = layout.Beat(slot) == layout.PerBar() && slot < layout.Last();
        if (note.tie && (piece.species < 4 || !weakHalf))
            return "the note at " + where + " is tied: species " + std::to_string(piece.species) +
                   (piece.species < 4 ? " writes no ties"
                                      : " ties only a weak half over the barline");
        // Only the pitch is compared here. A gap after the tie is refused at the next slot, which
        // is never the opening one.
        if (note.tie && (next + 1 == notes.size() || notes[next + 1].pitch != note.pitch))
            return "the note at " + where + " is tied to another note";
        // The tie itself is not kept: in fourth species a pitch repeated over the barline stands
        // for one, and SpeciesLineNotes writes it so.
        line[static_cast<std::size_t>(slot)] = note.pitch;
    }
    return line;
}

VoiceNotes SpeciesLineNotes(const SpeciesProblem& problem, const SpeciesLine& line) {
    if (problem.species == 5) return FloridLineNotes(problem, line);
    const SlotLayout layout(problem);
    const ModeSpelling spelling = SpellingOf(problem.cantus);
    VoiceNotes notes;
    for (int slot = 0; slot < static_cast<int>(line.size()) && slot < layout.Count(); ++slot) {
        const int pitch = line[static_cast<std::size_t>(slot)];
        if (pitch <= kRestSlot) continue;
        const SpelledPitch spelled = spelling.Spell(pitch);
        // Fourth species holds a weak half over the barline where the downbeat repeats it.
        const auto next = static_cast<std::size_t>(slot + 1);
        // With 69 on a weak half and again on the downbeat, two notes come out, the first tied.
        // The size test covers a line that ends on the weak half.
        const bool tie = problem.species == 4 && layout.Beat(slot) == layout.PerBar() &&
                         next < line.size() && line[next] == pitch;
        notes.push_back(
            {layout.Onset(slot), layout.Length(slot), static_cast<std::int16_t>(pitch),
             Spelling{"CDEFGAB"[spelled.letter], static_cast<std::int8_t>(spelled.accidental)},
             tie});
    }
    return notes;
}

}  // namespace discant
