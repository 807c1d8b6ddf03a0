#include "support/offscreen_screen.h"
#include "support/test_application.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test binaries also run outside ctest (and at discovery): no display.
    vesk::test::useTestScreen();
    QApplication app(argc, argv);
    vesk::test::prepareTestApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
