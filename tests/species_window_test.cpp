// The Species pop-up of the main window: it lists what the engine offers, keeps to first species
// under the Classic rules and says why, and a change of species keeps the cantus, clears the
// counterpoint and is one step of undo; undo and redo under Classic bring back no later species
// and no counterpoint below.

#include <gtest/gtest.h>

#include "app/state_dump.h"
#include "editing/counterpoint_place.h"
#include "editing/line_draw_choice.h"
#include "editing/species_choice.h"
#include "editing/species_entry.h"
#include "editing/tutor_state.h"
#include "engine/rules.h"
#include "engine/species/species_model_draw.h"
#include "engine/species/species_offer.h"
#include "engine/species/species_piece.h"
#include "tests/support/started_app.h"

namespace discant {
namespace {

using testing::StartedApp;

void ChooseTextbook(StartedApp& s) {
    s.app.rules.rulebook = Rulebook::Textbook;
    s.app.rules.kRulesCheckBox = DefaultSwitches(Rulebook::Textbook);
    FitPieceToRulebook(s.app);
}

TEST(SpeciesPopUp, ListsTheOfferedSpeciesAndKeepsToFirstUnderClassicSayingWhy) {
    StartedApp s;
    testing::RecordingControl& species = s.Main().ControlAt(kSpeciesCtrlID);
    std::vector<std::string> offered;
    for (const SpeciesOffer& offer : OfferedSpecies()) offered.emplace_back(offer.item);
    EXPECT_EQ(species.items, offered);
    EXPECT_EQ(species.Value(), 1);

    species.Choose(2);
    EXPECT_EQ(s.toolkit.BeepCount(), 1);
    EXPECT_EQ(species.Value(), 1);
    EXPECT_EQ(s.app.piece.species, 1);
    EXPECT_NE(species.HelpText().find("Textbook"), std::string::npos) << species.HelpText();

    ChooseTextbook(s);
    EXPECT_EQ(species.HelpText().find("Textbook"), std::string::npos) << "no refusal to explain";
    species.Choose(3);
    EXPECT_EQ(s.toolkit.BeepCount(), 1);
    EXPECT_EQ(StateDump(s.app)["species"], 3);

    // Back under Classic, the piece becomes first species again, as one step of undo.
    for (const char* note : {"D1", "F1", "E1", "D1"}) s.Type(note);
    s.Main().ControlAt(kVoiceCtrlID).Choose(kSopranoEntry);
    for (const char* note : {"A2", "B2", "C2", "D2"}) s.Type(note);
    ASSERT_EQ(s.app.piece.Counterpoint().size(), 4u);
    s.app.rules.rulebook = Rulebook::Classic;
    FitPieceToRulebook(s.app);
    EXPECT_EQ(s.app.piece.species, 1);
    EXPECT_EQ(species.Value(), 1);
    EXPECT_TRUE(s.app.piece.Counterpoint().empty());
    EXPECT_EQ(s.app.piece.Cantus().size(), 4u) << "the cantus stays";
}

// A change of species keeps the cantus and clears the counterpoint, which undo brings back with
// the species; the pop-up follows.
TEST(SpeciesPopUp, AChangeClearsTheCounterpointAndUndoBringsItBack) {
    StartedApp s;
    ChooseTextbook(s);
    testing::RecordingControl& species = s.Main().ControlAt(kSpeciesCtrlID);
    species.Choose(2);
    for (const char* note : {"D1", "F1", "E1", "D1"}) s.Type(note);
    s.Main().ControlAt(kVoiceCtrlID).Choose(kSopranoEntry);
    for (const char* note : {"r", "A2", "A2", "G1"}) s.Type(note);
    const VoiceNotes written = s.app.piece.Counterpoint();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].onset, 4) << "after the half rest";

    species.Choose(3);
    EXPECT_EQ(s.app.piece.species, 3);
    EXPECT_TRUE(s.app.piece.Counterpoint().empty());
    EXPECT_EQ(s.app.piece.Cantus().size(), 4u);
    s.toolkit.SendCommand(&s.Main(), {"undo"});
    EXPECT_EQ(s.app.piece.species, 2);
    EXPECT_EQ(s.app.piece.Counterpoint(), written);
    EXPECT_EQ(species.Value(), 2);
    s.toolkit.SendCommand(&s.Main(), {"redo"});
    EXPECT_EQ(species.Value(), 3);
    EXPECT_TRUE(s.app.piece.Counterpoint().empty());
}

// The history holds a fourth-species piece with its counterpoint below; once the Classic rules
// are in force, neither undo nor redo brings either back, and the cantus comes back as it was.
TEST(SpeciesPopUp, UndoAndRedoUnderClassicKeepToFirstSpeciesAbove) {
    StartedApp s;
    ChooseTextbook(s);
    testing::RecordingControl& species = s.Main().ControlAt(kSpeciesCtrlID);
    testing::RecordingControl& place = s.Main().ControlAt(kPlaceCtrlID);
    species.Choose(4);
    place.Choose(kBelowItem);
    for (const char* note : {"D1", "F1", "E1", "D1"}) s.Type(note);
    s.Main().ControlAt(kVoiceCtrlID).Choose(kSopranoEntry);
    for (const char* note : {"r", "A1", "A1", "D1"}) s.Type(note);
    ASSERT_EQ(s.app.piece.Counterpoint().size(), 3u);
    ASSERT_TRUE(s.app.piece.CounterpointBelow());

    s.app.rules.rulebook = Rulebook::Classic;
    s.app.rules.kRulesCheckBox = DefaultSwitches(Rulebook::Classic);
    FitPieceToRulebook(s.app);
    for (const bool undo : {true, true, false, true, true, true}) {
        if (undo)
            s.toolkit.SendCommand(&s.Main(), {"undo"});
        else
            s.toolkit.SendCommand(&s.Main(), {"redo"});
        SCOPED_TRACE(undo ? "undo" : "redo");
        EXPECT_EQ(s.app.piece.species, 1);
        EXPECT_FALSE(s.app.piece.CounterpointBelow());
        EXPECT_EQ(species.Value(), 1);
        EXPECT_EQ(place.Value(), kAboveItem);
        EXPECT_TRUE(s.app.piece.Counterpoint().empty());
    }
    EXPECT_EQ(s.app.piece.Cantus().size(), 4u)
        << "typing the counterpoint undone, the cantus stays";
}

// A flat typed in the counterpoint is checked as written: D flat over F is a minor sixth, where
// C sharp would be an augmented fifth.
TEST(SpeciesPopUp, ATypedFlatIsCheckedAsWritten) {
    StartedApp s;
    ChooseTextbook(s);
    s.Main().ControlAt(kSpeciesCtrlID).Choose(2);
    for (const char* note : {"D1", "F1", "E1", "D1"}) s.Type(note);
    s.Main().ControlAt(kVoiceCtrlID).Choose(kSopranoEntry);
    for (const char* note : {"A2", "D2", "Db2"}) s.Type(note);
    ASSERT_EQ(s.app.piece.Counterpoint().size(), 3u);
    s.toolkit.SendCommand(&s.Main(), {"Chck"});
    const std::string check = StateDump(s.app)["check"].dump();
    EXPECT_NE(check.find("Db5"), std::string::npos) << check;
    EXPECT_EQ(check.find("C#5"), std::string::npos) << check;
    EXPECT_EQ(check.find("augmented fifth"), std::string::npos) << check;
}

// Solve in a later species draws as the Solutions pop-up says: the model line the weighted draw
// gives for the same random numbers, or any line as the count's own draw gives it.
TEST(SpeciesPopUp, SolveDrawsAsTheSolutionsPopUpSays) {
    for (const LineDraw draw : {LineDraw::Model, LineDraw::Uniform}) {
        StartedApp s;
        ChooseTextbook(s);
        s.Main().ControlAt(kSpeciesCtrlID).Choose(3);
        s.Main().ControlAt(kDrawCtrlID).Choose(static_cast<int>(draw) + 1);
        for (const char* note : {"D1", "F1", "E1", "D1", "G1", "F1", "E1", "D1"}) s.Type(note);
        const SpeciesProblem problem = WindowSpeciesProblem(s.app);
        s.app.random.Seed(7);
        s.toolkit.SendCommand(&s.Main(), {"Conv"});
        RandomSource random(7);
        const SpeciesDraw expected = draw == LineDraw::Model
                                         ? SpeciesModelDrawer(problem).Draw(random)
                                         : SpeciesCounter(problem).Draw(random);
        ASSERT_TRUE(expected.complete);
        EXPECT_EQ(s.app.piece.Counterpoint(), SpeciesLineNotes(problem, expected.line))
            << InfoOf(draw).name;
    }
}

}  // namespace
}  // namespace discant
