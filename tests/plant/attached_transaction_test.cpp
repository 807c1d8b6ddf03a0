/*
 * Checks that one db::Transaction covers both the program's table and the ZQ table named through
 * zq(): an exception thrown inside its scope undoes the writes to both, and commit keeps them.
 * Each test writes inside a scoped transaction, then counts rows, repeating the count after
 * db.close().
 */
#include "plant_test_util.h"
#include "support/test_db.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace vesk;
using namespace vesk::test::plant;

namespace {

// One row in the program's file and one in the ZQ file, as a picking list
// save writes its rows and the inventory's pick quantity together.
void writeBoth(db::Database& db)
{
    db.exec("INSERT INTO tQA2_ERROR_MASTER (SHIP_NO, ERROR_MSG, USER_ID) VALUES (?, ?, ?)", {"SR1", "test", "chief"});
    insertRow(db, zq(db, "tZQ_FG_INVENTORY"), {"cust_id", "SHIP_LOT_NO", "fgi_pick_qty"}, {"KX", "L1", 10});
}

qint64 rowsInBoth(db::Database& db)
{
    // Sum of both counts: 2 after writeBoth, 0 once both writes are undone; a rollback reaching
    // only one table would give 1.
    return db.scalar("SELECT COUNT(*) FROM tQA2_ERROR_MASTER").toLongLong() +
           db.scalar("SELECT COUNT(*) FROM " + zq(db, "tZQ_FG_INVENTORY")).toLongLong();
}

} // namespace

TEST(PlantAttachedTransaction, FailureRollsBackBothFiles)
{
    test::TestDb t;
    db::Database& db = t.db();
    try {
        db::Transaction tx(db);
        writeBoth(db);
        ASSERT_EQ(rowsInBoth(db), 2);
        // Leaving the scope uncommitted makes tx's destructor undo both inserts; catching here
        // lets the checks run.
        throw std::runtime_error("save failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(rowsInBoth(db), 0);
    // Nothing of it reached either file.
    db.close();
    EXPECT_EQ(rowsInBoth(db), 0);
}

TEST(PlantAttachedTransaction, CommitKeepsBothFiles)
{
    test::TestDb t;
    db::Database& db = t.db();
    {
        db::Transaction tx(db);
        writeBoth(db);
        // Without commit, leaving this block would undo the writes as in the failure test.
        tx.commit();
    }
    db.close();
    EXPECT_EQ(rowsInBoth(db), 2);
}

TEST(PlantAttachedTransaction, PickQuantityUpdateRollsBackWithTheSave)
{
    test::TestDb t;
    db::Database& db = t.db();
    // Inserted before the transaction with no pick quantity given, so after the rollback the view
    // must show 0 rather than 300.
    insertRow(db, zq(db, "tZQ_FG_INVENTORY"), {"cust_id", "SHIP_LOT_NO", "fgi_original_qty"}, {"KX", "L1", 900});
    try {
        db::Transaction tx(db);
        db.exec("update " + zq(db, "tzq_fg_inventory") + " set fgi_pick_qty = fgi_pick_qty + ? where cust_id = ? and ship_lot_no = ? ",
                {300, "KX", "L1"});
        db.exec("INSERT INTO tQA2_ERROR_MASTER (SHIP_NO) VALUES (?)", {"SR1"});
        throw std::runtime_error("save failed");
    } catch (const std::runtime_error&) {
    }
    db.close();
    EXPECT_EQ(db.scalar("SELECT fgi_pick_qty FROM vqa2_zq_fgi_inventory WHERE ship_lot_no = 'L1'").toLongLong(), 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tQA2_ERROR_MASTER").toLongLong(), 0);
}
