#pragma once

#include <QString>

namespace vesk::bench {

// One report run and PDF export in this process, of "DOCUMENT:SIZE:HOME"
// (qa2 or picking_list, the size the demo folder HOME was filled with);
// prints "<resident KB before> <peak resident KB>" and returns the exit
// status.
int reportPeakRun(const QString& what);

// Lets go of the report benchmarks' data sets (before the application ends).
void releaseReportData();

} // namespace vesk::bench
