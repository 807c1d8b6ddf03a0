#include "printing/children.h"
#include "printing/private_cups.h"
#include "support/offscreen_screen.h"
#include "support/test_application.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
vesk::test::PrivateCups* cups = nullptr;
}

vesk::test::PrivateCups& vesk::test::privateCups()
{
    return *cups;
}

// Runs the tests on a print system of their own, started before the
// application: a CUPS daemon whose default printer takes A4. Started with
// --child=NAME, it runs that child of the tests' instead (children.h).
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const char* child = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return RUN_ALL_TESTS();
        if (std::strncmp(argv[i], "--child=", 8) == 0)
            child = argv[i] + 8;
    }
    vesk::test::useTestScreen();
    std::unique_ptr<vesk::test::PrivateCups> printSystem;
    try {
        printSystem = std::make_unique<vesk::test::PrivateCups>();
        printSystem->addPrinter(QStringLiteral("vesk-a4"), QStringLiteral("A4"), true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "No print system for the printing tests (scripts/install-deps installs cups-daemon and cups-client): %s\n",
                     e.what());
        return 1;
    }
    cups = printSystem.get();
    if (child)
        return vesk::test::runChild(QString::fromLocal8Bit(child), argc, argv);
    int result = 0;
    {
        QApplication app(argc, argv);
        vesk::test::prepareTestApplication();
        result = RUN_ALL_TESTS();
    }
    return result;
}
