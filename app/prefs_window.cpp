#include "app/prefs_window.h"

#include <string>

#include "app/application.h"
#include "app/window_registry.h"
#include "editing/refusal.h"
#include "playback/synth.h"
#include "storage/preferences.h"

namespace discant {

namespace {

enum class Kind {
    Number,  // a text field taking a whole number from `lowest` to `highest`
    PopUp,   // its item number is the setting, from `lowest` to `highest`
    Box,     // a check box
};

struct PrefsControl {
    ControlID id;
    std::int32_t PlaybackSettings::*setting;
    std::string_view key;
    Kind kind;
    std::int32_t lowest = 0, highest = 1;
    std::string_view name = {};  // a number field's, in a refusal
};

// In the order the window is filled and read.
constexpr PrefsControl kPrefsControls[] = {
    {TempoCtrlID, &PlaybackSettings::tempo, kTempoKey, Kind::Number, kSlowestTempo, kFastestTempo,
     "The tempo"},
    {VelocityCtrlID, &PlaybackSettings::velocity, kVelocityKey, Kind::Number, kSoftestVelocity,
     kLoudestVelocity, "The velocity"},
    {InstrumentCtrlID, &PlaybackSettings::instrument, kInstrumentKey, Kind::PopUp, kFirstInstrument,
     kLastInstrument},
    {TransposeOctUpCtrlID, &PlaybackSettings::transpose, kTransposeKey, Kind::Box},
    {ToolsOnStartupCtrlID, &PlaybackSettings::startupTools, kStartupToolsKey, Kind::Box},
};

constexpr FourCC kCancel = "not!";

}  // namespace

OSStatus CreatePrefsWindow(Application& app) {
    // Its close box and its controls' clicks need nothing of ours: the toolkit's own handling
    // closes it, and a click that matters arrives as a command.
    return MakeWindow(app, "PrefsWindow") ? noErr : definitionNotFoundErr;
}

void ShowPrefsWindow(Application& app) {
    if (!app.prefsWindow || !app.prefsWindow->IsVisible()) {
        if (CreatePrefsWindow(app) != noErr) return;
    }
    Window& window = *app.prefsWindow;
    window.Show();
    window.Select();
    if (Control* refusal = window.FindControl(PrefsRefusalCtrlID)) refusal->SetText("");
    for (const PrefsControl& c : kPrefsControls) {
        Control* control = window.FindControl(c.id);
        if (control == nullptr) return;
        const std::int32_t value = app.settings.*c.setting;
        switch (c.kind) {
            case Kind::Number:
                control->SetText(std::to_string(value));
                break;
            case Kind::PopUp:
                // A number stored by hand outside the list shows as the first item, which is
                // what it plays as.
                control->SetValue(value >= c.lowest && value <= c.highest ? value : c.lowest);
                break;
            case Kind::Box:
                control->SetValue(value);
                break;
        }
    }
}

OSStatus PrefsWindowCommandHandler::operator()(const CommandEvent& event) {
    const bool ok = event.command == FourCC("ok  ");
    if ((!ok && event.command != kCancel) || !app_.prefsWindow) {
        status = eventNotHandledErr;
        return status;
    }
    Window& window = *app_.prefsWindow;
    if (ok) {
        // A field that is not a number in its range is refused, and nothing is stored.
        if (const std::string refusal = OutOfRange(window); !refusal.empty()) {
            Beep(app_);
            if (Control* words = window.FindControl(PrefsRefusalCtrlID)) words->SetText(refusal);
            return status = noErr;
        }
        StoreSettings(window);
    }
    window.Hide();
    status = noErr;
    return status;
}

std::string PrefsWindowCommandHandler::OutOfRange(Window& window) {
    for (const PrefsControl& c : kPrefsControls) {
        const Control* control = window.FindControl(c.id);
        if (control == nullptr || c.kind != Kind::Number) continue;
        if (WholeNumberIn(control->Text(), c.lowest, c.highest)) continue;
        return std::string(c.name) + " takes a whole number from " + std::to_string(c.lowest) +
               " to " + std::to_string(c.highest) + ", not \u201c" + control->Text() + "\u201d.";
    }
    return {};
}

void PrefsWindowCommandHandler::StoreSettings(Window& window) {
    PreferenceStore& store = app_.preferences;
    for (const PrefsControl& c : kPrefsControls) {
        const Control* control = window.FindControl(c.id);
        if (control == nullptr) return;
        const std::int32_t value = c.kind == Kind::Number
                                       ? *WholeNumberIn(control->Text(), c.lowest, c.highest)
                                       : control->Value();
        app_.settings.*c.setting = value;
        store.Write(c.key, value);
    }
    // The settings hold for this run all the same; the next start would lose them unsaid.
    if (!store.Synchronize())
        Refuse(app_, "The settings can't be kept for the next start: their file can't be written");
}

}  // namespace discant
