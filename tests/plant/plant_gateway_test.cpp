#include "plant/plant_gateway.h"
#include "platform/db/database.h"
#include "platform/errors.h"
#include "support/test_db.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;
using plant::PlantGateway;

namespace {

// A row as texts, "NULL" for a Null value.
QStringList shown(const QVector<QVariant>& row)
{
    QStringList out;
    for (const QVariant& v : row)
        out << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return out;
}

} // namespace

TEST(PlantGateway, EmbeddedInvoiceNumbersRunPerMonthWithTheirHeader)
{
    test::TestDb t;
    auto gateway = plant::makePlantGateway(t.db());
    const QString invoices = t.db().dialect().zqObject("tZQ_FGI_MASTER");
    // Numbers of other shapes do not count.
    t.db().exec("INSERT INTO " + invoices + " (invoice_no) VALUES ('INV261200041'), ('INV261100099'), ('INV2612ABCDE'), "
                "('INV2612000999')");

    EXPECT_EQ(gateway->GenerateInvoiceNo("KZ", QDate(2026, 12, 20), "EUR", "CLERK"), "INV261200042");
    EXPECT_EQ(gateway->GenerateInvoiceNo("KZ", QDate(2027, 1, 2), "EUR", "CLERK"), "INV270100001");
    EXPECT_EQ(gateway->GenerateInvoiceNo("KY", QDate(2026, 12, 31), "JPY", "CLERK"), "INV261200043");
    const db::RowSet header = t.db().query("SELECT cust_id, invoice_date, currency_code, created_by, ship_authorize FROM " +
                                           invoices + " WHERE invoice_no = 'INV261200042'");
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(shown(header.row(0)), QStringList({"KZ", "2026-12-20", "EUR", "CLERK", "NULL"}));

    t.db().exec("INSERT INTO " + invoices + " (invoice_no) VALUES ('INV261199999')");
    EXPECT_THROW(gateway->GenerateInvoiceNo("KZ", QDate(2026, 11, 1), "EUR", "CLERK"), DbError);
    EXPECT_THROW(gateway->GenerateInvoiceNo("KZ", QDate(), "EUR", "CLERK"), DbError);
}

// The registration of a generated number, and what the plant refuses: each
// refusal changes nothing.
TEST(PlantGateway, EmbeddedRegistrationTakesAGeneratedNumberForALineNotYetInvoiced)
{
    test::TestDb t;
    auto gateway = plant::makePlantGateway(t.db());
    const QString invoices = t.db().dialect().zqObject("tZQ_FGI_MASTER");
    auto generate = [&](const char* cust) { return gateway->GenerateInvoiceNo(cust, QDate(2026, 12, 20), "EUR", "CLERK"); };
    auto row = [&](const QString& no) {
        return t.db().query("SELECT cust_id, device_type, cust_line_no, ship_authorize FROM " + invoices + " WHERE invoice_no = ?",
                            {no})
            .row(0);
    };

    const QString first = generate("KZ");
    const PlantGateway::Registration ok = gateway->UpdateInvoiceMaster("KZ", first, "QX-1", "10", "SR1");
    EXPECT_EQ(ok.returnValue, 0);
    EXPECT_EQ(shown(row(first)), QStringList({"KZ", "QX-1", "10", "SR1"}));

    struct Case {
        const char* cust;
        QString invoiceNo;
        const char* line;
        const char* ship;
        PlantGateway::Registration answer;
    };
    const QString second = generate("KZ");
    const QList<Case> refused{
        {"KZ", "INV999999999", "10", "SR1", {1, plant::texts::invoiceNotGenerated.arg("INV999999999")}},
        {"KZ", first, "20", "SR1", {1, plant::texts::invoiceRegistered.arg(first, "SR1")}},
        {"KZ", second, "10", "SR1", {1, plant::texts::lineInvoiced.arg("SR1", "10", "KZ", first)}},
    };
    for (const Case& c : refused) {
        const PlantGateway::Registration r = gateway->UpdateInvoiceMaster(c.cust, c.invoiceNo, "QX-9", c.line, c.ship);
        EXPECT_EQ(r.returnValue, c.answer.returnValue) << c.invoiceNo.toStdString();
        EXPECT_EQ(r.message, c.answer.message);
    }
    EXPECT_EQ(shown(row(first)), QStringList({"KZ", "QX-1", "10", "SR1"}));
    EXPECT_EQ(shown(row(second)), QStringList({"KZ", "NULL", "NULL", "NULL"}));

    // Another customer's line of the same number, and transactions, repeat.
    EXPECT_EQ(gateway->UpdateInvoiceMaster("KY", generate("KY"), "QX-1", "10", "SR1").returnValue, 0);
    EXPECT_EQ(gateway->UpdateInvoiceMaster("KZ", second, "QX-1", "", "SCRAP").returnValue, 0);
    EXPECT_EQ(gateway->UpdateInvoiceMaster("KZ", generate("KZ"), "QX-1", "", "SCRAP").returnValue, 0);

    // A refusal inside a caller's transaction leaves that transaction whole.
    t.db().begin();
    t.db().exec("INSERT INTO " + invoices + " (invoice_no) VALUES ('INV-OWN')");
    EXPECT_EQ(gateway->UpdateInvoiceMaster("KZ", "INV-NONE", "QX-1", "10", "SR2").returnValue, 1);
    t.db().commit();
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM " + invoices + " WHERE invoice_no = 'INV-OWN'").toInt(), 1);
}

// On SQL Server the gateway calls the plant's procedures, each in one ODBC
// call with its output parameters and, for the registration, its return value.
TEST(PlantGateway, SqlServerCallsTheProceduresWithTheirParametersInOrder)
{
    db::ConnectionConfig c;
    c.driver = db::Driver::Odbc;
    db::Database db(c, db::makeSqlServerDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
    QList<QPair<QString, db::Params>> sent;
    db.recordInsteadOfRunning([&](const QString& sql, const db::Params& p) { sent << qMakePair(sql, p); });
    auto gateway = plant::makePlantGateway(db);
    gateway->GenerateInvoiceNo("KZ", QDate(2026, 12, 20), "EUR", "CLERK");
    gateway->UpdateInvoiceMaster("kz", "INV261200042", "QX-1", "10", "SR26120000000001");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].first, "{call ZQ..spZQ_GENERATE_FGI_INVOICE_NO(?, ?, ?, ?, ?)}");
    EXPECT_EQ(sent[0].second, (db::Params{"KZ", QDate(2026, 12, 20), "EUR", "CLERK", QVariant()}));
    EXPECT_EQ(sent[1].first, "{? = call ZQ..spZQ_UPDATE_FGI_INVOICE_MASTER(?, ?, ?, ?, ?, ?)}");
    EXPECT_EQ(sent[1].second, (db::Params{"kz", "INV261200042", "QX-1", "10", "SR26120000000001", QVariant()}));
}

// The call through QODBC as far as the SQLite ODBC driver goes: it has no
// procedures, so the call is refused, as a database error naming the procedure.
TEST(PlantGateway, AProcedureCallThroughOdbcThatTheServerRefusesIsADatabaseError)
{
    QTemporaryDir dir;
    db::ConnectionConfig c;
    c.driver = db::Driver::Odbc;
    c.odbcConnectionString = "DRIVER=SQLite3;Database=" + dir.filePath("odbc.sqlite");
    db::Database db(c, db::makeSqliteDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
    using P = db::ProcedureParam;
    try {
        db.callProcedure("spZQ_UPDATE_FGI_INVOICE_MASTER",
                         {P{"@CUST_ID", "KZ"}, P{"@RETURN_MESSAGE", QVariant(), P::Out, 255}}, true);
        FAIL() << "called";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains("spZQ_UPDATE_FGI_INVOICE_MASTER")) << e.text().toStdString();
    }
}

// The binding of a call through QODBC as far as the SQLite ODBC driver goes:
// a statement it runs, with the return value and an output text bound at
// their size. The driver treats them as input, so the output comes back as
// bound, without its padding; the rows the statement gives are drained and
// the connection serves the next statement.
TEST(PlantGateway, ACallThroughOdbcBindsItsOutputsAndLeavesTheConnectionFree)
{
    QTemporaryDir dir;
    db::ConnectionConfig c;
    c.driver = db::Driver::Odbc;
    c.odbcConnectionString = "DRIVER=SQLite3;Database=" + dir.filePath("odbc.sqlite");
    db::Database db(c, db::makeSqlServerDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
    using P = db::ProcedureParam;
    const db::ProcedureResult r = db.callStatement("SELECT ?, ?, ?, ? UNION ALL SELECT 1, 2, 3, 4", "a call",
                                                   {P{"@CUST_ID", "KZ"}, P{"@INVOICE_DATE", QDate(2026, 12, 20)},
                                                    P{"@INVOICE_NO", QVariant(), P::Out, 12}},
                                                   true);
    EXPECT_TRUE(r.returnValue.isNull());
    EXPECT_EQ(r.values, (QList<QVariant>{"KZ", QDate(2026, 12, 20), ""}));
    EXPECT_EQ(db.scalar("SELECT 40 + 2").toInt(), 42);
}
