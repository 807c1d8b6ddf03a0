#pragma once

#include "platform/db/rowset.h"

#include <QString>
#include <vector>

namespace vesk {

// The rows of the find dialog, read once: sorted by one field and narrowed
// to the rows whose value in a field is at least the typed text, both in
// memory. A field that is no column of the rows throws DbError.
class FindRows {
public:
    FindRows() = default;
    explicit FindRows(db::RowSet rows);

    const db::RowSet& rows() const { return rows_; }

    // Ascending by the field, Nulls first; equal values keep their order.
    void sortBy(const QString& field);
    // Keeps the rows whose value in the field is not Null and not below the
    // text: numbers compare as numbers, dates as dates, texts without regard
    // to letter case or trailing blanks. A text that cannot be compared with
    // the field's values keeps no row.
    void filter(const QString& field, const QString& text);

    // The rows to show, as indexes into rows(), in their order.
    const std::vector<int>& visible() const { return visible_; }

private:
    void update();

    db::RowSet rows_;
    std::vector<int> order_;
    std::vector<int> visible_;
    int filterColumn_ = -1;
    QString filterText_;
};

} // namespace vesk
