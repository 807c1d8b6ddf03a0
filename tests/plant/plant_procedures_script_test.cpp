/*
 * Reads the SQL Server script of the plant's invoice procedures and takes each CREATE PROCEDURE's
 * parameter list with a regular expression. These lists are compared with the declarations the
 * program expects. Then the two calls the gateway makes through a SQL Server dialect are recorded.
 * Each call's placeholder count must equal its declared parameters, plus one for the
 * registration's return value.
 */
#include "plant/plant_gateway.h"
#include "platform/db/database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vesk;

// The test server's procedures take the parameters the program sends, in
// its order: the inputs, then the output; the registration also returns a
// value (the placeholder in front of its call).
TEST(PlantProceduresScript, TheTestServersProceduresTakeWhatTheProgramSends)
{
    QFile f(QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath(QStringLiteral("schema/sqlserver/plant_invoice_procedures.sql")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(f.readAll());
    QMap<QString, QStringList> declared;
    // The lazy capture, with DotMatchesEverythingOption, spans lines up to the first AS ... BEGIN.
    // Splitting it on commas relies on no parameter type holding a comma.
    static const QRegularExpression create(QStringLiteral("CREATE PROCEDURE dbo\\.(\\w+)\\s+(.*?)\\s+AS\\s+BEGIN"),
                                           QRegularExpression::DotMatchesEverythingOption);
    for (auto it = create.globalMatch(script); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QStringList params;
        for (const QString& p : m.captured(2).split(u','))
            params << p.simplified();
        declared.insert(m.captured(1), params);
    }
    EXPECT_EQ(declared.value("spZQ_GENERATE_FGI_INVOICE_NO"),
              QStringList({"@CUST_ID varchar(10)", "@INVOICE_DATE date", "@CURRENCY_CODE varchar(5)", "@USER_ID varchar(20)",
                           "@INVOICE_NO varchar(12) OUTPUT"}));
    EXPECT_EQ(declared.value("spZQ_UPDATE_FGI_INVOICE_MASTER"),
              QStringList({"@CUST_ID varchar(10)", "@INVOICE_NO varchar(20)", "@DEVICE_TYPE varchar(40)",
                           "@CUST_LINE_NO varchar(20)", "@SHIP_NO varchar(20)", "@RETURN_MESSAGE varchar(255) OUTPUT"}));
    // Both return values must appear in the script, the 0 and 1 the gateway reads as returnValue.
    EXPECT_TRUE(script.contains("RETURN 1;") && script.contains("RETURN 0;"));

    db::ConnectionConfig c;
    db::Database db(c, db::makeSqlServerDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
    QStringList sent;
    // The calls are captured as text instead of being run, so no server is needed.
    db.recordInsteadOfRunning([&](const QString& sql, const db::Params&) { sent << sql; });
    auto gateway = plant::makePlantGateway(db);
    gateway->GenerateInvoiceNo("KZ", QDate(2026, 12, 20), "EUR", "CLERK");
    gateway->UpdateInvoiceMaster("KZ", "INV261200042", "QX-1", "10", "SR26120000000001");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].count(u'?'), declared.value("spZQ_GENERATE_FGI_INVOICE_NO").size());
    // The extra placeholder is the leading "? =" that receives the procedure's return value.
    EXPECT_EQ(sent[1].count(u'?'), declared.value("spZQ_UPDATE_FGI_INVOICE_MASTER").size() + 1);
}
