#pragma once

#include <QString>

namespace vesk::db {
class Database;
}

namespace vesk::bench {

// The number of the bench's picking list of `lots` lots.
QString pickingListNo(int lots);
// A picking list of `lots` lots of one device (invoice INV261200001 of
// customer KY), each lot with the values of its barcodes, seven lots to a
// page.
void addPickingList(db::Database& db, int lots);

// One report run and PDF export in this process, of "DOCUMENT:SIZE:HOME"
// (qa2 or picking_list, the size the demo folder HOME was filled with);
// prints "<resident KB before> <peak resident KB>" and returns the exit
// status.
int reportPeakRun(const QString& what);

// Lets go of the report benchmarks' data sets (before the application ends).
void releaseReportData();

} // namespace vesk::bench
