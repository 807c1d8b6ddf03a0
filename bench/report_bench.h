#pragma once

#include <QString>

namespace vesk::bench {

// One QA2 report run and PDF export on the demo folder `home`, in this
// process; prints "<resident KB before> <peak resident KB>" and returns the
// exit status.
int reportPeakRun(const QString& home);

// Lets go of the report benchmarks' data sets (before the application ends).
void releaseReportData();

} // namespace vesk::bench
