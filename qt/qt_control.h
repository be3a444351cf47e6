#pragma once

// One control of a window, found by its `sig`/`num` properties, over the Qt widget that shows
// it: a push button, check box, pop-up (combo box), edit field, scroll bar, group box or pair of
// arrows (DiscantArrows) or read-only text pane. What a person does with it becomes the control's
// command or a call of its action procedure.

#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "view/toolkit.h"

namespace discant {

class QtControl final : public Control {
  public:
    using CommandSender = std::function<OSStatus(const CommandEvent&)>;

    // `command` is what a click, a choice or Return sends, through `send`; none for controls
    // that only act through their action procedure.
    QtControl(QWidget* widget, ControlID id, std::optional<FourCC> command, CommandSender send);
    QtControl(const QtControl&) = delete;
    QtControl& operator=(const QtControl&) = delete;

    QWidget* Widget() const { return widget_; }

    ControlID ID() const override { return id_; }
    std::int32_t Value() const override;
    void SetValue(std::int32_t value) override;
    std::int32_t Minimum() const override;
    void SetMinimum(std::int32_t value) override;
    std::int32_t Maximum() const override;
    void SetMaximum(std::int32_t value) override;
    void SetViewSize(std::int32_t size) override;
    std::string Text() const override;
    void SetText(std::string_view text) override;
    std::string Title() const override;
    void SetTitle(std::string_view title) override;
    std::string HelpText() const override;
    void SetHelpText(std::string_view text) override;
    void SetItems(std::span<const std::string_view> items) override;
    void SetShown(bool shown) override;
    bool IsShown() const override;
    void SetAction(ControlAction action) override { action_ = std::move(action); }
    void Click() override;
    void Choose(std::int32_t value) override;
    void Track(std::int16_t part) override;

  private:
    void Connect();
    void SendCommand();
    void OnScrollBarAction(int action);
    void ShowChosenLine(int line);
    void MoveCursorToLine(int line);

    QPointer<QWidget> widget_;
    ControlID id_;
    std::optional<FourCC> command_;
    CommandSender send_;
    ControlAction action_;
    // A pair of arrows shows no number; it keeps the ones it is given. A text pane's value is
    // the line chosen in it, from 1 (0: none).
    std::int32_t value_ = 0, minimum_ = 0, maximum_ = 0;
    bool movingCursor_ = false;
    // Owns the signal connections, so none outlives this control.
    QObject connections_;
};

}  // namespace discant
