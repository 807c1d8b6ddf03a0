/*
 * FindRows keeps a row set plus two index lists. order_ holds every row in display order, and
 * visible_ holds those rows in that order that pass the current filter. sortBy reorders order_
 * stably by one column, filter sets the single column and text to match, and both rebuild visible_
 * through update. Values compare by kind: numbers as doubles, dates as date-times, and anything
 * else as text with trailing spaces dropped, ignoring case.
 */
#include "frame/find_rows.h"

#include "platform/db/datetime.h"
#include "platform/errors.h"
#include "platform/numeric.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <numeric>
#include <optional>

namespace vesk {

namespace {

int columnOf(const db::RowSet& rs, const QString& field)
{
    const int c = rs.column(field);
    // An unknown field name throws DbError before any state changes.
    if (c < 0)
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name: %1").arg(field));
    return c;
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isDate(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

QDateTime dateOf(const QVariant& v)
{
    // A plain date is taken as the start of its day, so it can be compared with a date-time.
    return v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
}

QString keyText(const QVariant& v)
{
    QString s = db::variantText(v);
    // Only trailing spaces are dropped, so "AB  " and "ab" compare equal, but " AB" does not.
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

// <0, 0, >0 as a sorts before, with or after b; Null first.
int compareValues(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (isDate(a) && isDate(b)) {
        const QDateTime x = dateOf(a), y = dateOf(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Mixed kinds, such as a number against text, fall through to the text comparison.
    return keyText(a).compare(keyText(b), Qt::CaseInsensitive);
}

std::optional<QDateTime> typedDate(const QString& text)
{
    if (const auto d = db::decodeDateTime(text, db::DateTexts::AlsoEntered))
        return d->toLocal();
    return std::nullopt;
}

// Whether the value is at least the typed text; false when they cannot be
// compared.
bool atLeast(const QVariant& v, const QString& text)
{
    // A Null value never passes, not even an empty filter text.
    if (v.isNull())
        return false;
    if (text.isEmpty())
        return true;
    if (isNumber(v)) {
        const auto n = numericValue(text);
        // Unparsable text fails the test. For value 5, the text "3" passes and "x" fails.
        return n && v.toDouble() >= *n;
    }
    if (isDate(v)) {
        const auto d = typedDate(text);
        return d && dateOf(v) >= *d;
    }
    QString t = text;
    while (!t.isEmpty() && t.back() == u' ')
        t.chop(1);
    return keyText(v).compare(t, Qt::CaseInsensitive) >= 0;
}

} // namespace

FindRows::FindRows(db::RowSet rows)
    : rows_(std::move(rows))
{
    order_.resize(rows_.size());
    std::iota(order_.begin(), order_.end(), 0);
    update();
}

void FindRows::sortBy(const QString& field)
{
    const int c = columnOf(rows_, field);
    // Because the sort is stable, rows with equal keys keep their previous order, so sorting by a
    // second key and then the first gives a two-key order.
    std::stable_sort(order_.begin(), order_.end(),
                     [&](int a, int b) { return compareValues(rows_.value(a, c), rows_.value(b, c)) < 0; });
    update();
}

void FindRows::filter(const QString& field, const QString& text)
{
    // Only one filter is held; a new call replaces the previous column and text.
    filterColumn_ = columnOf(rows_, field);
    filterText_ = text;
    update();
}

void FindRows::update()
{
    visible_.clear();
    for (int r : order_) {
        // While no filter column is set (a column below zero), every row in order_ is visible.
        if (filterColumn_ < 0 || atLeast(rows_.value(r, filterColumn_), filterText_))
            visible_.push_back(r);
    }
}

} // namespace vesk
