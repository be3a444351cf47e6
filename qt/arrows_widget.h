#pragma once

// DiscantArrows: a pair of small up and down arrows that act as one control. Holding an arrow
// repeats it, as little arrows do: Stepped(20) for the upper one, Stepped(21) for the lower.

#include <cstdint>

#include <QWidget>

class QToolButton;

namespace discant {

class ArrowsWidget : public QWidget {
    Q_OBJECT

  public:
    explicit ArrowsWidget(QWidget* parent = nullptr);

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

  Q_SIGNALS:
    void Stepped(std::int16_t part);

  private:
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace discant
