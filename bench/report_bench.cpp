// The QA2 buy-off report of 2,000 scanned inner boxes: query, layout and
// the PDF export, as a print dialog's Export does them.
#include "bench_support.h"
#include "editions/demo.h"
#include "frame/startup.h"
#include "plant/plant.h"
#include "platform/db/database.h"
#include "platform/inifile.h"
#include "platform/reporting/export.h"
#include "reports/qa2_report.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vesk;

namespace {

constexpr int kShipments = 10;
constexpr int kRowsPerShipment = 200;

// Ten shipments of 200 inner boxes in 20 outer boxes, two errors each.
void addShipments(db::Database& db)
{
    db::Transaction tx(db);
    const QDateTime saved(QDate(2015, 11, 18), QTime(15, 4, 5));
    for (int s = 1; s <= kShipments; ++s) {
        const QString ship = QStringLiteral("BENCH%1").arg(s, 11, 10, QLatin1Char('0'));
        db.exec(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_MASTER (SHIP_NO, INVOICE_NO, PA_SO_NO, PA_LINE, PA_SHIP_TO, "
                               "PA_CURRENCY, PA_DEVICE_TYPE, PA_TOTAL_ORDER_QTY, PA_SHIP_DATE, PA_DATE, CREATE_DATE, USER_ID) "
                               "VALUES (?, ?, 'SO-1', '10', 'QUARN', 'USD', 'QX-2209', 100000, ?, ?, ?, 'CLERK')"),
                {ship, QStringLiteral("INV%1").arg(s, 9, 10, QLatin1Char('0')), QDate(2015, 11, 25), saved, saved});
        for (int r = 0; r < kRowsPerShipment; ++r)
            db.exec(QStringLiteral("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) "
                                   "VALUES (?, ?, ?, ?, 500, 'OP1', ?)"),
                    {ship, r / 10 + 1, QStringLiteral("IB%1%2").arg(s, 3, 10, QLatin1Char('0')).arg(r, 6, 10, QLatin1Char('0')),
                     QStringLiteral("LOT%1").arg(r / 25, 7, 10, QLatin1Char('0')), saved});
        for (int e = 0; e < 2; ++e)
            db.exec(QStringLiteral("INSERT INTO tQA2_ERROR_MASTER (ERROR_DATE, SHIP_NO, OUTER_BOX, ERROR_MSG, USER_ID) "
                                   "VALUES (?, ?, '1', 'Invalid Box ID!', 'OP1')"),
                    {saved, ship});
    }
    tx.commit();
}

QString qa2Query(const db::Dialect& d)
{
    return QStringLiteral("SELECT A.SHIP_NO, A.INVOICE_NO, A.PA_SO_NO AS SALES_ORDER, A.PA_LINE AS LINE_ITEM, C.CUST_PART_NO, "
                          "A.PA_DATE, A.PA_SHIP_DATE, C.CUST_PO_NO, A.PA_SHIP_TO AS SHIPTO_CUST, A.PA_CURRENCY AS CURRENCY_CODE, "
                          "A.PA_DEVICE_TYPE AS DEVICE_TYPE, A.PA_TOTAL_ORDER_QTY AS TOTAL_QTY, B.OUTER_BOX, "
                          "B.BOX_ID, B.LOT_NO, B.QTY, B.SCAN_BY, %1 as SCAN_BY1 , B.CREATE_DATE "
                          "FROM tQA2_PACKING_ADVICE_MASTER A INNER JOIN tQA2_QA2_DETAILS B ON A.SHIP_NO = B.SHIP_NO "
                          "LEFT OUTER JOIN %2 C ON C.SHIP_NO = A.SHIP_NO WHERE 1=1  AND A.SHIP_NO LIKE ? "
                          "ORDER BY A.SHIP_NO, B.OUTER_BOX ")
        .arg(d.concat({QStringLiteral("B.SCAN_BY"), QStringLiteral("' on'")}), d.zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST")));
}

} // namespace

// Run, lay out and export to PDF a QA2 report of 2,000 rows.
static void BM_Qa2ReportToPdf2000Rows(benchmark::State& state)
{
    QTemporaryDir dir;
    prepareDemoFolder(dir.path(), false);
    cINI ini;
    ini.setFileName(QDir(dir.path()).filePath("vesk.ini"));
    auto db = createDatabase(readSettings(ini), dir.path());
    plant::installConnectHooks(*db);
    addShipments(*db);
    bench::SilentMessages messages;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("export"));
    int pages = 0;
    for (auto _ : state) {
        reports::QA2 report;
        report.setRecordSource(qa2Query(db->dialect()), {QStringLiteral("BENCH%")});
        if (!report.run(*db, messages)) {
            state.SkipWithError("no rows");
            break;
        }
        const QString path = reporting::exportDocument(report.document(), reporting::ExportType::Pdf, folder, QStringLiteral("QA2"));
        benchmark::DoNotOptimize(QFileInfo(path).size());
        pages = static_cast<int>(report.document().pages.size());
    }
    state.counters["pages"] = pages;
    state.counters["rows"] = kShipments * kRowsPerShipment;
}
BENCHMARK(BM_Qa2ReportToPdf2000Rows)->Unit(benchmark::kMillisecond);
