/*
 * Gathers the piece, rules, settings, playback, windows and help view into one JSON object that
 * keeps its keys in the order they are added. StateDump first works out the parts that need a loop
 * or a lookup, then lists them among the plain values. It passes the object to AddTutorState and
 * last to AddSpeciesEntryState, an order that matters because the second may replace a key the
 * first has set. A missing window or control reads as false, zero or an empty string.
 */
#include "app/state_dump.h"

#include "app/application.h"
#include "app/tutor_state_dump.h"
#include "app/window_registry.h"
#include "editing/line_draw_choice.h"
#include "editing/main_window_score.h"
#include "editing/memory_slots.h"
#include "editing/piece_changes.h"
#include "editing/species_entry.h"
#include "engine/species/species_offer.h"
#include "model/record_grid.h"

namespace discant {

namespace {

using Json = nlohmann::ordered_json;

Json RecordJson(const NoteRecord& r) {
    return Json{{"name", std::string(NameOf(r))},
                {"pitch", r.pitch},
                {"filled", r.filled},
                {"ledgerLines", r.ledgerLines},
                {"ledgerShift", r.ledgerShift},
                {"voice", r.voice},
                {"accidental", r.accidental},
                {"octave", r.octave}};
}

Json Switches(const RuleSwitchSet& set) {
    return Json(std::vector<int>(set.begin(), set.end()));
}

// A window not yet made and one that is hidden both read false.
bool Visible(const std::shared_ptr<Window>& window) {
    return window && window->IsVisible();
}

// The bar and beat of a tick in the piece's species: a half note a beat in second and fourth
// species, a quarter in third and fifth, the bar's one beat in first.
Json BarAndBeat(const Piece& piece, int tick) {
    // The beats the tutor's check names: a fifth-species beat is a quarter, whatever its notes.
    const int beat = FindOfferedSpecies(piece.species) != nullptr && piece.species > 1
                         ? SlotTicks(piece.species)
                         : kTicksPerBar;
    // Bars and beats count from 1, ticks from 0. With eight ticks to a bar and two to a quarter,
    // tick 13 in fifth species gives 13 / 8 + 1 = bar 2 and 5 / 2 + 1 = beat 3, so an eighth off
    // the beat takes the number of the beat it falls in.
    return {{"bar", tick / kTicksPerBar + 1}, {"beat", tick % kTicksPerBar / beat + 1}};
}

// The counterpoint on the score note by note with its bar and beat (and, engraved, its head's
// place in points from the score's bottom left), where the next note goes when it is written by
// beats, and the beat of the fault chosen in the pane.
void AddSpeciesEntryState(Json& state, Application& app) {
    const Piece shown = PieceOnScore(app);
    Json counterpoint = Json::array();
    // Without an engraving the list is empty and no note gets an "at". The conditional yields a
    // temporary, which the const reference keeps alive to the end of the function.
    const auto& heads =
        app.engraving ? app.engraving->notes[kCounterpointVoice] : std::vector<EngravedNote>{};
    for (std::size_t i = 0; i < shown.Counterpoint().size(); ++i) {
        const Note& note = shown.Counterpoint()[i];
        Json entry = BarAndBeat(shown, note.onset);
        if (i < heads.size()) entry["at"] = {heads[i].x, heads[i].y};
        entry["pitch"] = note.pitch;
        entry["name"] =
            LetterName(note.spelling) + std::to_string(WrittenOctave(note.pitch, note.spelling));
        entry["length"] = note.length;
        entry["tie"] = note.tie;
        counterpoint.push_back(entry);
    }
    state["counterpoint"] = counterpoint;
    const Rect score = app.mainWindow ? app.mainWindow->ContentBounds() : Rect{};
    state["scoreSize"] = {score.width, score.height};
    const std::optional<int> next = WritesByBeats(shown) ? NextEntryTick(app) : std::nullopt;
    Json entry = next ? BarAndBeat(shown, *next) : Json(nullptr);
    // Indexing a null Json by key would turn it into an object, so the test on next also keeps the
    // entry null when there is no next tick.
    if (next && app.engraving) entry["x"] = app.engraving->TickX(*next);
    state["counterpointEntry"] = entry;
    state["openingRest"] = app.tutor.openingRest;
    const std::optional<int> chosen = app.tutor.checkShown.chosen;
    // "checkChosen" already holds the chosen number. When the piece is written by beats, that
    // place is turned into its onset tick and the key becomes the bar; otherwise the number stands
    // and the beat is 1, or null when nothing is chosen.
    if (chosen && WritesByBeats(shown)) {
        const Json at = BarAndBeat(shown, PlaceOnset(shown.species, *chosen));
        state["checkChosen"] = at["bar"];
        state["checkChosenBeat"] = at["beat"];
    } else {
        state["checkChosenBeat"] = chosen ? Json(1) : Json(nullptr);
    }
}

}  // namespace

Json StateDump(Application& app) {
    const Piece& piece = app.piece;
    Json note = Json::array();
    // A pair becomes a two-element array, the cantus record first.
    for (const VoicePair& pair : GridOf(piece))
        note.push_back({RecordJson(pair[kCantus]), RecordJson(pair[kSoprano])});

    Json windows = Json::object();
    for (const WindowEntry& entry : Windows())
        windows[std::string(entry.definition)] = Visible(app.*(entry.slot));

    Json slotTitles = Json::array(), slotLengths = Json::array();
    // A button's number is its slot's plus five: slot 1 has button 6, slot 6 button 11. Without a
    // drawer or button the title is empty, so both arrays still get six entries.
    for (int slot = 1; slot <= 6; ++slot) {
        Control* button =
            app.drawerWindow ? app.drawerWindow->FindControl({"drwr", slot + 5}) : nullptr;
        slotTitles.push_back(button ? button->Title() : std::string());
        slotLengths.push_back(SlotLength(app.memorySave[static_cast<std::size_t>(slot)]));
    }

    Control* entry = app.mainWindow ? app.mainWindow->FindControl({"ZELQ", 128}) : nullptr;
    Control* helpScroller = app.helpWindow ? app.helpWindow->FindControl(VScrollCtrlID) : nullptr;
    Json checks = Json::object();
    for (const auto& [command, checked] : app.toolkit.MenuChecks()) checks[command] = checked;

    // The JSON library makes an object of this list because its entries are pairs that start with
    // a string; one entry of another shape would turn the whole into an array.
    Json state{
        {"playHead", piece.playHead},
        {"lengthOfPiece", piece.lengthOfPiece},
        {"keyNumber", piece.keyNumber},
        {"keyModeNumber", piece.mode},
        {"solutionFound", piece.counterpointShown ? 1 : 0},
        {"species", piece.species},
        {"counterpointBelow", piece.CounterpointBelow()},
        {"draw", InfoOf(DrawInForce(app)).name},
        {"note", note},
        {"kRulesCheckBox", Switches(app.rules.kRulesCheckBox)},
        {"kRulesTempCheckBox", Switches(app.rules.kRulesTempCheckBox)},
        {"rulebook", RulebookName(app.rules.rulebook)},
        {"showPartial", app.display.showPartial},
        {"showHIntervals", app.display.showHIntervals},
        {"showMIntervals", app.display.showMIntervals},
        {"grandStaff", OnGrandStaff(piece, app.display.staves)},
        {"autoPlay", app.switches.autoPlay != 0},
        {"sopranoOn", app.switches.sopranoOn != 0},
        {"bassOn", app.switches.bassOn != 0},
        {"tempo", app.settings.tempo},
        {"velocity", app.settings.velocity},
        {"instrument", app.settings.instrument},
        {"transpose", app.settings.transpose},
        {"startupTools", app.settings.startupTools},
        {"beeps", app.toolkit.BeepCount()},
        {"playing", app.playback.Playing()},
        {"playPosition", app.playback.Position()},
        {"canUndo", app.history.CanUndo()},
        {"canRedo", app.history.CanRedo()},
        {"modified", IsModified(app)},
        {"filePath", app.filePath},
        {"message", app.messageLine},
        {"entryText", entry ? entry->Text() : std::string()},
        {"windows", windows},
        {"drawerOpen", app.drawerWindow && app.toolkit.IsDrawerOpen(*app.drawerWindow)},
        {"menuChecks", checks},
        {"slotTitles", slotTitles},
        {"slotLengths", slotLengths},
        {"picOffset", app.help.picOffset},
        {"picHeight", app.help.picHeight},
        {"contentHeight", app.help.contentHeight},
        {"helpScrollValue", helpScroller ? helpScroller->Value() : 0},
        {"helpScrollMin", helpScroller ? helpScroller->Minimum() : 0},
        {"helpScrollMax", helpScroller ? helpScroller->Maximum() : 0},
    };
    AddTutorState(state, app.tutor);
    AddSpeciesEntryState(state, app);
    return state;
}

}  // namespace discant
