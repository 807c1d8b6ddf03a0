#pragma once

#include "platform/db/database.h"

#include <QStringList>
#include <QVariant>

namespace vesk::test::plant {

// The name statements use for a ZQ table or view of the test database.
inline QString zq(db::Database& db, const char* name)
{
    return db.dialect().zqObject(QString::fromLatin1(name));
}

// Inserts one row; `values` in the order of `columns`, bound.
inline void insertRow(db::Database& db, const QString& object, const QStringList& columns, const db::Params& values)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(object, columns.join(u','), marks.join(u',')), values);
}

// Column names of a table or view in an attached schema ("temp" for the
// temporary views), in their order.
inline QStringList columnsOf(db::Database& db, const QString& schema, const QString& table)
{
    const db::RowSet rs = db.query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, table));
    QStringList names;
    for (int i = 0; i < rs.size(); ++i)
        names << rs.text(i, QStringLiteral("name"));
    return names;
}

inline QStringList firstColumn(const db::RowSet& rs)
{
    QStringList out;
    for (int i = 0; i < rs.size(); ++i)
        out << rs.text(i, 0);
    return out;
}

} // namespace vesk::test::plant
