#pragma once

// A window made from its interface definition: its widgets, its controls by signature and
// number, its handler chain, its canvas, and the close-box rule. A window made from
// "DrawerWindow" becomes a panel inside its parent window once attached as a drawer.

#include <map>
#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

#include "qt/qt_canvas.h"
#include "qt/qt_control.h"
#include "view/event_routing.h"
#include "view/toolkit.h"

class QMenuBar;

namespace discant {

class CanvasWidget;
class QtToolkit;

class QtWindow final : public Window {
  public:
    QtWindow(QtToolkit& toolkit, std::string definitionName, std::unique_ptr<QWidget> widget);
    ~QtWindow() override;
    QtWindow(const QtWindow&) = delete;
    QtWindow& operator=(const QtWindow&) = delete;

    std::string DefinitionName() const override { return name_; }
    void Show() override;
    void Hide() override;
    void Select() override;
    bool IsVisible() const override;
    Rect ContentBounds() const override;
    Control* FindControl(ControlID id) override;
    Control* AddCheckBox(ControlID group, ControlID id, FourCC command) override;
    void ClearKeyboardFocus() override;
    void InstallCommandHandler(CommandHandler handler) override;
    void InstallKeyHandler(KeyHandler handler) override;
    void InstallSurfaceClickHandler(std::function<void(const SurfaceClick&)> handler) override;
    void SetHidesOnClose(bool hides) override { hidesOnClose_ = hides; }
    Canvas& BeginDrawing() override;
    void EndDrawing() override;
    std::optional<std::vector<std::uint8_t>> Screenshot() override;
    void SetTitle(std::string_view title) override;
    void SetZoom(double zoom) override;
    double Zoom() const override;
    void SetDrawingSize(double width, double height) override;

    QWidget* Widget() const { return widget_; }
    const HandlerChain& Handlers() const { return handlers_; }
    // A window of its own on screen, not a drawer inside another.
    bool IsTopLevel() const { return widget_ != nullptr && widget_->isWindow(); }
    bool HasMenuBar() const { return hasMenuBar_; }
    void SetMenuBar(QMenuBar* bar);

    // The drawer: a panel on the right of `parent`'s content, shown while open.
    void AttachAsDrawer(QtWindow& parent);
    bool IsDrawer() const { return drawerHost_ != nullptr; }
    void SetDrawerOffsets(double leading, double trailing);
    void SetDrawerOpen(bool open);
    bool IsDrawerOpen() const { return drawerOpen_; }

  private:
    class Events;
    bool Filter(QObject* watched, QEvent* event);
    void FindControls();
    void Adopt(QWidget* widget, ControlID id, std::optional<FourCC> command);
    QWidget* DrawerHost();

    QtToolkit& toolkit_;
    std::string name_;
    QPointer<QWidget> widget_;
    QPointer<CanvasWidget> canvasWidget_;
    QtCanvas canvas_;
    HandlerChain handlers_;
    std::map<ControlID, std::unique_ptr<QtControl>> controls_;
    std::unique_ptr<Events> events_;
    bool hidesOnClose_ = false;
    bool closed_ = false;
    bool hasMenuBar_ = false;
    // As a parent: the panel that holds its drawer. As a drawer: the same panel of the parent.
    QPointer<QWidget> ownDrawerHost_;
    QPointer<QWidget> drawerHost_;
    bool drawerOpen_ = false;
};

}  // namespace discant
