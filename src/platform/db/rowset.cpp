/*
 * Holds a query's materialised rows and reads their values by row and column. Columns are found by
 * name without regard to case, and value() throws DbError for an unknown name. text() and
 * integer() read through value(): text() turns a value into the program's shown form with
 * variantText, and integer() returns `fallback` for Null or for text that is not a number.
 */
#include "platform/db/rowset.h"

#include "platform/errors.h"

#include <QDate>
#include <QDateTime>

namespace vesk::db {

RowSet::RowSet(QStringList columns)
    : columns_(std::move(columns))
{
}

int RowSet::column(const QString& name) const
{
    // A linear scan where the first match wins, so of two columns whose names differ only in case,
    // the earlier one is returned.
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const QVariant& RowSet::value(int row, const QString& col) const
{
    const int c = column(col);
    if (c < 0)
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name: %1").arg(col));
    return rows_.at(row).at(c);
}

QString RowSet::text(int row, const QString& col) const
{
    return variantText(value(row, col));
}

QString RowSet::text(int row, int col) const
{
    return variantText(value(row, col));
}

qint64 RowSet::integer(int row, const QString& col, qint64 fallback) const
{
    const QVariant& v = value(row, col);
    if (v.isNull())
        return fallback;
    bool ok = false;
    // A value that toLongLong rejects is tried as a decimal and cut toward zero: the text "12.7"
    // gives 12, and "abc" gives `fallback`.
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? static_cast<qint64>(d) : fallback;
}

QString variantText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    // Dates use fixed ISO patterns rather than the locale's, and a Bool reads as "True" or
    // "False".
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

} // namespace vesk::db
