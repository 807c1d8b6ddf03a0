#include "platform/widgets/program_rules.h"
#include "support/offscreen_screen.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test binaries also run outside ctest (and at discovery): no display.
    vesk::test::useTestScreen();
    QApplication app(argc, argv);
    vesk::widgets::installProgramRules();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
