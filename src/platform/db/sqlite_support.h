#pragma once

#include <QString>
#include <QVariant>
#include <functional>

struct sqlite3;

namespace vesk::db {

// The collation of text columns on the embedded engine. Letter case does
// not count (NOCASE) and texts are stored and bound without trailing blanks
// (keyText), so comparisons behave as on SQL Server's default collation with
// nothing but what the standard sqlite3 shell knows.
inline constexpr const char* kKeyTextCollation = "NOCASE";

// A text as the embedded engine stores and compares it: without trailing
// blanks.
QString keyText(const QString& text);

// The collation of text columns of the older embedded layout, which only
// this program knew. Files of that layout are converted when opened.
inline constexpr const char* kLegacyKeyTextCollation = "VESKTEXT";
void registerLegacyKeyTextCollation(sqlite3* handle);

// Registers a deterministic scalar SQL function on the connection. Being
// deterministic, its results are kept by their arguments and given again.
using ScalarFunction = std::function<QVariant(const QVariantList& args)>;
void registerScalarFunction(sqlite3* handle, const QString& name, int argumentCount, ScalarFunction fn);

} // namespace vesk::db
