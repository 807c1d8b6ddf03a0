#include "desktop/virtual_desktop.h"
#include "support/test_application.h"

#include <QApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

// Runs the tests on a desktop of their own: an X server and a window manager
// at the screen size given by --screen=WIDTHxHEIGHT (1024x768 without it),
// whatever platform the environment names.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QSize screen(1024, 768);
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const auto m = QRegularExpression(QStringLiteral("^--screen=(\\d+)x(\\d+)$")).match(arg);
        if (m.hasMatch())
            screen = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        listing = listing || arg == QLatin1String("--gtest_list_tests");
    }
    if (listing)
        return RUN_ALL_TESTS();

    std::unique_ptr<vesk::test::VirtualDesktop> desktop;
    try {
        desktop = std::make_unique<vesk::test::VirtualDesktop>(screen);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "No desktop for the window tests (scripts/install-deps installs Xvfb and openbox): %s\n",
                     e.what());
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        QApplication app(argc, argv);
        vesk::test::prepareTestApplication();
        result = RUN_ALL_TESTS();
    }
    return result;
}
