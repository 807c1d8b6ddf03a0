#pragma once

#include "frame/passwords.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/program_rules.h"

namespace vesk::test {

// Once the application exists: the windows as the program shows them, under
// the program's rules, and password hashing at its cheapest.
inline void prepareTestApplication()
{
    passwords::useMinimumCostForTests();
    widgets::useDesignedAppearance();
    widgets::installProgramRules();
}

} // namespace vesk::test
