#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <vector>

namespace vesk::db {

// The materialised result of a query. Column lookup ignores letter case, as
// the program's recordsets did.
class RowSet {
public:
    RowSet() = default;
    explicit RowSet(QStringList columns);

    const QStringList& columns() const { return columns_; }
    int columnCount() const { return columns_.size(); }
    int size() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }

    // -1 when there is no such column.
    int column(const QString& name) const;
    bool hasColumn(const QString& name) const { return column(name) >= 0; }

    const QVariant& value(int row, int col) const { return rows_.at(row).at(col); }
    // Throws DbError when the column does not exist.
    const QVariant& value(int row, const QString& col) const;
    // The value as text; Null reads as "".
    QString text(int row, const QString& col) const;
    QString text(int row, int col) const;
    // The value as a whole number; Null or non-numeric reads as `fallback`.
    qint64 integer(int row, const QString& col, qint64 fallback = 0) const;
    bool isNull(int row, const QString& col) const { return value(row, col).isNull(); }

    void addRow(QVector<QVariant> row) { rows_.push_back(std::move(row)); }
    const QVector<QVariant>& row(int i) const { return rows_.at(i); }

private:
    QStringList columns_;
    std::vector<QVector<QVariant>> rows_;
};

// Text of a value as the program shows it: Null as "", dates as ISO text.
QString variantText(const QVariant& v);

} // namespace vesk::db
