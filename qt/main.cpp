// discant: the desktop program on Qt 6 Widgets.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QStringList>

#include "app/launch.h"
#include "qt/platform_messages.h"
#include "qt/qt_preference_store.h"
#include "qt/qt_toolkit.h"
#include "storage/replacing_file.h"

int main(int argc, char** argv) {
    // A pipe closed by its reader is a failed write to report, not a reason to die.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> given(argv + std::min(argc, 1), argv + argc);
    if (const auto answered = discant::AnswerHelpOrVersion(given)) return *answered;
    // Without a display Qt aborts; say what to do instead.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("QT_QPA_PLATFORM") == nullptr) {
        std::fputs(
            "discant: no display; set DISPLAY, or QT_QPA_PLATFORM=offscreen to run a script "
            "without one\n",
            stderr);
        return 1;
    }
    // A file grown past the size limit is a failed save to report, not a reason to die; a stop
    // asked for (SIGTERM) leaves no temporary file behind.
    std::signal(SIGXFSZ, SIG_IGN);
    discant::RemoveUnfinishedFilesWhenStopped();
    discant::QuietPlatformMessages();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Discant"));
    QApplication::setOrganizationName(QStringLiteral("Discant"));

    // Qt has taken its own options (-platform, ...) out of the arguments by now.
    std::vector<std::string> arguments;
    const QStringList qtArguments = QApplication::arguments();
    for (qsizetype i = 1; i < qtArguments.size(); ++i)
        arguments.push_back(qtArguments[i].toStdString());
    discant::ParsedLaunch launch = discant::ParseLaunchOptions(arguments);
    if (launch.exitStatus) return *launch.exitStatus;

    discant::QtToolkit toolkit;
    discant::QtPreferenceStore preferences;
    launch.options.preferences = &preferences;
    return discant::RunDiscant(toolkit, launch.options);
}
