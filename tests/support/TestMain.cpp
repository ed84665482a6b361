#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

// Widgets, SQL drivers and fonts all need an application object. Tests run offscreen, and the
// window tests once more on a real desktop: with KALVIO_TEST_ON_DESKTOP set they take the X
// server with a window manager that the test command started (its display in
// KALVIO_TEST_DISPLAY), so that focus, activation, modal boxes and closing behave as on a
// teacher's desktop. A test of a given screen size (KALVIO_TEST_SCREEN, "1280x800") takes the
// desktop of that size (KALVIO_TEST_DISPLAY_1280x800). Without that display they are
// skipped, unless KALVIO_TEST_DESKTOP_REQUIRED says it must be there.
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty("KALVIO_TEST_ON_DESKTOP")) {
        const QByteArray screen = qgetenv("KALVIO_TEST_SCREEN");
        const QByteArray variable = screen.isEmpty() ? "KALVIO_TEST_DISPLAY" : "KALVIO_TEST_DISPLAY_" + screen;
        const QByteArray display = qgetenv(variable.constData());
        if (display.isEmpty()) {
            if (!qEnvironmentVariableIsEmpty("KALVIO_TEST_DESKTOP_REQUIRED")) {
                std::fprintf(stderr, "No desktop for the window tests (%s is not set).\n", variable.constData());
                return 1;
            }
            std::printf("No desktop for the window tests: skipped.\n");
            return 0;
        }
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
