// Every statement the stores and report queries send, rendered with the SQL
// Server dialect, holds nothing that only the embedded engine understands,
// and a T-SQL parser reads it.

#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "frame/shared_procedures.h"
#include "frame/user_store.h"
#include "master_data/dimension_store.h"
#include "master_data/stdqty_store.h"
#include "master_data/user_maintenance.h"
#include "packing_advice/packing_advice_store.h"
#include "packing_advice/ship_request_store.h"
#include "packing_advice_pl/advice_pl_store.h"
#include "picking_list/fg_inventory_store.h"
#include "picking_list/invoice_store.h"
#include "picking_list/picking_list_no.h"
#include "picking_list/picking_list_store.h"
#include "plant/plant.h"
#include "plant/plant_gateway.h"
#include "platform/db/database.h"
#include "platform/errors.h"
#include "reports/packing_advice2_report.h"
#include "reports/picking_list_reports.h"
#include "reports/print_packing_advice.h"
#include "reports/qa2_report.h"
#include "reports/reports_2012.h"
#include "reports/shipment_dialogs.h"
#include "reports/summary_dialogs.h"
#include "stock_rotation/rotation_store.h"
#include "support/recording_messages.h"
#include "verification/pack_scan_setting_store.h"
#include "verification/scan_store.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// What the embedded engine takes and SQL Server refuses or reads otherwise.
const QList<QPair<QString, QRegularExpression>>& embeddedOnly()
{
    static const QList<QPair<QString, QRegularExpression>> rules = [] {
        QList<QPair<QString, QRegularExpression>> r;
        auto add = [&](const char* what, const char* pattern) {
            r << qMakePair(QString::fromLatin1(what),
                           QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption));
        };
        add("|| concatenation", "\\|\\|");
        add("LIMIT", "\\bLIMIT\\s+\\d");
        add("substr()", "\\bsubstr\\s*\\(");
        add("length()", "\\blength\\s*\\(");
        add("SQLite date functions", "\\b(datetime|strftime|julianday)\\s*\\(|\\bdate\\s*\\('now");
        add("ifnull()", "\\bifnull\\s*\\(");
        add("group_concat()", "\\bgroup_concat\\s*\\(");
        add("typeof()", "\\btypeof\\s*\\(");
        add("last_insert_rowid()", "last_insert_rowid");
        add("RETURNING", "\\bRETURNING\\b");
        add("INSERT OR / ON CONFLICT", "\\bINSERT\\s+OR\\b|\\bON\\s+CONFLICT\\b");
        add("AUTOINCREMENT", "\\bAUTOINCREMENT\\b");
        add("PRAGMA / sqlite_ objects", "\\bPRAGMA\\b|\\bsqlite_\\w+");
        add("BEGIN IMMEDIATE", "\\bBEGIN\\s+IMMEDIATE\\b");
        add("COLLATE NOCASE", "\\bNOCASE\\b");
        add("an attached ZQ name", "\\bZQ\\.(?!\\.|dbo\\.)");
        add("an attached dbzq name", "\\bdbzq\\.(?!dbo\\.)");
        add("an attached MES view", "\\bMES\\.vmes_");
        return r;
    }();
    return rules;
}

struct Sent {
    QString source;
    QString sql;
};

// The statements that sqlglot's T-SQL dialect does not parse, each with the
// parser's complaint.
QList<QPair<QString, QString>> unparsed(const QStringList& statements)
{
    QList<QPair<QString, QString>> out;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("statements.json"));
    QFile f(input);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(QJsonArray::fromStringList(statements)).toJson()) < 0) {
        ADD_FAILURE() << "cannot write " << input.toStdString();
        return out;
    }
    f.close();
    QProcess python;
    python.start(QStringLiteral(VESK_PYTHON3),
                 {QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath(QStringLiteral("tests/editions/parse_tsql.py")), input});
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "the T-SQL parser did not run: " << python.readAllStandardError().toStdString();
        return out;
    }
    for (const QJsonValue& v : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        out.append({v.toObject().value("sql").toString(), v.toObject().value("error").toString()});
    return out;
}

} // namespace

TEST(SqlServerStatements, EveryStoreAndReportQueryRendersWithoutEmbeddedOnlySyntax)
{
    db::ConnectionConfig config;
    config.driver = db::Driver::Odbc;
    // The names a production vesk.ini gives.
    const db::PlantNames plant{"ZQ", "MESDB", "dbo.", "SHIP_LOT_NO", "STORAGE_LOCATION"};
    db::Database db(config, db::makeSqlServerDialect(plant));
    QList<Sent> sent;
    QString source;
    db.recordInsteadOfRunning([&](const QString& sql, const db::Params&) { sent << Sent{source, sql}; });
    test::RecordingMessages messages;
    const QDateTime now(QDate(2026, 12, 14), QTime(9, 0));
    const QString s = QStringLiteral("SR26120000000001");

    // Each store's every method with plain arguments; a method that stops on
    // an empty answer still sent what came before.
    const QList<QPair<QString, std::function<void()>>> calls = {
        {"shared procedures", [&] {
             WriteErrorLog(db, now, s, "1", "Overpack!", "QA2");
             CustomerIds(db);
             GetCustomerInfo(db, "KZ");
             GetServerDate(db);
         }},
        {"picking list number", [&] { picking_list::NewPickingListNo(db, QDate(2026, 12, 14)); }},
        {"FgInventoryStore", [&] {
             for (const Edition* edition : editions::all) {
                 picking_list::FgInventoryStore i(db, *edition);
                 i.GetStdQtyOptions("KX", "QX");
                 i.HasEngQualLot("KX", s, "QX");
                 i.GetShipRequestLots("KX", s, "QX", 1);
                 i.OpenFGInventoryLots("KX", "QX", 1);
                 i.OpenFGInventoryLots("KW", "QX", 0);
                 i.AddFGPickQty("KX", "LOT", 10);
                 i.SubtractFGPickQty("KX", "LOT", 10);
             }
         }},
        {"PickingListStore", [&] {
             picking_list::PickingListStore p(db, editions::quarn_new);
             p.GetPickingListMaster("INV1P261200001");
             p.GetPickingListDetails(1);
             p.GetPickingListRemarks();
             p.GetInvoiceForPickingList("INV1");
             picking_list::PickingListStore(db, editions::vesk2).GetInvoiceForPickingList("INV1");
             for (const db::BoundStatement& find : {picking_list::PickingListStore::invoiceFindStatement(db.dialect()),
                                                    picking_list::PickingListStore::pickingListFindStatement(db.dialect())})
                 db.query(find.sql, find.params);
             picking_list::NewPickingList l;
             l.invoiceNo = "INV261200001";
             l.split = {"LOT", "100", "30", "70"};
             l.details.append(picking_list::PickingListDetail{});
             p.SavePickingList(l);
             p.CancelPickingList(1);
         }},
        {"InvoiceStore", [&] {
             picking_list::InvoiceStore i(db);
             i.GetShipRequestLine("KZ", s);
             i.IsShipNoAndLineItemExist(s, "10", "KZ");
             i.IsShipNoAndLineItemExist(s, "10");
             i.GetInvoiceHeader("INV261200001");
             i.IsDeviceTypeInInventory("QX");
         }},
        {"UserStore", [&] {
             UserStore u(db);
             u.UserExists("chief");
             u.SeedSystemUser("chief");
             u.findLogin("chief");
             u.GetUserRights("chief");
             u.setPassword("clerk", "pw");
         }},
        {"UserMaintenanceStore", [&] {
             UserMaintenanceStore u(db);
             u.SearchUsers({"a", "b", "YES"});
             u.GetUser("clerk");
             u.UserExists("clerk");
             u.SaveUser({"bob", "Bob", "pw", "pw", true, {}});
             u.DeleteUser("bob");
         }},
        {"DimensionStore", [&] {
             DimensionStore d(db);
             d.LoadDimensionList();
             d.GetDimension("KZ-S");
             d.DimensionNameExists("B12");
             d.SaveDimension({"KZ-S", "B12", "KZ", "40", "30", "20", "6000", "TNR", "4"});
             d.DeleteDimension("KZ-S");
             const db::BoundStatement search = DimensionStore::cartonSearch("TNR", "KZ");
             db.query(search.sql, search.params);
         }},
        {"StdQtyStore", [&] {
             StdQtyStore q(db);
             q.LoadStdQtyList();
             q.GetStdQty("1");
             q.SaveStdQty({"", "KZ", "TNR", "SOIC", "8", "250"});
             q.SaveStdQty({"1", "KZ", "TNR", "SOIC", "8", "250"});
             q.DeleteStdQty("1");
         }},
        {"PackScanSettingStore", [&] {
             verification::PackScanSettingStore p(db);
             p.LoadSettingList();
             p.GetSetting("KX");
             p.SaveSetting({"KX", "4", "16", "1", "20", "3", "10", "2"});
             p.DeleteSetting("KX");
         }},
        {"ScanStore", [&] {
             verification::ScanStore v(db);
             v.IsOuterBoxScanned(s, 1);
             v.GetTotalQtyByShipId(s);
             v.GetTotalQtyByShipIdOuterBox(s, 1);
             v.GetTotalQtyByShipIdOuterBoxLOTNO(s, 1, "LOT");
             v.GetDBQA2QtyByShipId(s);
             v.lookupOrder(s);
             v.IsValidBoxId("3SLOT", s, 1, 3, 10, "LOT");
             v.lookupPickListOrderByShipId(s);
             v.lookupPickListOrderByInvoice("INV1");
             v.GetPickListQtyByShipIdOuterBox(s, 1);
             v.GetPickListQtyByShipIdOuterBoxLOTNO(s, 1, "LOT");
             v.GetTotalQtyByInvoiceOuterBox("INV1", 1);
             v.GetTotalPackingAdviceByLotId("LOT", "INV1", 1);
             v.IsValidBoxIdByPickList("3SLOT", s, 1, 3, 10, "LOT");
             v.IsValidBoxIdByInvoice("1SRINV1-KY/1OF2X", "INV1", 1, "LOT");
             v.Save(s, {{s, "1", "3SLOT", "LOT", "10"}}, "INV1", "QA2", now);
         }},
        {"StockRotationStore", [&] {
             stock_rotation::StockRotationStore r(db);
             r.IsBoxIdReturnable("3SLOT", "KY");
             r.GetLotNoFromBoxId("KY", "3SLOT");
             r.loadHeader(1);
             r.loadBoxes(1);
             r.saveNote({-1, {"KY", "RMA1", QDate(2026, 12, 14)}, {{0, "3SLOT", "LOT"}, {2, "3SLOT2", "LOT"}}, {{3, "3SOLD", ""}}},
                        "clerk");
             r.saveNote({1, {"KY", "RMA1", QDate(2026, 12, 14)}, {}, {}}, "clerk");
             r.deleteNote(1);
             r.searchNotes({"KY", "RMA1", "S", "I", QDate(2026, 12, 14)});
             r.IsBoxIdScanned(s, "3SLOT");
             r.rmaNumbersOf("3SLOT");
             for (const db::BoundStatement& q :
                  {stock_rotation::noteReportQuery(1),
                   stock_rotation::listReportQuery({"KY", "LOT", QDate(2026, 12, 1), QDate(2026, 12, 14)},
                                                   db.dialect().zqObject("tZQ_CUSTOMER_SHIP_REQUEST"))})
                 db.query(q.sql, q.params);
         }},
        {"PackingAdviceStore", [&] {
             packing_advice::PackingAdviceStore p(db);
             packing_advice::AdviceRecord r;
             r.shipNo = s;
             p.SavePackingAdvice(r, {}, now, QByteArray());
             p.SavedState(s);
             p.LoadPackingAdviceDetails(s);
             p.LoadPackingAdviceMaster(s);
             p.IsPackingAdviceSaved(s);
             p.DimensionListItems(QString("KZ"));
             p.DimensionListItems(std::nullopt);
             p.GetDimensionVW("B12");
             const db::BoundStatement find = packing_advice::PackingAdviceStore::findStatement();
             db.query(find.sql, find.params);
         }},
        {"PackingAdvicePlStore", [&] {
             packing_advice_pl::PackingAdvicePlStore p(db);
             p.LoadPackingAdviceDetails("INV1P261200001");
             p.SavedState("INV1P261200001");
             p.DeletePackingAdvice("INV1P261200001");
             p.GetCartonDimension("KW-S", "KW");
             p.GetDimensionList("KW", "TUBE");
             p.SavePackingAdvice({"INV1P261200001", {{"KW-S", "1", "2", "", "LOT", "C", "100", "55", "20", "25", "4.58"}},
                                  "CLERK", QDate(2026, 12, 14), QByteArray()});
         }},
        {"ShipRequestStore", [&] {
             // Each edition's versions of the queries.
             for (const Edition* edition : editions::all) {
                 AppContext editionCtx{db, messages, *edition, QString(), {}};
                 editionCtx.state.plant = plant;
                 packing_advice::ShipRequestStore r(editionCtx);
                 r.ShipRequestHeader(s);
                 r.GetShipLotQuantity(s, "LOT");
                 r.ShipLots(s);
                 r.GetLotLocation("LOT");
                 r.ShipLotCoo(s, "LOT");
                 r.TwoLetterCoo("MYS");
                 r.AssemblyPlant("LOT");
                 r.IsEuCountry("DE");
                 r.LotMooNum("LOT");
             }
         }},
        {"plant gateway", [&] {
             auto g = plant::makePlantGateway(db);
             g->GenerateInvoiceNo("KZ", QDate(2026, 12, 14), "EUR", "CLERK");
             g->UpdateInvoiceMaster("KZ", "INV1", "QX", "10", s);
         }},
        {"report queries", [&] {
             reports::Criteria all{{"A", "B"}, true, QDate(2026, 12, 1), QDate(2026, 12, 14)};
             for (const auto& dialog : {reports::printQA2Dialog(), reports::printPackScanDialog(), reports::printPackingAdviceDialog()})
                 db.query(reports::composeQuery(dialog, all, db.dialect()).sql);
             db.query(reports::qa2ReportQuery(db.dialect(), s).sql);
             db.query(reports::pickListQa2Query(db.dialect(), reports::PickListKey::CustPlNo, s).sql);
             db.query(reports::pickListQa2Query(db.dialect(), reports::PickListKey::InvoiceNo, s).sql);
             db.query(reports::packingAdviceQuery(db.dialect(), s).sql);
             for (const auto& dialog : {reports::printPickingListDialog(), reports::printPackingAdvice2Dialog()})
                 db.query(reports::composeQuery(dialog, all, db.dialect()).sql);
             db.query(reports::composeQuery(reports::printFGIQA2Dialog(), all, db.dialect()).sql);
             db.query(reports::pickingListQuery(db.dialect(), s).sql);
             db.query(reports::packingAdvice2Query(db.dialect(), s).sql);
             db.query(reports::cartonUsedQuery(1).sql);
             // The 2012 report set.
             for (const auto& dialog : {reports::printPackScanDialog2012(), reports::printPLSummaryDialog2012(),
                                        reports::printPickingListDialog2012(), reports::printPackingAdvice2Dialog2012()})
                 db.query(reports::composeQuery(dialog, all, db.dialect()).sql);
             db.query(reports::pickingListQuery2012(db.dialect(), s).sql);
             db.query(reports::packingAdvice2Query2012(db.dialect(), s).sql);
             reports::ErrorLog log;
             log.selectShipment(s);
             db.query(log.recordSource());
             for (const plant::OwnView& v : plant::ownViews(db.dialect()))
                 db.query(v.select);
         }},
    };
    for (const auto& call : calls) {
        source = call.first;
        const qsizetype before = sent.size();
        try {
            call.second();
        } catch (const VeskError&) {
            // an empty answer where a row was expected
        }
        EXPECT_GT(sent.size(), before) << "nothing sent by " << call.first.toStdString();
    }

    QStringList distinct;
    QHash<QString, QString> sourceOf;
    for (const Sent& st : sent) {
        for (const auto& rule : embeddedOnly())
            EXPECT_FALSE(rule.second.match(st.sql).hasMatch())
                << st.source.toStdString() << " sends " << rule.first.toStdString() << ":\n" << st.sql.toStdString();
        // The ODBC call escape of a procedure is the driver's, not T-SQL.
        if (st.sql.trimmed().startsWith(u'{') || sourceOf.contains(st.sql))
            continue;
        sourceOf.insert(st.sql, st.source);
        distinct << st.sql;
    }
    EXPECT_GT(distinct.size(), 100);
    for (const auto& [sql, error] : unparsed(distinct))
        ADD_FAILURE() << sourceOf.value(sql).toStdString() << " sends what T-SQL does not parse (" << error.toStdString()
                      << "):\n" << sql.toStdString();
}
