// The Qt tests run without a display. gtest_discover_tests runs this binary at build time without
// the tests' environment, so the platform is chosen here rather than in CMake.

#include <gtest/gtest.h>

#include <QApplication>

#include "qt/platform_messages.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    discant::QuietPlatformMessages();
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
