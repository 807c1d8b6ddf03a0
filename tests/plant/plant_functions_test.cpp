#include "plant_test_util.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test::plant;

// The functions as statements call them, so registration, argument passing
// and Null handling are covered with the rules.
TEST(PlantFunctions, FgCodeOfDateCode)
{
    test::TestDb t;
    struct Case {
        QVariant dateCode;
        QVariant fgCode; // Null: no FG code
    } cases[] = {
        {"2601", "G01"},
        {"2551", "F51"},
        {"2001", "A01"},     // first year
        {"4553", "Z53"},     // last year, last week
        {" 2602 ", "G02"},   // blanks around ignored
        {"2600", QVariant()}, // no week 0
        {"2654", QVariant()}, // nor 54
        {"1952", QVariant()}, // before the first year
        {"4601", QVariant()}, // after the last
        {"260", QVariant()},
        {"26011", QVariant()},
        {"26A1", QVariant()},
        {"", QVariant()},
        {QVariant(), QVariant()},
        {2601, "G01"},       // a number as the argument
    };
    for (const Case& c : cases) {
        const QVariant v = t.db().scalar("SELECT fx_ZQ_GET_FG_CODE(?) AS FG_CODE", {c.dateCode});
        EXPECT_EQ(v.isNull(), c.fgCode.isNull()) << c.dateCode.toString().toStdString();
        EXPECT_EQ(v.toString(), c.fgCode.toString()) << c.dateCode.toString().toStdString();
    }
}

TEST(PlantFunctions, LotIdOnLabel)
{
    test::TestDb t;
    struct Case {
        QVariant lot;
        QVariant label;
    } cases[] = {
        {"KX2600003C", "KX2600003"},
        {"KX2600003c", "KX2600003"},  // the marker in either case
        {"KX2600003C  ", "KX2600003"}, // trailing blanks
        {"KX2600001A", "KX2600001A"}, // not converted: its own number
        {"KX26C", "KX26C"},           // too short to carry the marker
        {"", ""},
        {QVariant(), QVariant()},
    };
    for (const Case& c : cases) {
        const QVariant v = t.db().scalar("SELECT fx_ZQ_GET_LOTID_ON_LABEL(?) AS TRLOTID", {c.lot});
        EXPECT_EQ(v.isNull(), c.label.isNull()) << c.lot.toString().toStdString();
        EXPECT_EQ(v.toString(), c.label.toString()) << c.lot.toString().toStdString();
    }
}

// The lot id on label is called inside the picking list's print statement,
// row by row, only for KX lots whose tenth character is "C".
TEST(PlantFunctions, LotIdOnLabelInsideAStatement)
{
    test::TestDb t;
    db::Database& db = t.db();
    const QStringList cols = {"cust_id", "SHIP_LOT_NO", "trace_code"};
    insertRow(db, zq(db, "tZQ_FG_INVENTORY"), cols, {"KX", "KX2600003C", "T3"});
    insertRow(db, zq(db, "tZQ_FG_INVENTORY"), cols, {"KX", "KX2600001A", "T1"});
    insertRow(db, zq(db, "tZQ_FG_INVENTORY"), cols, {"KW", "KW2600001C", "T9"});
    const db::RowSet rs = db.query(
        "SELECT CASE WHEN b.cust_id='KX' THEN (CASE WHEN SUBSTR(b.ship_lot_no,10,1)='C' THEN " +
        db.dialect().zqFunction("fx_ZQ_GET_LOTID_ON_LABEL") +
        "(b.ship_lot_no) ELSE b.trace_code END) ELSE '' END As LOTID_ON_LABEL FROM " + zq(db, "tZQ_FG_INVENTORY") +
        " b ORDER BY b.cust_id DESC, b.ship_lot_no DESC");
    EXPECT_EQ(firstColumn(rs), QStringList({"KX2600003", "T1", ""}));
}
