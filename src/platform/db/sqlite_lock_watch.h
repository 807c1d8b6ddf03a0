#pragma once

#include <QString>

namespace vesk::db {

// The embedded engine's database files note which of them another program
// held locked when a lock was refused, so that the message can name that
// file (four files are attached at once). Installed once, before the first
// embedded connection opens; the files themselves are read and written as
// before.
void watchFileLocks();

// Counts the locks refused to this thread's connections, so that a caller can
// tell whether its statement met one.
quint64 refusedLocks();

// The file (as the engine opened it) of this thread's last refused lock.
QString lastRefusedFile();

} // namespace vesk::db
