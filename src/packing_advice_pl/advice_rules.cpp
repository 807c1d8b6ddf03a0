/*
 * Holds the pure rules of the packing advice grid, on lists of AdviceRow: key comparison, piece
 * and inner-carton totals, box numbering, the range a removal takes, the inner-carton rule, number
 * formatting and the automatic carton split. Numeric cells are read with toWholeNumber, and a cell
 * it rejects counts as 0 in every sum. splitCartons writes a carton's code and number on its first
 * row only. withCartonOnEveryRow copies them down to every row before the rows are stored.
 */
#include "packing_advice_pl/advice_rules.h"

#include "platform/numeric.h"

#include <QLocale>
#include <cmath>

namespace vesk::packing_advice_pl {

namespace {

// Only U+0020 spaces at the end are dropped; tabs and leading blanks stay. For example, "AB  "
// becomes "AB".
QString withoutTrailingBlanks(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

} // namespace

QStringList AdviceRow::cells() const
{
    // Same order as the struct and as grid columns 1 to 11 of the window, whose column 0 is blank.
    return {cartonCode, outerBoxCarton, totalInnerCartons, emptyBox, shipLotNo, custLotNo,
            innerBoxQty, length,        height,            width,    volumeWeight};
}

bool sameKey(const QString& a, const QString& b)
{
    return withoutTrailingBlanks(a).compare(withoutTrailingBlanks(b), Qt::CaseInsensitive) == 0;
}

qint64 packedQuantity(const QList<AdviceRow>& rows)
{
    qint64 sum = 0;
    for (const AdviceRow& r : rows)
        sum += toWholeNumber(r.innerBoxQty).value_or(0);
    return sum;
}

qint64 lotQuantity(const QList<AdviceRow>& rows, const QString& lot)
{
    qint64 sum = 0;
    for (const AdviceRow& r : rows) {
        if (sameKey(r.shipLotNo, lot))
            sum += toWholeNumber(r.innerBoxQty).value_or(0);
    }
    return sum;
}

qint64 lotInnerCartons(const QList<AdviceRow>& rows, const QString& lot)
{
    qint64 sum = 0;
    for (const AdviceRow& r : rows) {
        if (sameKey(r.shipLotNo, lot))
            sum += toWholeNumber(r.totalInnerCartons).value_or(0);
    }
    return sum;
}

int nextOuterBox(const QList<AdviceRow>& rows)
{
    // Scans from the last row upward and skips rows with a blank or non-numeric box. For example,
    // boxes 1, "", 2, "" give 3.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (const auto n = toWholeNumber(rows[i].outerBoxCarton))
            return *n + 1;
    }
    return 1;
}

// An index out of range, or a row without a numeric box, gives nothing. Otherwise the result is
// the first row from the top whose box is at least that row's. For example, with boxes
// [1,"",2,"",3] and index 4, the result is 4; with index 2, it is 2.
std::optional<int> removalStart(const QList<AdviceRow>& rows, int index)
{
    if (index < 0 || index >= rows.size())
        return std::nullopt;
    const auto box = toWholeNumber(rows[index].outerBoxCarton);
    if (!box)
        return std::nullopt;
    for (int i = 0; i < rows.size(); ++i) {
        const auto n = toWholeNumber(rows[i].outerBoxCarton);
        if (n && *n >= *box)
            return i;
    }
    return index;
}

// Traces with c=4 and s=200: b=1000 fills all four places (800 pieces, 0 free, balance 200). b=500
// takes 2 whole cartons (400 pieces, 2 free), and balanceQty comes back as 500. b=200 is not
// greater than s, so it takes the last case: one carton of 200 pieces, 3 free.
InnerCartonChoice innerCartonRule(qint64 balanceQty, qint64 freePlaces, qint64 stdQty)
{
    const qint64 b = balanceQty;
    const qint64 c = freePlaces;
    const qint64 s = stdQty;
    if (b >= c * s)
        return {c * s, c, 0, b - c * s};
    if (b > s) {
        const qint64 n = b / s;
        return {s * n, n, c - n, b};
    }
    return {b, 1, c - 1, b};
}

QString fixedText(double value, int places)
{
    const double scale = std::pow(10.0, places);
    // 1.005 is stored as 1.00499999...; the pattern reads it as 1.005.
    const double scaled = QLocale::c().toDouble(QLocale::c().toString(value * scale, 'g', 15));
    // Continues 1.005 with places 2: 100.49999… reads as 100.5, std::round takes it away from zero
    // to 101, and 101/100 gives "1.01".
    double rounded = std::round(scaled) / scale;
    if (rounded == 0.0)
        rounded = 0.0; // no "-0.00"
    return QLocale::c().toString(rounded, 'f', places);
}

double volumeWeight(double length, double height, double width)
{
    // For example, 60 × 40 × 50 / 6000 = 20.
    return length * height * width / 6000.0;
}

// The guards run in order. Empty lots give Done with no rows; stdQty ≤ 0 gives StdQtyNotSet; no
// types, or a largest type (last) holding no inner carton, gives NoCartonFits. The types must be
// sorted by ascending totalInner.
SplitResult splitCartons(QList<SplitLot> lots, qint64 stdQty, const QList<CartonType>& types)
{
    SplitResult result;
    if (lots.isEmpty())
        return result;
    if (stdQty <= 0) {
        result.status = SplitResult::Status::StdQtyNotSet;
        return result;
    }
    if (types.isEmpty() || types.last().totalInner <= 0) {
        result.status = SplitResult::Status::NoCartonFits;
        return result;
    }

    const qint64 s = stdQty;
    qint64 h = 0;
    for (const SplitLot& l : lots)
        h += l.totalInnerCarton;
    const CartonType* type = &types.last();
    qint64 c = type->totalInner;
    // h is all inner cartons and n = ceil(h/c) outer cartons; r is what the last carton holds,
    // never more than c. For example, h=7, c=6 gives n=2, r=1, and h=12 gives n=2, r=6.
    const qint64 n = h > 0 ? (h + c - 1) / c : 0;
    const qint64 r = h - c * (n - 1);
    // f counts free places in the current carton, j is its number, and m is the number last
    // written on a row.
    qint64 f = c;
    qint64 j = 1;
    qint64 m = 0;
    QList<AdviceRow>& rows = result.rows;

    // At carton n this switches to the first (smallest) type holding r, and c becomes that type's
    // capacity. Since r ≤ c of the largest type, one is always found.
    auto nextCarton = [&] {
        ++j;
        f = c;
        if (j == n) {
            for (const CartonType& t : types) {
                if (t.totalInner >= r) {
                    type = &t;
                    break;
                }
            }
            c = type->totalInner;
            f = c;
        }
    };
    // Writes number and code only on the first row of each carton; j != m holds only for the first
    // row after nextCarton.
    auto mark = [&](AdviceRow& row) {
        if (j != m) {
            row.outerBoxCarton = QString::number(j);
            row.cartonCode = type->code;
            m = j;
        }
    };
    auto asStored = [&](AdviceRow& row) {
        row.length = type->length;
        row.height = type->height;
        row.width = type->width;
        row.volumeWeight = type->vw;
    };
    // Text numericValue rejects is kept as stored; "45.25" becomes "45.3".
    auto oneDecimal = [](const QString& stored) {
        const auto v = numericValue(stored);
        return v ? fixedText(*v, 1) : stored;
    };
    auto formatted = [&](AdviceRow& row) {
        row.length = oneDecimal(type->length);
        row.height = oneDecimal(type->height);
        row.width = oneDecimal(type->width);
        row.volumeWeight = oneDecimal(type->vw);
    };
    // Puts as much of the lot as the f free places take. The first case fills the carton, the
    // second adds whole inner cartons, and the third adds the remainder under s as one partial
    // carton, setting the lot's inner count to 0 so the loop below ends.
    auto pack = [&](SplitLot& lot, AdviceRow& row) {
        row.shipLotNo = lot.shipLotNo;
        row.custLotNo = lot.custLotNo;
        row.emptyBox.clear();
        qint64& p = lot.shipTransferQty;
        if (p >= f * s) {
            row.totalInnerCartons = QString::number(f);
            row.innerBoxQty = QString::number(f * s);
            p -= f * s;
            lot.totalInnerCarton -= f;
            f = 0;
        } else if (p >= s) {
            const qint64 k = p / s;
            row.totalInnerCartons = QString::number(k);
            row.innerBoxQty = QString::number(s * k);
            p -= s * k;
            lot.totalInnerCarton -= k;
            f -= k;
        } else {
            row.totalInnerCartons = QStringLiteral("1");
            row.innerBoxQty = QString::number(p);
            p = 0;
            lot.totalInnerCarton = 0;
            f -= 1;
        }
    };

    // n is 0 only when every lot has 0 inner cartons; the result is then Done with no rows.
    if (n < 1)
        return result;
    rows.append(AdviceRow{});
    mark(rows.last());
    asStored(rows.last());
    // Trace with s=200 and capacities [2,6]: lot A (1000 pieces, 5 inner) goes as row 1, box 1,
    // with 5 inner. Lot B (300 pieces, 2 inner) starts a row in box 1 taking its last free place
    // for 200 pieces. Its rest goes as box 2, type capacity 2, 1 inner of 100 pieces.
    for (qsizetype i = 0; i < lots.size(); ++i) {
        SplitLot& lot = lots[i];
        pack(lot, rows.last());
        // Rows after a lot's first are the ones given one-decimal sizes.
        while (lot.totalInnerCarton > 0) {
            rows.append(AdviceRow{});
            if (f == 0)
                nextCarton();
            mark(rows.last());
            formatted(rows.last());
            pack(lot, rows.last());
        }
        // Each following lot starts a new row; it moves to the next carton first only when this
        // one is full.
        if (i + 1 < lots.size()) {
            if (f == 0)
                nextCarton();
            rows.append(AdviceRow{});
            mark(rows.last());
            asStored(rows.last());
        }
    }

    // The empty places of the last outer carton go on the last row.
    const QString last = QString::number(j);
    // Finds the last carton's first row, then sums inner cartons from there to the end. In the
    // trace above, box 2 uses 1 of c=2, so the last row's Empty becomes "1".
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].outerBoxCarton != last)
            continue;
        qint64 used = 0;
        for (qsizetype k = i; k < rows.size(); ++k)
            used += toWholeNumber(rows[k].totalInnerCartons).value_or(0);
        if (c > used)
            rows.last().emptyBox = QString::number(c - used);
        break;
    }
    return result;
}

// A row with a blank box takes the code and box of the nearest row above that has one. For
// example, [1/CT6, blank, 2/CT2] gives the middle row 1/CT6, and rows before any numbered row get
// empty texts.
QList<AdviceRow> withCartonOnEveryRow(QList<AdviceRow> rows)
{
    QString code;
    QString box;
    for (AdviceRow& r : rows) {
        if (!r.outerBoxCarton.isEmpty()) {
            code = r.cartonCode;
            box = r.outerBoxCarton;
        } else {
            r.cartonCode = code;
            r.outerBoxCarton = box;
        }
    }
    return rows;
}

} // namespace vesk::packing_advice_pl
