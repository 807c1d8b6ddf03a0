/*
 * Finds the declared length of a text column by building a fresh schema registry from a
 * subsystem's registerSchema on every call. columnLength returns one such length, and
 * limitToColumns caps each line edit at its column's length.
 */
#include "frame/column_limits.h"

#include "platform/db/schema.h"

#include <QLineEdit>

namespace vesk {

namespace {

int lengthIn(const db::SchemaRegistry& registry, const QString& table, const QString& column)
{
    const db::Table* t = registry.find(table);
    // An unknown table gives 0, the same as an unknown column.
    if (!t)
        return 0;
    for (const db::Column& c : t->columns) {
        // Only Text columns count, and names match case-insensitively; a non-text column of the
        // same name gives 0.
        if (c.type == db::ColumnType::Text && c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.length;
    }
    return 0;
}

} // namespace

int columnLength(RegisterSchema registerSchema, const QString& table, const QString& column)
{
    db::SchemaRegistry registry;
    registerSchema(registry);
    return lengthIn(registry, table, column);
}

void limitToColumns(RegisterSchema registerSchema, const QString& table,
                    std::initializer_list<std::pair<QLineEdit*, const char*>> boxes)
{
    db::SchemaRegistry registry;
    registerSchema(registry);
    for (const auto& [box, column] : boxes) {
        const int length = lengthIn(registry, table, QLatin1String(column));
        // A debug build stops on a column with no length, while a release build leaves that box
        // uncapped.
        Q_ASSERT_X(length > 0, "limitToColumns", column);
        if (box && length > 0)
            box->setMaxLength(length);
    }
}

} // namespace vesk
