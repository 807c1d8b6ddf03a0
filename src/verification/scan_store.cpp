#include "verification/scan_store.h"

#include "frame/column_limits.h"
#include "platform/db/database.h"
#include "platform/db/identifiers.h"
#include "platform/errors.h"
#include "platform/numeric.h"
#include "verification/schema.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <map>
#include <memory>
#include <vector>

namespace vesk::verification {

namespace {

// The time each saved row is stamped with: the clock as the row is made, to
// the second the stamp keeps. The clock is read again only when a new second
// may have begun, or the fixed time of every row.
class RowClock {
public:
    explicit RowClock(const QDateTime& fixed) : time_(fixed), fixed_(fixed.isValid()) {}
    QDateTime now()
    {
        if (fixed_)
            return time_;
        if (!time_.isValid() || sinceRead_.nsecsElapsed() >= untilNextSecondNs_) {
            time_ = QDateTime::currentDateTime();
            sinceRead_.start();
            const QTime t = time_.time();
            untilNextSecondNs_ = qint64(1000 - t.msec()) * 1000000;
            time_.setTime(QTime(t.hour(), t.minute(), t.second()));
        }
        return time_;
    }

private:
    QDateTime time_;
    bool fixed_;
    QElapsedTimer sinceRead_;
    qint64 untilNextSecondNs_ = 0;
};

// A summary row of the save: outer box, lot and inner-box quantity.
struct SummaryKey {
    qint32 outerBox;
    QString lot;
    qint32 qty;
    bool operator==(const SummaryKey&) const = default;
};

size_t qHash(const SummaryKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.outerBox, k.lot, k.qty);
}

// A value longer than its column is refused before anything is written: SQL
// Server would refuse it, and the embedded database would keep it whole.
// The scans stay in the window and its journal, so SAVE saves them once
// support has made room for the value.
class ColumnLengths {
public:
    explicit ColumnLengths(QString table) : table_(std::move(table)) {}
    // `whose` names what the value belongs to, `madeOf` what it is made of
    // where it is not a value of the scan, as told.
    void check(const QString& column, const QVariant& value, const QString& whose, const QString& madeOf = {})
    {
        if (value.typeId() != QMetaType::QString)
            return;
        auto it = lengths_.find(column);
        if (it == lengths_.end())
            it = lengths_.insert(column, columnLength(registerSchema, table_, column));
        const qsizetype chars = value.toString().size();
        if (*it <= 0 || chars <= *it)
            return;
        QString text = QStringLiteral("Nothing was saved: the %1 of %2 has %3 characters, more than the %4 its column holds")
                           .arg(column, whose)
                           .arg(chars)
                           .arg(*it);
        if (madeOf.isEmpty())
            text += QStringLiteral(".\nThe scans are kept. Ask support to widen the column %1 of %2, then press SAVE again.")
                        .arg(column, table_);
        else
            text += QStringLiteral("; it joins %1.\nThe scans are kept. Ask support to shorten those, or to widen the column "
                                   "%2 of %3, then press SAVE again.")
                        .arg(madeOf, column, table_);
        throw VeskError(text);
    }

private:
    QString table_;
    QHash<QString, int> lengths_;
};

} // namespace

const db::Dialect& ScanStore::dialect() const
{
    return db_.dialect();
}

qint64 ScanStore::sum(const QString& sql, const QList<QVariant>& params)
{
    const QVariant v = db_.scalar(sql, params);
    return v.isNull() ? 0 : v.toLongLong();
}

bool ScanStore::IsOuterBoxScanned(const QString& key, int outerBox)
{
    return db_.hasRow(QStringLiteral("FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ? AND OUTER_BOX = ?"), {key, outerBox});
}

qint64 ScanStore::GetTotalQtyByShipId(const QString& shipId)
{
    const auto& d = db_.dialect();
    return sum(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE SHIP_REQ_ID = ?").arg(d.toInt(QStringLiteral("LOT_QTY")), d.mesView()),
               {shipId});
}

qint64 ScanStore::GetTotalQtyByShipIdOuterBox(const QString& shipId, int outerBox)
{
    return sum(QStringLiteral("SELECT SUM(QTY) FROM tQA2_PACKING_ADVICE_DETAILS WHERE SHIP_NO = ? AND OUTER_BOX = ?"),
               {shipId, outerBox});
}

qint64 ScanStore::GetTotalQtyByShipIdOuterBoxLOTNO(const QString& shipId, int outerBox, const QString& lot)
{
    return sum(QStringLiteral("SELECT SUM(QTY) FROM tQA2_PACKING_ADVICE_DETAILS WHERE SHIP_NO = ? AND OUTER_BOX = ? "
                              "AND LOT_NO = ?"),
               {shipId, outerBox, lot});
}

qint64 ScanStore::GetDBQA2QtyByShipId(const QString& key)
{
    return sum(QStringLiteral("SELECT SUM(QTY) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ?"), {key});
}

db::RowSet ScanStore::lookupOrder(const QString& shipId)
{
    return db_.query(QStringLiteral("SELECT INVOICE_NO, LINE_ITEM, CUST_ID, DEVICE_TYPE, SALES_ORDER, SHIP_DATE FROM %1 "
                                    "WHERE SHIP_REQ_ID = ?")
                         .arg(db_.dialect().mesView()),
                     {shipId.trimmed()});
}

namespace {

// The inner-box check: the box is an inner box of the ship request in the
// view, and a packing advice line (`lines`, its lot and outer box columns)
// puts its lot, cut from the box id, into the outer box. Asked of one box
// with its outer box and lot, or of all the request's boxes at once.
struct BoxCheck {
    QString lines, lot, outerBox;

    QString join(const db::Dialect& d, int lotStart, int lotLength) const
    {
        return QStringLiteral("FROM %1 A INNER JOIN %2 B ON (B.%3 = %4) WHERE A.SHIP_REQ_ID = ?")
            .arg(d.mesView(), lines, lot, d.substring(QStringLiteral("A.BOX_ID"), lotStart, lotLength));
    }
    bool holds(db::Database& db, const QString& boxId, const QString& shipId, int outerBox, int lotStart, int lotLength,
               const QString& lotNo) const
    {
        return db.hasRow(join(db.dialect(), lotStart, lotLength)
                             + QStringLiteral(" AND A.BOX_ID = ? AND B.%1 = ? AND B.%2 = ?").arg(this->outerBox, lot),
                         {shipId, boxId, outerBox, lotNo});
    }
    ScanStore::BoxPlaces places(db::Database& db, const QString& shipId, int lotStart, int lotLength) const
    {
        const db::RowSet rs = db.query(QStringLiteral("SELECT DISTINCT A.BOX_ID, B.%1 AS OUTER_BOX, B.%2 AS LOT ")
                                           .arg(outerBox, lot)
                                           + join(db.dialect(), lotStart, lotLength),
                                       {shipId});
        ScanStore::BoxPlaces places;
        for (int i = 0; i < rs.size(); ++i)
            places[FoldedScanKey(rs.text(i, QStringLiteral("BOX_ID")))].insert(
                {int(rs.integer(i, QStringLiteral("OUTER_BOX"))), FoldedScanKey(rs.text(i, QStringLiteral("LOT")))});
        return places;
    }
};

const BoxCheck kByShipRequest{QStringLiteral("tQA2_PACKING_ADVICE_DETAILS"), QStringLiteral("LOT_NO"), QStringLiteral("OUTER_BOX")};
const BoxCheck kByPickList{QStringLiteral("tQA2_PACKING_ADVICE_DETAILS2"), QStringLiteral("SHIP_LOT_NO"),
                           QStringLiteral("OUTER_BOX_CARTON")};

} // namespace

bool ScanStore::IsValidBoxId(const QString& boxId, const QString& shipId, int outerBox, int lotStart, int lotLength,
                             const QString& lot)
{
    return kByShipRequest.holds(db_, boxId, shipId, outerBox, lotStart, lotLength, lot);
}

ScanStore::BoxPlaces ScanStore::validBoxPlaces(const QString& shipId, int lotStart, int lotLength)
{
    return kByShipRequest.places(db_, shipId, lotStart, lotLength);
}

qint64 ScanStore::GetLotQtyByBoxId(const QString& boxId, const QString& shipId)
{
    const auto& d = db_.dialect();
    return sum(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE BOX_ID = ? AND SHIP_REQ_ID = ?")
                   .arg(d.toInt(QStringLiteral("LOT_QTY")), d.mesView()),
               {boxId, shipId});
}

QHash<QString, qint64> ScanStore::lotQtyByBoxIds(const QString& shipId)
{
    const auto& d = db_.dialect();
    const db::RowSet rs = db_.query(QStringLiteral("SELECT BOX_ID, SUM(%1) AS QTY FROM %2 WHERE SHIP_REQ_ID = ? GROUP BY BOX_ID")
                                        .arg(d.toInt(QStringLiteral("LOT_QTY")), d.mesView()),
                                    {shipId});
    QHash<QString, qint64> qty;
    for (int i = 0; i < rs.size(); ++i)
        qty[FoldedScanKey(rs.text(i, QStringLiteral("BOX_ID")))] += rs.integer(i, QStringLiteral("QTY"));
    return qty;
}

qint64 ScanStore::GetTotalQtyByShipIdPackingAdvice(const QString& shipId)
{
    return sum(QStringLiteral("SELECT SUM(QTY) FROM tQA2_PACKING_ADVICE_DETAILS WHERE SHIP_NO = ?"), {shipId});
}

namespace {

// A picking list with its packing advice by picking list and that packing
// advice's lines.
const QString kPickListLines = QStringLiteral("FROM tQA2_PL_MASTER A INNER JOIN tQA2_PACKING_ADVICE_MASTER2 B ON A.PL_NO = B.PL_NO "
                                              "INNER JOIN tQA2_PACKING_ADVICE_DETAILS2 C ON B.ID = C.PA_ID ");

} // namespace

db::RowSet ScanStore::lookupPickListOrderByShipId(const QString& custPlNo)
{
    return db_.query(QStringLiteral("SELECT A.INVOICE_NO, A.LINE_ITEM, A.CUST_ID, A.DEVICE_TYPE, A.SALES_ORDER, A.SHIP_DATE, "
                                    "A.TOTAL_SHIP_QTY FROM tQA2_PL_MASTER A "
                                    "INNER JOIN tQA2_PACKING_ADVICE_MASTER2 B ON A.PL_NO = B.PL_NO WHERE A.CUST_PL_NO = ?"),
                     {custPlNo.trimmed()});
}

db::RowSet ScanStore::lookupPickListOrderByInvoice(const QString& invoiceNo)
{
    return db_.query(QStringLiteral("SELECT A.INVOICE_NO, A.LINE_ITEM, A.CUST_ID, A.DEVICE_TYPE, A.SHIP_DATE, A.CUST_PL_NO, "
                                    "A.TOTAL_SHIP_QTY FROM tQA2_PL_MASTER A "
                                    "INNER JOIN tQA2_PACKING_ADVICE_MASTER2 B ON A.PL_NO = B.PL_NO WHERE A.INVOICE_NO = ?"),
                     {invoiceNo.trimmed()});
}

qint64 ScanStore::GetPickListQtyByShipIdOuterBox(const QString& custPlNo, int outerBox)
{
    return sum(QStringLiteral("SELECT SUM(C.INNER_BOX_QTY) ") + kPickListLines
                   + QStringLiteral("WHERE A.CUST_PL_NO = ? AND C.OUTER_BOX_CARTON = ?"),
               {custPlNo, outerBox});
}

qint64 ScanStore::GetPickListQtyByShipIdOuterBoxLOTNO(const QString& custPlNo, int outerBox, const QString& lot)
{
    return sum(QStringLiteral("SELECT SUM(C.INNER_BOX_QTY) ") + kPickListLines
                   + QStringLiteral("WHERE A.CUST_PL_NO = ? AND C.OUTER_BOX_CARTON = ? AND C.SHIP_LOT_NO = ?"),
               {custPlNo, outerBox, lot});
}

qint64 ScanStore::GetPickListQtyByShipId(const QString& custPlNo)
{
    return sum(QStringLiteral("SELECT SUM(C.INNER_BOX_QTY) ") + kPickListLines + QStringLiteral("WHERE A.CUST_PL_NO = ?"),
               {custPlNo});
}

qint64 ScanStore::GetTotalQtyByInvoice(const QString& invoiceNo)
{
    return sum(QStringLiteral("SELECT SUM(C.INNER_BOX_QTY) ") + kPickListLines + QStringLiteral("WHERE A.INVOICE_NO = ?"),
               {invoiceNo});
}

qint64 ScanStore::GetTotalQtyByInvoiceOuterBox(const QString& invoiceNo, int outerBox)
{
    return sum(QStringLiteral("SELECT SUM(C.INNER_BOX_QTY) ") + kPickListLines
                   + QStringLiteral("WHERE A.INVOICE_NO = ? AND C.OUTER_BOX_CARTON = ?"),
               {invoiceNo, outerBox});
}

namespace {

// The pieces and inner boxes of the invoice's packing advice lines that
// `where` picks; the count is unknown (0) where a line does not give it.
ScanStore::PlannedLot plannedOf(db::Database& db, const QString& where, const QList<QVariant>& params)
{
    const db::RowSet rs
        = db.query(QStringLiteral("SELECT SUM(C.INNER_BOX_QTY) AS PIECES, SUM(C.TOTAL_INNER_CARTONS) AS BOXES, "
                                  "SUM(CASE WHEN C.TOTAL_INNER_CARTONS > 0 THEN 0 ELSE 1 END) AS UNSAID ")
                       + kPickListLines + where,
                   params);
    ScanStore::PlannedLot planned;
    if (!rs.isEmpty()) {
        planned.pieces = rs.integer(0, QStringLiteral("PIECES"));
        if (rs.integer(0, QStringLiteral("UNSAID")) == 0)
            planned.innerBoxes = rs.integer(0, QStringLiteral("BOXES"));
    }
    return planned;
}

} // namespace

ScanStore::PlannedLot ScanStore::lotOfOuterBoxByInvoice(const QString& lot, const QString& invoiceNo, int outerBox)
{
    return plannedOf(db_, QStringLiteral("WHERE A.INVOICE_NO = ? AND C.SHIP_LOT_NO = ? AND C.OUTER_BOX_CARTON = ?"),
                     {invoiceNo, lot, outerBox});
}

qint64 ScanStore::GetTotalPackingAdviceByLotId(const QString& lot, const QString& invoiceNo, int outerBox)
{
    // The pieces of the lot's lines as its inner boxes are counted: one
    // statement for both.
    return lotOfOuterBoxByInvoice(lot, invoiceNo, outerBox).pieces;
}

ScanStore::PlannedLot ScanStore::outerBoxByInvoice(const QString& invoiceNo, int outerBox)
{
    return plannedOf(db_, QStringLiteral("WHERE A.INVOICE_NO = ? AND C.OUTER_BOX_CARTON = ?"), {invoiceNo, outerBox});
}

bool ScanStore::IsValidBoxIdByPickList(const QString& boxId, const QString& shipId, int outerBox, int lotStart, int lotLength,
                                       const QString& lot)
{
    return kByPickList.holds(db_, boxId, shipId, outerBox, lotStart, lotLength, lot);
}

ScanStore::BoxPlaces ScanStore::validBoxPlacesByPickList(const QString& shipId, int lotStart, int lotLength)
{
    return kByPickList.places(db_, shipId, lotStart, lotLength);
}

namespace {

// The view's row of an outer-box label of the invoice under the picking list
// of a packing advice by picking list that puts the lot into the outer box.
const QString kLotUnderLabel = QStringLiteral("FROM %1 A, tQA2_PACKING_ADVICE_DETAILS2 B, tQA2_PACKING_ADVICE_MASTER2 C "
                                              "WHERE B.SHIP_LOT_NO = ? AND C.PL_NO = A.SHIP_REQ_ID AND B.PA_ID = C.ID "
                                              "AND A.INVOICE_NO = ? AND B.OUTER_BOX_CARTON = ?");

} // namespace

bool ScanStore::IsValidBoxIdByInvoice(const QString& outerBoxLabel, const QString& invoiceNo, int outerBox, const QString& lot)
{
    return db_.hasRow(kLotUnderLabel.arg(db_.dialect().mesView()) + QStringLiteral(" AND A.BOX_ID = ?"),
                      {lot, invoiceNo, outerBox, outerBoxLabel});
}

QStringList ScanStore::outerBoxLabelsByInvoice(const QString& invoiceNo, int outerBox, const QString& lot)
{
    const db::RowSet rs = db_.query(QStringLiteral("SELECT DISTINCT A.BOX_ID ") + kLotUnderLabel.arg(db_.dialect().mesView()),
                                    {lot, invoiceNo, outerBox});
    QStringList labels;
    for (int i = 0; i < rs.size(); ++i)
        labels << rs.text(i, QStringLiteral("BOX_ID"));
    return labels;
}

ScanStore::SaveResult ScanStore::Save(const QString& key, const QList<ScanRow>& rows, const QString& invoiceNo,
                                      const QString& scanBy, const QDateTime& fixedTime, const RowExtras& extras,
                                      const StillFits& stillFits)
{
    // Every row first: one grid holds one shipment of whole numbers.
    struct Checked {
        qint32 outerBox;
        qint32 qty;
    };
    QList<Checked> checked;
    checked.reserve(rows.size());
    for (const ScanRow& row : rows) {
        // Never write a row under another key.
        if (!SameScanKey(row.value(0), key))
            throw VeskError(QStringLiteral("The scan of box %1 belongs to Ship ID %2, not %3. Nothing was saved.")
                                .arg(row.value(2), row.value(0), key));
        const auto outerBox = toWholeNumber(row.value(1));
        const auto qty = toWholeNumber(row.value(4));
        if (!outerBox || !qty)
            throw VeskError(QStringLiteral("The scan of box %1 has no whole outer box number or quantity. Nothing was saved.")
                                .arg(row.value(2)));
        checked.append({*outerBox, *qty});
    }

    db::Transaction tx(db_);
    // The outer boxes saved under the key, read under a lock that another
    // workstation's save of the key waits for.
    const db::RowSet saved = db_.query(QStringLiteral("SELECT DISTINCT OUTER_BOX FROM tQA2_QA2_DETAILS%1 WHERE SHIP_NO = ?")
                                           .arg(db_.dialect().holdLock()),
                                       {key});
    QSet<qint64> savedBoxes;
    for (int i = 0; i < saved.size(); ++i)
        savedBoxes.insert(saved.integer(i, QStringLiteral("OUTER_BOX")));
    for (const Checked& c : checked) {
        if (savedBoxes.contains(c.outerBox))
            return SaveResult::AlreadyScanned;
    }
    // The order as it stands now, under the save's lock.
    if (stillFits && !stillFits())
        return SaveResult::NoLongerFits;
    // Each statement is parsed once for the whole save.
    std::map<QStringList, std::unique_ptr<db::PreparedStatement>> detailInserts;
    auto detailInsert = [&](const QStringList& columns) -> db::PreparedStatement& {
        auto& st = detailInserts[columns];
        if (!st) {
            QStringList marks;
            marks.fill(QStringLiteral("?"), columns.size());
            st = std::make_unique<db::PreparedStatement>(db_, QStringLiteral("INSERT INTO tQA2_QA2_DETAILS (%1) VALUES (%2)")
                                                                   .arg(columns.join(QStringLiteral(", ")),
                                                                        marks.join(QStringLiteral(", "))));
        }
        return *st;
    };
    RowClock clock(fixedTime);
    // Every row's values first, its extras asked inside the transaction:
    // a value too long for its column stops the save before any is written.
    struct Detail {
        QStringList columns;
        db::Params values;
    };
    // The columns every saved row has, in the order of its values; the time
    // is stamped as the row is written.
    static const QStringList kColumns{QStringLiteral("SHIP_NO"), QStringLiteral("OUTER_BOX"), QStringLiteral("BOX_ID"),
                                      QStringLiteral("LOT_NO"),  QStringLiteral("QTY"),       QStringLiteral("SCAN_BY"),
                                      QStringLiteral("CREATE_DATE")};
    constexpr int kCreateDate = 6;
    std::vector<Detail> details;
    details.reserve(rows.size());
    ColumnLengths detailLengths(QStringLiteral("tQA2_QA2_DETAILS"));
    ColumnLengths summaryLengths(QStringLiteral("tQA2_SUMMARY"));
    summaryLengths.check(QStringLiteral("INVOICE_NO"), invoiceNo, QStringLiteral("the shipment"));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ScanRow& row = rows[i];
        Detail d{kColumns, {key, checked[i].outerBox, row.value(2), row.value(3), checked[i].qty, scanBy, QVariant()}};
        const QString box = QStringLiteral("box %1").arg(row.value(2));
        for (int c = 0; c < d.columns.size(); ++c)
            detailLengths.check(d.columns[c], d.values[c], box);
        if (extras) {
            for (const ExtraColumn& extra : extras(row)) {
                if (!db::isIdentifier(extra.name))
                    throw VeskError(QStringLiteral("\"%1\" is no column name. Nothing was saved.").arg(extra.name));
                detailLengths.check(extra.name, extra.value, box, extra.madeOf);
                d.columns << extra.name;
                d.values << extra.value;
            }
        }
        summaryLengths.check(QStringLiteral("SHIP_ID"), key, box);
        summaryLengths.check(QStringLiteral("LOT_NO"), row.value(3), box);
        details.push_back(std::move(d));
    }
    // The summary rows, added up per outer box, lot and quantity in the
    // order they first occur: the same totals as adding each row in turn.
    struct Summary {
        SummaryKey key;
        qint64 boxes = 0;
        qint64 pieces = 0;
    };
    std::vector<Summary> summaries;
    QHash<SummaryKey, std::size_t> summaryOf;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ScanRow& row = rows[i];
        const qint32 outerBox = checked[i].outerBox;
        const qint32 qty = checked[i].qty;
        Detail& d = details[i];
        d.values[kCreateDate] = clock.now();
        detailInsert(d.columns).exec(d.values);
        const SummaryKey k{outerBox, row.value(3), qty};
        auto it = summaryOf.find(k);
        if (it == summaryOf.end()) {
            it = summaryOf.insert(k, summaries.size());
            summaries.push_back({k});
        }
        Summary& sum = summaries[*it];
        sum.boxes += 1;
        sum.pieces += qty;
    }
    db::PreparedStatement addToSummary(
        db_, QStringLiteral("UPDATE tQA2_SUMMARY SET TOTAL_INNER_BOX = TOTAL_INNER_BOX + ?, TOTAL_LOT_QTY = TOTAL_LOT_QTY + ?, "
                            "TOTAL_OUTER_BOX_QTY = TOTAL_OUTER_BOX_QTY + ? "
                            "WHERE SHIP_ID = ? AND OUTER_BOX = ? AND LOT_NO = ? AND INNER_BOX_QTY = ?"));
    db::PreparedStatement newSummary(
        db_, QStringLiteral("INSERT INTO tQA2_SUMMARY (SHIP_ID, OUTER_BOX, LOT_NO, INNER_BOX_QTY, TOTAL_INNER_BOX, "
                            "TOTAL_LOT_QTY, TOTAL_OUTER_BOX_QTY, INVOICE_NO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const Summary& sum : summaries) {
        // A lot that differs only in letter case or trailing blanks adds to
        // the row of the lot as first written, as the database compares it.
        const SummaryKey& k = sum.key;
        if (addToSummary.exec({sum.boxes, sum.pieces, sum.pieces, key, k.outerBox, k.lot, k.qty}) == 0)
            newSummary.exec({key, k.outerBox, k.lot, k.qty, sum.boxes, sum.pieces, sum.pieces, invoiceNo});
    }
    tx.commit();
    return SaveResult::Saved;
}

} // namespace vesk::verification
