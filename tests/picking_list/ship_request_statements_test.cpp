// The ship request look-ups group the lots of the one request they name in
// place of reading the view of every request's lots; each returns exactly
// the rows, in the same order, of its statement over the view.
#include "picking_list/fg_inventory_store.h"
#include "picking_list/invoice_store.h"
#include "pl_fixture.h"
#include "plant/plant.h"
#include "support/statement_rows.h"

#include <functional>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::picking_list;

namespace {

struct Sent {
    QString sql;
    db::Params params;
};

// The statement a look-up sends, recorded instead of run.
Sent sentBy(db::Database& db, const std::function<void()>& lookUp)
{
    Sent sent;
    db.recordInsteadOfRunning([&](const QString& sql, const db::Params& params) { sent = {sql, params}; });
    lookUp();
    db.recordInsteadOfRunning(nullptr);
    return sent;
}

// The same statement over the view: the view in place of the one request's
// grouped lots, and without the request's number bound to them.
Sent overTheView(const Sent& s, const db::Dialect& d)
{
    Sent view = s;
    const QString oneRequest = QStringLiteral("(") + plant::oneShipRequestLots(d) + u')';
    EXPECT_TRUE(view.sql.contains(oneRequest)) << s.sql.toStdString();
    view.sql.replace(oneRequest, QStringLiteral("vqa2_zq_ship_req"));
    view.params.removeFirst();
    return view;
}

} // namespace

TEST(ShipRequestStatements, ReturnTheRowsOfTheirStatementsOverTheView)
{
    test::PlFixture f;
    const qint64 tube = f.stdQty(100);
    f.stdQty(250, QStringLiteral("KW"), QStringLiteral("TRAY"));
    // SR-1: L1 stands on two storage rows; L3 is in no inventory; L4 only in
    // another customer's; L5 is closed, L6 all picked, L7 has fewer pieces
    // open than the request names; the ENG/QUAL line.
    f.request({QStringLiteral("SR-1")});
    for (const auto& [lot, qty] : QList<QPair<QString, int>>{{"L1", 50}, {"L1", 70}, {"L2", 30}, {"L3", 10}, {"L4", 10},
                                                              {"L5", 10}, {"L6", 10}, {"L7", 90}, {"ENG/QUAL LOT", 5}})
        f.requestLot(QStringLiteral("SR-1"), lot, qty);
    f.lot({"L1", 300});
    f.lot({"L2", 100, 0, "2541", "T2", "N", {}, "C-2", "KW", "DEV-W", "DIP", "8", "TRAY"});
    f.lot({"L4", 100, 0, "2540", "T1", "N", {}, "C-1", "KX"});
    f.lot({"L1", 100, 0, "2540", "T1", "N", {}, "C-1", "KX"});
    f.lot({"L5", 100, 0, "2540", "T1", "N", QStringLiteral("C")});
    f.lot({"L6", 100, 100});
    f.lot({"L7", 100, 40});
    // SR-2 names L1 too; sr-3 is stored in small letters; SR-4 is KX's.
    f.request({QStringLiteral("SR-2")});
    f.requestLot(QStringLiteral("SR-2"), QStringLiteral("L1"), 20);
    f.request({QStringLiteral("sr-3"), QStringLiteral("KW"), QStringLiteral("DEV-X")});
    f.requestLot(QStringLiteral("sr-3"), QStringLiteral("L2"), 40);
    f.requestLot(QStringLiteral("sr-3"), QStringLiteral("ENG/QUAL LOT"), 1);
    f.request({QStringLiteral("SR-4"), QStringLiteral("KX")});
    f.requestLot(QStringLiteral("SR-4"), QStringLiteral("L1"), 60);

    db::Database& db = f.db();
    const db::Dialect& d = db.dialect();
    int nonEmpty = 0;
    const auto compare = [&](const std::string& what, const std::function<void()>& lookUp) {
        const Sent s = sentBy(db, lookUp);
        const Sent view = overTheView(s, d);
        const QStringList rows = test::statementRows(db, s.sql, s.params);
        EXPECT_EQ(rows.join(u'\n').toStdString(), test::statementRows(db, view.sql, view.params).join(u'\n').toStdString())
            << what;
        nonEmpty += rows.size() > 1 ? 1 : 0;
    };
    for (const Edition* edition : {&editions::quarn_new, &editions::vesk2}) {
        FgInventoryStore lots(db, *edition);
        InvoiceStore invoices(db);
        for (const QString ship : {"SR-1", "sr-1", "SR-2", "SR-3", "sr-3", "SR-4", "SR-NONE"}) {
            for (const QString cust : {"KW", "kw", "KX"}) {
                const std::string at = ship.toStdString() + " " + cust.toStdString() + " " + edition->name;
                compare("request line " + at, [&] { invoices.GetShipRequestLine(cust, ship); });
                for (const QString device : {"DEV-W", "DEV-X"}) {
                    compare("ENG/QUAL line " + at, [&] { lots.HasEngQualLot(cust, ship, device); });
                    for (const qint64 stdQtyId : {qint64(0), tube})
                        compare("lots " + at + " " + device.toStdString(), [&] { lots.GetShipRequestLots(cust, ship, device, stdQtyId); });
                }
            }
        }
    }
    EXPECT_GT(nonEmpty, 40);

    // What the lots of SR-1 are: the storage rows added up, the lots not in
    // stock, closed, picked or short left out.
    QStringList listed;
    for (const LotRow& r : FgInventoryStore(db, editions::quarn_new).GetShipRequestLots("KW", "sr-1", "DEV-W", 0))
        listed << r.shipLotNo + u'=' + QString::number(r.lotQuantity);
    EXPECT_EQ(listed, (QStringList{"L1=120", "L2=30"}));
    EXPECT_TRUE(FgInventoryStore(db, editions::quarn_new).HasEngQualLot("KW", "SR-3", "DEV-X"));
}
