#pragma once

#include "platform/db/dialect.h"

#include <QString>

namespace vesk::db {

// A plain identifier: a letter or '_' followed by letters, digits or '_'.
bool isIdentifier(const QString& text);

// The schema text of the linked server: identifiers (or nothing), each
// followed by a dot, such as "MESDB.dbo." or "MESDB..". Empty is allowed.
bool isSchemaPrefix(const QString& text);

// Checks every name that the settings file puts into statements; throws
// SettingsError naming the first bad setting.
void checkPlantNames(const PlantNames& names);

} // namespace vesk::db
