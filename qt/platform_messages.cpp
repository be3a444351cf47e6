/*
 * Filters Qt's messages, dropping one kind of warning and passing the rest to the earlier handler.
 */
#include "qt/platform_messages.h"

#include <QString>
#include <QtGlobal>

namespace discant {

namespace {

QtMessageHandler qtHandler = nullptr;

void PassOnAllButUnsupported(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    qtHandler(type, context, message);
}

}  // namespace

void QuietPlatformMessages() {
    // A second install would make the filter its own predecessor and recurse endlessly.
    if (qtHandler == nullptr) qtHandler = qInstallMessageHandler(PassOnAllButUnsupported);
}

}  // namespace discant
