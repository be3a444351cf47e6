#include "qt/quiet_icon_style.h"

#include <QImageReader>
#include <QPixmap>

namespace discant {

namespace {

// The style's own picture of the arrow. Only the smaller of its two sizes: each picture read
// scans the plug-in folder again.
QIcon ReadArrow(QLatin1String direction) {
    QImageReader reader(
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-%1-16.png")
            .arg(direction),
        "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace

QIcon QuietIconStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                   const QWidget* widget) const {
    const bool horizontal = which == SP_ToolBarHorizontalExtensionButton;
    if (!horizontal && which != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(which, option, widget);
    QIcon& arrow = horizontal ? horizontalArrow_ : verticalArrow_;
    if (arrow.isNull()) arrow = ReadArrow(horizontal ? QLatin1String("h") : QLatin1String("v"));
    // A style without these pictures keeps its own.
    return arrow.isNull() ? QProxyStyle::standardIcon(which, option, widget) : arrow;
}

}  // namespace discant
