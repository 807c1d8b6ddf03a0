#pragma once

#include <QStringList>

namespace vesk::db {

class Database;

// Converts the tables of an embedded file of the older layout (text columns
// under the program's own collation, which standard SQLite tools do not
// know) to the current one: the same tables, indexes and rows, text columns
// under NOCASE and text values without trailing blanks. Runs in one
// transaction per schema; a file of the current layout is left alone.
// `schemas` names "main" and the attached files. Returns whether anything
// was converted.
bool convertLegacyKeyText(Database& db, const QStringList& schemas);

} // namespace vesk::db
