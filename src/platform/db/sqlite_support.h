#pragma once

#include <QString>
#include <QVariant>
#include <functional>

struct sqlite3;

namespace vesk::db {

// Name of the collation of text columns on the embedded engine: letter case
// and trailing blanks do not count, as on SQL Server's default collation.
inline constexpr const char* kKeyTextCollation = "VESKTEXT";

void registerKeyTextCollation(sqlite3* handle);

// Compares two UTF-8 texts as the key-text collation does.
int compareKeyText(const QByteArray& a, const QByteArray& b);

// Registers a deterministic scalar SQL function on the connection.
using ScalarFunction = std::function<QVariant(const QVariantList& args)>;
void registerScalarFunction(sqlite3* handle, const QString& name, int argumentCount, ScalarFunction fn);

} // namespace vesk::db
