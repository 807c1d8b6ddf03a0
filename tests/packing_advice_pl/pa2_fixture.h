#pragma once

#include "frame/app_state.h"
#include "packing_advice_pl/advice_pl_session.h"
#include "packing_advice_pl/outer_box_composition.h"
#include "platform/db/database.h"
#include "support/test_db.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

namespace vesk::test {

// Saved picking lists of customer KW (pack method TUBE) and the cartons of
// the carton master, each added by the test that needs it.
struct Pa2Fixture {
    TestDb t;

    Pa2Fixture() { t.signInAs(QStringLiteral("clerk")); }

    db::Database& db() { return t.db(); }
    AppContext& ctx() { return t.ctx(); }
    RecordingMessages& messages() { return t.messages(); }

    QStringList said()
    {
        QStringList s = messages().texts();
        messages().clear();
        return s;
    }

    struct Lot {
        QString lot;
        qint64 qty = 0;
        qint64 inner = 0;
        QString pack = QStringLiteral("TUBE");
    };
    // A saved picking list of the lots, in their order; Total Ship Qty is
    // their sum unless given.
    qint64 pickingList(const QString& plNo, const QList<Lot>& lots, const QVariant& stdQty = 100,
                       const QString& custId = QStringLiteral("KW"), std::optional<qint64> totalShipQty = std::nullopt)
    {
        qint64 total = 0;
        for (const Lot& l : lots)
            total += l.qty;
        const qint64 id = db().insert(
            "INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no, line_item, device_type, cust_po_no, cust_part_no, currency, "
            "date_order_receive, cust_id, cust_pl_no, ship_to, ship_date, total_ship_qty, std_qty, sales_order) "
            "VALUES (?, ?, '10', 'DEV-W', 'PO-1', 'PART-1', 'USD', ?, ?, ?, 'SHIP-1', ?, ?, ?, 'SO-1')",
            {plNo, "INV-" + plNo, QDate(2026, 12, 18), custId, "SR-" + plNo, QDate(2026, 12, 20), totalShipQty.value_or(total),
             stdQty});
        // Its invoice in the plant system, as the picking list find joins it.
        const QString invoices = db().dialect().zqObject("tZQ_FGI_MASTER");
        db().exec("INSERT INTO " + invoices + " (invoice_no, invoice_date, cust_id, ship_authorize) SELECT ?, ?, ?, ? "
                      "WHERE NOT EXISTS (SELECT 1 FROM " + invoices + " WHERE invoice_no = ?)",
                  {"INV-" + plNo, QDate(2026, 12, 18), custId, "SR-" + plNo, "INV-" + plNo});
        for (const Lot& l : lots) {
            db().exec("INSERT INTO tQA2_PL_DETAILS (pl_id, ship_lot_no, cust_lot_no, ship_transfer_qty, total_inner_carton, "
                      "pack_method) VALUES (?, ?, ?, ?, ?, ?)",
                      {id, l.lot, "C-" + l.lot, l.qty, l.inner, l.pack});
        }
        return id;
    }

    // A carton of the carton master (60 x 40 x 25 unless given).
    void carton(const QString& code, int totalInner, const QString& custCode = QStringLiteral("KW"),
                const QString& pack = QStringLiteral("TUBE"), double length = 60, double width = 40, double height = 25)
    {
        db().exec("INSERT INTO tQA2_DIMENSION_MASTER (code, NAME, cust_code, LENGTH, WIDTH, HEIGHT, CONVERSION, pack_method, "
                  "total_inner) VALUES (?, ?, ?, ?, ?, ?, 6000, ?, ?)",
                  {code, "N-" + code, custCode, length, width, height, pack, totalInner});
    }

    int count(const QString& sql, const db::Params& params = {}) { return db().scalar(sql, params).toInt(); }

    // The saved rows of a picking list, one text per row.
    QStringList savedRows(const QString& plNo)
    {
        const db::RowSet rs = db().query(
            "SELECT b.carton_code, b.outer_box_carton, b.total_inner_cartons, b.empty_box, b.ship_lot_no, b.cust_lot_no, "
            "b.inner_box_qty FROM tQA2_PACKING_ADVICE_MASTER2 a JOIN tQA2_PACKING_ADVICE_DETAILS2 b ON a.id = b.pa_id "
            "WHERE a.pl_no = ? ORDER BY b.id",
            {plNo});
        QStringList out;
        for (int i = 0; i < rs.size(); ++i) {
            QStringList cells;
            for (int c = 0; c < rs.columnCount(); ++c)
                cells << rs.text(i, c);
            out << cells.join(' ');
        }
        return out;
    }

    // The window's session with a picking list typed and its box left; on
    // this workstation unless another one's context is given.
    std::unique_ptr<packing_advice_pl::PackingAdvicePlSession> typed(const QString& plNo, AppContext* on = nullptr)
    {
        auto s = std::make_unique<packing_advice_pl::PackingAdvicePlSession>(on ? *on : ctx());
        s->ClearForm();
        s->plNo = plNo;
        s->PLNoLeft();
        return s;
    }

    // The outer box dialog of the next box, as ADD hands it over.
    std::unique_ptr<packing_advice_pl::OuterBoxComposition> add(packing_advice_pl::PackingAdvicePlSession& s)
    {
        auto b = std::make_unique<packing_advice_pl::OuterBoxComposition>(s, s.nextOuterBox());
        b->PackMethod = s.GetPackMethod();
        b->LoadShipLots();
        return b;
    }

    // One row of the dialog: the lot chosen, then OK.
    packing_advice_pl::OuterBoxComposition::Added take(packing_advice_pl::OuterBoxComposition& b, const QString& lot)
    {
        b.shipLot = lot;
        b.ShipLotLeft();
        return b.Ok();
    }
};

} // namespace vesk::test
