#pragma once

#include <QString>

namespace vesk::db {

// The embedded engine's database files note which of them another program
// held locked when a lock was refused, and which of them (or of their
// journals) found no room on its disk for a write, so that the message can
// name that file (four files are attached at once); the journal that a save
// over several files writes beside the program's file counts as that file's.
// Installed once, before the first embedded connection opens; the files
// themselves are read and written as before.
void watchFileLocks();

// The name of the engine's own file layer, which the watch stands in front
// of: for a file whose lock is not a database's (nullptr before the watch is
// installed: the default layer).
const char* engineVfsName();

// Counts the locks refused to this thread's connections, so that a caller can
// tell whether its statement met one.
quint64 refusedLocks();

// The file (as the engine opened it) of this thread's last refused lock.
QString lastRefusedFile();

// Counts the writes that found their disk full, in this thread's
// connections, so that a caller can tell whether its statement met one.
quint64 fullWrites();

// The database file (as the engine opened it) of this thread's last write
// that found its disk full: the file itself or one of its journals.
QString lastFullFile();

} // namespace vesk::db
