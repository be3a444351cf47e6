// Every window of resources/ loads, and every control the handlers address is there, of the
// kind they expect, sending the command they expect (docs/interface.md).

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "qt/arrows_widget.h"
#include "qt/tests/toolkit_fixture.h"

namespace discant::qt_testing {
namespace {

// Checks the windows built from the interface definitions against a table of expected controls,
// and the behaviour of the controls behind the toolkit's Window and Control interface. Each table
// row is looked up by window and control id, then its Qt widget is classified and its command
// property compared. Further tests cover controls added at run time, content sizes, the making of
// windows, and values passed through to the Qt widgets. A control that is renumbered, or given
// another kind or command, must change in the table too.
enum class Kind { EditField, PopUp, Button, CheckBox, Arrows, ScrollBar, GroupBox, TextPane };

// Goes by the widget's class, and qobject_cast also accepts subclasses, so a class derived from
// QLineEdit still counts as an edit field. A widget of no listed class gives nullopt, which equals
// no Kind and so fails the comparison.
std::optional<Kind> KindOf(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget)) return Kind::EditField;
    if (qobject_cast<const QComboBox*>(widget)) return Kind::PopUp;
    if (qobject_cast<const QCheckBox*>(widget)) return Kind::CheckBox;
    if (qobject_cast<const QPushButton*>(widget)) return Kind::Button;
    if (qobject_cast<const ArrowsWidget*>(widget)) return Kind::Arrows;
    if (qobject_cast<const QScrollBar*>(widget)) return Kind::ScrollBar;
    if (qobject_cast<const QGroupBox*>(widget)) return Kind::GroupBox;
    if (qobject_cast<const QPlainTextEdit*>(widget)) return Kind::TextPane;
    return std::nullopt;
}

// One expected control: where it is, how it is addressed, and what it is and sends.
struct ControlRow {
    const char* window;
    ControlID id;
    Kind kind;
    const char* command;  // "" when it sends none
};

std::vector<ControlRow> InterfaceControls() {
    // Commands are compared as whole strings, so the blanks that fill them up to four characters
    // count: "ok  " is not "ok". Two controls may share one, as the entry field 128 and the button
    // 130 both send "Add ".
    std::vector<ControlRow> rows = {
        {"MainWindow", {"ZELQ", 128}, Kind::EditField, "Add "},
        {"MainWindow", {"ZELQ", 138}, Kind::PopUp, "Mode"},
        {"MainWindow", {"ZELQ", 139}, Kind::PopUp, "Voic"},
        {"MainWindow", {"ZELQ", 142}, Kind::TextPane, "Line"},
        {"MainWindow", {"ZELQ", 141}, Kind::Button, "Chck"},
        {"MainWindow", {"ZELQ", 130}, Kind::Button, "Add "},
        {"MainWindow", {"ZELQ", 131}, Kind::Button, "Del "},
        {"MainWindow", {"ZELQ", 132}, Kind::Button, "Oct+"},
        {"MainWindow", {"ZELQ", 133}, Kind::Button, "Oct-"},
        {"MainWindow", {"ZELQ", 134}, Kind::Button, "RSET"},
        {"MainWindow", {"ZELQ", 135}, Kind::Button, "Conv"},
        {"MainWindow", {"ZELQ", 136}, Kind::Button, "drwr"},
        {"MainWindow", {"ZELQ", 137}, Kind::Button, "help"},
        {"DrawerWindow", {"drwr", 1}, Kind::CheckBox, "sndS"},
        {"DrawerWindow", {"drwr", 2}, Kind::CheckBox, "sndC"},
        {"DrawerWindow", {"drwr", 3}, Kind::Arrows, ""},
        {"DrawerWindow", {"drwr", 4}, Kind::Arrows, ""},
        {"DrawerWindow", {"drwr", 5}, Kind::Arrows, ""},
        {"DrawerWindow", {"drwr", 20}, Kind::GroupBox, ""},
        {"RulesWindow", {"RULE", 100}, Kind::Button, "ok  "},
        {"RulesWindow", {"RULE", 101}, Kind::Button, "not!"},
        {"RulesWindow", {"RULE", 102}, Kind::Button, "SetA"},
        {"RulesWindow", {"RULE", 103}, Kind::Button, "ClrA"},
        {"RulesWindow", {"RULE", 104}, Kind::Button, "Dflt"},
        {"RulesWindow", {"RULE", 105}, Kind::Button, "Strc"},
        {"RulesWindow", {"RULG", 1}, Kind::GroupBox, ""},
        {"RulesWindow", {"RULG", 2}, Kind::GroupBox, ""},
        {"RulesWindow", {"RULG", 3}, Kind::GroupBox, ""},
        {"PrefsWindow", {"PREF", 128}, Kind::EditField, ""},
        {"PrefsWindow", {"PREF", 129}, Kind::EditField, ""},
        {"PrefsWindow", {"PREF", 130}, Kind::PopUp, ""},
        {"PrefsWindow", {"PREF", 131}, Kind::CheckBox, "trns"},
        {"PrefsWindow", {"PREF", 133}, Kind::CheckBox, "tool"},
        {"PrefsWindow", {"PREF", 134}, Kind::Button, "ok  "},
        {"HelpWindow", {"help", 1}, Kind::ScrollBar, ""},
    };
    // The buttons 6 to 11 all send the same command, so only their ids tell them apart.
    for (int slot = 6; slot <= 11; ++slot)
        rows.push_back({"DrawerWindow", {"drwr", slot}, Kind::Button, "slot"});
    return rows;
}

using InterfaceTest = ToolkitTest;

TEST_F(InterfaceTest, EveryControlIsFoundWithItsKindAndCommand) {
    std::map<std::string, std::shared_ptr<Window>> windows;
    for (const ControlRow& row : InterfaceControls()) {
        // A reference into the map: the first row that names a window makes it, and later rows
        // find the same one.
        auto& window = windows[row.window];
        if (!window) window = Make(row.window);
        ASSERT_TRUE(window) << row.window;
        // Names the window and control in any failure below, since the checks themselves do not
        // say which row they belong to.
        SCOPED_TRACE(std::string(row.window) + " " + row.id.signature.String() + " " +
                     std::to_string(row.id.id));
        Control* control = window->FindControl(row.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->ID(), row.id);
        EXPECT_EQ(KindOf(WidgetOf(control)), row.kind);
        // A widget without the property gives an invalid QVariant, whose string is empty, so it
        // matches the rows with "".
        EXPECT_EQ(WidgetOf(control)->property("command").toString().toStdString(), row.command);
    }
    // An id that the window does not have gives null rather than some other control.
    EXPECT_EQ(windows["MainWindow"]->FindControl({"ZELQ", 199}), nullptr);
    EXPECT_EQ(windows["RulesWindow"]->FindControl({"RULE", 8}), nullptr);
}

// The rules window's boxes are made by the program in a group box of the definition; they are
// found, send their command and hide like the definition's own.
TEST_F(InterfaceTest, ACheckBoxAddedToAGroupIsAControlOfItsWindow) {
    const std::shared_ptr<Window> rules = Make("RulesWindow");
    EXPECT_EQ(rules->AddCheckBox({"RULG", 9}, {"RULE", 2}, "rchk"), nullptr) << "no such group";
    Control* box = rules->AddCheckBox({"RULG", 1}, {"RULE", 2}, "rchk");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(rules->FindControl({"RULE", 2}), box);
    EXPECT_EQ(KindOf(WidgetOf(box)), Kind::CheckBox);
    // The box must be a child of the group's widget, not of the window, to be laid out and hidden
    // with its group.
    EXPECT_EQ(WidgetOf(box)->parentWidget(), WidgetOf(rules->FindControl({"RULG", 1})));
    CommandLog log;
    rules->InstallCommandHandler(log.Handler());
    box->Click();
    // One click sends the command exactly once and also turns the box on, so its value goes to 1.
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].command.String(), "rchk");
    EXPECT_EQ(box->Value(), 1);
    // The window itself has not been shown, so this reads the control's own setting and not
    // whether it can be seen on screen.
    EXPECT_TRUE(box->IsShown());
    box->SetShown(false);
    EXPECT_FALSE(box->IsShown());
    // isHidden is true only after an explicit hide, while isVisible would be false anyway inside a
    // window that is not up.
    EXPECT_TRUE(WidgetOf(box)->isHidden());
}

TEST_F(InterfaceTest, ContentBoundsAreTheCanvasInPoints) {
    const std::pair<const char*, Rect> cases[] = {
        {"MainWindow", {0, 0, 780, 310}},
        {"HelpWindow", {0, 0, 600, 400}},
        {"AboutWindow", {0, 0, 418, 280}},
    };
    // The window made here lives only until the end of the statement, which is long enough for the
    // comparison.
    for (const auto& [name, bounds] : cases) EXPECT_EQ(Make(name)->ContentBounds(), bounds) << name;
}

TEST_F(InterfaceTest, EachCallMakesANewHiddenWindowAndUnknownNamesFail) {
    const std::shared_ptr<Window> first = Make("RulesWindow");
    const std::shared_ptr<Window> second = Make("RulesWindow");
    // Both windows are still held, so the addresses cannot be equal through reuse of freed memory.
    EXPECT_NE(WidgetOf(*first), WidgetOf(*second));
    EXPECT_FALSE(first->IsVisible());
    EXPECT_EQ(first->DefinitionName(), "RulesWindow");

    // Starts empty and must stay so: on an unknown name the error code comes back and no window is
    // handed out.
    std::shared_ptr<Window> missing;
    EXPECT_EQ(toolkit.CreateWindowFromNib("NoSuchWindow", missing), definitionNotFoundErr);
    EXPECT_FALSE(missing);
}

TEST_F(InterfaceTest, PopUpAndScrollBarValuesFollowTheControlManagersRules) {
    const std::shared_ptr<Window> main = Make("MainWindow");
    Control* mode = main->FindControl({"ZELQ", 138});
    // Values count from 1, where a QComboBox index counts from 0, so 3 is the third item and
    // setting 1 picks the first, Major.
    EXPECT_EQ(mode->Value(), 3);  // Modal
    EXPECT_EQ(mode->Minimum(), 1);
    EXPECT_EQ(mode->Maximum(), 10);  // the four modes, then the six church modes by name
    mode->SetValue(1);
    EXPECT_EQ(static_cast<QComboBox*>(WidgetOf(mode))->currentText(), "Major");

    const std::shared_ptr<Window> help = Make("HelpWindow");
    Control* bar = help->FindControl({"help", 1});
    // The range goes in before the value because a QScrollBar cuts a value to its range: with a
    // maximum of 99, the 100 below would become 99.
    bar->SetMaximum(752);
    bar->SetMinimum(0);
    bar->SetViewSize(400);
    bar->SetValue(100);
    EXPECT_EQ(bar->Value(), 100);
    // The view size sets only the page step and is not taken off the maximum, which stays 752 and
    // does not drop to 352.
    EXPECT_EQ(bar->Maximum(), 752);
    EXPECT_EQ(static_cast<QScrollBar*>(WidgetOf(bar))->pageStep(), 400);

    const std::shared_ptr<Window> drawer = Make("DrawerWindow");
    Control* slot = drawer->FindControl({"drwr", 6});
    slot->SetTitle("S");
    EXPECT_EQ(slot->Title(), "S");
    Control* field = main->FindControl({"ZELQ", 128});
    field->SetText("F#1");
    EXPECT_EQ(field->Text(), "F#1");
}

}  // namespace
}  // namespace discant::qt_testing
