/*
 * Stands in for the platform's windows, controls, menus, dialogs and timers, so that tests can run
 * the program without a screen. Windows and menus are built from the .ui files in the resources
 * folder; drawing is kept both as call strings and as marks that carry their own colour and font.
 * Clicks and menu choices travel as command events through the target window's handler chain and
 * the application's. Posted tasks and timers run on a simulated clock, and dialogs return answers
 * the test has set beforehand. Drawing has to happen between BeginDrawing and EndDrawing, or it is
 * counted as a fault.
 */
#include "tests/support/recording_toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <pugixml.hpp>
#include <sstream>

#include "view/score_picture.h"

namespace discant::testing {

namespace {

// Stream formatting drops trailing zeros and keeps six significant digits, so 72.0 is written "72"
// and 0.1 + 0.2 is written "0.3".
std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The text of a property of a .ui widget, whatever its type (string, number, bool, enum).
std::optional<std::string> Property(const pugi::xml_node& widget, const char* name) {
    // The value sits in a child element named after its type, so the first child is read whatever
    // it is called. A property with an empty value gives an empty string, an absent one nullopt.
    const pugi::xml_node property = widget.find_child_by_attribute("property", "name", name);
    if (!property) return std::nullopt;
    return std::string(property.first_child().child_value());
}

// Serves widgets and menu actions alike. Without the property there is no command, and a click on
// such a control sends nothing.
std::optional<FourCC> CommandOf(const pugi::xml_node& node) {
    const auto command = Property(node, "command");
    return command ? FourCC::Padded(*command) : std::nullopt;
}

// The fallback covers an absent property only; text that is not a number makes stoi throw.
int IntOr(const std::optional<std::string>& text, int fallback) {
    return text ? std::stoi(*text) : fallback;
}

// A class not listed here gives nullopt, and CreateWindowFromNib then makes no control for the
// widget.
std::optional<RecordingControl::Kind> KindOf(std::string_view widgetClass) {
    using Kind = RecordingControl::Kind;
    if (widgetClass == "QLineEdit") return Kind::EditField;
    if (widgetClass == "QPlainTextEdit") return Kind::TextPane;
    if (widgetClass == "QComboBox") return Kind::PopUp;
    if (widgetClass == "QCheckBox") return Kind::CheckBox;
    if (widgetClass == "QPushButton") return Kind::PushButton;
    if (widgetClass == "QScrollBar") return Kind::ScrollBar;
    if (widgetClass == "DiscantArrows") return Kind::Arrows;
    if (widgetClass == "QGroupBox") return Kind::GroupBox;
    if (widgetClass == "QLabel") return Kind::Label;
    return std::nullopt;
}

}  // namespace

Mark Fill(Rect rect, RGBA color) {
    Mark mark;
    mark.kind = Mark::Kind::Fill;
    mark.rect = rect;
    mark.color = color;
    return mark;
}

Mark Text(std::string_view text, std::string_view font, double size, Point at, RGBA color) {
    Mark mark;
    mark.kind = Mark::Kind::Text;
    mark.text = text;
    mark.font = font;
    mark.size = size;
    mark.at = at;
    mark.color = color;
    return mark;
}

Mark Filled(const Outline& outline, RGBA color) {
    Mark mark;
    mark.kind = Mark::Kind::Outline;
    mark.outline = outline;
    mark.color = color;
    // The box starts as the single start point and grows with each point taken, so an outline
    // without segments has a box of zero size.
    double left = outline.start.x, right = left, bottom = outline.start.y, top = bottom;
    const auto take = [&](Point p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    };
    for (const Outline::Segment& segment : outline.segments) {
        // Control points count towards the box, so it may be larger than the curve: from (0, 0) by
        // (0, 10) and (10, 10) to (10, 0) the box is 10 high, while the curve rises to 7.5.
        if (segment.curve) {
            take(segment.control1);
            take(segment.control2);
        }
        take(segment.to);
    }
    mark.rect = {left, bottom, right - left, top - bottom};
    return mark;
}

// GoogleTest finds this overload by argument lookup and uses it to print marks when a comparison
// fails.
void PrintTo(const Mark& mark, std::ostream* out) {
    const auto color = [&] {
        return "(" + Number(mark.color.red) + ", " + Number(mark.color.green) + ", " +
               Number(mark.color.blue) + ", " + Number(mark.color.alpha) + ")";
    };
    switch (mark.kind) {
        case Mark::Kind::Fill:
            *out << "Fill(" << mark.rect.x << ", " << mark.rect.y << ", " << mark.rect.width << ", "
                 << mark.rect.height << " " << color() << ")";
            break;
        case Mark::Kind::Text:
            *out << "Text(\"" << mark.text << "\" " << mark.font << " " << mark.size << " at "
                 << mark.at.x << ", " << mark.at.y << " " << color() << ")";
            break;
        case Mark::Kind::Image:
            *out << "Image(" << mark.text << " at " << mark.at.x << ", " << mark.at.y << ")";
            break;
        case Mark::Kind::Outline:
            *out << "Outline(box " << mark.rect.x << ", " << mark.rect.y << ", " << mark.rect.width
                 << ", " << mark.rect.height << " " << color() << ")";
            break;
    }
}

// ---- canvas

void RecordingCanvas::Record(std::string call) {
    // Depth is 1 just inside one BeginDrawing; 0 means drawing outside it and 2 a nested one. The
    // call is logged all the same, and the fault shows up in DrawingFaults.
    if (depth != 1) ++faults;
    calls.push_back(std::move(call));
}

void RecordingCanvas::SetFillColor(RGBA color) {
    // The colour is kept and copied into the marks that follow, so a colour set twice changes the
    // calls but not the marks. EndDrawing does not reset it.
    color_ = color;
    Record("color " + Number(color.red) + " " + Number(color.green) + " " + Number(color.blue) +
           " " + Number(color.alpha));
}

void RecordingCanvas::FillRect(Rect rect) {
    Record("fill " + Number(rect.x) + " " + Number(rect.y) + " " + Number(rect.width) + " " +
           Number(rect.height));
    marks.push_back(Fill(rect, color_));
}

void RecordingCanvas::FillOutline(const Outline& outline) {
    std::string call = "outline " + Number(outline.start.x) + " " + Number(outline.start.y);
    for (const Outline::Segment& segment : outline.segments) {
        if (segment.curve)
            call += " curve " + Number(segment.control1.x) + " " + Number(segment.control1.y) +
                    " " + Number(segment.control2.x) + " " + Number(segment.control2.y);
        call += " to " + Number(segment.to.x) + " " + Number(segment.to.y);
    }
    Record(call);
    marks.push_back(Filled(outline, color_));
}

void RecordingCanvas::SelectFont(std::string_view name, double size) {
    // Like the colour, the font holds for the texts that follow and is copied into their marks.
    font_ = name;
    size_ = size;
    Record("font " + font_ + " " + Number(size));
}

void RecordingCanvas::ShowText(Point at, std::string_view text) {
    Record("text " + std::string(text) + " " + Number(at.x) + " " + Number(at.y));
    marks.push_back(Text(text, font_, size_, at, color_));
}

void RecordingCanvas::SetShouldAntialias(bool on) {
    // Leaves a call but no mark, so comparing marks does not notice smoothing settings.
    Record(on ? "antialias on" : "antialias off");
}

void RecordingCanvas::SetShouldSmoothFonts(bool on) {
    Record(on ? "smooth on" : "smooth off");
}

bool RecordingCanvas::DrawImageFile(const std::string& path, Point at) {
    Record("image " + path + " " + Number(at.x) + " " + Number(at.y));
    Mark mark;
    mark.kind = Mark::Kind::Image;
    mark.text = path;
    mark.at = at;
    marks.push_back(mark);
    // The mark is recorded even when the file is missing; the result tells the caller whether it
    // exists, without reading it.
    return std::filesystem::exists(path);
}

void RecordingCanvas::Flush() {
    Record("flush");
}

// ---- controls

OSStatus RecordingControl::SendOwnCommand() {
    // A control without a command counts as handled, not as an error.
    if (!command) return noErr;
    CommandEvent event;
    event.command = *command;
    event.control = this;
    return toolkit_.SendCommand(&window_, event);
}

void RecordingControl::Click() {
    // The box flips before the command is sent, so that a handler reading the value sees the new
    // state.
    if (kind == Kind::CheckBox) value = value == 0 ? 1 : 0;
    SendOwnCommand();
}

void RecordingControl::Choose(std::int32_t v) {
    // The value is set before any handler runs and is not held to minimum and maximum, so the test
    // has to pass one in range.
    value = v;
    // A scroll bar moved to a value is a dragged thumb, as on the platform.
    if (kind == Kind::ScrollBar) {
        Track(kControlIndicatorPart);
        return;
    }
    SendOwnCommand();
}

void RecordingControl::Track(std::int16_t part) {
    if (action) action(*this, part);
}

// ---- windows

void RecordingWindow::Show() {
    // Once closed for good, a window can't be shown again. One that hides on close doesn't set
    // this flag and can come back.
    if (closed) return;
    visible = true;
    toolkit_.BringToFront(*this);
}

void RecordingWindow::Hide() {
    // The window keeps its place in the z-order; FrontWindow passes over it while it is invisible.
    visible = false;
}

void RecordingWindow::Select() {
    if (visible) toolkit_.BringToFront(*this);
}

Control* RecordingWindow::FindControl(ControlID id) {
    const auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second.get();
}

Control* RecordingWindow::AddCheckBox(ControlID group, ControlID id, FourCC command) {
    // The group must exist and be a group box, otherwise nothing is added and the caller gets
    // null.
    const auto found = controls.find(group);
    if (found == controls.end() || found->second->kind != RecordingControl::Kind::GroupBox)
        return nullptr;
    auto box =
        std::make_unique<RecordingControl>(toolkit_, *this, RecordingControl::Kind::CheckBox, id);
    box->command = command;
    box->maximum = 1;
    added[group].push_back(id);
    // The window owns the box. An id already in use has its old control destroyed here, so
    // pointers to that one are no longer valid.
    return (controls[id] = std::move(box)).get();
}

void RecordingWindow::SetDrawingSize(double width, double height) {
    // The designed size is remembered at the first call and serves as the lower limit. A window
    // designed 400 wide grows to 600 when asked, and a later request for 300 brings it back to
    // 400, not to 300.
    if (!designedBounds) designedBounds = bounds;
    bounds.width = std::max(designedBounds->width, width);
    bounds.height = std::max(designedBounds->height, height);
}

void RecordingWindow::InstallCommandHandler(CommandHandler handler) {
    chain.commandHandlers.push_back(std::move(handler));
}

void RecordingWindow::InstallKeyHandler(KeyHandler handler) {
    chain.keyHandlers.push_back(std::move(handler));
}

Canvas& RecordingWindow::BeginDrawing() {
    // A second begin without an end makes the depth 2 and counts as a fault.
    if (++canvas.depth != 1) ++canvas.faults;
    canvas.calls.push_back("begin");
    return canvas;
}

void RecordingWindow::EndDrawing() {
    // The depth is tested before it is lowered, so an end without a begin is a fault. "end" is
    // logged directly because Record would find the depth already at 0 and count another.
    if (canvas.depth-- != 1) ++canvas.faults;
    canvas.calls.push_back("end");
}

void RecordingWindow::Close() {
    // As on screen: closing the last window of ours ends the program, when it agrees.
    const bool last = std::ranges::none_of(toolkit_.windows_, [this](const auto& other) {
        return other.get() != this && other->visible && !other->isDrawer;
    });
    // Asked before anything changes: on a refusal the window stays open and visible. With no
    // quitRequest set, the program is taken to agree.
    if (last && toolkit_.quitRequest && !toolkit_.quitRequest()) return;
    visible = false;
    if (!hidesOnClose) closed = true;
    // Ends RunApplicationEventLoop after the task now running, even when the window was merely
    // hidden.
    if (last) toolkit_.quitRequested = true;
}

RecordingControl& RecordingWindow::ControlAt(ControlID id) {
    const auto it = controls.find(id);
    if (it == controls.end()) {
        // FindControl returns null for an unknown id, but here a reference is owed, so the failure
        // is noted with the id and the exception ends the test.
        ADD_FAILURE() << name_ << " has no control " << id.signature.String() << " " << id.id;
        throw std::out_of_range("no such control");
    }
    return *it->second;
}

std::vector<Mark> RecordingWindow::Fills() const {
    std::vector<Mark> fills;
    std::ranges::copy_if(canvas.marks, std::back_inserter(fills),
                         [](const Mark& m) { return m.kind == Mark::Kind::Fill; });
    return fills;
}

std::vector<Mark> RecordingWindow::Texts() const {
    std::vector<Mark> texts;
    std::ranges::copy_if(canvas.marks, std::back_inserter(texts),
                         [](const Mark& m) { return m.kind == Mark::Kind::Text; });
    return texts;
}

void RecordingWindow::ClearLog() {
    // The fault count and the drawing depth stay, so DrawingFaults still covers what was drawn
    // before the log was cleared.
    canvas.calls.clear();
    canvas.marks.clear();
}

// ---- toolkit

RecordingToolkit::RecordingToolkit(std::string resourcesDir)
    : resourcesDir_(std::move(resourcesDir)) {}

std::string RecordingToolkit::DefaultResourcesDir() {
    return DISCANT_RESOURCES_DIR;
}

OSStatus RecordingToolkit::SetMenuBarFromNib(std::string_view name) {
    // The menu bar may be in any .ui file of the folder. The first match wins and the order of the
    // files is not fixed, so the name should occur in one file only.
    for (const auto& entry : std::filesystem::directory_iterator(resourcesDir_)) {
        if (entry.path().extension() != ".ui") continue;
        pugi::xml_document doc;
        if (!doc.load_file(entry.path().c_str())) continue;
        const std::string query = "//widget[@class='QMenuBar'][@name='" + std::string(name) + "']";
        const pugi::xml_node bar = doc.select_node(query.c_str()).node();
        if (!bar) continue;
        // The old menus are dropped only now that the bar is found; a failed search leaves them as
        // they were.
        menus.clear();
        // The addaction entries give the order on screen, which the menu numbers depend on; the
        // widget elements themselves are looked up by name.
        for (const pugi::xml_node menuRef : bar.children("addaction")) {
            const pugi::xml_node menuNode =
                bar.find_child_by_attribute("widget", "name", menuRef.attribute("name").value());
            Menu menu;
            menu.title = Property(menuNode, "title").value_or("");
            for (const pugi::xml_node itemRef : menuNode.children("addaction")) {
                const std::string itemName = itemRef.attribute("name").value();
                MenuItem item;
                // A separator stays in the list as an empty item, so that the items after it keep
                // their numbers: in "Open, separator, Quit", Quit is item 3.
                if (itemName != "separator") {
                    const std::string actionQuery = "//action[@name='" + itemName + "']";
                    const pugi::xml_node action = doc.select_node(actionQuery.c_str()).node();
                    item.command = CommandOf(action);
                    item.checkable = Property(action, "checkable") == "true";
                    item.checked = Property(action, "checked") == "true";
                }
                menu.items.push_back(item);
            }
            menus.push_back(menu);
        }
        return noErr;
    }
    return definitionNotFoundErr;
}

OSStatus RecordingToolkit::CreateWindowFromNib(std::string_view name,
                                               std::shared_ptr<Window>& window) {
    pugi::xml_document doc;
    const std::string path = resourcesDir_ + "/" + std::string(name) + ".ui";
    if (!doc.load_file(path.c_str())) return definitionNotFoundErr;
    // The top widget must bear the same name as the file. On either failure the caller's window
    // pointer is left untouched.
    const pugi::xml_node top =
        doc.child("ui").find_child_by_attribute("widget", "name", std::string(name).c_str());
    if (!top) return definitionNotFoundErr;

    auto made = std::make_shared<RecordingWindow>(*this, std::string(name));
    for (const pugi::xpath_node found : top.select_nodes(".//widget")) {
        const pugi::xml_node widget = found.node();
        // The drawing area's minimum size becomes the window's bounds. Both width and height have
        // to be there, since stod throws on empty text.
        if (std::string_view(widget.attribute("name").value()) == "canvas") {
            const pugi::xml_node size =
                widget.find_child_by_attribute("property", "name", "minimumSize").child("size");
            made->bounds = {0, 0, std::stod(size.child_value("width")),
                            std::stod(size.child_value("height"))};
        }
        const auto sig = Property(widget, "sig");
        const auto num = Property(widget, "num");
        const auto kind = KindOf(widget.attribute("class").value());
        // A control needs a signature, a number and a known class; other widgets, such as
        // containers for layout, are passed over.
        if (!sig || !num || !kind) continue;
        const ControlID id{*FourCC::Padded(*sig), std::stoi(*num)};
        auto control = std::make_unique<RecordingControl>(*this, *made, *kind, id);
        control->command = CommandOf(widget);
        control->text = Property(widget, "text").value_or("");
        control->title = control->text;
        control->helpText = Property(widget, "toolTip").value_or("");
        if (*kind == RecordingControl::Kind::CheckBox) {
            control->value = Property(widget, "checked") == "true" ? 1 : 0;
            control->maximum = 1;
        }
        if (*kind == RecordingControl::Kind::PopUp) {
            for (const pugi::xml_node item : widget.children("item")) {
                control->items.push_back(Property(item, "text").value_or(""));
            }
            // Pop-up values count from 1 while currentIndex counts from 0: index 2 of four items
            // gives value 3 in the range 1 to 4.
            control->minimum = 1;
            control->maximum = static_cast<std::int32_t>(control->items.size());
            control->value = IntOr(Property(widget, "currentIndex"), 0) + 1;
        }
        if (*kind == RecordingControl::Kind::ScrollBar) {
            // Qt's own scroll bar defaults, needed because a .ui file may leave out properties
            // that were not changed.
            control->minimum = IntOr(Property(widget, "minimum"), 0);
            control->maximum = IntOr(Property(widget, "maximum"), 99);
            control->value = IntOr(Property(widget, "value"), 0);
        }
        made->controls[id] = std::move(control);
    }
    // The toolkit shares ownership, so a test can still look at the window through Latest after
    // the program has let go of it. It joins the z-order when shown or selected, not here.
    windows_.push_back(made);
    window = made;
    return noErr;
}

Window* RecordingToolkit::FrontWindow() {
    // The front window is last in zOrder_, hence the walk from the end. Drawers are skipped, so
    // commands without a target go to a main window.
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
        if ((*it)->visible && !(*it)->isDrawer) return *it;
    }
    return nullptr;
}

void RecordingToolkit::BringToFront(RecordingWindow& window) {
    // Taken out first so that a window has a single place in the order.
    std::erase(zOrder_, &window);
    zOrder_.push_back(&window);
}

void RecordingToolkit::SetDrawerParent(Window& drawer, Window& parent) {
    static_cast<RecordingWindow&>(drawer).isDrawer = true;
    drawers[&drawer].parent = &parent;
}

void RecordingToolkit::SetDrawerOffsets(Window& drawer, double leading, double trailing) {
    drawers[&drawer].leading = leading;
    drawers[&drawer].trailing = trailing;
}

void RecordingToolkit::ToggleDrawer(Window& drawer) {
    DrawerState& state = drawers[&drawer];
    state.open = !state.open;
    // Set directly, without Show, so a drawer that opens does not come to the front.
    static_cast<RecordingWindow&>(drawer).visible = state.open;
}

bool RecordingToolkit::IsDrawerOpen(const Window& drawer) const {
    // Looked up with find so that asking makes no entry; a drawer not known yet counts as closed.
    const auto it = drawers.find(&drawer);
    return it != drawers.end() && it->second.open;
}

void RecordingToolkit::CheckMenuItem(int menu, int item, bool checked) {
    // Logged before the range checks, so a test also sees calls whose menu or item number, counted
    // from 1, matches nothing.
    checkCalls.push_back({menu, item, checked});
    if (menu < 1 || menu > static_cast<int>(menus.size())) return;
    auto& items = menus[static_cast<std::size_t>(menu - 1)].items;
    if (item < 1 || item > static_cast<int>(items.size())) return;
    items[static_cast<std::size_t>(item - 1)].checked = checked;
}

std::map<std::string, bool> RecordingToolkit::MenuChecks() const {
    std::map<std::string, bool> checks;
    for (const Menu& menu : menus) {
        for (const MenuItem& item : menu.items) {
            // Keyed by command: if two items send the same one, the later item's state is
            // reported.
            if (item.checkable && item.command) checks[item.command->String()] = item.checked;
        }
    }
    return checks;
}

void RecordingToolkit::InstallApplicationCommandHandler(CommandHandler handler) {
    application_.commandHandlers.push_back(std::move(handler));
}

void RecordingToolkit::InstallApplicationKeyHandler(KeyHandler handler) {
    application_.keyHandlers.push_back(std::move(handler));
}

OSStatus RecordingToolkit::SendCommand(Window* target, const CommandEvent& event) {
    // Without a target the front window gets the event. With no front window either, the null
    // chain leaves just the application's handlers.
    auto* window = static_cast<RecordingWindow*>(target != nullptr ? target : FrontWindow());
    return RouteCommand(window != nullptr ? &window->chain : nullptr, application_, event);
}

OSStatus RecordingToolkit::SendKey(Window* target, const KeyEvent& event) {
    auto* window = static_cast<RecordingWindow*>(target != nullptr ? target : FrontWindow());
    return RouteKey(window != nullptr ? &window->chain : nullptr, application_, event);
}

void RecordingToolkit::RunApplicationEventLoop() {
    ++loopRuns;
    quitRequested = false;
    // Where a real loop would wait for events, this one returns once no task or timer is left.
    // Tasks still queued when quitting is requested stay in the queue.
    while (!quitRequested && (!posted.empty() || !timers.empty())) {
        // Posted tasks go first; a timer runs, and the clock moves, only when none is waiting.
        if (posted.empty()) {
            RunNextTimer();
            continue;
        }
        // Taken off the queue before it runs, because the task may post others or run the loop
        // itself.
        auto task = std::move(posted.front());
        posted.pop_front();
        task();
    }
}

int RecordingToolkit::StartTimer(std::uint32_t milliseconds, std::function<void()> task) {
    // Due times are on the simulated clock, so no real time passes. With the clock at 100, a timer
    // of 50 is due at 150.
    timers[++timersMade] = {clock + milliseconds, std::move(task)};
    return timersMade;
}

bool RecordingToolkit::RunNextTimer() {
    // The earliest due time wins, and of two due together the one started first, as its number is
    // lower.
    const auto next = std::ranges::min_element(
        timers, {}, [](const auto& entry) { return std::pair(entry.second.due, entry.first); });
    if (next == timers.end()) return false;
    // The clock jumps to the due time before the task runs, so a timer started inside the task
    // counts from there.
    clock = next->second.due;
    auto task = std::move(next->second.task);
    // Erased before the call, since the task may change the timers and the iterator could not be
    // relied on afterwards.
    timers.erase(next);
    task();
    return true;
}

std::optional<KeyEvent> RecordingToolkit::ReceiveNextKeyDown(double /*seconds*/) {
    // Returns at once instead of waiting; an empty queue looks to the caller like a wait that ran
    // out.
    if (pendingKeys.empty()) return std::nullopt;
    const KeyEvent key = pendingKeys.front();
    pendingKeys.pop_front();
    return key;
}

std::optional<std::string> RecordingToolkit::FindResource(std::string_view name) const {
    // The picture folder comes first, so a file there hides one of the same name in the resources.
    // It is skipped when unset.
    for (const std::string& folder : {pictureFolder, resourcesDir_}) {
        if (folder.empty()) continue;
        const std::string path = folder + "/" + std::string(name);
        if (std::filesystem::exists(path)) return path;
    }
    return std::nullopt;
}

SaveAnswer RecordingToolkit::AskSaveChanges(std::string_view question) {
    questions.emplace_back(question);
    // With no answer prepared the user is taken to cancel. Prepared answers are used up in order,
    // one for each question.
    if (saveAnswers.empty()) return SaveAnswer::Cancel;
    const SaveAnswer answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

std::optional<std::string> RecordingToolkit::AskFileToOpen() {
    ++openDialogs;
    // Unlike the save answers this one is not used up: each dialog gets the same reply until the
    // test changes it, and nullopt stands for a cancelled dialog.
    return openAnswer;
}

std::optional<std::string> RecordingToolkit::AskFileToSave() {
    ++saveDialogs;
    return saveAnswer;
}

std::optional<std::string> RecordingToolkit::AskFileToExport() {
    ++exportDialogs;
    return exportAnswer;
}

std::optional<std::string> RecordingToolkit::AskFileToImport() {
    ++importDialogs;
    return importAnswer;
}

std::optional<std::vector<std::uint8_t>> RecordingToolkit::DrawPictureFile(
    PictureFormat format, double width, double height, std::span<const PicturePart> parts) {
    Picture picture{format, {0, 0, width, height}, nullptr, {}};
    for (const PicturePart& part : parts) {
        // Each part draws into a window of its own that is not added to windows_, so Latest,
        // WindowsMade and DrawingFaults don't see it; tests reach it through pictures.
        auto window = std::make_shared<RecordingWindow>(*this, "Picture");
        window->bounds = {0, 0, part.width, part.height};
        part.draw(*window);
        picture.parts.push_back({part.area, window});
    }
    if (!picture.parts.empty()) picture.window = picture.parts.front().window;
    // Stored before the failure switch is looked at, so a test of a failed export can still see
    // what was drawn.
    pictures.push_back(std::move(picture));
    if (failPictures) return std::nullopt;
    const std::string_view name = PictureFormatName(format);
    // The bytes are just the format's name, enough for a test to tell which format reached the
    // file.
    return std::vector<std::uint8_t>(name.begin(), name.end());
}

std::optional<std::pair<int, int>> RecordingToolkit::FindMenuItem(FourCC command) const {
    for (std::size_t m = 0; m < menus.size(); ++m) {
        const auto& items = menus[m].items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Positions count from 1, as CheckMenuItem expects them. The first item in menu order
            // wins, and separators have no command to match.
            if (items[i].command == command)
                return std::pair{static_cast<int>(m + 1), static_cast<int>(i + 1)};
        }
    }
    return std::nullopt;
}

OSStatus RecordingToolkit::ChooseMenuItem(FourCC command) {
    const auto item = FindMenuItem(command);
    if (!item) {
        ADD_FAILURE() << "no menu item sends " << command.String();
        return eventNotHandledErr;
    }
    CommandEvent event;
    event.command = command;
    event.menu = item->first;
    event.menuItem = item->second;
    // Goes to the front window first, like a real menu choice. The item's check mark is left to
    // the program's handler.
    return SendCommand(nullptr, event);
}

RecordingWindow& RecordingToolkit::Latest(std::string_view name) {
    // Searched from the newest, so a definition opened twice gives the second window, and closed
    // windows are found as well.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if ((*it)->DefinitionName() == name) return **it;
    }
    ADD_FAILURE() << "no window made from " << name;
    throw std::out_of_range("no such window");
}

int RecordingToolkit::WindowsMade(std::string_view name) const {
    return static_cast<int>(std::ranges::count_if(
        windows_, [name](const auto& w) { return w->DefinitionName() == name; }));
}

void RecordingToolkit::ClearLogs() {
    // Clears beeps and drawing logs; dialog counts, questions and pictures are kept.
    beeps.clear();
    for (const auto& window : windows_) window->ClearLog();
}

int RecordingToolkit::DrawingFaults() const {
    int faults = 0;
    for (const auto& window : windows_) faults += window->canvas.faults;
    return faults;
}

}  // namespace discant::testing
