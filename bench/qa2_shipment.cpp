/*
 * Builds a shipment for the scan and save benchmarks. The ship number is fixed, and lot and
 * inner-box ids follow from the outer-box number. The constructor writes order and packing-advice
 * rows, saves the full boxes to the scan journal, then enters the open box's label so the session
 * reloads them. scanInner goes through the same field checks, and forget deletes every row of the
 * ship number.
 */
#include "qa2_shipment.h"

#include "editions/descriptors.h"
#include "verification/scan_journal.h"

#include <stdexcept>

namespace vesk::bench {

using namespace verification;

QString scanShipNo()
{
    return QStringLiteral("SR26120000009999");
}

QString scanLot(int box)
{
    // The box number is padded to nine digits, so box 3 gives "L000000003".
    return QStringLiteral("L%1").arg(box, 9, 10, QLatin1Char('0'));
}

QString innerBoxId(int box, int i)
{
    // Box 3 with i 7 gives "3SL000000003I7".
    return QStringLiteral("3S%1I%2").arg(scanLot(box)).arg(i);
}

namespace {

QString label(int box, int count)
{
    // The label names box `box` of `count` boxes; the constructor passes openBox for both, so the
    // open box is the last one.
    return QStringLiteral("1SR%1-B/%2OF%3Z").arg(scanShipNo()).arg(box).arg(count);
}

} // namespace

LargeShipment::LargeShipment(int rows, int extraInner, db::Database* history)
{
    if (history) {
        db = history;
    } else {
        ownDb = emptyDatabase(dir.path());
        db = ownDb.get();
    }
    ctx.reset(new AppContext{*db, messages, editions::quarn_new, dir.path(), {}});
    ctx->state.loginId = "qa2";

    const QString ship = scanShipNo();
    // A remainder below ten is dropped: 305 rows give 30 full boxes and openBox 31.
    const int full = rows / kInnerPerBox;
    openBox = full + 1;
    QList<ScanRow> scanned;
    {
        db::Transaction tx(*db);
        db::PreparedStatement order(*db, "INSERT INTO " + db->dialect().mesView()
                                             + " (SHIP_REQ_ID, BOX_ID, LOT_QTY, INVOICE_NO, CUST_ID) VALUES (?, ?, '10', 'INV1', 'KX')");
        db::PreparedStatement advice(*db, "INSERT INTO tQA2_PACKING_ADVICE_DETAILS (SHIP_NO, OUTER_BOX, LOT_NO, QTY) "
                                          "VALUES (?, ?, ?, ?)");
        for (int b = 1; b <= openBox; ++b) {
            const int inner = b <= full ? kInnerPerBox : extraInner;
            for (int i = 1; i <= inner; ++i) {
                order.exec({ship, innerBoxId(b, i)});
                // Only full boxes go to the journal; the open box's inner boxes exist only as
                // order rows, left for scanInner.
                if (b <= full)
                    scanned.append({ship, QString::number(b), innerBoxId(b, i), scanLot(b), QStringLiteral("10")});
            }
            advice.exec({ship, b, scanLot(b), inner * 10});
        }
        tx.commit();
    }
    // The journal is written before the session exists, so entering the ship label finds it.
    SaveScanFile(ScanJournalPath(dir.path(), ship), scanned);

    store = std::make_unique<ScanStore>(*db);
    policy = std::make_unique<Qa2Policy>(*store);
    session = std::make_unique<ScanSession>(*ctx, *policy);
    // The label of the open box brings the scans back from the journal.
    session->shipFieldEntered();
    session->fields.ship = label(openBox, openBox);
    if (session->validateShipField() != Focus::MoveOn)
        throw std::runtime_error("label refused");
    if (session->rows.size() != full * kInnerPerBox)
        throw std::runtime_error("the journal did not bring the scans back");
}

void LargeShipment::scanInner(const QString& boxId)
{
    session->fields.box = boxId;
    // Any focus other than the quantity field means the box was refused.
    if (session->validateBoxField() != Focus::QtyField)
        throw std::runtime_error("box refused");
    session->fields.qty = QStringLiteral("Q10");
    // The result is not checked here; the benchmarks compare the grid's row count afterwards.
    session->validateQtyField();
    session->leaveQtyField();
}

void LargeShipment::forget()
{
    db::Transaction tx(*db);
    const QString ship = scanShipNo();
    db->exec("DELETE FROM " + db->dialect().mesView() + " WHERE SHIP_REQ_ID = ?", {ship});
    // Summary rows are keyed by SHIP_ID, not SHIP_NO.
    for (const char* sql : {"DELETE FROM tQA2_PACKING_ADVICE_DETAILS WHERE SHIP_NO = ?", "DELETE FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ?",
                            "DELETE FROM tQA2_SUMMARY WHERE SHIP_ID = ?", "DELETE FROM tQA2_ERROR_MASTER WHERE SHIP_NO = ?"})
        db->exec(QString::fromLatin1(sql), {ship});
    tx.commit();
}

} // namespace vesk::bench
