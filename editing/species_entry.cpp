/*
 * Enters, deletes and moves counterpoint notes on a grid of slots laid over the typed cantus bars.
 * How far the line has got is not stored: WrittenLine reads it back from the notes as the unbroken
 * run of filled slots from slot 0, and the next note goes into the slot after that run. Typed
 * notes, moves and clicks all write through WriteAtSlot, which prepares the piece, replaces the
 * note, sets the ties again and reports the change. An opening rest has no note of its own; it is
 * a tutor flag or the gap before a note on slot 1. Fifth species has no fixed slots, so the entry
 * functions hand it to their florid counterparts or refuse it.
 */
#include "editing/species_entry.h"

#include <cmath>
#include <string>

#include "editing/entry_field.h"
#include "editing/florid_entry.h"
#include "editing/refusal.h"
#include "editing/soprano_entry.h"
#include "editing/tutor_commands.h"
#include "editing/typed_note.h"
#include "engine/candidates.h"
#include "engine/species/species_offer.h"
#include "model/piece_edit.h"
#include "model/spelling.h"

namespace discant {

namespace {

// The engine lays the slots out at the lengths the window enters.
constexpr bool EntryMatchesSearch() {
    // First species and the species that choose their lengths are passed over. For the others the
    // first length must equal the window's slot, or the build stops.
    for (const SpeciesOffer& offer : kOfferedSpecies)
        if (offer.species > 1 && !ChoosesLengths(offer) &&
            offer.lengths[0] != SlotTicks(offer.species))
            return false;
    return true;
}
static_assert(EntryMatchesSearch());

// Built afresh at each call, since it depends on the species and on the number of cantus bars; a
// layout kept across a change of either would no longer fit.
SlotLayout LayoutOf(const Session& session) {
    return SlotLayout(session.piece.species, TypedCantusBars(session.piece));
}

std::string Where(const SlotLayout& layout, int slot) {
    return "bar " + std::to_string(layout.Bar(slot)) + ", beat " +
           std::to_string(layout.Beat(slot));
}

// Only an exact onset counts: a note held through `tick` from earlier is not found.
const Note* NoteBeginning(const VoiceNotes& notes, int tick) {
    for (const Note& note : notes)
        if (note.onset == tick) return &note;
    return nullptr;
}

// Both spans leave out their end, so a note from 0 to 4 does not sound during 4 to 8.
bool SoundsDuring(const VoiceNotes& notes, int from, int to) {
    for (const Note& note : notes)
        if (note.onset < to && from < note.End()) return true;
    return false;
}

// The slot written last (the opening rest counts), -1 when none.
int LastWritten(const Session& session) {
    // The cast comes before the subtraction, so an empty line gives -1 and not a huge unsigned
    // number.
    return static_cast<int>(WrittenLine(session).size()) - 1;
}

bool RestAllowed(const Piece& piece) {
    const SpeciesOffer* offer = FindOfferedSpecies(piece.species);
    return offer != nullptr && offer->openingRest;
}

// Fourth species ties a weak half into the next downbeat where that repeats it, as the engine
// reads the line; a note written or taken away may make or break a tie.
void TieRepeatedHalves(Piece& piece) {
    if (piece.species != 4) return;
    VoiceNotes& notes = piece.voices[kCounterpointVoice];
    // Each tie is set or cleared from scratch, which relies on the notes standing in order of
    // onset. A D on the second half of a bar is tied when the next note begins exactly where it
    // ends and is also a D; with an E there, or a gap, it is not.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool weakHalf = notes[i].onset % kTicksPerBar != 0;
        notes[i].tie = weakHalf && i + 1 < notes.size() && notes[i + 1].onset == notes[i].End() &&
                       notes[i + 1].pitch == notes[i].pitch;
    }
}

// Before a note is written or taken away: no tie may point at a note about to change.
void Untie(Piece& piece) {
    for (Note& note : piece.voices[kCounterpointVoice]) note.tie = false;
}

// `pitch` written as the counterpoint's note at `slot`, in place of whatever sounded there, as
// a note written by hand in first species is: a failed search's leftover goes first.
void WriteAtSlot(Session& session, int slot, int pitch, std::optional<Spelling> written) {
    // This comes first because it may clear the whole voice, which would take the new note with
    // it.
    BeginCounterpointNote(session);
    Piece& piece = session.piece;
    const SlotLayout layout = LayoutOf(session);
    if (!written) written = SpellingOnScore(session, pitch);
    Untie(piece);
    PutNote(piece, kCounterpointVoice,
            {layout.Onset(slot), layout.Length(slot), static_cast<std::int16_t>(pitch), *written,
             false});
    TieRepeatedHalves(piece);
    // With a note on slot 1 and nothing before it, WrittenLine reads the rest from the gap, so the
    // flag is no longer needed.
    if (slot > 0) session.tutor.openingRest = false;
    SopranoChanged(session);
}

// The slot that begins at `tick` in the layout, or none.
std::optional<int> SlotAt(const SlotLayout& layout, int tick) {
    for (int slot = 0; slot < layout.Count(); ++slot)
        if (layout.Onset(slot) == tick) return slot;
    return std::nullopt;
}

}  // namespace

void BeginCounterpointNote(Session& session) {
    ClearHintMarks(session);
    Piece& piece = session.piece;
    // Tested before counterpointShown is set below, so that the counterpoint is judged as it stood
    // before this note.
    if (!SopranoOnScore(session)) ClearVoice(piece, kCounterpointVoice);
    piece.counterpointShown = true;
    piece.lengthOfPiece = static_cast<std::int16_t>(TypedCantusBars(piece));
    const Note* first = NoteAtBar(piece.Cantus(), 1);
    piece.keyNumber = static_cast<std::int16_t>(first ? PitchClass(first->pitch) : 0);
}

// The soprano commands ask this to choose between whole notes and slots. A species that is not
// offered gives false and so is entered in whole notes.
bool WritesByBeats(const Piece& piece) {
    const SpeciesOffer* offer = FindOfferedSpecies(piece.species);
    return offer != nullptr && offer->lengths[0] < kTicksPerBar;
}

SpeciesProblem WindowSpeciesProblem(const Session& session) {
    SpeciesProblem problem;
    // The Textbook rulebook is passed whatever rulebook the session has in force.
    problem.cantus =
        TypedCantusProblem(session.piece, session.rules.kRulesCheckBox, Rulebook::Textbook);
    problem.species = session.piece.species;
    return problem;
}

SpeciesProblem WrittenSpeciesProblem(const Session& session) {
    SpeciesProblem problem = WindowSpeciesProblem(session);
    if (SopranoOnScore(session)) TakeWrittenSpellings(problem.cantus, session.piece.Counterpoint());
    return problem;
}

// Stops at the first slot that is not properly filled, so notes after a gap are not part of the
// line. With slots 0, 1 and 3 filled it returns two entries, and the next note goes to slot 2.
SpeciesLine WrittenLine(const Session& session) {
    if (session.piece.species == 5) return FloridWrittenLine(session);
    const SlotLayout layout = LayoutOf(session);
    const VoiceNotes empty;
    const VoiceNotes& notes = SopranoOnScore(session) ? session.piece.Counterpoint() : empty;
    SpeciesLine line;
    for (int slot = 0; slot < layout.Count(); ++slot) {
        const int onset = layout.Onset(slot);
        const Note* note = NoteBeginning(notes, onset);
        // A note of the wrong length for its slot, or a tied one outside fourth species, ends the
        // line as a gap does.
        if (note != nullptr && note->length == layout.Length(slot) &&
            (!note->tie || session.piece.species == 4)) {
            line.push_back(note->pitch);
            continue;
        }
        // The opening rest: typed, or the gap before a note on the second beat.
        const bool gap = slot == 0 && !SoundsDuring(notes, 0, layout.Length(0));
        if (gap && (session.tutor.openingRest ||
                    (layout.Count() > 1 && NoteBeginning(notes, layout.Onset(1)) != nullptr))) {
            line.push_back(kRestSlot);
            continue;
        }
        break;
    }
    return line;
}

// Puts no note in the piece and checks nothing itself; AddSpeciesNote first makes sure that the
// rest is allowed and comes first.
void WriteOpeningRest(Session& session, Control& field) {
    field.SetText("");
    ClearHintMarks(session);
    session.tutor.openingRest = true;
    SopranoChanged(session);
}

// Places count from 1, slots from 0. With two notes to a bar, place 4 is slot 3: 3 / 2 gives one
// whole bar and 3 % 2 one slot more. It needs no layout, so the place may lie beyond the cantus
// typed so far.
int PlaceOnset(int species, int place) {
    const int perBar = NotesPerBar(species);
    const int slot = place - 1;
    return slot / perBar * kTicksPerBar + slot % perBar * SlotTicks(species);
}

// Builds the note without writing it. The place is not checked, so it must lie within the layout
// of the typed cantus.
Note PlaceNote(const Session& session, int place, int pitch) {
    const SlotLayout layout = LayoutOf(session);
    const int slot = place - 1;
    return {layout.Onset(slot), layout.Length(slot), static_cast<std::int16_t>(pitch),
            SpellingOnScore(session, pitch), false};
}

std::optional<int> NextEntryTick(const Session& session) {
    if (session.piece.species == 5) return FloridNextTick(session);
    const SlotLayout layout = LayoutOf(session);
    const int next = LastWritten(session) + 1;
    // Also true when the layout has no slots: the line is then empty, and slot 0 is already past
    // the end.
    if (next >= layout.Count()) return std::nullopt;
    return layout.Onset(next);
}

// Needs a main window. The text stays in the field on every refusal, so it can be corrected, and
// is cleared only once the entry is accepted.
OSStatus AddSpeciesNote(Session& session) {
    if (session.piece.species == 5) return AddFloridNote(session);
    Control* field = EntryField(*session.mainWindow);
    if (field == nullptr) return controlNotFoundErr;
    const SlotLayout layout = LayoutOf(session);
    const int next = LastWritten(session) + 1;
    const std::string text = field->Text();
    if (IsTypedRest(text)) {
        // A rest already typed fills slot 0, so a second one finds `next` at 1 and is refused. At
        // least two slots are needed, so that a note can follow the rest.
        if (next != 0 || !RestAllowed(session.piece) || layout.Count() < 2) {
            Refuse(session, "Only the counterpoint's first beat may be a rest");
            return noErr;
        }
        WriteOpeningRest(session, *field);
        return noErr;
    }
    const std::optional<TypedNote> typed = ParseTypedNote(text);
    if (!typed && !text.empty()) {
        Refuse(session, TypedNoteRefusal(text));
        return noErr;
    }
    // An empty field ends here too, with a beep and no message.
    if (!typed || !IsCandidate(typed->pitch)) {
        Beep(session);
        return noErr;
    }
    if (next >= layout.Count()) {
        Refuse(session, layout.Count() == 0 ? "Type the cantus firmus first"
                                            : "The counterpoint is written to the end");
        return noErr;
    }
    field->SetText("");
    WriteAtSlot(session, next, typed->pitch, TypedSpelling(*typed));
    return noErr;
}

void DeleteSpeciesNote(Session& session) {
    if (session.piece.species == 5) return DeleteFloridNote(session);
    const int last = session.mainWindow ? LastWritten(session) : -1;
    if (last < 0) {
        Beep(session);
        return;
    }
    ClearHintMarks(session);
    const SpeciesLine line = WrittenLine(session);
    // A rest has no note to remove, only its flag. Taking away the note on slot 1 does the
    // reverse: it removes what the gap was read from, so the flag must be set for the line to
    // remain a single rest.
    if (line[static_cast<std::size_t>(last)] == kRestSlot) {
        session.tutor.openingRest = false;
    } else {
        // A rest before it stays: the next note goes after the rest again.
        if (last == 1 && line[0] == kRestSlot) session.tutor.openingRest = true;
        // The note before may be tied into the one going; untying and tying again leaves it
        // without a tie to nothing.
        Untie(session.piece);
        RemoveNoteAt(session.piece, kCounterpointVoice, LayoutOf(session).Onset(last));
        TieRepeatedHalves(session.piece);
    }
    SopranoChanged(session);
}

void MoveLastSpeciesNote(Session& session, int semitones) {
    if (session.piece.species == 5) return MoveLastFloridNote(session, semitones);
    const int last = session.mainWindow ? LastWritten(session) : -1;
    const SpeciesLine line = WrittenLine(session);
    const int pitch = last < 0 ? 0 : line[static_cast<std::size_t>(last)];
    // A rest cannot be moved, and the range is tested on the pitch after the move.
    if (pitch <= kRestSlot || !IsCandidate(pitch + semitones)) {
        Beep(session);
        return;
    }
    // Fetched only for its spelling. The remainder below is 0 for 12 and -12, but not for 1 or -1.
    const Note* note = NoteBeginning(session.piece.Counterpoint(), LayoutOf(session).Onset(last));
    // An octave keeps the letters; a semitone is spelled anew.
    WriteAtSlot(
        session, last, pitch + semitones,
        semitones % 12 == 0 && note != nullptr ? std::optional(note->spelling) : std::nullopt);
}

// `tick` must be the exact onset of a slot, as BeatTickAt returns it. With slot 3 written last, a
// click on slots 0 to 3 replaces the note there, slot 4 continues the line and slot 5 is refused.
// Only the last note can be taken away by a click; on an earlier one the click writes its pitch
// instead.
void ClickSpeciesCounterpoint(Session& session, int tick, int pitch,
                              std::optional<Spelling> spelled, bool onTheNote) {
    if (session.piece.species == 5) {
        Refuse(session, "In fifth species type each note with its length: 4D1");
        return;
    }
    const SlotLayout layout = LayoutOf(session);
    const std::optional<int> slot = SlotAt(layout, tick);
    const int last = LastWritten(session);
    if (!slot) {
        Beep(session);
        return;
    }
    if (onTheNote && *slot == last) {
        DeleteSpeciesNote(session);
        return;
    }
    // The opening rest is left by writing the first note on the second beat.
    const bool afterRest = last < 0 && *slot == 1 && RestAllowed(session.piece);
    if (*slot > last + 1 && !afterRest) {
        if (last + 1 >= layout.Count()) return Beep(session);
        Refuse(session, "The counterpoint is written beat by beat: the next note goes at " +
                            Where(layout, last + 1));
        return;
    }
    if (!IsCandidate(pitch)) {
        Beep(session);
        return;
    }
    WriteAtSlot(session, *slot, pitch, spelled);
}

// Returns the onset of the nearest slot however far away the click is, and none only without an
// engraved score or without slots. Halfway between two slots the earlier one wins, since a later
// one must be strictly nearer.
std::optional<int> BeatTickAt(const Session& session, double x) {
    if (!session.engraving) return std::nullopt;
    const SlotLayout layout = LayoutOf(session);
    std::optional<int> nearest;
    double distance = 1e9;
    for (int slot = 0; slot < layout.Count(); ++slot) {
        const double d = std::abs(session.engraving->TickX(layout.Onset(slot)) - x);
        if (d < distance) {
            distance = d;
            nearest = layout.Onset(slot);
        }
    }
    return nearest;
}

}  // namespace discant
