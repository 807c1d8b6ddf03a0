#include "plant/plant_gateway.h"
#include "platform/db/database.h"
#include "platform/errors.h"
#include "support/test_db.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;
using plant::PlantGateway;

TEST(PlantGateway, EmbeddedInvoiceNumbersRunPerMonthAndTheRegistrationNeedsAGeneratedNumber)
{
    test::TestDb t;
    auto gateway = plant::makePlantGateway(t.db());
    const QString invoices = t.db().dialect().zqObject("tZQ_FGI_MASTER");
    t.db().exec("INSERT INTO " + invoices + " (invoice_no) VALUES ('INV261200041'), ('INV261100099')");

    EXPECT_EQ(gateway->GenerateInvoiceNo("KZ", QDate(2026, 12, 20), "EUR", "CLERK"), "INV261200042");
    EXPECT_EQ(gateway->GenerateInvoiceNo("KZ", QDate(2027, 1, 2), "EUR", "CLERK"), "INV270100001");
    const db::RowSet header = t.db().query("SELECT cust_id, currency_code, created_by, invoice_date FROM " + invoices
                                           + " WHERE invoice_no = 'INV261200042'");
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(header.text(0, "currency_code"), "EUR");
    EXPECT_EQ(header.text(0, "invoice_date"), "2026-12-20");

    const PlantGateway::Registration ok = gateway->UpdateInvoiceMaster("kz", "INV261200042", "QX-1", "10", "SR26120000000001");
    EXPECT_EQ(ok.returnValue, 0);
    EXPECT_EQ(t.db().scalar("SELECT invoice_no FROM " + invoices + " WHERE ship_authorize = ? AND cust_line_no = ?",
                            {"SR26120000000001", "10"}).toString(),
              "INV261200042");
    const PlantGateway::Registration refused = gateway->UpdateInvoiceMaster("KZ", "INV999999999", "QX-1", "10", "SR1");
    EXPECT_EQ(refused.returnValue, 1);
    EXPECT_FALSE(refused.message.isEmpty());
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
