#pragma once

#include "frame/module.h"
#include "verification/scan_window.h"

namespace vesk {
struct Edition;
}

namespace vesk::verification {

// The scan policy of each scan window.
struct ScanPolicies {
    ScanWindow::PolicyFactory qa2;
    ScanWindow::PolicyFactory b2b;
    ScanWindow::PolicyFactory nonB2b;
    // The QA2 report of the edition's report set; the reference one when empty.
    ScanWindow::ReportFactory qa2Report;
};

// QA2, the two pack scans and their settings: their tables, windows,
// menu items and the demo pack scan settings and picking list. Each scan
// window checks by the policy the composition root chose for it.
Module module(const Edition& edition, const ScanPolicies& policies);

} // namespace vesk::verification
