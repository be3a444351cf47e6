#pragma once

// The platform as the program uses it: windows made from interface definitions, controls found
// by signature and number, menus with check marks, command and key events that pass from a
// window's handlers to the application's until one takes them, the beep, a blocking delay, and
// immediate drawing on a window's content. The Qt implementation lives in qt/; tests use a
// recording one. Nothing here includes a toolkit.

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace discant {

// Handler results: an event was taken, or it passes on to the next handler.
using OSStatus = std::int32_t;
inline constexpr OSStatus noErr = 0;
inline constexpr OSStatus eventNotHandledErr = -9874;
inline constexpr OSStatus controlNotFoundErr = -30584;
inline constexpr OSStatus definitionNotFoundErr = -10;

// A four-character code: a command ("Add ", "ok  ") or a control signature ("ZELQ").
class FourCC {
  public:
    constexpr FourCC() = default;
    constexpr FourCC(const char (&text)[5]) : chars_{text[0], text[1], text[2], text[3]} {}
    // Exactly four characters, or a shorter text padded with blanks ("Add" is "Add ").
    static std::optional<FourCC> Padded(std::string_view text);

    std::string String() const { return {chars_.begin(), chars_.end()}; }
    friend auto operator<=>(const FourCC&, const FourCC&) = default;

  private:
    std::array<char, 4> chars_{' ', ' ', ' ', ' '};
};

struct ControlID {
    FourCC signature;
    std::int32_t id = 0;
    friend auto operator<=>(const ControlID&, const ControlID&) = default;
};

// Part codes with which a control's action procedure is called while the mouse is held in it.
inline constexpr std::int16_t kControlUpButtonPart = 20;
inline constexpr std::int16_t kControlDownButtonPart = 21;
inline constexpr std::int16_t kControlPageUpPart = 22;
inline constexpr std::int16_t kControlPageDownPart = 23;
inline constexpr std::int16_t kControlIndicatorPart = 129;

struct Point {
    double x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};
struct RGBA {
    double red = 0, green = 0, blue = 0, alpha = 1;
    friend bool operator==(const RGBA&, const RGBA&) = default;
};

// A closed shape that the glyphs of the music font cannot give (a tie, a beam): from `start`,
// straight lines and cubic curves, each from where the last one ended; the last end joins the
// start.
struct Outline {
    struct Segment {
        Point control1, control2;  // unused by a straight line
        Point to;
        bool curve = false;
        friend bool operator==(const Segment&, const Segment&) = default;
    };
    Point start;
    std::vector<Segment> segments;
    friend bool operator==(const Outline&, const Outline&) = default;

    Outline& LineTo(Point to) {
        segments.push_back({{}, {}, to, false});
        return *this;
    }
    Outline& CurveTo(Point control1, Point control2, Point to) {
        segments.push_back({control1, control2, to, true});
        return *this;
    }
};

// Drawing on a window's content, in points from its bottom left corner, y growing upward.
// Shapes are painted at once; nothing is kept to be drawn again.
class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual void SetFillColor(RGBA color) = 0;
    virtual void FillRect(Rect rect) = 0;
    // The inside of the outline, in the fill colour.
    virtual void FillOutline(const Outline& outline) = 0;
    virtual void SelectFont(std::string_view name, double size) = 0;
    // Text in the current font and fill colour; the point is the start of its baseline.
    virtual void ShowText(Point at, std::string_view text) = 0;
    virtual void SetShouldAntialias(bool on) = 0;
    virtual void SetShouldSmoothFonts(bool on) = 0;
    // The first image of the file, one point per pixel, its bottom left corner at `at`. False
    // when the file gives no image.
    virtual bool DrawImageFile(const std::string& path, Point at) = 0;
    // Makes what was drawn show on screen now.
    virtual void Flush() = 0;
};

class Control;

struct CommandEvent {
    FourCC command;
    Control* control = nullptr;  // the control that sent it, if a control did
    int menu = 0;                // the menu that sent it (0: none), for CheckMenuItem
    int menuItem = 0;            // its item number in that menu, from 1
};

struct KeyEvent {
    char16_t character = 0;  // one UTF-16 unit
    std::uint32_t keyCode = 0;
};
inline constexpr std::uint32_t kSpaceBarKeyCode = 49;

// The key-down of a typed UTF-16 unit, with the key code of the few keys that have one here (the
// codes of the keyboards the program was first written for; only the space bar's is read, the
// others keep a key the same whoever sends it).
KeyEvent KeyDownOf(char16_t unit);

using CommandHandler = std::function<OSStatus(const CommandEvent&)>;
using KeyHandler = std::function<OSStatus(const KeyEvent&)>;
using ControlAction = std::function<void(Control&, std::int16_t part)>;

class Control {
  public:
    virtual ~Control() = default;
    virtual ControlID ID() const = 0;

    virtual std::int32_t Value() const = 0;
    virtual void SetValue(std::int32_t value) = 0;
    virtual std::int32_t Minimum() const = 0;
    virtual void SetMinimum(std::int32_t value) = 0;
    virtual std::int32_t Maximum() const = 0;
    virtual void SetMaximum(std::int32_t value) = 0;
    virtual void SetViewSize(std::int32_t size) = 0;

    // The text of an edit field.
    virtual std::string Text() const = 0;
    virtual void SetText(std::string_view text) = 0;
    // The title of a button.
    virtual std::string Title() const = 0;
    virtual void SetTitle(std::string_view title) = 0;
    // The words shown while the pointer rests on the control.
    virtual std::string HelpText() const = 0;
    virtual void SetHelpText(std::string_view text) = 0;

    // A pop-up's items, in place of those its definition lists; the first is chosen.
    virtual void SetItems(std::span<const std::string_view> items) = 0;

    // Shown, or hidden within its window: a rules-window box whose number names no rule of the
    // rulebook shown.
    virtual void SetShown(bool shown) = 0;
    virtual bool IsShown() const = 0;

    // Called again and again with the part code while the mouse is held in the control.
    virtual void SetAction(ControlAction action) = 0;

    // What a person does, for the automation script: a click on a button or check box (a check
    // box toggles first), a value chosen in a pop-up or switch, or a line chosen in a text pane
    // (its value is that line, from 1; a new text chooses none), each sending the control's
    // command; and one call of the action procedure.
    virtual void Click() = 0;
    virtual void Choose(std::int32_t value) = 0;
    virtual void Track(std::int16_t part) = 0;
};

class Window {
  public:
    virtual ~Window() = default;
    virtual std::string DefinitionName() const = 0;  // "MainWindow", "DrawerWindow", ...

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Select() = 0;  // bring to the front
    // False for a window hidden or closed; a closed window is never shown again.
    virtual bool IsVisible() const = 0;
    virtual Rect ContentBounds() const = 0;  // in points; x and y 0

    // GetControlByID: nullptr when the window has no such control.
    virtual Control* FindControl(ControlID id) = 0;
    // A check box sending `command`, added after the other controls of the group box `group`;
    // null when the window has no such group.
    virtual Control* AddCheckBox(ControlID /*group*/, ControlID /*id*/, FourCC /*command*/) {
        return nullptr;
    }
    virtual void ClearKeyboardFocus() = 0;

    // Handlers run latest installed first; the first that does not answer eventNotHandledErr
    // ends the event's way, else it goes on to the application's handlers.
    virtual void InstallCommandHandler(CommandHandler handler) = 0;
    virtual void InstallKeyHandler(KeyHandler handler) = 0;
    // A mouse press on the window's drawing surface, in points from its bottom left, with Shift
    // and Alt as held. A window without a surface, or a toolkit without a mouse, never calls it.
    struct SurfaceClick {
        Point at;
        bool shift = false;
        bool alt = false;
    };
    virtual void InstallSurfaceClickHandler(std::function<void(const SurfaceClick&)> /*handler*/) {}
    // Its close box only hides it (the rules window is made once and kept).
    virtual void SetHidesOnClose(bool hides) = 0;

    // Each drawing routine begins and ends its own drawing.
    virtual Canvas& BeginDrawing() = 0;
    virtual void EndDrawing() = 0;

    // The content as drawn, one pixel per point, as the bytes of a PNG file; nothing when it
    // cannot be had. Whoever asked writes the file.
    virtual std::optional<std::vector<std::uint8_t>> Screenshot() = 0;

    // The title in the window's title bar.
    virtual void SetTitle(std::string_view title) = 0;

    // How large its drawing shows: 1 is one pixel per point; the drawing's own coordinates stay.
    // A window whose drawing does not scale keeps 1.
    virtual void SetZoom(double zoom) = 0;
    virtual double Zoom() const = 0;
    // The drawing's size in points, as a long score needs it: never less than the definition's,
    // and what the window cannot show scrolls. Drawing coordinates keep their origin at the
    // bottom left of the whole drawing. A window without a drawing surface ignores it.
    virtual void SetDrawingSize(double /*width*/, double /*height*/) {}
};

// What the user answers to "Save changes to ... before ...?".
enum class SaveAnswer { Save, Discard, Cancel };

// Begins drawing on a window and ends it when it goes out of scope.
class Drawing {
  public:
    explicit Drawing(Window& window) : window_(window), canvas_(window.BeginDrawing()) {}
    ~Drawing() { window_.EndDrawing(); }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    Canvas* operator->() { return &canvas_; }
    Canvas& operator*() { return canvas_; }

  private:
    Window& window_;
    Canvas& canvas_;
};

// The kinds of picture file the score can be written into.
enum class PictureFormat { Pdf, Svg, Png };

// A part of a picture file: what `draw` paints on a window of `width` x `height` points, shown in
// `area` of the picture, scaled to fill it.
struct PicturePart {
    Rect area;
    double width = 0, height = 0;
    std::function<void(Window&)> draw;
};

class Toolkit {
  public:
    virtual ~Toolkit() = default;

    // The menu bar "MenuBar" of the interface definition, on every window.
    virtual OSStatus SetMenuBarFromNib(std::string_view name) = 0;
    // A new window from its definition ("MainWindow", ...); hidden until shown.
    virtual OSStatus CreateWindowFromNib(std::string_view name,
                                         std::shared_ptr<Window>& window) = 0;
    virtual Window* FrontWindow() = 0;

    // The drawer: a panel along the trailing edge of its parent window.
    virtual void SetDrawerParent(Window& drawer, Window& parent) = 0;
    virtual void SetDrawerOffsets(Window& drawer, double leading, double trailing) = 0;
    virtual void ToggleDrawer(Window& drawer) = 0;
    virtual bool IsDrawerOpen(const Window& drawer) const = 0;

    virtual void CheckMenuItem(int menu, int item, bool checked) = 0;
    // The check-markable menu items by command, and whether each is checked.
    virtual std::map<std::string, bool> MenuChecks() const = 0;
    // The menu and item numbers of the item that sends `command`, so that a command sent as if
    // chosen from the menu carries them.
    virtual std::optional<std::pair<int, int>> FindMenuItem(FourCC command) const = 0;
    // Greys out (false) or enables the menu items that send `command`.
    virtual void EnableMenuCommand(FourCC command, bool enabled) = 0;

    virtual void InstallApplicationCommandHandler(CommandHandler handler) = 0;
    virtual void InstallApplicationKeyHandler(KeyHandler handler) = 0;
    // An event as the platform would deliver it: to the window's handlers (the frontmost
    // window's when none is given), then to the application's.
    virtual OSStatus SendCommand(Window* target, const CommandEvent& event) = 0;
    virtual OSStatus SendKey(Window* target, const KeyEvent& event) = 0;

    // Asked before the program ends because its last window was closed; false keeps the
    // program, and that window, as they were.
    virtual void InstallQuitRequestHandler(std::function<bool()> handler) = 0;

    virtual void RunApplicationEventLoop() = 0;
    virtual void QuitApplicationEventLoop() = 0;
    // Runs `task` on the event loop once the events already queued have been handled.
    virtual void Post(std::function<void()> task) = 0;
    // Runs `task` on the event loop once, `milliseconds` from now; the event loop stays live
    // meanwhile. The number is for CancelTimer, which forgets a task not yet run.
    virtual int StartTimer(std::uint32_t milliseconds, std::function<void()> task) = 0;
    virtual void CancelTimer(int timer) = 0;

    // Waits at most `seconds` for one key-down and takes it from the queue.
    virtual std::optional<KeyEvent> ReceiveNextKeyDown(double seconds) = 0;
    // A key-down for the next ReceiveNextKeyDown to take, as if typed while the program waits
    // (the automation script's `press`). Queued keys are taken one per call, before it waits.
    virtual void QueueKeyDown(KeyEvent key) = 0;
    virtual void SysBeep(int duration) = 0;
    // How many times the beep has sounded since start-up.
    virtual int BeepCount() const = 0;
    // Blocks for `ticks` sixtieths of a second.
    virtual void Delay(std::uint32_t ticks) = 0;

    // Whether the application has a place for its resources at all.
    virtual bool HasResourceFolder() const = 0;
    // Where the application's resource picture of that name is, if it has one.
    virtual std::optional<std::string> FindResource(std::string_view name) const = 0;

    // The platform's file dialogs, run modally: the file chosen to open, or the path to save
    // under; nothing when the user cancelled.
    virtual std::optional<std::string> AskFileToOpen() = 0;
    virtual std::optional<std::string> AskFileToSave() = 0;
    // The question with Save, Don't Save and Cancel, run modally.
    virtual SaveAnswer AskSaveChanges(std::string_view question) = 0;
    // The platform's dialog for exporting the score: the path chosen, its extension naming the
    // format chosen; nothing when the user cancelled.
    virtual std::optional<std::string> AskFileToExport() = 0;
    // The bytes of a picture file of `width` x `height` points (a PDF's page) made of its parts,
    // each painted on a window of its own as on the main window's content and scaled into its
    // area; nothing when it cannot be drawn. Files are written by the core
    // (storage/replacing_file.h), never by the toolkit.
    virtual std::optional<std::vector<std::uint8_t>> DrawPictureFile(
        PictureFormat format, double width, double height, std::span<const PicturePart> parts) = 0;
    // One part, the whole picture.
    std::optional<std::vector<std::uint8_t>> DrawPictureFile(
        PictureFormat format, double width, double height,
        const std::function<void(Window&)>& draw) {
        const PicturePart whole{{0, 0, width, height}, width, height, draw};
        return DrawPictureFile(format, width, height, std::span(&whole, 1));
    }

    // The platform's dialog for choosing a MusicXML score to import; nothing when the user
    // cancelled.
    virtual std::optional<std::string> AskFileToImport() = 0;
};

}  // namespace discant
