// Every statement the program sends, its writes included, is planned by the
// embedded engine over the program's own schema, as a plant's database holds
// it (no statistics: the program never gathers them). The calls run on rows
// that let each of them go its whole way, so no statement is left unplanned
// behind an early refusal. A statement that reads a table growing
// with the plant's history from end to end, or that builds an index of its
// own for one run, costs more with every year of history; it fails here,
// unless the user asked for every row (allowed statement by statement, each
// with its reason), and even then it builds no index.

#include "editions/descriptors.h"
#include "picking_list/fg_inventory_store.h"
#include "platform/db/database.h"
#include "platform/errors.h"
#include "program_statements.h"
#include "support/test_db.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>
#include <gtest/gtest.h>
#include <iostream>

using namespace vesk;

namespace {

// The tables that do not grow with the plant's history: master data and
// settings. Every other table does.
const QStringList& masterData()
{
    static const QStringList tables = {
        "tSYS_USER_LOGIN",     "tQA2_DIMENSION_MASTER", "tQA2_STDQTY_MASTER", "tQA2_pack_scan_setting",
        "tzq_customer_master", "tZQ_EU_COUNTRY_LIST",   "tZQ_COOReference",
    };
    return tables;
}

// The statements that read every row because the user asked for every
// row, each by its source and fingerprint, with the reason.
struct WholeRead {
    const char* source;
    const char* statement; // its fingerprint
    const char* reason;
};
const QList<WholeRead>& wholeReads()
{
    static const QList<WholeRead> allowed = {
        {"picking list remarks", "3fb1a3ce2bfb",
         "the picking list window offers every remark any picking list was given, read from their index"},
        {"invoice find dialog", "d7b33384ca82", "the find dialog lists every invoice of the plant that has no picking list yet"},
        {"picking list find dialog", "2a53a89b3f6e", "the find dialog lists every picking list"},
        {"packing advice find dialog", "2df4e202a59d", "the find dialog lists every packing advice"},
        {"transfer tool export", "b6e57c22bea8", "the transfer tool writes every QA2 row to its file"},
        {"transfer tool export", "c6859e8c8227", "the transfer tool writes every row of the plant's MES view to its file"},
        {"the plant's own views", "2cf6bf94f7b9",
         "the ship request lots view's own statement, listed for its text: a statement that reads the view is planned with it"},
        {"the plant's own views", "fad9b88f0b06",
         "the inventory view's own statement, listed for its text: a statement that reads the view is planned with it"},
        {"stock rotation notes without criteria", "56ca478ebf51", "a search without criteria lists every note"},
        {"stock rotation list without criteria", "0cba0faf7028", "the list without criteria holds every returned box and every QA2 row"},
        {"frmPrintQA2 without criteria", "afae3dc5e1e0", "the QA2 report without criteria prints every checked shipment"},
        {"frmPrintPackScan without criteria", "fbeee2fcd730", "the pack scan report without criteria prints every scanned picking list"},
        {"frmPrintPackingAdvice without criteria", "7d1ab41e750a", "the packing advice report without criteria prints every packing advice"},
        {"frmPrintPickingList without criteria", "be779646677c", "the picking list report without criteria prints every picking list"},
        {"frmPrintPackingAdvice2 without criteria", "ac1edf9fa569", "the report without criteria prints every packing advice by picking list"},
        {"frmPrintPLSummary without criteria", "e5027e4e01fd", "the summary without criteria lists every picking list"},
        {"frmPrintPASummary without criteria", "4e9fccfc281a", "the summary without criteria lists every packing advice by picking list"},
        {"frmPrintFGIPackingAdviceSummary without criteria", "704d48d1b576", "the summary without criteria lists every packing advice"},
        {"frmPrintFGIQA2 without criteria", "63019411c589", "the summary without criteria lists every checked shipment"},
        {"frmPrintQA2 (2012) without criteria", "afae3dc5e1e0", "the QA2 report without criteria prints every checked shipment"},
        {"frmPrintPackScan (2012) without criteria", "0e444e6c8f3e",
         "the pack scan report without criteria prints every scanned picking list"},
        {"frmPrintPLSummary (2012) without criteria", "60a48ca86ae9", "the summary without criteria lists every picking list"},
        {"frmPrintPickingList (2012) without criteria", "5a927ed784d0",
         "the picking list report without criteria prints every picking list"},
        {"frmPrintPackingAdvice2 (2012) without criteria", "c2e040b09452",
         "the report without criteria prints every packing advice by picking list"},
    };
    return allowed;
}

// A statement's fingerprint: a hash of its text with its blanks run together,
// so that any other change to an allowed statement asks for its reason anew.
QString fingerprint(const QString& sql)
{
    return QString::fromLatin1(QCryptographicHash::hash(sql.simplified().toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

struct Sent {
    QString source;
    QString sql;
    db::Params params;
};

// The table of each name a statement's plan shows: a table's own name, or
// an alias given to a table in the statement or in a view it reads.
class Tables {
public:
    explicit Tables(db::Database& db)
    {
        const db::RowSet schemas = db.query(QStringLiteral("PRAGMA database_list"));
        for (int i = 0; i < schemas.size(); ++i) {
            const QString schema = schemas.text(i, QStringLiteral("name"));
            const db::RowSet rs = db.query(QStringLiteral("SELECT type, name, sql FROM \"%1\".sqlite_master "
                                                          "WHERE type IN ('table', 'view')")
                                               .arg(schema));
            for (int r = 0; r < rs.size(); ++r) {
                if (rs.text(r, 0) == QLatin1String("table"))
                    tables_.insert(rs.text(r, 1).toLower());
                else
                    views_.insert(rs.text(r, 1).toLower(), rs.text(r, 2));
            }
        }
    }

    // The tables and views that `name` may stand for in `sql`, lower-cased.
    QSet<QString> of(const QString& name, const QString& sql) const
    {
        QSet<QString> out;
        const QString bare = name.section(u'.', -1).toLower();
        if (tables_.contains(bare) || views_.contains(bare))
            out.insert(bare);
        QString text = sql;
        for (auto v = views_.cbegin(); v != views_.cend(); ++v) {
            if (sql.contains(v.key(), Qt::CaseInsensitive))
                text += u'\n' + v.value();
        }
        const QRegularExpression alias(QStringLiteral("(?:\\bFROM|\\bJOIN|,)\\s*(?:\\w+\\.)?(\\w+)\\s+(?:AS\\s+)?%1\\b")
                                           .arg(QRegularExpression::escape(name)),
                                       QRegularExpression::CaseInsensitiveOption);
        for (auto m = alias.globalMatch(text); m.hasNext();) {
            const QString table = m.next().captured(1).toLower();
            if (tables_.contains(table) || views_.contains(table))
                out.insert(table);
        }
        return out;
    }

    bool isView(const QString& name) const { return views_.contains(name); }

private:
    QSet<QString> tables_;
    QHash<QString, QString> views_;
};

bool isHistory(const QString& table)
{
    return !table.startsWith(QLatin1String("sqlite_")) && !masterData().contains(table, Qt::CaseInsensitive);
}

// What is wrong with a statement's plan: each full read of a history table
// (unless `wholeAllowed`) and each index built for the run.
QStringList faults(const db::RowSet& plan, const QString& sql, const Tables& tables, bool wholeAllowed)
{
    static const QRegularExpression scan(QStringLiteral("^SCAN (\\S+)"));
    static const QRegularExpression subquery(QStringLiteral("^(?:MATERIALIZE|CO-ROUTINE) (\\S+)"));
    QSet<QString> subqueries;
    for (int i = 0; i < plan.size(); ++i) {
        if (const auto m = subquery.match(plan.text(i, QStringLiteral("detail"))); m.hasMatch())
            subqueries.insert(m.captured(1).toLower());
    }
    QStringList out;
    for (int i = 0; i < plan.size(); ++i) {
        const QString detail = plan.text(i, QStringLiteral("detail"));
        if (detail.contains(QLatin1String("AUTOMATIC"))) {
            out << detail;
            continue;
        }
        const auto m = scan.match(detail);
        if (!m.hasMatch() || wholeAllowed)
            continue;
        const QString name = m.captured(1);
        if (name.startsWith(u'(') || subqueries.contains(name.toLower()) || detail.contains(QLatin1String("CONSTANT ROW")))
            continue;
        const QSet<QString> read = tables.of(name, sql);
        if (read.isEmpty()) {
            out << detail + QStringLiteral(" (no table of this name)");
            continue;
        }
        for (const QString& table : read) {
            // A view's own tables show on lines of their own.
            if (!tables.isView(table) && isHistory(table)) {
                out << detail + QStringLiteral(" (") + table + u')';
                break;
            }
        }
    }
    return out;
}

// The faults of a statement's plan on `db`; throws DbError when the engine
// refuses the statement.
QStringList planFaults(db::Database& db, const Tables& tables, const QString& sql, const db::Params& params, bool wholeAllowed)
{
    return faults(db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params), sql, tables, wholeAllowed);
}

} // namespace

TEST(QueryPlans, NoStatementReadsTheWholeHistoryOrBuildsAnIndexOfItsOwn)
{
    test::TestDb t;
    db::Database& db = t.db();
    test::addStatementSourceRows(db);
    QList<Sent> sent;
    QString source;
    db.watchStatements([&](const QString& sql, const db::Params& params) { sent << Sent{source, sql, params}; });
    for (const test::StatementSource& call :
         test::programStatementSources(db, t.ctx().state.plant, t.messages(), t.folder())) {
        source = call.name;
        // Every source starts from the same rows: what one writes is undone.
        db.begin();
        try {
            call.send();
        } catch (const VeskError& e) {
            ADD_FAILURE() << source.toStdString() << " stopped before its end, so its later statements go unplanned: "
                          << e.text().toStdString();
        }
        db.rollbackAll();
    }
    db.watchStatements(nullptr);

    QHash<QPair<QString, QString>, bool> allowed; // source and fingerprint: matched
    for (const WholeRead& w : wholeReads())
        allowed.insert({QString::fromLatin1(w.source), QString::fromLatin1(w.statement)}, false);
    const Tables tables(db);
    static const QRegularExpression planned(QStringLiteral("^\\s*(SELECT|WITH|INSERT|UPDATE|DELETE)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression write(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\b"), QRegularExpression::CaseInsensitiveOption);
    QSet<QString> seen;
    QMap<QString, QPair<int, int>> perSource; // statements and writes planned
    int flagged = 0;
    for (const Sent& st : sent) {
        if (!planned.match(st.sql).hasMatch() || seen.contains(st.source + u'\n' + st.sql))
            continue;
        seen.insert(st.source + u'\n' + st.sql);
        auto& count = perSource[st.source];
        ++count.first;
        count.second += write.match(st.sql).hasMatch() ? 1 : 0;
        const QString print = fingerprint(st.sql);
        const auto allowance = allowed.find({st.source, print});
        if (allowance != allowed.end())
            *allowance = true;
        QStringList wrong;
        try {
            wrong = planFaults(db, tables, st.sql, st.params, allowance != allowed.end());
        } catch (const DbError& e) {
            ADD_FAILURE() << st.source.toStdString() << " sends what the embedded engine refuses (" << e.text().toStdString()
                          << "):\n" << st.sql.toStdString();
            continue;
        }
        if (wrong.isEmpty())
            continue;
        ++flagged;
        ADD_FAILURE() << st.source.toStdString() << ", statement " << print.toStdString() << ":\n" << st.sql.toStdString()
                      << "\n    " << wrong.join(QStringLiteral("\n    ")).toStdString();
    }
    for (auto c = perSource.cbegin(); c != perSource.cend(); ++c)
        std::cout << "planned " << c.value().first << " statements (" << c.value().second << " writes) of "
                  << c.key().toStdString() << "\n";
    EXPECT_GT(seen.size(), 200);
    EXPECT_EQ(flagged, 0) << "statements that read the whole history or build an index of their own";
    for (auto a = allowed.cbegin(); a != allowed.cend(); ++a)
        EXPECT_TRUE(a.value()) << "no statement " << a.key().second.toStdString() << " of " << a.key().first.toStdString()
                               << " to allow a whole read";
}

// The check itself: what it takes for a full read of the history, through an
// alias, a view or a grouped part, and for an index built for one run.
TEST(QueryPlans, TheCheckSeesFullReadsAndIndexesOfTheirOwn)
{
    test::TestDb t;
    db::Database& db = t.db();
    const Tables tables(db);
    struct Case {
        const char* sql;
        int params;
        bool wholeAllowed;
        bool faulty;
    };
    const Case cases[] = {
        {"SELECT QTY FROM tQA2_QA2_DETAILS WHERE SCAN_BY = ?", 1, false, true},
        {"SELECT q.QTY FROM tQA2_QA2_DETAILS q WHERE q.SHIP_NO = ?", 1, false, false},
        {"SELECT d.QTY FROM tQA2_PL_MASTER m JOIN tQA2_QA2_DETAILS d ON d.SCAN_BY = m.created_by WHERE m.pl_no = ?", 1, false,
         true},
        {"SELECT d.QTY FROM tQA2_PL_MASTER m JOIN tQA2_QA2_DETAILS d ON d.SCAN_BY = m.created_by", 0, true, true},
        {"SELECT QTY FROM tQA2_QA2_DETAILS", 0, true, false},
        {"SELECT x.n FROM (SELECT SHIP_NO AS n, SUM(QTY) AS q FROM tQA2_QA2_DETAILS GROUP BY SHIP_NO) x WHERE x.n = ?", 1, false,
         true},
        {"SELECT a.ship_lot_no FROM vqa2_zq_ship_req a WHERE a.ship_no = ?", 1, false, true},
        {"SELECT cust_id FROM vqa2_zq_customer_master", 0, false, false},
        {"SELECT LOGIN_ID FROM tSYS_USER_LOGIN WHERE NAME = ?", 1, false, false},
    };
    for (const Case& c : cases) {
        db::Params params;
        for (int i = 0; i < c.params; ++i)
            params << QStringLiteral("X");
        EXPECT_EQ(!planFaults(db, tables, QString::fromLatin1(c.sql), params, c.wholeAllowed).isEmpty(), c.faulty) << c.sql;
    }
}

// Lots shipped out stay in the plant's inventory for good, picked in full
// whether or not the plant closes them: the lot listing of either edition
// reads a customer's device through the index of open lots, and lots picked
// in full or closed add no step to it.
TEST(QueryPlans, TheLotListingReadsOpenLotsOnly)
{
    test::TestDb t;
    db::Database& db = t.db();
    db.exec("INSERT INTO tQA2_STDQTY_MASTER (cust_id, pack_method, pkg_group, lead_count, std_qty) VALUES ('KX', 'TNR', 'SOT', '3', 3000)");
    const qint64 stdQtyId = db.scalar("SELECT id FROM tQA2_STDQTY_MASTER").toLongLong();
    db::PreparedStatement lot(db, "INSERT INTO " + db.dialect().zqObject("tZQ_FG_INVENTORY")
                                      + " (cust_id, SHIP_LOT_NO, cust_lot_no, device_type, date_code, trace_code, pkg_abbr, "
                                        "lead_count, pack_method, fgi_original_qty, fgi_pick_qty, fgi_status) "
                                        "VALUES ('KX', ?, ?, 'DEV', ?, 'T1', 'SOT', '3', 'TNR', ?, ?, ?)");
    int lots = 0;
    const auto addLots = [&](int count, int original, int picked, const QVariant& status) {
        db::Transaction tx(db);
        for (int i = 0; i < count; ++i, ++lots)
            lot.exec({QStringLiteral("L%1").arg(lots), QStringLiteral("C%1").arg(lots), QStringLiteral("%1").arg(2000 + lots % 700),
                      original, picked, status});
        tx.commit();
    };
    addLots(4, 1000, 400, QVariant());
    addLots(1, 1000, 0, QStringLiteral("O"));

    // Each listing's statement as sent, run straight on the engine: its
    // rows and the steps its program took.
    struct Run {
        int rows = 0;
        int steps = 0;
        QString plan;
    };
    const auto listing = [&](const Edition& edition, qint64 id) {
        QString sql;
        db::Params params;
        db.recordInsteadOfRunning([&](const QString& s, const db::Params& p) { sql = s, params = p; });
        picking_list::FgInventoryStore(db, edition).OpenFGInventoryLots(QStringLiteral("KX"), QStringLiteral("DEV"), id);
        db.recordInsteadOfRunning(nullptr);
        Run run;
        const db::RowSet plan = db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
        for (int i = 0; i < plan.size(); ++i)
            run.plan += plan.text(i, QStringLiteral("detail")) + u'\n';
        sqlite3_stmt* st = nullptr;
        const QByteArray text = sql.toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(db.sqliteHandle(), text.constData(), -1, &st, nullptr), SQLITE_OK) << text.constData();
        for (int i = 0; i < params.size(); ++i) {
            if (params[i].typeId() == QMetaType::QString)
                sqlite3_bind_text(st, i + 1, params[i].toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(st, i + 1, params[i].toLongLong());
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            ++run.rows;
        run.steps = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 0);
        sqlite3_finalize(st);
        return run;
    };

    const QList<QPair<const Edition*, qint64>> cases = {
        {&editions::quarn_new, 0}, {&editions::quarn_new, stdQtyId}, {&editions::vesk2, 0}, {&editions::vesk2, stdQtyId}};
    QList<Run> before;
    for (const auto& [edition, id] : cases)
        before << listing(*edition, id);
    // Years of shipped lots of the same device: picked in full with no
    // status, closed, picked and closed, never filled.
    addLots(300, 1000, 1000, QVariant());
    addLots(300, 1000, 1000, QStringLiteral(""));
    addLots(300, 1000, 0, QStringLiteral("C"));
    addLots(300, 1000, 1000, QStringLiteral("C"));
    addLots(300, 0, 0, QVariant());
    for (qsizetype c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(QStringLiteral("%1, std qty id %2").arg(QLatin1String(cases[c].first->name)).arg(cases[c].second).toStdString());
        const Run after = listing(*cases[c].first, cases[c].second);
        EXPECT_TRUE(after.plan.contains(QLatin1String("USING INDEX ix_tZQ_FG_INVENTORY_open (cust_id=? AND device_type=?)")))
            << after.plan.toStdString();
        EXPECT_EQ(after.rows, 5);
        EXPECT_EQ(after.rows, before[c].rows);
        EXPECT_EQ(after.steps, before[c].steps);
    }
}
