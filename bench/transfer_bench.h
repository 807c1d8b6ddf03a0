#pragma once

#include <QString>

namespace vesk::bench {

// One import of temp/vmes_QALE.xml into the database of the program folder
// `home`, in this process; prints "<resident KB before> <peak resident KB>
// <ms> <rows>" and returns the exit status.
int transferPeakRun(const QString& home);

} // namespace vesk::bench
