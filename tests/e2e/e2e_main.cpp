// The end-to-end tests run the console's Qt serial layer: they need an application object.

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    // Headless wherever they run, test discovery included.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
