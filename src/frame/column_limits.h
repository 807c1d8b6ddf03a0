#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

class QLineEdit;

namespace vesk::db {
class SchemaRegistry;
}

namespace vesk {

// How a subsystem adds its tables to a registry (its registerSchema).
using RegisterSchema = void (*)(db::SchemaRegistry&);

// The characters a text column holds: its declared length, 0 when the
// subsystem has no text column of that name.
int columnLength(RegisterSchema registerSchema, const QString& table, const QString& column);

// Each box takes no more characters than its column of `table` holds:
// typing and pasting stop there, so nothing longer reaches the database,
// which would cut it.
void limitToColumns(RegisterSchema registerSchema, const QString& table,
                    std::initializer_list<std::pair<QLineEdit*, const char*>> boxes);

} // namespace vesk
