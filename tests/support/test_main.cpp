#include "frame/passwords.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/program_rules.h"
#include "support/offscreen_screen.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test binaries also run outside ctest (and at discovery): no display.
    vesk::test::useTestScreen();
    QApplication app(argc, argv);
    vesk::passwords::useMinimumCostForTests();
    // The windows as the program shows them, under the program's rules.
    vesk::widgets::useDesignedAppearance();
    vesk::widgets::installProgramRules();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
