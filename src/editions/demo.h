#pragma once

#include <QString>

namespace vesk {

// The vesk.ini of the demo folder.
QByteArray demoSettingsFile();

// Writes vesk.ini and the embedded database with demo data into `folder`
// unless the database is there already (or `reset`). Returns whether it
// created the data. Throws VeskError.
bool prepareDemoFolder(const QString& folder, bool reset);

} // namespace vesk
