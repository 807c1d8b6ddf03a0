#pragma once

// The scan policies of the reference edition, as the composition root
// chooses them, for tests that build the scan windows themselves.

#include "editions/descriptors.h"
#include "verification/module.h"
#include "verification/pack_scan_policy.h"
#include "verification/scan_policy.h"

namespace vesk::test {

inline verification::ScanPolicies scanPolicies()
{
    using verification::ScanStore;
    return {
        .qa2 = [](ScanStore& s) { return std::make_unique<verification::Qa2Policy>(s); },
        .b2b = [](ScanStore& s) { return std::make_unique<verification::B2bPolicy>(s); },
        .nonB2b = [](ScanStore& s) { return std::make_unique<verification::NonB2bPolicy>(s); },
    };
}

inline Module scanModule()
{
    return verification::module(editions::quarn_new, scanPolicies());
}

} // namespace vesk::test
