// The Qt tests run without a display. gtest_discover_tests runs this binary at build time without
// the tests' environment, so the platform is chosen here rather than in CMake.

#include <gtest/gtest.h>

#include <QApplication>

namespace {

QtMessageHandler qtHandler = nullptr;

// The offscreen platform says so every time a window is raised or resized to fit.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    qtHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qtHandler = qInstallMessageHandler(QuietOffscreen);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
