/*
 * Shared base for the packing advice tests: it owns a TestDb signed in as clerk and offers one
 * helper per table to seed rows, plus helpers that build an AdviceSession and push a line through
 * InnerCartonEntry. Every helper writes with bound parameters, so quotes in values go in as data;
 * table names come from the dialect's zq or cooReference, except the QA2 table that qa2Scan names
 * directly. Nothing is seeded by default, so each test adds only the rows it reads.
 */
#pragma once

#include "frame/app_state.h"
#include "master_data/dimension_store.h"
#include "packing_advice/advice_session.h"
#include "packing_advice/inner_carton_entry.h"
#include "platform/db/database.h"
#include "support/test_db.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace vesk::test {

using packing_advice::InnerCartonEntry;

// A small plant for the packing advice: ship requests with their lots, the
// finished-goods inventory, the country-of-origin tables and cartons, each
// added by the test that needs it.
struct PaFixture {
    // Every helper writes through this database, and its context is what the windows and services
    // under test receive.
    TestDb t;

    // Defaults to the quarn_new edition; some tests pass another edition to check reads that
    // differ by edition.
    explicit PaFixture(const Edition& edition = editions::quarn_new)
        : t(edition)
    {
        // Signs in before any helper or window runs, so saves record clerk as the user, as the
        // store tests read back from USER_ID.
        t.signInAs(QStringLiteral("clerk"), QStringLiteral("True,True,False,True,False,True,False"));
    }

    db::Database& db() { return t.db(); }
    // Turns a table name into the dialect's object name; used by the helpers for every table
    // except the QA2 ones.
    QString zq(const QString& name) { return db().dialect().zqObject(name); }

    // The defaults give a KX request of 100 pieces at a unit price of 0.5, with LD_NOTE3 Null.
    struct Request {
        QString shipNo;
        QString custId = QStringLiteral("KX");
        int qty = 100;
        QVariant ldNote3;
        QVariant country = QStringLiteral("SG");
        QVariant etd = QDateTime(QDate(2026, 12, 20), QTime(0, 0));
        QVariant unitPrice = 0.5;
    };

    // SHIPTO_CUST is built in SQL as "SHIP TO " plus the customer id, so KX gives "SHIP TO KX",
    // which the window tests read back; the other text columns are fixed literals.
    void request(const Request& r)
    {
        db().exec("INSERT INTO " + zq("tZQ_CUSTOMER_SHIP_REQUEST")
                      + " (SHIP_NO, CUST_ID, SALES_ORDER, LINE_ITEM, HTS_CODE, ECCN, LICENSE_NO, ETD, SHIPTO_CUST, "
                        "CUST_PART_NO, CUST_PO_NO, DEVICE_TYPE, CURRENCY_CODE, QTY, UNIT_PRICE, LD_NOTE3, COUNTRY_OF_SHIPMENT) "
                        "VALUES (?, ?, 'SO-1', '10', '8542.39', 'EAR99', 'NLR', ?, 'SHIP TO ' || ?, 'PART-1', 'PO-1', 'DEV-1', "
                        "'USD', ?, ?, ?, ?)",
                  {r.shipNo, r.custId, r.etd, r.custId, r.qty, r.unitPrice, r.ldNote3, r.country});
    }

    // qty and coo are QVariants so a test can store Null, as a lot row with no quantity does; the
    // same lot may be given several rows.
    void requestLot(const QString& ship, const QString& lot, QVariant qty, const QString& location, QVariant coo)
    {
        db().exec("INSERT INTO " + zq("tZQ_CUSTOMER_SHIP_REQUEST_DETAILS")
                      + " (SHIP_NO, SHIP_LOT_NO, LOT_QUANTITY, STORAGE_LOCATION, COO) VALUES (?, ?, ?, ?, ?)",
                  {ship, lot, qty, location, coo});
    }

    // A finished-goods lot: its shelf, assembly plant and QEL lot.
    void inventory(const QString& lot, const QString& location, QVariant plant, const QString& qelLot = QString())
    {
        // An empty qelLot is stored as Null, not as an empty text.
        db().exec("INSERT INTO " + zq("tZQ_FG_INVENTORY")
                      + " (cust_id, SHIP_LOT_NO, QEL_LOT_NO, STORAGE_LOCATION, ASSEMBLY_PLANT) VALUES ('KX', ?, ?, ?, ?)",
                  {lot, qelLot.isEmpty() ? QVariant() : QVariant(qelLot), location, plant});
    }

    void lotMaster(const QString& qelLot, QVariant moo)
    {
        // moo is a QVariant so a test can store a Null MOO_NUM.
        db().exec("INSERT INTO " + zq("tZQ_FW_PT_LOT_MASTER") + " (QEL_LOT_NO, MOO_NUM) VALUES (?, ?)", {qelLot, moo});
    }

    void euCountry(const QString& code)
    {
        db().exec("INSERT INTO " + zq("tZQ_EU_COUNTRY_LIST") + " (COUNTRY_CODE) VALUES (?)", {code});
    }

    void cooReference(const QString& three, QVariant two)
    {
        db().exec("INSERT INTO " + db().dialect().cooReference() + " (THREEDIGITCOO, TWODIGITCOO) VALUES (?, ?)", {three, two});
    }

    void invoice(const QString& invoiceNo, const QString& ship)
    {
        db().exec("INSERT INTO " + zq("tZQ_FGI_MASTER") + " (invoice_no, ship_authorize) VALUES (?, ?)", {invoiceNo, ship});
    }

    void carton(const QString& code, const QString& name, const QString& cust, const QString& l, const QString& w,
                const QString& h)
    {
        // Saved through DimensionStore rather than raw SQL, so the carton is stored the way the
        // dimension code stores it; the last three values are the same for every carton.
        DimensionStore(db()).SaveDimension({code, name, cust, l, w, h, QStringLiteral("6000"), QStringLiteral("TNR"),
                                            QStringLiteral("4")});
    }

    // A box saved by QA2 under the ship number.
    void qa2Scan(const QString& ship)
    {
        // One fixed box in outer box 1, dated now; only the ship number changes between calls.
        db().exec("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) "
                  "VALUES (?, 1, 'BOX-1', 'LOT', 10, 'qa2', ?)",
                  {ship, QDateTime::currentDateTime()});
    }

    // The scalar is converted with toInt, so a Null result counts as 0.
    int count(const QString& sql, const db::Params& params = {}) { return db().scalar(sql, params).toInt(); }

    std::unique_ptr<packing_advice::AdviceSession> session(packing_advice::AdviceKind kind
                                                           = packing_advice::AdviceKind::ShipRequest)
    {
        auto s = std::make_unique<packing_advice::AdviceSession>(t.ctx(), kind);
        // Load runs before the session is handed out, so callers get it ready to use.
        s->Load();
        return s;
    }

    // A session with the ship request loaded, as after its ship id check.
    std::unique_ptr<packing_advice::AdviceSession> loaded(const QString& ship)
    {
        auto s = session();
        s->shipId = ship;
        // EXPECT rather than ASSERT because this helper returns a value; on failure the session is
        // still returned and the shown messages are joined into the failure text.
        EXPECT_TRUE(s->ValidateShipId()) << t.messages().texts().join('|').toStdString();
        return s;
    }

    // One line through the inner-carton dialog's rules, as typed.
    static InnerCartonEntry::Focus addLine(packing_advice::AdviceSession& s, int outerBox, const QString& lot,
                                           const QString& qty, const QString& from = "1", const QString& to = "1")
    {
        // Opens the entry, chooses the lot, then sets the range and quantity, in the order the
        // dialog takes them; the result is where the focus would go next.
        packing_advice::InnerCartonEntry e(s, outerBox);
        e.Open();
        e.LotChosen(lot);
        e.from = from;
        e.to = to;
        e.qty = qty;
        return e.NextInnerCtns();
    }
};

} // namespace vesk::test
