// The transfer tool's "Import vmes_QALE" of a large generated file (50,000
// and 250,000 rows, about 15 and 75 MB): the peak memory of one import above
// the program, measured in a fresh process of this program, and its time.
#include "transfer_bench.h"

#include "bench_support.h"
#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "platform/db/database.h"
#include "stock_rotation/transfer_tool.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace vesk;

namespace {

// A rowset file of the view's thirteen columns, written row by row.
void writeMesFile(const QString& path, int rows)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    const QString s = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
    const QString dt = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
    const QString rs = QStringLiteral("urn:schemas-microsoft-com:rowset");
    const QString z = QStringLiteral("#RowsetSchema");
    QXmlStreamWriter w(&f);
    // Declared before the first start element, the four prefixes land on the root xml element, so
    // every later element or attribute written with one of these URIs is given its prefix (s, dt,
    // rs or z) rather than a declaration of its own.
    w.writeNamespace(s, QStringLiteral("s"));
    w.writeNamespace(dt, QStringLiteral("dt"));
    w.writeNamespace(rs, QStringLiteral("rs"));
    w.writeNamespace(z, QStringLiteral("z"));
    w.writeStartElement(QStringLiteral("xml"));
    w.writeStartElement(s, QStringLiteral("Schema"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    w.writeStartElement(s, QStringLiteral("ElementType"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    // The rs:number of each column follows this order, counted from 1 by the pre-increment below:
    // SHIP_REQ_ID is 1 and BOX_ID is 13.
    const std::pair<const char*, const char*> columns[] = {
        {"SHIP_REQ_ID", "string"}, {"INVOICE_NO", "string"}, {"QEL_LOT_NO", "string"}, {"LINE_ITEM", "string"},
        {"CUST_ID", "string"},     {"DEVICE_TYPE", "string"}, {"SALES_ORDER", "string"}, {"SHIP_DATE", "dateTime"},
        {"LOT_QTY", "string"},     {"TOTAL_QTY", "int"},      {"USER_ID", "string"},     {"TIMEPRINT", "dateTime"},
        {"BOX_ID", "string"},
    };
    int number = 0;
    for (const auto& [name, type] : columns) {
        w.writeStartElement(s, QStringLiteral("AttributeType"));
        w.writeAttribute(QStringLiteral("name"), QLatin1String(name));
        w.writeAttribute(rs, QStringLiteral("number"), QString::number(++number));
        // The dt:type attribute goes onto the empty datatype element, which closes itself, so the
        // writeEndElement that follows closes AttributeType.
        w.writeEmptyElement(s, QStringLiteral("datatype"));
        w.writeAttribute(dt, QStringLiteral("type"), QLatin1String(type));
        w.writeEndElement();
    }
    w.writeEndElement(); // ElementType
    w.writeEndElement(); // Schema
    w.writeStartElement(rs, QStringLiteral("data"));
    for (int r = 0; r < rows; ++r) {
        // Every 200 consecutive rows share one ship request, invoice and sales order: rows 0 to
        // 199 are ship 0 and row 399 is ship 1, so 50,000 rows give ships 0 to 249.
        const int ship = r / 200;
        w.writeEmptyElement(z, QStringLiteral("row"));
        // Zero-padded to ten digits: ship 1 gives "SR26120000000001".
        w.writeAttribute(QStringLiteral("SHIP_REQ_ID"), QStringLiteral("SR2612%1").arg(ship, 10, 10, QLatin1Char('0')));
        w.writeAttribute(QStringLiteral("INVOICE_NO"), QStringLiteral("INV2612%1").arg(ship, 5, 10, QLatin1Char('0')));
        // 25 rows per lot, padded to five digits: row 30 is lot 1, "KY2600001A".
        w.writeAttribute(QStringLiteral("QEL_LOT_NO"), QStringLiteral("KY26%1A").arg(r / 25, 5, 10, QLatin1Char('0')));
        w.writeAttribute(QStringLiteral("LINE_ITEM"), QStringLiteral("10"));
        w.writeAttribute(QStringLiteral("CUST_ID"), QStringLiteral("KY"));
        w.writeAttribute(QStringLiteral("DEVICE_TYPE"), QStringLiteral("QX-2209-TSSOP-20"));
        w.writeAttribute(QStringLiteral("SALES_ORDER"), QStringLiteral("SO-2612-%1").arg(ship));
        w.writeAttribute(QStringLiteral("SHIP_DATE"), QStringLiteral("2026-12-23T00:00:00"));
        w.writeAttribute(QStringLiteral("LOT_QTY"), QStringLiteral("500"));
        w.writeAttribute(QStringLiteral("TOTAL_QTY"), QStringLiteral("100000"));
        w.writeAttribute(QStringLiteral("USER_ID"), QStringLiteral("MES01"));
        w.writeAttribute(QStringLiteral("TIMEPRINT"), QStringLiteral("2026-12-20T14:05:59"));
        // The lot and the seven-digit row number together give each row its own box: row 30 gives
        // "3SKY2600001A0000030".
        w.writeAttribute(QStringLiteral("BOX_ID"), QStringLiteral("3SKY26%1A%2").arg(r / 25, 5, 10, QLatin1Char('0')).arg(r, 7, 10, QLatin1Char('0')));
    }
    w.writeEndElement(); // data
    w.writeEndElement(); // xml
    // Closes any element still open and ends the document; the QFile closes when it goes out of
    // scope.
    w.writeEndDocument();
}

// A program folder whose temp/vmes_QALE.xml holds `rows` rows, and its database.
struct TransferData {
    // The order of these members matters: `dir` is declared first, so the temporary folder exists
    // before `home` copies its path.
    QTemporaryDir dir;
    QString home = dir.path();
    qint64 fileBytes = 0;

    explicit TransferData(int rows)
    {
        QDir(home).mkpath(QStringLiteral("temp"));
        // The handle this returns is dropped here; the child process opens the folder's database
        // again in transferPeakRun.
        bench::emptyDatabase(home);
        const QString file = QDir(home).filePath(QStringLiteral("temp/vmes_QALE.xml"));
        writeMesFile(file, rows);
        // Kept for the file_MB counter.
        fileBytes = QFileInfo(file).size();
    }
};

TransferData& dataFor(int rows)
{
    // One data set per row count for the life of the process, so each file is generated once
    // however often the benchmark runs; the temporary folders go when the statics are destroyed.
    static std::map<int, std::unique_ptr<TransferData>> sets;
    // operator[] inserts an empty pointer on the first lookup of a count, which the check below
    // fills.
    auto& set = sets[rows];
    if (!set)
        set = std::make_unique<TransferData>(rows);
    return *set;
}

struct ChildRun {
    // Every -1 marks a child that failed or printed something else; a rows of -1 never equals a
    // requested count, so the benchmark then skips.
    double extraMb = -1; // peak above the process before it opened the database
    double ms = -1;
    int rows = -1;
};

ChildRun importInFreshProcess(const QString& home)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child is this same executable, given the program folder through --transfer-peak=, so its
    // peak memory holds only its start-up and one import and nothing from earlier benchmarks; its
    // stderr is forwarded here.
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--transfer-peak=") + home});
    ChildRun out;
    // A child still running after ten minutes (600,000 ms), or one that exits with a non-zero
    // status, leaves every field at -1.
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return out;
    const QStringList parts = QString::fromLatin1(p.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    // The four fields transferPeakRun prints, in KB, KB, ms and rows: before 40960 and peak 143360
    // give (143360 - 40960) / 1024 = 100 MB. Any other field count leaves the defaults.
    if (parts.size() == 4) {
        out.extraMb = (parts[1].toDouble() - parts[0].toDouble()) / 1024.0;
        out.ms = parts[2].toDouble();
        out.rows = parts[3].toInt();
    }
    return out;
}

} // namespace

namespace vesk::bench {

int transferPeakRun(const QString& home)
{
    // Resident memory before the database is opened, the base that the peak is measured against.
    const long before = bench::statusKb("VmRSS");
    auto db = emptyDatabase(home);
    // Each run imports into an empty table.
    db->exec(QStringLiteral("DELETE FROM vmes_QALE"));
    SilentMessages messages;
    // This edition is the only one in the descriptors with stockRotation set.
    AppContext ctx{*db, messages, editions::vesk10092013, home, {}};
    QElapsedTimer t;
    // The timer starts after the open and the DELETE, so import_ms covers the import alone.
    t.start();
    int rows = 0;
    try {
        rows = stock_rotation::transfer::importMesView(ctx, [](qint64, qint64) {});
    } catch (const std::exception& e) {
        // The message reaches the parent through its forwarded error channel; exit status 1 makes
        // the parent keep its -1 defaults.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    // VmHWM is the process's peak resident size since it started, which the parent reduces by
    // `before`.
    std::printf("%ld %ld %.1f %d\n", before, bench::statusKb("VmHWM"), ms, rows);
    return 0;
}

} // namespace vesk::bench

// One import of the generated file in a fresh process: its peak memory above
// the program and its time.
static void BM_TransferImportVmesQale(benchmark::State& state)
{
    // The row count comes from Arg below, so each argument has its own file.
    const int rows = static_cast<int>(state.range(0));
    TransferData& data = dataFor(rows);
    ChildRun run;
    // With Iterations(1) this loop runs once, and `run` holds that child's result for the
    // counters.
    for (auto _ : state) {
        run = importInFreshProcess(data.home);
        if (run.rows != rows) {
            state.SkipWithError("the import failed");
            return;
        }
    }
    state.counters["file_MB"] = data.fileBytes / (1024.0 * 1024.0);
    state.counters["import_ms"] = run.ms;
    state.counters["extra_MB"] = run.extraMb;
    bench::reportMemory(QStringLiteral("transfer_import"), rows, run.extraMb);
}
BENCHMARK(BM_TransferImportVmesQale)->Arg(50000)->Arg(250000)->Iterations(1)->Unit(benchmark::kMillisecond);
