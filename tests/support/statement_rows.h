#pragma once

#include "platform/db/database.h"

#include <QStringList>

namespace vesk::test {

// What a statement returns, as text: the column names, then each row in
// the order it comes, "<null>" for a Null. Two statements that return the
// same rows in the same order give the same list.
inline QStringList statementRows(db::Database& db, const QString& sql, const db::Params& params = {})
{
    const db::RowSet rs = db.query(sql, params);
    QStringList rows{rs.columns().join(u'|')};
    for (int r = 0; r < rs.size(); ++r) {
        QStringList values;
        for (int c = 0; c < rs.columnCount(); ++c)
            values << (rs.value(r, c).isNull() ? QStringLiteral("<null>") : rs.text(r, c));
        rows << values.join(u'|');
    }
    return rows;
}

} // namespace vesk::test
