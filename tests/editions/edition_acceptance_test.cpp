// The packing advice by ship request of every deliverable, run over the
// descriptors the executables are built with.
#include "editions/descriptors.h"
#include "editions/program.h"
#include "packing_advice/frmPackingAdvice.h"
#include "packing_advice/frmPackingAdviceDetail.h"
#include "packing_advice/pa_fixture.h"
#include "picking_list/fg_inventory_store.h"
#include "picking_list/pl_fixture.h"
#include "platform/widgets/grid.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::packing_advice;
using test::PaFixture;

namespace {

const QString kTryAgain = QStringLiteral("COO NOT MATCH! PLEASE TRY AGAIN!");
const QString kOneBox = QStringLiteral("COO NOT MATCH! DIFFERENT COO CANNOT PACK INTO ONE OUTERBOX");
const QString kFg = QStringLiteral("COO NOT MATCH WITH FG INVENTORY! PLEASE CHECK AGAIN!");
const QString kLotQty = QStringLiteral("LOT QUANTITY NOT MATCH! PLEASE TRY AGAIN!");

// What each edition does with the same plant.
struct Expected {
    const Edition* edition;
    // The line dialog's answer ("" when the line is added) to:
    QString kyVmiSecondCoo;  // a second COO in an outer box of "KY" with "VMI Label"
    QString kzSecondCoo;     // ... of "KZ"
    QString plantNullCooMY;  // a lot whose plant is Null, COO "MY"
    QString blankCooLabel;   // a lot without COO whose plant is "PH"
    // The COO shown for a lot stored as "MYS" (a reference row maps it to
    // "MY") and one stored as "my" (no reference row).
    QString cooOfMYS;
    QString cooOfLowerMy;
    qint64 lotInTwoRows;  // 100 + 50
    QString totalAmount;  // 10 x 1.006
    // The carton names in the lists: after the load, after the first ship
    // id, after two activations, after a ship id of another customer, after
    // one more activation.
    QList<QStringList> cartonLists;
    bool cooColumn;    // the grid's COO column and the dialog's COO label
    bool shipToCountry;
    bool customerInHeader;
    QVariant savedCoo; // the COO a saved line is written with
    // The picking list's queries: the open lots of customer "KX" out of three
    // whose customer lots end in "S", "R" and "3"; the seconds that bound
    // the standard quantity query (0: none).
    int kxLotsListed;
    int stdQtyBound;
};

const QStringList kAll{"A", "B", "C"};
const QList<QStringList> kAllCartons{kAll, kAll, kAll, kAll, kAll};
const QList<QStringList> kCustomerCartons{{}, {}, {"A"}, {"A"}, {"B"}};
const QList<QStringList> kKeptCartons{{}, {"A"}, {"A"}, {"A", "B"}, {"A", "B"}};
const QVariant kNull;
const int kBound = editions::kStdQtyTimeout;

const Expected kExpected[] = {
    {&editions::vesk2, "", "", "", "", "", "", 100, "10.1", kAllCartons, false, false, false, kNull, 3, 0},
    {&editions::vesk10092013, kTryAgain, "", kFg, kFg, "MYS", "my", 100, "10.1", kAllCartons, true, false, true, kNull, 3, 0},
    {&editions::vesk, kTryAgain, "", kFg, "", "MYS", "my", 100, "10.1", kAllCartons, true, false, true, "MY", 1, kBound},
    {&editions::quarn, kOneBox, kOneBox, kFg, "", "MY", "my", 100, "10.1", kAllCartons, true, true, true, "MY", 1, kBound},
    {&editions::quarn_new, kOneBox, kOneBox, kFg, "", "MY", "MY", 150, "10.1", kCustomerCartons, true, true, true, "MY", 1, kBound},
    {&editions::quarn_19jan, kOneBox, kOneBox, "", "", "MY", "MY", 150, "10.1", kCustomerCartons, true, true, true, "MY", 1, kBound},
    {&editions::quarn_21jan, kOneBox, kOneBox, "", "", "MY", "MY", 150, "10.06", kCustomerCartons, true, true, true, "MY", 1, kBound},
    {&editions::quarn_27jan, kOneBox, kOneBox, "", "", "MY", "MY", 150, "10.06", kKeptCartons, true, true, true, "MY", 1, kBound},
};

// Ship requests of customers KY (label note "VMI Label"), KZ (to the US,
// outside the EU list) and KX, each naming every lot with 1000 pieces; KX's
// lot L-TWO stands in two rows (100 and 50). SR-PRICE orders 10 pieces at
// 1.006. Cartons A of KX, B of KY, C of ZZ.
struct EditionPlant : PaFixture {
    explicit EditionPlant(const Edition& edition)
        : PaFixture(edition)
    {
        const QVariant none = QVariant(QMetaType::fromType<QString>());
        const struct {
            const char* lot;
            QVariant coo;
            QVariant plant;
        } lots[] = {{"L-MY", "MY", "MY"},       {"L-PH", "PH", "PH"},   {"L-NOPLANT", "MY", none},
                    {"L-BLANK", none, "PH"},    {"L-MYS", "MYS", "MY"}, {"L-LOWER", "my", "MY"}};
        const struct {
            const char* ship;
            const char* cust;
            QVariant note;
            const char* country;
        } requests[] = {{"SR-KY", "KY", "VMI Label", "JP"}, {"SR-KZ", "KZ", QVariant(), "US"}, {"SR-KX", "KX", QVariant(), "SG"}};
        for (const auto& r : requests) {
            Request q;
            q.shipNo = r.ship;
            q.custId = r.cust;
            q.ldNote3 = r.note;
            q.country = r.country;
            q.qty = 1000;
            request(q);
            for (const auto& l : lots)
                requestLot(r.ship, l.lot, 1000, QStringLiteral("FG-") + l.lot, l.coo);
        }
        requestLot("SR-KX", "L-TWO", 100, "FG-1", "MY");
        requestLot("SR-KX", "L-TWO", 50, "FG-2", "MY");
        for (const auto& l : lots)
            inventory(l.lot, QStringLiteral("SH-") + l.lot, l.plant);
        inventory("L-TWO", "SH-L-TWO", "MY");
        cooReference("MYS", "MY");
        Request price;
        price.shipNo = "SR-PRICE";
        price.qty = 10;
        price.unitPrice = 1.006;
        request(price);
        requestLot("SR-PRICE", "L-MY", 10, "FG-L-MY", "MY");
        carton("A", "A", "KX", "40", "30", "20");
        carton("B", "B", "KY", "50", "40", "30");
        carton("C", "C", "ZZ", "60", "50", "40");
    }

    // The answer of NEXT INNER CTNS to a line of `lot` in outer box 1, with
    // `before` already in the grid.
    QString answer(const QString& ship, const QList<AdviceLine>& before, const QString& lot, const QString& qty = "10")
    {
        auto s = loaded(ship);
        s->lines = before;
        t.messages().clear();
        addLine(*s, 1, lot, qty);
        return t.messages().texts().join('|');
    }

    QString cooShown(const QString& lot)
    {
        auto s = loaded("SR-KX");
        InnerCartonEntry e(*s, 1);
        e.Open();
        e.LotChosen(lot);
        return e.coo;
    }
};

AdviceLine lineOf(const QString& lot, const QString& coo)
{
    return {"1", "1", "1", "", lot, "10", "FG", coo};
}

QStringList cartonNames(const QStringList& items)
{
    QStringList names;
    for (const QString& item : items)
        names << AdviceSession::GetDimensionName(item);
    return names;
}

} // namespace

TEST(Editions, EveryDeliverableHasItsRowInTheTable)
{
    ASSERT_EQ(std::size(kExpected), editions::all.size());
    for (size_t i = 0; i < editions::all.size(); ++i)
        EXPECT_EQ(kExpected[i].edition, editions::all[i]) << editions::all[i]->name;
}

TEST(Editions, ThePackingAdviceOfEachEdition)
{
    for (const Expected& x : kExpected) {
        const Edition& edition = *x.edition;
        SCOPED_TRACE(edition.name);
        EditionPlant f(edition);

        // One COO per outer box.
        EXPECT_EQ(f.answer("SR-KY", {lineOf("L-MY", "MY")}, "L-PH"), x.kyVmiSecondCoo);
        EXPECT_EQ(f.answer("SR-KZ", {lineOf("L-MY", "MY")}, "L-PH"), x.kzSecondCoo);
        EXPECT_EQ(f.answer("SR-KY", {lineOf("L-MY", "MY")}, "L-MY"), "");
        // Against the inventory.
        EXPECT_EQ(f.answer("SR-KX", {}, "L-NOPLANT"), x.plantNullCooMY);
        EXPECT_EQ(f.answer("SR-KX", {}, "L-BLANK"), x.blankCooLabel);
        // The lot's COO as the dialog shows it.
        EXPECT_EQ(f.cooShown("L-MYS"), x.cooOfMYS);
        EXPECT_EQ(f.cooShown("L-LOWER"), x.cooOfLowerMy);

        // A lot in two rows of the request.
        {
            auto s = f.loaded("SR-KX");
            EXPECT_EQ(s->GetShipLotQuantity("L-TWO"), x.lotInTwoRows);
            EXPECT_EQ(s->GetShipLotQuantity("L-NONE"), 0);
        }
        EXPECT_EQ(f.answer("SR-KX", {}, "L-TWO", "150"), x.lotInTwoRows == 150 ? "" : kLotQty);
        EXPECT_EQ(f.answer("SR-KX", {}, "L-TWO", "100"), "");

        // The price's places.
        EXPECT_EQ(f.loaded("SR-PRICE")->header.value("TOTAL_AMT"), x.totalAmount);

        // The carton lists through a window's life.
        {
            auto s = f.session();
            QList<QStringList> seen{cartonNames(s->dimensionItems)};
            s->shipId = "SR-KX";
            ASSERT_TRUE(s->ValidateShipId());
            seen << cartonNames(s->dimensionItems);
            s->FillDimensionLists();
            s->FillDimensionLists();
            seen << cartonNames(s->dimensionItems);
            s->shipId = "SR-KY";
            ASSERT_TRUE(s->ValidateShipId());
            seen << cartonNames(s->dimensionItems);
            s->FillDimensionLists();
            seen << cartonNames(s->dimensionItems);
            EXPECT_EQ(seen, x.cartonLists);
        }

        // The header's customer and ship-to country.
        {
            auto s = f.loaded("SR-KZ");
            EXPECT_EQ(s->custId, x.customerInHeader ? "KZ" : "lblCustId");
            EXPECT_EQ(s->header.value("COUNTRY_OF_SHIPMENT"), x.shipToCountry ? "US" : "");
        }

        // A saved line, and the line reloaded.
        {
            auto s = f.loaded("SR-PRICE");
            ASSERT_EQ(PaFixture::addLine(*s, 1, "L-MY", "10"), InnerCartonEntry::Focus::From);
            ASSERT_EQ(s->Save(), AdviceSession::SaveStep::Saved);
            const db::RowSet rs = f.db().query("SELECT COO FROM tQA2_PACKING_ADVICE_DETAILS WHERE SHIP_NO = 'SR-PRICE'");
            ASSERT_EQ(rs.size(), 1);
            EXPECT_EQ(rs.value(0, 0).isNull(), x.savedCoo.isNull());
            if (!x.savedCoo.isNull()) {
                EXPECT_EQ(rs.text(0, 0), x.savedCoo.toString());
            }
            auto again = f.loaded("SR-PRICE");
            ASSERT_EQ(again->lines.size(), 1);
            EXPECT_EQ(again->lines[0].cooText(), x.savedCoo.toString());
        }

        // The window and its dialog.
        {
            frmPackingAdvice w(f.t.ctx());
            EXPECT_EQ(w.grid->Cols(), x.cooColumn ? 9 : 8);
            EXPECT_EQ(w.grid->TextMatrix(0, w.grid->Cols() - 1), x.cooColumn ? "COO" : "LOCATION");
            EXPECT_EQ(w.lblShiptoCountry != nullptr, x.shipToCountry);
            EXPECT_EQ(w.lblCustId != nullptr, x.customerInHeader);
            EXPECT_EQ(w.lblLD_NOTE3 != nullptr, x.customerInHeader);
            frmPackingAdviceDetail d(w.session(), 1, &w);
            EXPECT_EQ(d.lblCOOBox != nullptr, x.cooColumn);
            EXPECT_EQ(d.findChild<QLabel*>("lblCOOBox") != nullptr, x.cooColumn);
        }
    }
}

// The 2012 edition's line dialog offers the request's lots as the database
// returns them; the others by storage location.
TEST(Editions, TheLotListOrder)
{
    for (const Edition* edition : editions::all) {
        SCOPED_TRACE(edition->name);
        PaFixture f(*edition);
        PaFixture::Request r;
        r.shipNo = "SR-ORDER";
        f.request(r);
        f.requestLot("SR-ORDER", "LOT-1", 10, "Z-SHELF", "MY");
        f.requestLot("SR-ORDER", "LOT-2", 10, "A-SHELF", "MY");
        auto s = f.loaded("SR-ORDER");
        InnerCartonEntry e(*s, 1);
        e.Open();
        const QString sorted = QStringLiteral("SELECT SHIP_LOT_NO FROM %1 WHERE SHIP_NO = 'SR-ORDER'%2")
                                   .arg(f.zq("tZQ_CUSTOMER_SHIP_REQUEST_DETAILS"),
                                        edition->lotListByLocation ? " ORDER BY STORAGE_LOCATION, SHIP_LOT_NO" : "");
        const db::RowSet rs = f.db().query(sorted);
        QStringList expected;
        for (int i = 0; i < rs.size(); ++i)
            expected << rs.text(i, 0);
        EXPECT_EQ(e.lotList, expected);
        if (edition->lotListByLocation) {
            EXPECT_EQ(e.lotList, (QStringList{"LOT-2", "LOT-1"}));
        }
    }
}

// The 27JAN carton lists keep each carton once, and the saved cartons and
// their VW stay through every fill.
TEST(Editions, TheKeptCartonListsHoldTheSavedCartonsAndTheirVW)
{
    EditionPlant f(editions::quarn_27jan);
    f.db().exec("INSERT INTO tQA2_PACKING_ADVICE_MASTER (SHIP_NO, DIMENSION_1, BOX_1, VW_1, DIMENSION_2, BOX_2, VW_2) "
                "VALUES ('SR-KX', 'A - 40 X 30 X 20', '3', '12.00', 'X - 1 X 1 X 1', '1', '0.50')");
    auto s = f.loaded("SR-KX");
    s->FillDimensionLists();
    s->FillDimensionLists();
    EXPECT_EQ(cartonNames(s->dimensionItems), QStringList{"A"});
    EXPECT_EQ(s->cartons[0], (CartonSlot{"A - 40 X 30 X 20", "3", "12.00"}));
    EXPECT_EQ(s->cartons[1], (CartonSlot{"X - 1 X 1 X 1", "1", "0.50"}));
}

// The menus: the stock rotation edition's bar has its own entries, and no
// item of it opens the developer's test window.
TEST(Editions, TheMenuTableOfEachEdition)
{
    for (const Edition* edition : editions::all) {
        SCOPED_TRACE(edition->name);
        const QStringList table = editionSetup(*edition).menuTable;
        const QStringList reference = editionSetup(editions::quarn_new).menuTable;
        if (!edition->stockRotation) {
            EXPECT_EQ(table, reference);
            EXPECT_EQ(table.back(), "mnuTools");
            continue;
        }
        EXPECT_FALSE(table.contains("mnuTools"));
        EXPECT_EQ(table.indexOf("mnuStockRotation"), table.indexOf("mnuPAForPLM") + 1);
        EXPECT_EQ(table.indexOf("mnuPrintStockRotationList"), table.indexOf("mnuPASummary") + 1);
        EXPECT_EQ(table.back(), "mnuTest");
    }
}

// The picking list's lot queries: the "KX" lots kept back, and the bound on
// the standard quantity query.
TEST(Editions, TheFGLotQueriesOfEachEdition)
{
    for (const Expected& x : kExpected) {
        const Edition& edition = *x.edition;
        SCOPED_TRACE(edition.name);
        test::PlFixture f(edition);
        const qint64 id = f.stdQty(490, "KX", "TRAY", "QFN", "32");
        for (const char* custLot : {"CKX-1S", "CKX-2R", "CKX-3"}) {
            f.lot({QStringLiteral("L-") + custLot, 490, 0, "2544", "T1", "N", QVariant(), custLot, "KX", "DEV-X", "QFN",
                   "32", "TRAY"});
        }
        picking_list::FgInventoryStore store(f.db(), edition);
        EXPECT_EQ(store.OpenFGInventoryLots("KX", "DEV-X", id).size(), x.kxLotsListed);
        EXPECT_EQ(store.OpenFGInventoryLots("KX", "DEV-X", 0).size(), x.kxLotsListed);
        EXPECT_EQ(store.GetStdQtyOptions("KX", "DEV-X").size(), 1);

        QList<int> bounds;
        f.db().recordInsteadOfRunning([&](const QString&, const db::Params&) { bounds << f.db().statementTimeout(); });
        store.GetStdQtyOptions("KX", "DEV-X");
        store.OpenFGInventoryLots("KX", "DEV-X", id);
        f.db().recordInsteadOfRunning({});
        EXPECT_EQ(bounds, (QList<int>{x.stdQtyBound, 0}));
        EXPECT_EQ(f.db().statementTimeout(), 0);
    }
}
