#pragma once

// A toolkit for tests: windows, controls and the menu bar are built from the real interface
// definitions in resources/*.ui; events travel as on the platform (view/event_routing.h); and
// everything the program does to the platform is recorded: each window's drawing in order, the
// beeps, the delays, the check marks and the controls' values.

#include <deque>
#include <iosfwd>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "view/event_routing.h"
#include "view/toolkit.h"

namespace discant::testing {

// One shape painted, with the colour and font in force when it was painted.
struct Mark {
    enum class Kind { Fill, Text, Image, Outline };
    Kind kind = Kind::Fill;
    Rect rect;         // a fill's rectangle
    std::string text;  // a text's characters, an image's path
    std::string font;
    double size = 0;
    Point at;  // a text's baseline start, an image's bottom left corner
    RGBA color;
    Outline outline;  // an outline's shape; its rect is the box around its points
    friend bool operator==(const Mark&, const Mark&) = default;
};
Mark Fill(Rect rect, RGBA color);
Mark Text(std::string_view text, std::string_view font, double size, Point at, RGBA color);
Mark Filled(const Outline& outline, RGBA color);
void PrintTo(const Mark& mark, std::ostream* out);

class RecordingToolkit;
class RecordingWindow;

class RecordingCanvas : public Canvas {
  public:
    void SetFillColor(RGBA color) override;
    void FillRect(Rect rect) override;
    void FillOutline(const Outline& outline) override;
    void SelectFont(std::string_view name, double size) override;
    void ShowText(Point at, std::string_view text) override;
    void SetShouldAntialias(bool on) override;
    void SetShouldSmoothFonts(bool on) override;
    bool DrawImageFile(const std::string& path, Point at) override;
    void Flush() override;

    // Every call as a short line ("begin", "color 0 0 0 1", "fill 20 120 740 1", "font Maestro
    // 36", "text w 80 170", "flush", "end", ...), in order.
    std::vector<std::string> calls;
    std::vector<Mark> marks;
    // Drawings begun inside another, and calls made with no drawing begun: both faults.
    int faults = 0;
    int depth = 0;

  private:
    void Record(std::string call);
    RGBA color_;
    std::string font_;
    double size_ = 0;
};

class RecordingControl : public Control {
  public:
    enum class Kind {
        EditField,
        TextPane,
        PopUp,
        CheckBox,
        PushButton,
        ScrollBar,
        Arrows,
        GroupBox,
        Label
    };

    RecordingControl(RecordingToolkit& toolkit, RecordingWindow& window, Kind controlKind,
                     ControlID controlID)
        : kind(controlKind), id(controlID), toolkit_(toolkit), window_(window) {}

    ControlID ID() const override { return id; }
    std::int32_t Value() const override { return value; }
    void SetValue(std::int32_t v) override { value = v; }
    std::int32_t Minimum() const override { return minimum; }
    void SetMinimum(std::int32_t v) override { minimum = v; }
    std::int32_t Maximum() const override { return maximum; }
    void SetMaximum(std::int32_t v) override { maximum = v; }
    void SetViewSize(std::int32_t size) override { viewSize = size; }
    std::string Text() const override { return text; }
    // A text pane's new text has no line chosen; an edit field's calls its action procedure,
    // as the platform's does.
    void SetText(std::string_view t) override {
        text = t;
        if (kind == Kind::TextPane) value = 0;
        if (kind == Kind::EditField) Track(kControlIndicatorPart);
    }
    std::string Title() const override { return title; }
    void SetTitle(std::string_view t) override { title = t; }
    std::string HelpText() const override { return helpText; }
    void SetHelpText(std::string_view t) override { helpText = t; }
    void SetItems(std::span<const std::string_view> list) override {
        items.assign(list.begin(), list.end());
        value = 1;
        maximum = static_cast<std::int32_t>(items.size());
    }
    void SetShown(bool s) override { shown = s; }
    bool IsShown() const override { return shown; }
    void SetAction(ControlAction a) override { action = std::move(a); }
    void Click() override;
    void Choose(std::int32_t v) override;
    void Track(std::int16_t part) override;

    // The command this control sends, as a person's click would.
    OSStatus SendOwnCommand();

    Kind kind;
    ControlID id;
    std::optional<FourCC> command;
    std::int32_t value = 0, minimum = 0, maximum = 0, viewSize = 0;
    bool shown = true;
    std::string text, title, helpText;
    std::vector<std::string> items;  // a pop-up's items; its value is the chosen item, from 1
    ControlAction action;

  private:
    RecordingToolkit& toolkit_;
    RecordingWindow& window_;
};

class RecordingWindow : public Window {
  public:
    RecordingWindow(RecordingToolkit& toolkit, std::string name) : toolkit_(toolkit), name_(name) {}

    std::string DefinitionName() const override { return name_; }
    void Show() override;
    void Hide() override;
    void Select() override;
    bool IsVisible() const override { return visible; }
    Rect ContentBounds() const override { return bounds; }
    Control* FindControl(ControlID id) override;
    Control* AddCheckBox(ControlID group, ControlID id, FourCC command) override;
    void ClearKeyboardFocus() override { ++focusClears; }
    void InstallCommandHandler(CommandHandler handler) override;
    void InstallKeyHandler(KeyHandler handler) override;
    void SetHidesOnClose(bool hides) override { hidesOnClose = hides; }
    Canvas& BeginDrawing() override;
    void EndDrawing() override;
    std::optional<std::vector<std::uint8_t>> Screenshot() override { return std::nullopt; }
    void SetTitle(std::string_view t) override { title = t; }
    void SetZoom(double z) override { zoom = z; }
    double Zoom() const override { return zoom; }
    // Grows the bounds beyond the definition's, or gives them back.
    void SetDrawingSize(double width, double height) override;

    // What a close box does: hides a window made to hide, else closes it for good.
    void Close();
    RecordingControl& ControlAt(ControlID id);  // fails the test when there is none
    std::vector<Mark> Fills() const;
    std::vector<Mark> Texts() const;
    void ClearLog();

    RecordingCanvas canvas;
    std::map<ControlID, std::unique_ptr<RecordingControl>> controls;
    std::map<ControlID, std::vector<ControlID>> added;  // the boxes added to each group, in order
    HandlerChain chain;
    Rect bounds;
    std::optional<Rect> designedBounds;  // the definition's, once the drawing's size was set
    bool visible = false;
    bool closed = false;
    bool hidesOnClose = false;
    bool isDrawer = false;
    int focusClears = 0;
    std::string title;
    double zoom = 1;

  private:
    RecordingToolkit& toolkit_;
    std::string name_;
};

struct MenuItem {
    std::optional<FourCC> command;  // none for a separator
    bool checkable = false;
    bool checked = false;
};
struct Menu {
    std::string title;
    std::vector<MenuItem> items;  // item n is items[n - 1]
};

class RecordingToolkit : public Toolkit {
  public:
    explicit RecordingToolkit(std::string resourcesDir = DefaultResourcesDir());
    static std::string DefaultResourcesDir();

    OSStatus SetMenuBarFromNib(std::string_view name) override;
    OSStatus CreateWindowFromNib(std::string_view name, std::shared_ptr<Window>& window) override;
    Window* FrontWindow() override;
    void SetDrawerParent(Window& drawer, Window& parent) override;
    void SetDrawerOffsets(Window& drawer, double leading, double trailing) override;
    void ToggleDrawer(Window& drawer) override;
    bool IsDrawerOpen(const Window& drawer) const override;
    void CheckMenuItem(int menu, int item, bool checked) override;
    std::map<std::string, bool> MenuChecks() const override;
    std::optional<std::pair<int, int>> FindMenuItem(FourCC command) const override;
    void EnableMenuCommand(FourCC command, bool enabled) override {
        disabledCommands[command.String()] = !enabled;
    }
    void InstallQuitRequestHandler(std::function<bool()> handler) override {
        quitRequest = std::move(handler);
    }
    void InstallApplicationCommandHandler(CommandHandler handler) override;
    void InstallApplicationKeyHandler(KeyHandler handler) override;
    OSStatus SendCommand(Window* target, const CommandEvent& event) override;
    OSStatus SendKey(Window* target, const KeyEvent& event) override;
    void RunApplicationEventLoop() override;
    void QuitApplicationEventLoop() override { quitRequested = true; }
    void Post(std::function<void()> task) override { posted.push_back(std::move(task)); }
    // Timers run only when a test lets them (RunNextTimer), the earliest first; the event loop
    // runs them once nothing is posted.
    int StartTimer(std::uint32_t milliseconds, std::function<void()> task) override;
    void CancelTimer(int timer) override { timers.erase(timer); }
    // Runs the timer due first, the clock advanced to it; false when none is waiting.
    bool RunNextTimer();
    std::optional<KeyEvent> ReceiveNextKeyDown(double seconds) override;
    void QueueKeyDown(KeyEvent key) override { pendingKeys.push_back(key); }
    void SysBeep(int duration) override { beeps.push_back(duration); }
    int BeepCount() const override { return static_cast<int>(beeps.size()); }
    void Delay(std::uint32_t ticks) override { delays.push_back(ticks); }
    bool HasResourceFolder() const override { return hasResourceFolder; }
    // In `pictureFolder` first (pictures are made by the build), then among the resources.
    std::optional<std::string> FindResource(std::string_view name) const override;
    // Each dialog counts itself and gives the answer the test set.
    std::optional<std::string> AskFileToOpen() override;
    std::optional<std::string> AskFileToSave() override;
    // Records the question and gives the next of `saveAnswers` (Cancel when none is left).
    SaveAnswer AskSaveChanges(std::string_view question) override;
    std::optional<std::string> AskFileToExport() override;
    // Draws each part on a window of its own, kept in `pictures`; the file's bytes name the
    // format. Nothing with `failPictures`.
    using Toolkit::DrawPictureFile;
    std::optional<std::vector<std::uint8_t>> DrawPictureFile(
        PictureFormat format, double width, double height,
        std::span<const PicturePart> parts) override;
    std::optional<std::string> AskFileToImport() override;

    // As a person would: a command from the menu bar to the front window, a bare command, a key.
    OSStatus ChooseMenuItem(FourCC command);
    OSStatus Command(FourCC command) { return SendCommand(nullptr, {command}); }
    OSStatus Key(char16_t character) { return SendKey(nullptr, {character}); }

    // The latest window made from that definition; fails the test when there is none.
    RecordingWindow& Latest(std::string_view name);
    int WindowsMade(std::string_view name) const;
    // Forgets the beeps and every window's drawing.
    void ClearLogs();
    int DrawingFaults() const;

    std::vector<int> beeps;
    std::vector<std::uint32_t> delays;
    struct Check {
        int menu, item;
        bool checked;
        friend bool operator==(const Check&, const Check&) = default;
    };
    std::vector<Check> checkCalls;
    std::vector<Menu> menus;
    std::deque<KeyEvent> pendingKeys;  // what ReceiveNextKeyDown hands out
    std::deque<std::function<void()>> posted;
    struct Timer {
        std::uint64_t due;  // milliseconds on the toolkit's clock
        std::function<void()> task;
    };
    std::map<int, Timer> timers;
    std::uint64_t clock = 0;  // milliseconds, advanced only by RunNextTimer
    int timersMade = 0;
    bool quitRequested = false;
    int loopRuns = 0;

    bool hasResourceFolder = true;
    std::string pictureFolder;
    std::optional<std::string> openAnswer, saveAnswer;  // nothing: the user cancels
    int openDialogs = 0, saveDialogs = 0;
    std::deque<SaveAnswer> saveAnswers;
    std::vector<std::string> questions;
    std::map<std::string, bool> disabledCommands;  // by command: greyed out
    std::function<bool()> quitRequest;
    bool failPictures = false;
    std::optional<std::string> exportAnswer;
    int exportDialogs = 0;
    std::optional<std::string> importAnswer;
    int importDialogs = 0;
    struct Picture {
        PictureFormat format;
        Rect bounds;
        std::shared_ptr<RecordingWindow> window;  // what the first part drew
        struct Part {
            Rect area;
            std::shared_ptr<RecordingWindow> window;
        };
        std::vector<Part> parts;
    };
    std::vector<Picture> pictures;

    struct DrawerState {
        Window* parent = nullptr;
        double leading = 0, trailing = 0;
        bool open = false;
    };
    std::map<const Window*, DrawerState> drawers;

  private:
    friend class RecordingWindow;
    void BringToFront(RecordingWindow& window);

    std::string resourcesDir_;
    std::vector<std::shared_ptr<RecordingWindow>> windows_;  // every window made, in order
    std::vector<RecordingWindow*> zOrder_;                   // frontmost last
    HandlerChain application_;
};

}  // namespace discant::testing
