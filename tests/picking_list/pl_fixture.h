/*
 * Gives the picking list tests a fresh test database, signed in as clerk, and helpers that insert
 * ship requests, their named lots, finished-goods inventory, invoices and standard quantities.
 * Plant tables are named through the edition's dialect, so the same statements serve each edition.
 * Read-backs report a lot's pick quantity and the rows in the picking list tables. said() returns
 * the recorded messages and clears them. Sessions come either cleared, or with an invoice typed
 * and its box left, which fills the header and runs the listing.
 */
#pragma once

#include "frame/app_state.h"
#include "picking_list/picking_list_session.h"
#include "platform/db/database.h"
#include "support/test_db.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace vesk::test {

// The lot grid in short: each lot with its Ship Qty, "+" when ticked.
inline QStringList shipQtys(const picking_list::PickingListSession& s)
{
    QStringList out;
    for (const picking_list::LotLine& l : s.lines)
        out << l.shipLotNo + "=" + QString::number(l.shipQty) + (l.ticked ? "+" : "");
    return out;
}

// A small plant for the picking list: ship requests with their lots, the
// finished-goods inventory, invoices and standard quantities, each added by
// the test that needs it. Lots are of the device DEV-W (DIP, lead count 8,
// pack method TUBE) unless a test says otherwise.
struct PlFixture {
    TestDb t;

    // Defaults to the quarn_new edition; the sign-in happens before any session exists, and the
    // saves later record this user.
    explicit PlFixture(const Edition& edition = editions::quarn_new)
        : t(edition)
    {
        t.signInAs(QStringLiteral("clerk"));
    }

    db::Database& db() { return t.db(); }
    AppContext& ctx() { return t.ctx(); }
    RecordingMessages& messages() { return t.messages(); }
    // The plant's tables reach SQL only through the dialect's zqObject name; the tQA2 tables are
    // used by their bare names.
    QString zq(const QString& name) { return db().dialect().zqObject(name); }

    // Returns the texts recorded since the last call and empties the record, so each expectation
    // sees only the messages of one step.
    QStringList said()
    {
        QStringList s = messages().texts();
        messages().clear();
        return s;
    }

    // Defaults match the Lot defaults (customer KW, device DEV-W) so a request finds the fixture's
    // inventory; a test passes an empty QVariant for a missing ETD.
    struct Request {
        QString shipNo;
        QString custId = QStringLiteral("KW");
        QString device = QStringLiteral("DEV-W");
        QVariant qty = 250;
        QVariant etd = QDateTime(QDate(2026, 12, 20), QTime(0, 0));
        QVariant unitPrice = 0.125;
    };
    // Sales order, line item, ship-to, part and PO are fixed literals; the save test reads 'so-1'
    // back as the sales order shown.
    void request(const Request& r)
    {
        db().exec("INSERT INTO " + zq("tZQ_CUSTOMER_SHIP_REQUEST")
                      + " (SHIP_NO, CUST_ID, SALES_ORDER, LINE_ITEM, ETD, shipto_id, CUST_PART_NO, CUST_PO_NO, DEVICE_TYPE, "
                        "CURRENCY_CODE, QTY, UNIT_PRICE) VALUES (?, ?, 'so-1', '10', ?, 'ship-1', 'part-1', 'po-1', ?, 'USD', ?, ?)",
                  {r.shipNo, r.custId, r.etd, r.device, r.qty, r.unitPrice});
    }

    // In the tests, any such row puts the listing in ship request mode over the named lots, unless
    // one of them is the ENG/QUAL LOT line.
    void requestLot(const QString& shipNo, const QString& lot, int qty)
    {
        db().exec("INSERT INTO " + zq("tZQ_CUSTOMER_SHIP_REQUEST_DETAILS") + " (SHIP_NO, SHIP_LOT_NO, LOT_QUANTITY) VALUES (?, ?, ?)",
                  {shipNo, lot, qty});
    }

    // Aggregate initialisation fills the fields in order, so {"L2", 300, 0, "2541", "T1", "Y"}
    // sets lot, original, picked, date code, trace code and the on-hold flag; status stays null
    // unless set.
    struct Lot {
        QString lot;
        int original = 100;
        int picked = 0;
        QVariant dateCode = QStringLiteral("2540");
        QVariant traceCode = QStringLiteral("T1");
        QString onHold = QStringLiteral("N");
        QVariant status;
        QString custLot = QStringLiteral("C-1");
        QString custId = QStringLiteral("KW");
        QString device = QStringLiteral("DEV-W");
        QString pkg = QStringLiteral("DIP");
        QString lead = QStringLiteral("8");
        QString pack = QStringLiteral("TUBE");
    };
    // Shelf and country of origin are fixed literals; the save test reads coo back upper-cased as
    // MY.
    void lot(const Lot& l)
    {
        db().exec("INSERT INTO " + zq("tZQ_FG_INVENTORY")
                      + " (cust_id, SHIP_LOT_NO, cust_lot_no, device_type, date_code, trace_code, shelf_no, pkg_abbr, lead_count, "
                        "pack_method, fgi_original_qty, fgi_pick_qty, fgi_onhold_flag, fgi_status, coo) "
                        "VALUES (?, ?, ?, ?, ?, ?, 'sh-1', ?, ?, ?, ?, ?, ?, ?, 'my')",
                  {l.custId, l.lot, l.custLot, l.device, l.dateCode, l.traceCode, l.pkg, l.lead, l.pack, l.original, l.picked,
                   l.onHold, l.status});
    }

    // The invoice reaches its ship request through ship_authorize; its fixed date becomes the
    // header's order-receipt date.
    void invoice(const QString& invoiceNo, const QString& shipNo, const QString& custId = QStringLiteral("KW"),
                 const QString& device = QStringLiteral("DEV-W"))
    {
        db().exec("INSERT INTO " + zq("tZQ_FGI_MASTER")
                      + " (invoice_no, invoice_date, cust_id, currency_code, ship_authorize, cust_line_no, device_type) "
                        "VALUES (?, ?, ?, 'usd', ?, '10', ?)",
                  {invoiceNo, QDate(2026, 12, 18), custId, shipNo, device});
    }

    // Returns the new row's id, which a test hands back as the StdQtyChoice when more than one
    // quantity matches.
    qint64 stdQty(int qty, const QString& custId = QStringLiteral("KW"), const QString& pack = QStringLiteral("TUBE"),
                  const QString& pkg = QStringLiteral("DIP"), const QString& lead = QStringLiteral("8"))
    {
        return db().insert("INSERT INTO tQA2_STDQTY_MASTER (cust_id, pack_method, pkg_group, lead_count, std_qty) VALUES (?, ?, ?, ?, ?)",
                           {custId, pack, pkg, lead, qty});
    }

    // fgi_pick_qty is what saved picking lists hold on a lot: the save tests see it rise on save
    // and drop back on cancel.
    qint64 picked(const QString& lot, const QString& custId = QStringLiteral("KW"))
    {
        return db().scalar("SELECT fgi_pick_qty FROM " + zq("tZQ_FG_INVENTORY") + " WHERE cust_id = ? AND SHIP_LOT_NO = ?",
                           {custId, lot})
            .toLongLong();
    }

    int count(const QString& sql, const db::Params& params = {}) { return db().scalar(sql, params).toInt(); }
    // Master and detail counts are summed, so a single number shows whether a refused save or a
    // cancel left anything behind.
    int plRows() { return count("SELECT COUNT(*) FROM tQA2_PL_MASTER") + count("SELECT COUNT(*) FROM tQA2_PL_DETAILS"); }

    // The KW invoice INV-1 of 250 pieces (ship request SR-1, no lots named)
    // over three inventory lots in first-in-first-out order, in cartons of
    // 100: L1 120 (2540), L2 300 (2541), L3 500 (2542).
    void threeLots()
    {
        stdQty(100);
        request({QStringLiteral("SR-1")});
        invoice(QStringLiteral("INV-1"), QStringLiteral("SR-1"));
        // First in, first out over 250 pieces: L1 gives all 120, L2 the remaining 130 (one carton
        // of 100 and a split of 30), and L3 nothing.
        lot({"L1", 120, 0, "2540"});
        lot({"L2", 300, 0, "2541"});
        lot({"L3", 500, 0, "2542"});
    }

    std::unique_ptr<picking_list::PickingListSession> session()
    {
        // ClearPickingList puts the new session in its empty starting state before a test drives
        // it.
        auto s = std::make_unique<picking_list::PickingListSession>(ctx());
        s->ClearPickingList();
        return s;
    }

    // A session with the invoice typed and its box left.
    std::unique_ptr<picking_list::PickingListSession> typed(const QString& invoiceNo)
    {
        auto s = session();
        s->header.invoiceNo = invoiceNo;
        // Leaving the invoice box is the step that fills the header and lists the lots.
        s->InvoiceNoLeft();
        return s;
    }
};

} // namespace vesk::test
