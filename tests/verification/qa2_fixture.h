/*
 * Builds a test database with user qa2 signed in and one two-box ship request, kShip, that totals
 * 350 pieces. It then creates a ScanStore, a Qa2Policy over that store, and a ScanSession whose
 * printReport records the SQL and parameters instead of printing. The ship, box and qty helpers
 * set a session field and then call the matching validate step, in the order the window drives
 * them; inner is a box followed by its quantity. The error log and journal readers let tests check
 * what a scan left behind.
 */
#pragma once

#include "frame/passwords.h"
#include "support/test_db.h"
#include "verification/scan_policy.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QFile>
#include <gtest/gtest.h>

namespace vesk::test {

// One ship request of two outer boxes:
//   box 1: lot LOT0000001, 200 pieces in two inner boxes of 100;
//   box 2: lot LOT0000002, 150 pieces in inner boxes of 100 and 50.
struct Qa2Fixture {
    static inline const QString kShip = QStringLiteral("SR26120000000001");

    // The members are initialised in declaration order, so the database exists before the store,
    // and the store before the policy that holds it.
    TestDb t;
    verification::ScanStore store{t.db()};
    verification::Qa2Policy policy{store};
    std::unique_ptr<verification::ScanSession> session;
    // Each report request from the session is recorded here as its SQL and parameters.
    QList<QPair<QString, db::Params>> printed;

    Qa2Fixture()
    {
        t.signInAs(QStringLiteral("qa2"), QStringLiteral("True,True,True,True,True,True,True"));
        addShipRequest(kShip, {{1, "LOT0000001", {100, 100}}, {2, "LOT0000002", {100, 50}}});
        newSession();
    }

    struct Box {
        int outerBox;
        QString lot;
        QList<int> innerQtys;
    };

    // MES rows for every inner box, the packing advice lines and its header.
    void addShipRequest(const QString& ship, const QList<Box>& boxes)
    {
        const QString mes = t.db().dialect().mesView();
        // The inner box numbers run across all outer boxes, so kShip's box 1 gets N1 and N2 and
        // box 2 gets N3 and N4.
        int inner = 0;
        for (const Box& b : boxes) {
            int total = 0;
            for (int q : b.innerQtys) {
                // The invoice is "INV" plus the last six characters of the ship key, so kShip
                // gives INV000001. Every row uses customer KX and sales order SO-77.
                t.db().exec("INSERT INTO " + mes + " (SHIP_REQ_ID, BOX_ID, LOT_QTY, INVOICE_NO, LINE_ITEM, CUST_ID, DEVICE_TYPE, "
                                                   "SALES_ORDER, SHIP_DATE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            {ship, innerBoxId(b.lot, ++inner), QString::number(q), "INV" + ship.right(6), "10", "KX",
                             "DEV-A", "SO-77", QDateTime(QDate(2026, 12, 20), QTime(0, 0))});
                total += q;
            }
            // There is one advice line per outer box, covering inner cartons 1 to the count of
            // inner boxes, with the lot and that box's total.
            t.db().exec("INSERT INTO tQA2_PACKING_ADVICE_DETAILS (SHIP_NO, OUTER_BOX, FR_INNER_CTNS, TO_INNER_CTNS, LOT_NO, QTY) "
                        "VALUES (?, ?, '1', ?, ?, ?)",
                        {ship, b.outerBox, QString::number(b.innerQtys.size()), b.lot, total});
        }
        // The master's order total is 350 whatever boxes are passed.
        t.db().exec("INSERT INTO tQA2_PACKING_ADVICE_MASTER (SHIP_NO, PA_DATE, CREATE_DATE, INVOICE_NO, PA_TOTAL_ORDER_QTY) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {ship, QDateTime::currentDateTime(), QDateTime::currentDateTime(), "INV" + ship.right(6), 350});
    }

    // innerBoxId("LOT0000001", 1) gives "3SLOT0000001N1".
    static QString innerBoxId(const QString& lot, int n) { return "3S" + lot + "N" + QString::number(n); }
    // label(kShip, 1, 2) gives "1SR" + kShip + "-X/1OF2Z".
    static QString label(const QString& ship, int n, int m) { return "1SR" + ship + "-X/" + QString::number(n) + "OF" + QString::number(m) + "Z"; }

    void newSession()
    {
        // A new session starts with an empty grid, standing for a reopened window; earlier scans
        // come back only from the journal file.
        session = std::make_unique<verification::ScanSession>(t.ctx(), policy);
        session->printReport = [this](const QString& sql, const db::Params& p) { printed.append({sql, p}); };
    }

    // The steps as the window drives them.
    verification::Focus ship(const QString& text)
    {
        // shipFieldEntered runs before the text is set, as when the operator enters the field.
        session->shipFieldEntered();
        session->fields.ship = text;
        return session->validateShipField();
    }
    verification::Focus box(const QString& text)
    {
        session->fields.box = text;
        return session->validateBoxField();
    }
    verification::Focus qty(const QString& text)
    {
        session->fields.qty = text;
        const auto f = session->validateQtyField();
        // leaveQtyField runs only when the check did not keep focus in the quantity field.
        return f == verification::Focus::Stay ? f : session->leaveQtyField();
    }
    // One inner box: its label and its quantity label.
    void inner(const QString& boxId, int q)
    {
        box(boxId);
        qty("Q" + QString::number(q));
    }

    // The whole shipment of kShip: boxes 1 and 2, four inner boxes.
    void scanWholeShipment()
    {
        // The whole shipment is box 1 with 100+100 and box 2 with 100+50, which brings the balance
        // to 0.
        ship(label(kShip, 1, 2));
        inner(innerBoxId("LOT0000001", 1), 100);
        inner(innerBoxId("LOT0000001", 2), 100);
        ship(label(kShip, 2, 2));
        inner(innerBoxId("LOT0000002", 3), 100);
        inner(innerBoxId("LOT0000002", 4), 50);
    }

    int errorLogRows() { return t.db().scalar("SELECT COUNT(*) FROM tQA2_ERROR_MASTER").toInt(); }
    // The error-log rows as "SHIP_NO|OUTER_BOX|ERROR_MSG", oldest first: the
    // QA2 report prints a row only under its shipment's number.
    QStringList errorLog()
    {
        QStringList out;
        // Ordering by ID gives insertion order, and each row must carry the signed-in login.
        const auto rs = t.db().query("SELECT SHIP_NO, OUTER_BOX, ERROR_MSG, USER_ID FROM tQA2_ERROR_MASTER ORDER BY ID");
        for (int i = 0; i < rs.size(); ++i) {
            EXPECT_EQ(rs.text(i, "USER_ID"), t.ctx().state.loginId);
            out << rs.text(i, "SHIP_NO") + "|" + rs.text(i, "OUTER_BOX") + "|" + rs.text(i, "ERROR_MSG");
        }
        return out;
    }
    // With ORDER BY ID DESC the first row returned is the newest.
    QString lastError() { return t.db().scalar("SELECT ERROR_MSG FROM tQA2_ERROR_MASTER ORDER BY ID DESC").toString(); }
    QString journal() const
    {
        QFile f(session->journalPath(kShip));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<none>");
    }
};

} // namespace vesk::test
