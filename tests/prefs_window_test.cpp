// The preferences through the program: read and written back at start-up, shown by "pref",
// stored by OK.

#include <gtest/gtest.h>

#include "app/prefs_window.h"
#include "storage/preferences.h"
#include "tests/support/started_app.h"

namespace discant {
namespace {

using testing::RecordingWindow;
using testing::StartedApp;

// A value of another kind is reported under its key and the test goes on, since GoogleTest's fatal
// assertions cannot be used in a function that returns a value.
std::int32_t StoredNumber(const PreferenceStore& store, std::string_view key) {
    const StoredValue value = store.Read(key);
    EXPECT_EQ(value.kind, StoredValue::Kind::Number) << key;
    return static_cast<std::int32_t>(value.number);
}

class PrefsWindowTest : public ::testing::Test, public StartedApp {
  protected:
    // Looked up at each call, so after "pref" has made a second window the same expression reaches
    // the new one.
    RecordingWindow& Prefs() { return toolkit.Latest("PrefsWindow"); }
    testing::RecordingControl& Field(int number) { return Prefs().ControlAt({"PREF", number}); }
    // The result is noErr even when a value is refused or a control is missing, so tests must look
    // at the settings, the store and the window to learn what OK did.
    OSStatus PressOK() { return Field(134).SendOwnCommand(); }
};

// Works without the fixture because the store has to be filled before StartUp reads it.
TEST(PrefsStartUp, ReadsTheStoreBeforeTheMainWindowAndWritesItBack) {
    testing::RecordingToolkit toolkit;
    MemoryPreferenceStore store;
    store.Write(kTempoKey, 100);
    store.Put(kVelocityKey, {StoredValue::Kind::OtherKind, 0});
    store.Write(kTransposeKey, 1);
    // Makes the drawer open along with the main window, which is how the order of reading and
    // window making becomes visible below.
    store.Write(kStartupToolsKey, 1);
    Application app(toolkit, &store);
    StartUp(app, {});

    EXPECT_EQ(app.settings.tempo, 100);
    EXPECT_EQ(app.settings.velocity, 80);
    EXPECT_EQ(app.settings.transpose, 1);
    EXPECT_TRUE(toolkit.IsDrawerOpen(*app.drawerWindow)) << "read before the main window is made";
    EXPECT_EQ(StoredNumber(store, kVelocityKey), 80);
    EXPECT_EQ(StoredNumber(store, kInstrumentKey), 51);
    EXPECT_EQ(store.synchronizations, 1);
    EXPECT_FALSE(app.prefsWindow) << "made when it is asked for";
}

TEST_F(PrefsWindowTest, PrefShowsTheSettingsInANewWindowInFront) {
    // A tempo of -3 is one that OK would refuse, yet it is shown as it is: opening the window does
    // not correct the settings. startupTools is not named here and keeps its default, seen as 0 in
    // field 133.
    app.settings = {.tempo = -3, .velocity = 80, .instrument = 13, .transpose = 1};
    EXPECT_EQ(toolkit.ChooseMenuItem("pref"), noErr);
    EXPECT_EQ(toolkit.WindowsMade("PrefsWindow"), 1) << "none is made at start-up";
    EXPECT_EQ(app.prefsWindow.get(), &Prefs());
    EXPECT_EQ(toolkit.FrontWindow(), &Prefs());
    EXPECT_EQ(Field(128).Text(), "-3");
    EXPECT_EQ(Field(129).Text(), "80");
    EXPECT_EQ(Field(130).Value(), 13) << "the pop-up's item";
    EXPECT_EQ(Field(131).Value(), 1);
    EXPECT_EQ(Field(133).Value(), 0);

    EXPECT_EQ(toolkit.ChooseMenuItem("pref"), noErr);
    EXPECT_EQ(toolkit.WindowsMade("PrefsWindow"), 1) << "a visible window is only brought forward";
}

TEST_F(PrefsWindowTest, OkStoresEveryFieldAtOnceAndHidesTheWindow) {
    toolkit.ChooseMenuItem("pref");
    // A leading space is accepted, while trailing text such as "96 bpm" is refused. The velocity 0
    // set next is the lowest value allowed.
    Field(128).SetText(" 96");
    Field(129).SetText("0");
    Field(130).Choose(13);
    Field(131).Click();
    Field(133).Click();
    // Start-up has already synchronized the store, so only the difference counts: one
    // synchronization for all five values.
    const int synchronizations = preferences.synchronizations;
    EXPECT_EQ(PressOK(), noErr);

    const PlaybackSettings& s = app.settings;
    EXPECT_EQ((std::vector<int>{s.tempo, s.velocity, s.instrument, s.transpose, s.startupTools}),
              (std::vector<int>{96, 0, 13, 1, 1}));
    EXPECT_EQ(StoredNumber(preferences, kTempoKey), 96);
    EXPECT_EQ(StoredNumber(preferences, kVelocityKey), 0);
    EXPECT_EQ(StoredNumber(preferences, kInstrumentKey), 13);
    EXPECT_EQ(StoredNumber(preferences, kTransposeKey), 1);
    EXPECT_EQ(StoredNumber(preferences, kStartupToolsKey), 1);
    EXPECT_EQ(preferences.synchronizations, synchronizations + 1);
    EXPECT_FALSE(Prefs().IsVisible());

    // Shown again, a new window shows what was stored.
    toolkit.ChooseMenuItem("pref");
    EXPECT_EQ(toolkit.WindowsMade("PrefsWindow"), 2);
    EXPECT_EQ(Field(128).Text(), "96");
    EXPECT_EQ(Field(131).Value(), 1);
}

TEST_F(PrefsWindowTest, OkWithoutChangesStoresTheSameValuesAgain) {
    app.settings.transpose = 1;
    toolkit.ChooseMenuItem("pref");
    // Emptied so that the five values found afterwards can only come from this OK. The transpose
    // of 1 was set in the application alone and reaches the store by way of the window.
    preferences.values.clear();
    PressOK();
    EXPECT_EQ(preferences.values.size(), 5u);
    EXPECT_EQ(StoredNumber(preferences, kTempoKey), 72);
    EXPECT_EQ(StoredNumber(preferences, kTransposeKey), 1);
}

// What was read before the missing control is set and stored; the rest keep their values, the
// store is not synchronised, and the window hides all the same.
TEST_F(PrefsWindowTest, AMissingControlEndsTheReadingThere) {
    toolkit.ChooseMenuItem("pref");
    Field(128).SetText("90");
    Field(129).SetText("100");
    Field(131).Click();
    // The pop-up is read after tempo and velocity but before the transpose box. So 90 and 100 are
    // stored, while the click on 131 is never read and transpose stays 0.
    Prefs().controls.erase({"PREF", 130});
    const int synchronizations = preferences.synchronizations;
    EXPECT_EQ(PressOK(), noErr);
    EXPECT_EQ(app.settings.tempo, 90);
    EXPECT_EQ(StoredNumber(preferences, kVelocityKey), 100);
    EXPECT_EQ(app.settings.transpose, 0);
    EXPECT_EQ(StoredNumber(preferences, kTransposeKey), 0);
    EXPECT_EQ(preferences.synchronizations, synchronizations);
    EXPECT_FALSE(Prefs().IsVisible());
}

TEST_F(PrefsWindowTest, OtherCommandsPassOnToTheApplication) {
    toolkit.ChooseMenuItem("pref");
    // eventNotHandledErr is how a Carbon handler lets an event travel on. The command sent next
    // takes that way out of the window and changes the application's piece.
    EXPECT_EQ(Field(131).SendOwnCommand(), eventNotHandledErr) << "a check box's own command";
    EXPECT_EQ(toolkit.SendCommand(&Prefs(), {FourCC("Ion1")}), noErr);
    EXPECT_EQ(app.piece.lengthOfPiece, 12);
    EXPECT_TRUE(Prefs().IsVisible());
}

// Tempo and velocity take whole numbers in their ranges: anything else beeps, says which field
// takes what, stores nothing, and the window stays for a correction. Cancel closes it and keeps the
// settings.
TEST_F(PrefsWindowTest, OkRefusesWhatIsNotANumberInRangeAndCancelKeepsTheSettings) {
    // The numbers lie just outside the limits: 0 and 601 around 1 to 600, -1 and 128 around 0 to
    // 127. Empty text is refused too and does not count as 0.
    const std::pair<ControlID, const char*> refused[] = {
        {{"PREF", 128}, "fast"},   {{"PREF", 128}, "0"},   {{"PREF", 128}, "601"},
        {{"PREF", 128}, "96 bpm"}, {{"PREF", 129}, "128"}, {{"PREF", 129}, "-1"},
        {{"PREF", 129}, ""},
    };
    for (const auto& [id, text] : refused) {
        // Each pass gets a new window, because the pass before ended with Cancel. A text refused
        // earlier therefore cannot spoil the next case.
        toolkit.ChooseMenuItem("pref");
        Prefs().ControlAt(id).SetText(text);
        // Beeps add up over the passes, so each refusal is measured against the count before it.
        const auto beeps = toolkit.beeps.size();
        EXPECT_EQ(PressOK(), noErr);
        EXPECT_EQ(toolkit.beeps.size(), beeps + 1) << text;
        EXPECT_TRUE(Prefs().IsVisible()) << text;
        const std::string field = id.id == 128 ? "The tempo takes a whole number from 1 to 600"
                                               : "The velocity takes a whole number from 0 to 127";
        EXPECT_EQ(Prefs().ControlAt({"PREF", 136}).Text(),
                  field + ", not \u201c" + text + "\u201d.");
        EXPECT_EQ(app.settings.tempo, DEFAULT_TEMPO) << text;
        EXPECT_EQ(app.settings.velocity, DEFAULT_VELOCITY) << text;
        Prefs().ControlAt({"PREF", 135}).SendOwnCommand();
        EXPECT_FALSE(Prefs().IsVisible()) << "Cancel";
    }
    // Both values are acceptable this time, so nothing but Cancel can keep them out of the
    // settings.
    toolkit.ChooseMenuItem("pref");
    Field(128).SetText("600");
    Field(130).Choose(41);
    Prefs().ControlAt({"PREF", 135}).SendOwnCommand();
    EXPECT_EQ(app.settings.tempo, DEFAULT_TEMPO) << "Cancel stores nothing";
    EXPECT_EQ(app.settings.instrument, DEFAULT_INSTRUMENT);
    EXPECT_EQ(Field(130).items.size(), 128u);
    // The control's value counts from 1 and the vector from 0: choosing 41 means items[40].
    EXPECT_EQ(Field(130).items[40], "41 Violin");
}

// A closed window is never shown again: "pref" makes a new one.
TEST_F(PrefsWindowTest, PrefAfterTheCloseBoxMakesANewWindow) {
    toolkit.ChooseMenuItem("pref");
    // No OK or Cancel command is sent on this path, yet the next "pref" must still not reuse the
    // window.
    Prefs().Close();
    toolkit.ChooseMenuItem("pref");
    EXPECT_EQ(toolkit.WindowsMade("PrefsWindow"), 2);
    EXPECT_TRUE(Prefs().IsVisible());
}

}  // namespace
}  // namespace discant
