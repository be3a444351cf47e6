#include "qt/ui_loader.h"

#include <QCoreApplication>
#include <QFile>
#include <QUiLoader>

#include "qt/arrows_widget.h"
#include "qt/canvas_widget.h"

namespace discant {

namespace {

class DiscantUiLoader : public QUiLoader {
  public:
    DiscantUiLoader() {
        // Only our own classes: no Designer plug-ins from the system (MakeLoader).
        clearPluginPaths();
    }

    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
        QWidget* widget = nullptr;
        if (className == QLatin1String("DiscantCanvas")) {
            widget = new CanvasWidget(parent);
        } else if (className == QLatin1String("DiscantArrows")) {
            widget = new ArrowsWidget(parent);
        } else {
            return QUiLoader::createWidget(className, parent, name);
        }
        widget->setObjectName(name);
        return widget;
    }
};

// A loader that never looked for Designer plug-ins: QUiLoader scans every library path for them
// as it is made, which cost a tenth of the start-up, for classes no window of ours uses.
std::unique_ptr<DiscantUiLoader> MakeLoader() {
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    auto loader = std::make_unique<DiscantUiLoader>();
    QCoreApplication::setLibraryPaths(libraryPaths);
    return loader;
}

}  // namespace

std::unique_ptr<QWidget> LoadInterface(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const std::unique_ptr<DiscantUiLoader> loader = MakeLoader();
    std::unique_ptr<QWidget> widget(loader->load(&file));
    if (widget) widget->hide();
    return widget;
}

}  // namespace discant
