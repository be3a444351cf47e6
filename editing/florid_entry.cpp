/*
 * Turns text typed in the entry field into notes of a fifth-species counterpoint, and deletes or
 * shifts the last one. ParseFloridText splits the text; AddFloridNote checks the result against
 * the place FloridNextTick gives and writes it to session.piece. No cursor is stored: the next
 * place is worked out from the notes on the score and from tutor.openingRest, which stands for the
 * rest only until a note follows it. Each change to the notes ends in SopranoChanged, once the
 * piece is whole again.
 */
#include "editing/florid_entry.h"

#include <algorithm>

#include "editing/entry_field.h"
#include "editing/refusal.h"
#include "editing/soprano_entry.h"
#include "editing/species_entry.h"
#include "editing/tutor_commands.h"
#include "editing/typed_note.h"
#include "engine/candidates.h"
#include "engine/species/fifth_species_rules.h"
#include "engine/species/florid_line.h"
#include "engine/species/species_offer.h"
#include "model/piece_edit.h"

namespace discant {

namespace {

constexpr int kQuarter = kTicksPerBar / 4;
constexpr int kEighth = kTicksPerBar / 8;
// Short enough for the message line; the preview beside the field spells out what is typed.
constexpr std::string_view kFloridGrammar = "type a length 1, 2, 4 or 8, then the note: 4D1";

// The length a key names, from the fifth species' offer; none for another key.
std::optional<int> KeyedLength(char key) {
    const SpeciesOffer* offer = FindOfferedSpecies(5);
    // A key is the bar divided by the length, so '4' stands for a quarter of kTicksPerBar. A
    // length of 0 in the offer is skipped before the division.
    for (int length : offer->lengths)
        if (length != 0 && key == static_cast<char>('0' + kTicksPerBar / length)) return length;
    return std::nullopt;
}

// A copy sorted by onset, so back() is the last note in time. It is empty while the soprano is not
// on the score, whatever the piece still holds. Changes must go to session.piece, not to this
// copy.
VoiceNotes WrittenNotes(const Session& session) {
    VoiceNotes notes = SopranoOnScore(session) ? session.piece.Counterpoint() : VoiceNotes{};
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Note& a, const Note& b) { return a.onset < b.onset; });
    return notes;
}

bool LoneEighth(const Note& note) {
    return note.length == kEighth && note.onset % kQuarter == 0;
}

std::string At(int tick) {
    return "bar " + std::to_string(tick / kTicksPerBar + 1) + ", beat " +
           std::to_string(tick % kTicksPerBar / kQuarter + 1);
}

}  // namespace

std::optional<FloridTyped> ParseFloridText(std::string_view text) {
    FloridTyped typed;
    if (!text.empty() && text[0] == '~') {
        typed.tie = true;
        text.remove_prefix(1);
    }
    // A digit that names no offered length spoils the whole entry, while no digit at all leaves
    // the length to the caller. "~2.F" gives a tie, a length of three quarters and the note "F".
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
        typed.length = KeyedLength(text[0]);
        if (!typed.length) return std::nullopt;
        text.remove_prefix(1);
        if (!text.empty() && text[0] == '.') {
            if (*typed.length % 2 != 0) return std::nullopt;  // no tick for a dotted eighth
            *typed.length = *typed.length * 3 / 2;
            text.remove_prefix(1);
        }
    }
    typed.note = std::string(text);
    return typed;
}

std::string LengthName(int ticks) {
    const bool dotted = ticks % 3 == 0 && ticks != kTicksPerBar * 3;
    // A dotted value is three halves of its plain one: three quarters times 2/3 gives two, hence
    // "dotted half note".
    const int plain = dotted ? ticks * 2 / 3 : ticks;
    const std::string name = plain == kTicksPerBar       ? "whole"
                             : plain == kTicksPerBar / 2 ? "half"
                             : plain == kQuarter         ? "quarter"
                                                         : "eighth";
    return (dotted ? "dotted " : "") + name + " note";
}

std::string FloridPreview(std::string_view text) {
    const std::optional<FloridTyped> typed = ParseFloridText(text);
    if (!typed || !typed->length || !ParseTypedNote(typed->note)) return TypedNotePreview(text);
    const std::string note = TypedNotePreview(typed->note);
    const std::string arrow = " \u2192 ";
    return std::string(text) + arrow + LengthName(*typed->length) + " " +
           note.substr(note.find(arrow) + arrow.size()) +
           (typed->tie ? ", tied from the note before" : "");
}

SpeciesLine FloridWrittenLine(const Session& session) {
    VoiceNotes notes = WrittenNotes(session);
    if (notes.empty())
        return session.tutor.openingRest ? SpeciesLine{kRestSlot, kHoldSlot} : SpeciesLine{};
    if (LoneEighth(notes.back())) notes.pop_back();  // its pair is yet to come
    const auto line = FloridLineOfNotes(notes, TypedCantusBars(session.piece), true);
    return std::holds_alternative<SpeciesLine>(line) ? std::get<SpeciesLine>(line) : SpeciesLine{};
}

std::optional<int> FloridNextTick(const Session& session) {
    const int bars = TypedCantusBars(session.piece);
    const VoiceNotes notes = WrittenNotes(session);
    // The opening rest moves the start to the middle of bar 1. With no cantus typed, bars is 0 and
    // the result is none, as for a finished line, so AddFloridNote tests bars itself to choose its
    // message.
    int next = session.tutor.openingRest ? kTicksPerBar / 2 : 0;
    for (const Note& note : notes) next = std::max(next, note.End());
    if (next >= bars * kTicksPerBar) return std::nullopt;
    return next;
}

OSStatus AddFloridNote(Session& session) {
    Control* field = EntryField(*session.mainWindow);
    if (field == nullptr) return controlNotFoundErr;
    const std::string text = field->Text();
    const int bars = TypedCantusBars(session.piece);
    const VoiceNotes notes = WrittenNotes(session);
    if (IsTypedRest(text)) {
        // A rest is taken once, before the first note, and needs at least two bars: a single bar
        // is also the last, which must hold a whole note.
        if (!notes.empty() || session.tutor.openingRest || bars < 2) {
            Refuse(session, "Only the counterpoint's first half may be a rest");
            return noErr;
        }
        WriteOpeningRest(session, *field);
        return noErr;
    }
    const std::optional<FloridTyped> typed = ParseFloridText(text);
    const std::optional<TypedNote> note = typed ? ParseTypedNote(typed->note) : std::nullopt;
    if (!note) {
        if (text.empty())
            Beep(session);
        else
            Refuse(session, TypedNoteRefusal(text, kFloridGrammar));
        return noErr;
    }
    if (!IsCandidate(note->pitch)) {
        Beep(session);
        return noErr;
    }
    const std::optional<int> next = FloridNextTick(session);
    if (bars == 0 || !next) {
        Refuse(session, bars == 0 ? "Type the cantus firmus first"
                                  : "The counterpoint is written to the end");
        return noErr;
    }
    const bool lastBar = *next >= (bars - 1) * kTicksPerBar;
    // The last bar defaults to a whole note whatever length was typed before, so a bare letter can
    // end the line.
    const int length = typed->length.value_or(lastBar ? kTicksPerBar : session.tutor.floridLength);
    const Note* before = notes.empty() ? nullptr : &notes.back();
    const std::string where = At(*next);
    if (lastBar && length != kTicksPerBar) {
        Refuse(session, "The last bar holds a whole note");
        return noErr;
    }
    // This turns away a dotted quarter, which is three eighths long and so no multiple of a
    // quarter.
    if (length % kQuarter != 0 && length != kEighth) {
        Refuse(session, "Fifth species writes no " + LengthName(length));
        return noErr;
    }
    // A half note on beat 4 would reach 3 + 2 = 5 quarters, past the 4 of the bar.
    if (*next % kTicksPerBar + length > kTicksPerBar) {
        Refuse(session,
               "A " + LengthName(length) + " at " + where + " would cross the barline: tie with ~");
        return noErr;
    }
    if (*next % kQuarter != 0 && length != kEighth) {
        Refuse(session, "The eighth note at " + where + " needs its pair: type an eighth");
        return noErr;
    }
    // The refusal below repeats these tests in the same order to choose its message, so a change
    // here must be made there too.
    if (typed->tie &&
        (before == nullptr || before->End() != *next || before->pitch != note->pitch ||
         before->length == kEighth || length == kEighth)) {
        Refuse(session, before == nullptr || before->End() != *next
                            ? "There is no note before to tie from"
                        : before->pitch != note->pitch
                            ? "A tie joins two notes of one pitch: type the note before again"
                            : "Fifth species ties no eighth note");
        return noErr;
    }
    field->SetText("");
    BeginCounterpointNote(session);
    PutNote(session.piece, kCounterpointVoice,
            {*next, length, note->pitch, TypedSpelling(*note), false});
    // The tie is a flag on the earlier note, the one that ends where the new note starts, so it is
    // set after the new note is in the piece.
    if (typed->tie) {
        for (Note& n : session.piece.voices[kCounterpointVoice])
            if (n.End() == *next) n.tie = true;
        AssertPieceOk(session.piece);
    }
    session.tutor.openingRest = false;
    // Dotted lengths and the last bar's whole note are not remembered: after "4D" and "2.F", a
    // bare "G" in an inner bar is a quarter again.
    if (typed->length && !lastBar && length % 3 != 0) session.tutor.floridLength = length;
    SopranoChanged(session);
    return noErr;
}

// Takes back one step: the last note, or the opening rest when no note is left. A line of a rest
// and one note therefore takes two deletions to empty.
void DeleteFloridNote(Session& session) {
    const VoiceNotes notes = session.mainWindow ? WrittenNotes(session) : VoiceNotes{};
    if (notes.empty() && !session.tutor.openingRest) {
        Beep(session);
        return;
    }
    ClearHintMarks(session);
    if (notes.empty()) {
        session.tutor.openingRest = false;
    } else {
        // A rest before it stays: the next note goes after the rest again.
        if (notes.size() == 1 && notes[0].onset == kTicksPerBar / 2)
            session.tutor.openingRest = true;
        // The note before keeps no tie into nothing.
        for (Note& n : session.piece.voices[kCounterpointVoice])
            if (n.End() == notes.back().onset) n.tie = false;
        RemoveNoteAt(session.piece, kCounterpointVoice, notes.back().onset);
    }
    SopranoChanged(session);
}

void MoveLastFloridNote(Session& session, int semitones) {
    const VoiceNotes notes = session.mainWindow ? WrittenNotes(session) : VoiceNotes{};
    if (notes.empty() || !IsCandidate(notes.back().pitch + semitones)) {
        Beep(session);
        return;
    }
    Note moved = notes.back();
    // Only the tie into the last note matters, since no note follows it. Moving that note alone
    // would leave a tie between two different pitches.
    const bool tiedTo = notes.size() > 1 && notes[notes.size() - 2].tie;
    if (tiedTo) {
        Refuse(session, "A tied note keeps the pitch it is tied from");
        return;
    }
    ClearHintMarks(session);
    moved.pitch = static_cast<std::int16_t>(moved.pitch + semitones);
    // An octave keeps the letters; a semitone is spelled anew.
    if (semitones % 12 != 0) moved.spelling = SpellingOnScore(session, moved.pitch);
    PutNote(session.piece, kCounterpointVoice, moved);
    SopranoChanged(session);
}

}  // namespace discant
