#pragma once

#include "platform/db/database.h"

#include <QString>
#include <memory>

namespace vesk {

struct StartupSettings;

// The vesk.ini of a new workstation on the embedded database: the files
// vesk.sqlite, ZQ.sqlite, dbzq.sqlite and MES.sqlite beside it. Without an
// administrator password of its own, start-up seeds chief with "chief".
QByteArray embeddedSettingsFile();

// The vesk.ini of the demo folder.
QByteArray demoSettingsFile();

// Creates the embedded database files that `settings` names (relative to
// `folder`) with every table of every edition and of the plant stand-in, and
// no rows; returns the database, open. Files that exist keep their rows.
std::unique_ptr<db::Database> createEmptyDatabase(const StartupSettings& settings, const QString& folder);

// Writes vesk.ini (unless the folder has one) and the empty database files it
// names into `folder`, for a workstation of its own. Never overwrites: a
// database file that is there already, or a vesk.ini that does not select
// the embedded database, is refused with a message and nothing is written.
// Throws VeskError.
void prepareEmptyFolder(const QString& folder);

// Writes vesk.ini and the embedded database with demo data into `folder`
// unless the database is there already (or `reset`). Returns whether it
// created the data. A reset while a running program has one of the
// database files open, whoever runs it, is refused, naming the file and the
// program (or that it is another user account's), and removes nothing; so is
// a reset of another account's files, whose programs this one cannot see.
// Throws VeskError.
bool prepareDemoFolder(const QString& folder, bool reset);

} // namespace vesk
