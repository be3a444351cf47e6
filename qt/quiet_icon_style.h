#pragma once

// The application's style: the platform's own, except that the arrow a menu bar shows when its
// menus do not fit is read as the PNG picture it is, once per run. Qt would ask every image
// plug-in whether it reads the file, at each menu bar made: twenty libraries loaded at start,
// and the plug-in folder scanned again for every window.

#include <QProxyStyle>

namespace discant {

class QuietIconStyle final : public QProxyStyle {
  public:
    // Over the style named `key` (QStyle::name()), the one the application would use.
    explicit QuietIconStyle(const QString& key) : QProxyStyle(key) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

  private:
    mutable QIcon horizontalArrow_, verticalArrow_;
};

}  // namespace discant
