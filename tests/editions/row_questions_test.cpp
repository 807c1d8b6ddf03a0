// The program's questions whether a row exists, each asked through the
// program's own call. A question stops at the first row it finds: over rows
// that it finds by the hundred, the statement it sends returns one row when
// run to its end, and the engine takes the same steps as over two. A
// question that fetched every row, or counted them, would cost more with
// every lot, scan or invoice of the plant's history that it finds.
//
// Left out: the engine's own catalog, read once when a file of the older
// layout is converted (it holds one object per name).

#include "frame/user_store.h"
#include "master_data/dimension_store.h"
#include "master_data/user_maintenance.h"
#include "packing_advice/packing_advice_store.h"
#include "packing_advice/ship_request_store.h"
#include "packing_advice_pl/advice_pl_store.h"
#include "picking_list/fg_inventory_store.h"
#include "picking_list/invoice_session.h"
#include "picking_list/invoice_store.h"
#include "picking_list/picking_list_store.h"
#include "plant/plant.h"
#include "platform/db/database.h"
#include "stock_rotation/rotation_store.h"
#include "support/test_db.h"
#include "verification/scan_store.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace vesk;

namespace {

// The first run's row count: the steps the engine takes over these two matching rows are the
// baseline that the run over many rows must equal.
constexpr int kFew = 2;
// The total after the second call to `add`, which adds kMany - kFew = 298 rows numbered 2 to 299,
// so that 300 rows match the question.
constexpr int kMany = 300;

// A key kept unique by its index holds one row per key here; a server whose
// index could not be built over older duplicates holds several. The indexes
// stay, without their uniqueness, so that every question meets many rows
// the way it reads them.
void allowDuplicateKeys(db::Database& db)
{
    // Every attached schema is walked, not only the main one, since a unique index may live in any
    // of them.
    const db::RowSet schemas = db.query(QStringLiteral("PRAGMA database_list"));
    for (int s = 0; s < schemas.size(); ++s) {
        const QString schema = schemas.text(s, QStringLiteral("name"));
        // Only indexes whose stored text begins with CREATE UNIQUE INDEX are matched; an index
        // SQLite makes for a UNIQUE constraint in a table's definition has no stored text, so LIKE
        // does not match it and it stays unique.
        const db::RowSet unique = db.query(QStringLiteral("SELECT name, sql FROM \"%1\".sqlite_master "
                                                          "WHERE type = 'index' AND sql LIKE 'CREATE UNIQUE INDEX %'")
                                               .arg(schema));
        for (int i = 0; i < unique.size(); ++i) {
            // The index is dropped before it is made again because the new one takes the same
            // name; made first, it would clash with the old one.
            db.exec(QStringLiteral("DROP INDEX \"%1\".\"%2\"").arg(schema, unique.text(i, 0)));
            QString plain = unique.text(i, 1);
            // The stored text names the index without its schema, so the quoted schema is put
            // before the name: in schema main, CREATE UNIQUE INDEX ix ON t(k) becomes CREATE INDEX
            // "main".ix ON t(k), back in the schema it was dropped from.
            plain.replace(QStringLiteral("CREATE UNIQUE INDEX "), QStringLiteral("CREATE INDEX \"%1\".").arg(schema));
            // Same name and columns as before, only without uniqueness, so a plan that read
            // through the unique index can still read through this one.
            db.exec(plain);
        }
    }
}

// Inserts a row of `sql` with `values(n)` for each n from `from` on, in one
// transaction.
void rows(db::Database& db, int from, int count, const QString& sql, const std::function<db::Params(int)>& values)
{
    // All rows of one call go in under a single transaction, which keeps hundreds of inserts from
    // each committing on their own.
    db::Transaction tx(db);
    // Prepared once and run once per row with that row's values.
    db::PreparedStatement insert(db, sql);
    // n runs from `from` to from + count - 1: from 2 and count 298 give 2 to 299, so keys built
    // from n carry on after the first call's 0 and 1 instead of repeating them.
    for (int n = from; n < from + count; ++n)
        insert.exec(values(n));
    tx.commit();
}

// The table's name as the dialect gives it for the plant's objects; the questions' inserts name
// those tables through it, as the program does.
QString zq(db::Database& db, const char* table)
{
    return db.dialect().zqObject(QString::fromLatin1(table));
}

// One question: rows it finds, numbered from `from` and alike in everything
// it asks (the first call also adds what they hang on), and the program's
// call that asks it, true when it found a row. `at` picks the question among
// the SELECT statements the call sends: 0 the first, -1 the last.
// `grouped` says why a question's steps follow the rows it finds, if they do.
struct Question {
    const char* name;
    // Called twice on one database, first with from 0, which is when a question adds the rows its
    // rows hang on; the second call starts at kFew.
    std::function<void(db::Database&, int from, int count)> add;
    // Runs the program's call on a fresh ask; its result must be true over both the few and the
    // many rows.
    std::function<bool(test::TestDb&)> ask;
    // A negative value counts from the end of the SELECTs sent, so -1 picks the last.
    int at = 0;
    // When set, the steps over few and many rows are not compared; the single returned row is
    // still required.
    const char* grouped = nullptr;
};

QList<Question> questions()
{
    using namespace vesk::picking_list;
    // Runs a save and gives back the text of the VeskError it threw, or an empty text when it went
    // through; the save questions use it to learn which check refused them.
    const auto refusal = [](const std::function<void()>& save) -> QString {
        try {
            save();
        } catch (const VeskError& e) {
            return e.text();
        }
        return QString();
    };
    // Why a new picking list of that number and invoice was refused.
    const auto pickingListSave = [refusal](test::TestDb& t, const QString& plNo, const QString& invoiceNo) {
        NewPickingList l;
        l.plNo = plNo;
        l.invoiceNo = invoiceNo;
        return refusal([&] { PickingListStore(t.db(), t.ctx().edition).SavePickingList(l); });
    };
    // In each question the rows it adds share every value it asks about and differ in one other
    // column, so each added row matches.
    return {
        {"invoice window: Device Type in the inventory (lots picked in full)",
         [](db::Database& db, int from, int count) {
             // Each lot has its original quantity picked in full (100 of 100) and differs only by
             // ship lot number.
             rows(db, from, count,
                  "INSERT INTO " + zq(db, "tZQ_FG_INVENTORY")
                      + " (cust_id, SHIP_LOT_NO, device_type, fgi_original_qty, fgi_pick_qty) VALUES ('KW', ?, 'DEV-A', 100, 100)",
                  [](int n) { return db::Params{QStringLiteral("L%1").arg(n)}; });
         },
         [](test::TestDb& t) {
             InvoiceSession session(t.ctx());
             session.fields.deviceType = QStringLiteral("DEV-A");
             return session.DeviceTypeLeft();
         }},
        {"invoice window: ship request line invoiced for the customer",
         [](db::Database& db, int from, int count) {
             rows(db, from, count,
                  "INSERT INTO " + zq(db, "tZQ_FGI_MASTER") + " (invoice_no, ship_authorize, cust_line_no, cust_id) VALUES (?, 'SR1', '10', 'KZ')",
                  [](int n) { return db::Params{QStringLiteral("INV%1").arg(n)}; });
         },
         [](test::TestDb& t) { return InvoiceStore(t.db()).IsShipNoAndLineItemExist("SR1", "10", "KZ"); }},
        {"invoice window: ship request line invoiced",
         [](db::Database& db, int from, int count) {
             // Here each row has its own customer, so only the call without a customer matches
             // them all.
             rows(db, from, count,
                  "INSERT INTO " + zq(db, "tZQ_FGI_MASTER") + " (invoice_no, ship_authorize, cust_line_no, cust_id) VALUES (?, 'SR1', '10', ?)",
                  [](int n) { return db::Params{QStringLiteral("INV%1").arg(n), QStringLiteral("K%1").arg(n)}; });
         },
         [](test::TestDb& t) { return InvoiceStore(t.db()).IsShipNoAndLineItemExist("SR1", "10"); }},
        {"picking list: the request's ENG/QUAL line",
         [](db::Database& db, int from, int count) {
             // The request's header goes in once, on the first call; the second call adds only
             // more lines under it.
             if (from == 0)
                 db.exec("INSERT INTO " + zq(db, "tZQ_CUSTOMER_SHIP_REQUEST") + " (SHIP_NO, CUST_ID, DEVICE_TYPE) VALUES ('SR1', 'KW', 'DEV-A')");
             // Lines of SR1 that differ only by storage location.
             rows(db, from, count,
                  "INSERT INTO " + zq(db, "tZQ_CUSTOMER_SHIP_REQUEST_DETAILS")
                      + " (SHIP_NO, SHIP_LOT_NO, LOT_QUANTITY, STORAGE_LOCATION) VALUES ('SR1', 'ENG/QUAL LOT', 1, ?)",
                  [](int n) { return db::Params{QStringLiteral("S%1").arg(n)}; });
         },
         [](test::TestDb& t) { return FgInventoryStore(t.db(), t.ctx().edition).HasEngQualLot("KW", "SR1", "DEV-A"); }, 0,
         "the request's lines are grouped by lot as the ship request view groups them, and its lines are all read for that; "
         "they fold into one row, and no other request's line is read"},
        {"scan windows: outer box scanned",
         [](db::Database& db, int from, int count) {
             // Outer box 1 of SR1 scanned once per row, each with its own box id.
             rows(db, from, count, "INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY) VALUES ('SR1', 1, ?, 'LOT1', 1)",
                  [](int n) { return db::Params{QStringLiteral("B%1").arg(n)}; });
         },
         [](test::TestDb& t) { return verification::ScanStore(t.db()).IsOuterBoxScanned("SR1", 1); }},
        {"pack scan: box of the outer box's packing advice",
         [](db::Database& db, int from, int count) {
             // Two tables take rows on each call; both hold the same box and lot, matched together
             // by the call.
             rows(db, from, count, "INSERT INTO " + db.dialect().mesView() + " (SHIP_REQ_ID, BOX_ID, USER_ID) VALUES ('SR1', '3SLOT0001', ?)",
                  [](int n) { return db::Params{QString::number(n)}; });
             rows(db, from, count,
                  "INSERT INTO tQA2_PACKING_ADVICE_DETAILS (SHIP_NO, OUTER_BOX, LOT_NO, QTY, LOCATION) VALUES ('SR1', 1, 'LOT0001', 1, ?)",
                  [](int n) { return db::Params{QString::number(n)}; });
         },
         [](test::TestDb& t) { return verification::ScanStore(t.db()).IsValidBoxId("3SLOT0001", "SR1", 1, 3, 7, "LOT0001"); }},
        {"pack scan: box of the outer box's packing advice by picking list",
         [](db::Database& db, int from, int count) {
             rows(db, from, count, "INSERT INTO " + db.dialect().mesView() + " (SHIP_REQ_ID, BOX_ID, USER_ID) VALUES ('SR1', '3SLOT0001', ?)",
                  [](int n) { return db::Params{QString::number(n)}; });
             // Rows of the packing advice by picking list with id 1, told apart by carton code.
             rows(db, from, count,
                  "INSERT INTO tQA2_PACKING_ADVICE_DETAILS2 (pa_id, outer_box_carton, ship_lot_no, inner_box_qty, carton_code) "
                  "VALUES (1, 1, 'LOT0001', 1, ?)",
                  [](int n) { return db::Params{QString::number(n)}; });
         },
         [](test::TestDb& t) {
             return verification::ScanStore(t.db()).IsValidBoxIdByPickList("3SLOT0001", "SR1", 1, 3, 7, "LOT0001");
         }},
        {"pack scan: outer box label of the invoice",
         [](db::Database& db, int from, int count) {
             // The packing advice master with id 1 for PL1 is added once; the detail rows below
             // refer to it by that id.
             if (from == 0)
                 db.exec("INSERT INTO tQA2_PACKING_ADVICE_MASTER2 (id, pl_no) VALUES (1, 'PL1')");
             rows(db, from, count,
                  "INSERT INTO " + db.dialect().mesView() + " (SHIP_REQ_ID, INVOICE_NO, BOX_ID, USER_ID) VALUES ('PL1', 'INV1', '1SRLABEL', ?)",
                  [](int n) { return db::Params{QString::number(n)}; });
             rows(db, from, count,
                  "INSERT INTO tQA2_PACKING_ADVICE_DETAILS2 (pa_id, outer_box_carton, ship_lot_no, inner_box_qty, carton_code) "
                  "VALUES (1, 1, 'LOT0001', 1, ?)",
                  [](int n) { return db::Params{QString::number(n)}; });
         },
         [](test::TestDb& t) { return verification::ScanStore(t.db()).IsValidBoxIdByInvoice("1SRLABEL", "INV1", 1, "LOT0001"); }},
        {"Maintain Dimension: name taken",
         [](db::Database& db, int from, int count) {
             // Every row has the name B12 under its own code.
             rows(db, from, count, "INSERT INTO tQA2_DIMENSION_MASTER (code, NAME) VALUES (?, 'B12')",
                  [](int n) { return db::Params{QStringLiteral("C%1").arg(n)}; });
         },
         [](test::TestDb& t) { return DimensionStore(t.db()).DimensionNameExists("B12"); }},
        {"Maintain Dimension: save of a name another carton has",
         [](db::Database& db, int from, int count) {
             rows(db, from, count, "INSERT INTO tQA2_DIMENSION_MASTER (code, NAME) VALUES (?, 'B12')",
                  [](int n) { return db::Params{QStringLiteral("C%1").arg(n)}; });
         },
         [](test::TestDb& t) {
             // A new code whose name B12 is held by other rows: the save must answer NameTaken.
             return DimensionStore(t.db()).SaveDimension({"NEW", "B12", "KZ", "40", "30", "20", "6000", "TNR", "4"})
                 == SaveDimensionResult::NameTaken;
         }},
        {"sign-in: user there",
         [](db::Database& db, int from, int count) {
             // Login clerk on every row, each with a different name.
             rows(db, from, count, "INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, NAME) VALUES ('clerk', ?)",
                  [](int n) { return db::Params{QString::number(n)}; });
         },
         [](test::TestDb& t) { return UserStore(t.db()).UserExists("clerk"); }},
        {"Maintain User: user there",
         [](db::Database& db, int from, int count) {
             rows(db, from, count, "INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, NAME) VALUES ('clerk', ?)",
                  [](int n) { return db::Params{QString::number(n)}; });
         },
         [](test::TestDb& t) { return UserMaintenanceStore(t.db()).UserExists("clerk"); }},
        {"packing advice: saved",
         [](db::Database& db, int from, int count) {
             rows(db, from, count, "INSERT INTO tQA2_PACKING_ADVICE_MASTER (SHIP_NO, USER_ID) VALUES ('SR1', ?)",
                  [](int n) { return db::Params{QString::number(n)}; });
         },
         [](test::TestDb& t) { return packing_advice::PackingAdviceStore(t.db()).IsPackingAdviceSaved("SR1"); }},
        {"packing advice: QA2 started",
         [](db::Database& db, int from, int count) {
             // n / 10 + 1 puts ten rows on each outer box: n 0 to 9 on box 1, n 10 to 19 on box 2,
             // n 299 on box 30; box ids stay distinct.
             rows(db, from, count, "INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY) VALUES ('SR1', ?, ?, 'LOT1', 1)",
                  [](int n) { return db::Params{n / 10 + 1, QStringLiteral("B%1").arg(n)}; });
         },
         [](test::TestDb& t) { return packing_advice::PackingAdviceStore(t.db()).IsQA2Started("SR1"); }},
        {"picking list: packed by picking list",
         [](db::Database& db, int from, int count) {
             // Packing advices of picking list PL1, each made by a different user.
             rows(db, from, count, "INSERT INTO tQA2_PACKING_ADVICE_MASTER2 (pl_no, created_by) VALUES ('PL1', ?)",
                  [](int n) { return db::Params{QString::number(n)}; });
         },
         [](test::TestDb& t) { return packing_advice::PackingAdviceStore(t.db()).IsPickListInPackingAdvice2("PL1"); }},
        {"packing advice by picking list: save finds its picking list",
         [](db::Database& db, int from, int count) {
             // Picking list PL1 repeated with a different invoice on each row.
             rows(db, from, count, "INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no) VALUES ('PL1', ?)",
                  [](int n) { return db::Params{QStringLiteral("INV%1").arg(n)}; });
         },
         [refusal](test::TestDb& t) {
             // Loaded before another workstation's change: refused after the question.
             const QString why = refusal([&] {
                 packing_advice_pl::PackingAdvicePlStore(t.db()).SavePackingAdvice({"PL1", {}, "CLERK", QDate(2026, 12, 14), "stale"});
             });
             // Found when the save was refused for some other reason than PL1 missing: the picking
             // list question answered before the later refusal.
             return !why.isEmpty() && why != packing_advice_pl::texts::noPickingList.arg("PL1");
         }},
        {"picking list save: invoice taken",
         [](db::Database& db, int from, int count) {
             // Invoice INV1 on every picking list, so saving PLX with INV1 meets all of them.
             rows(db, from, count, "INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no) VALUES (?, 'INV1')",
                  [](int n) { return db::Params{QStringLiteral("PL%1").arg(n)}; });
         },
         [pickingListSave](test::TestDb& t) {
             return pickingListSave(t, "PLX", "INV1") == picking_list::texts::invoiceTaken.arg("INV1");
         }},
        {"picking list save: number taken",
         [](db::Database& db, int from, int count) {
             // Picking list number PL1 on every row, each with a different invoice.
             rows(db, from, count, "INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no) VALUES ('PL1', ?)",
                  [](int n) { return db::Params{QStringLiteral("INV%1").arg(n)}; });
         },
         [pickingListSave](test::TestDb& t) {
             // The number question is the second SELECT the save sends, so `at` is 1 below.
             return pickingListSave(t, "PL1", "INVX") == picking_list::texts::pickListNoTaken.arg("PL1");
         },
         1},
        {"packing advice: EU country",
         [](db::Database& db, int from, int count) {
             // Country code DE on every row of the list, under different names.
             rows(db, from, count, "INSERT INTO " + zq(db, "tZQ_EU_COUNTRY_LIST") + " (COUNTRY_CODE, COUNTRY_NAME) VALUES ('DE', ?)",
                  [](int n) { return db::Params{QString::number(n)}; });
         },
         [](test::TestDb& t) { return packing_advice::ShipRequestStore(t.ctx()).IsEuCountry("DE"); }},
        {"stock rotation: box returnable",
         [](db::Database& db, int from, int count) {
             // The request SR1 of customer KY goes in once; the box rows below point to it by ship
             // number.
             if (from == 0)
                 db.exec("INSERT INTO " + zq(db, "tZQ_CUSTOMER_SHIP_REQUEST") + " (SHIP_NO, CUST_ID) VALUES ('SR1', 'KY')");
             // Box 3SLOT on a new outer box of SR1 on each row (1, 2, 3 and on).
             rows(db, from, count, "INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY) VALUES ('SR1', ?, '3SLOT', 'LOT', 1)",
                  [](int n) { return db::Params{n + 1}; });
         },
         [](test::TestDb& t) { return stock_rotation::StockRotationStore(t.db()).IsBoxIdReturnable("3SLOT", "KY"); }},
        {"stock rotation scan: returned box scanned",
         [](db::Database& db, int from, int count) {
             // As above, but each row is marked as a returned box.
             rows(db, from, count,
                  "INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, IS_RETURN) VALUES ('SR1', ?, '3SLOT', 'LOT', 1, 1)",
                  [](int n) { return db::Params{n + 1}; });
         },
         [](test::TestDb& t) { return stock_rotation::StockRotationStore(t.db()).IsBoxIdScanned("SR1", "3SLOT"); }},
        {"demo data: plant objects filled already",
         [](db::Database& db, int from, int count) {
             // Requests SR0, SR1 and on, one per row; the call is expected to refuse demo data, so
             // a false result counts as found, and the question is the last SELECT it sends.
             rows(db, from, count, "INSERT INTO " + zq(db, "tZQ_CUSTOMER_SHIP_REQUEST") + " (SHIP_NO, CUST_ID) VALUES (?, 'KY')",
                  [](int n) { return db::Params{QStringLiteral("SR%1").arg(n)}; });
         },
         [](test::TestDb& t) { return !plant::loadDemoData(t.db()); },
         -1},
    };
}

// What the engine does for a statement run to its end: the rows it returns
// and the steps of its program.
struct EngineRun {
    // Rows the statement returned when stepped to its end.
    int rows = 0;
    // The engine's count of program steps over the whole run.
    int steps = 0;
};

// Prepares the statement on the raw SQLite handle so that its step counter can be read after the
// last row; when the engine refuses the text, a failure is recorded and zero rows and steps come
// back.
EngineRun runToEnd(db::Database& db, const QString& sql, const db::Params& params)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db.sqliteHandle(), text.constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db.sqliteHandle()) << ": " << text.constData();
        return {};
    }
    for (int i = 0; i < params.size(); ++i) {
        // Each value passes through the dialect first, as the program's own binding does; a null
        // value binds NULL, a string binds text, and any other value binds as a 64-bit integer.
        const QVariant v = db.dialect().bindable(params[i]);
        if (v.isNull())
            sqlite3_bind_null(st, i + 1);
        else if (v.typeId() == QMetaType::QString)
            sqlite3_bind_text(st, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
    }
    EngineRun run;
    // Steps until the statement stops returning rows, counting each row it returns.
    while (sqlite3_step(st) == SQLITE_ROW)
        ++run.rows;
    // Read before finalizing, since the counter belongs to the prepared statement.
    run.steps = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 0);
    sqlite3_finalize(st);
    return run;
}

struct Sent {
    QString sql;
    db::Params params;
};

// The question's statement as its call sends it, with what it found.
Sent asked(test::TestDb& t, const Question& q, bool* found)
{
    // Only statements opening with SELECT are kept, so writes the call sends do not shift the
    // count that `at` indexes.
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    QList<Sent> selects;
    // The watcher sees the call's statements in the order sent, with their parameters.
    t.db().watchStatements([&](const QString& sql, const db::Params& params) {
        if (select.match(sql).hasMatch())
            selects << Sent{sql, params};
    });
    *found = q.ask(t);
    t.db().watchStatements(nullptr);
    // A negative `at` counts back from the end: with three SELECTs sent, -1 gives 2.
    const qsizetype at = q.at < 0 ? selects.size() + q.at : q.at;
    // Out of range, a failure is recorded and an empty statement returned; the later comparisons
    // then fail as well.
    if (at < 0 || at >= selects.size()) {
        ADD_FAILURE() << "the call sent " << selects.size() << " SELECT statements, none at " << q.at;
        return {};
    }
    return selects[at];
}

} // namespace

TEST(RowQuestions, EachStopsAtTheFirstRowItFinds)
{
    for (const Question& q : questions()) {
        SCOPED_TRACE(q.name);
        // A fresh database per question, so no other question's rows are found.
        test::TestDb t;
        db::Database& db = t.db();
        // Uniqueness is dropped before any row goes in, so that rows sharing a key are accepted.
        allowDuplicateKeys(db);

        // Rows 0 and 1.
        q.add(db, 0, kFew);
        bool found = false;
        const Sent few = asked(t, q, &found);
        EXPECT_TRUE(found) << "over " << kFew << " rows";
        // The baseline: the same statement run by hand over two matching rows.
        const EngineRun overFew = runToEnd(db, few.sql, few.params);

        // Adds rows 2 to 299, for 300 matching rows in all.
        q.add(db, kFew, kMany - kFew);
        const Sent many = asked(t, q, &found);
        EXPECT_TRUE(found) << "over " << kMany << " rows";
        // The text must be the same as before, so that the step counts below compare one statement
        // over two row counts.
        EXPECT_EQ(many.sql, few.sql);
        const EngineRun overMany = runToEnd(db, many.sql, many.params);

        // Over 300 matching rows the statement still returns a single row.
        EXPECT_EQ(overMany.rows, 1) << many.sql.toStdString();
        // A grouped question reads all of its request's rows, so only its single returned row is
        // checked.
        if (!q.grouped) {
            EXPECT_EQ(overMany.steps, overFew.steps) << "the engine's steps grow with the rows the question finds:\n"
                                                     << many.sql.toStdString();
        }
    }
}
