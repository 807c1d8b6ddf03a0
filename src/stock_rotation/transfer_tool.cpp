#include "stock_rotation/transfer_tool.h"

#include "frame/app_state.h"
#include "frame/column_limits.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/durable_file.h"
#include "platform/errors.h"
#include "stock_rotation/schema.h"
#include "stock_rotation/xml_rowset.h"
#include "verification/schema.h"

#include <QDir>
#include <QFile>

namespace vesk::stock_rotation::transfer {

namespace {

void save(AppContext& ctx, const QString& source, const QString& sql)
{
    const db::RowSet rs = ctx.db.query(sql);
    replaceFile(savedFile(ctx, source), writeRowsetXml(rs));
}

// The import file of a source, open for reading.
class ImportFile {
public:
    ImportFile(const AppContext& ctx, const QString& source)
        : path_(importFile(ctx, source))
        , file_(path_)
    {
        if (!file_.open(QIODevice::ReadOnly))
            fail();
    }
    QFile& file() { return file_; }
    // A read error shows only as a short document: asked after the last row.
    void checkRead()
    {
        if (file_.error() != QFileDevice::NoError)
            fail();
    }

private:
    [[noreturn]] void fail()
    {
        throw FileError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path_), file_.errorString()));
    }
    QString path_;
    QFile file_;
};

// Value conversions of a column as the target stores it.
using Convert = QVariant (*)(const QVariant&);

QVariant asIs(const QVariant& v) { return v; }

QVariant dayOf(const QVariant& v)
{
    const auto dt = db::decodeDateTime(v);
    return dt ? QVariant(dt->date) : v;
}

QVariant toMinute(const QVariant& v)
{
    const auto dt = db::decodeDateTime(v);
    if (!dt)
        return v;
    return QDateTime(dt->date, QTime(dt->time.hour(), dt->time.minute()));
}

QVariant toSecond(const QVariant& v)
{
    const auto dt = db::decodeDateTime(v);
    if (!dt)
        return v;
    return QDateTime(dt->date, QTime(dt->time.hour(), dt->time.minute(), dt->time.second()));
}

struct Target {
    QString column;
    Convert convert = asIs;
};

// Rows between two reports of the progress.
constexpr int kProgressRows = 500;

int importRows(AppContext& ctx, const QString& source, const QString& table, RegisterSchema tableSchema, const QList<Target>& targets,
               const Progress& progress)
{
    ImportFile in(ctx, source);
    const QString file = source + QStringLiteral(".xml");
    // A value longer than its column is refused before anything is written:
    // SQL Server would refuse it, and the embedded database would keep it
    // whole.
    RowsetXmlReader::Limits limits;
    for (const Target& t : targets) {
        if (const int length = columnLength(tableSchema, table, t.column); length > 0)
            limits.insert(t.column, length);
    }
    RowsetXmlReader reader(&in.file(), file, limits);
    QList<int> places;
    QStringList missing, names, marks;
    for (const Target& t : targets) {
        const int c = reader.column(t.column);
        if (c < 0)
            missing << t.column;
        places << c;
        names << t.column;
        marks << QStringLiteral("?");
    }
    if (!missing.isEmpty())
        throw FileError(QStringLiteral("%1 lacks the column(s) %2.").arg(file, missing.join(QStringLiteral(", "))));
    QVector<QVariant> values;
    // A file without rows starts no transaction.
    if (!reader.next(values)) {
        in.checkRead();
        return 0;
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    const qint64 size = in.file().size();
    // All or nothing: a row the table refuses, or a fault anywhere in the
    // file, even after the last row, leaves the table as it was.
    db::Transaction tx(ctx.db);
    db::Params params;
    do {
        params.clear();
        for (int i = 0; i < targets.size(); ++i)
            params << targets[i].convert(values.at(places[i]));
        try {
            ctx.db.exec(sql, params);
        } catch (const VeskError& e) {
            throw VeskError(QStringLiteral("Row %1 of %2 was refused: %3\r\nNothing was imported.")
                                .arg(reader.rowsRead())
                                .arg(file, e.text()));
        }
        if (progress && reader.rowsRead() % kProgressRows == 0)
            progress(in.file().pos(), size);
    } while (reader.next(values));
    in.checkRead();
    tx.commit();
    if (progress)
        progress(size, size);
    return reader.rowsRead();
}

int import(AppContext& ctx, const QString& source, const QString& table, RegisterSchema tableSchema, const QList<Target>& targets,
           const Progress& progress)
{
    try {
        return importRows(ctx, source, table, tableSchema, targets, progress);
    } catch (const FileError& e) {
        // The file's fault, wherever it shows: the table is as it was.
        throw FileError(e.text() + QStringLiteral("\r\nNothing was imported."));
    }
}

} // namespace

QString savedFile(const AppContext& ctx, const QString& source)
{
    return QDir(ctx.home).filePath(source + QStringLiteral(".xml"));
}

QString importFile(const AppContext& ctx, const QString& source)
{
    return QDir(ctx.home).filePath(QStringLiteral("temp/") + source + QStringLiteral(".xml"));
}

void saveCustomers(AppContext& ctx)
{
    save(ctx, QStringLiteral("vqa2_zq_customer_master"), QStringLiteral("SELECT * FROM vqa2_zq_customer_master ORDER BY cust_id"));
}

void saveQa2Details(AppContext& ctx)
{
    save(ctx, QStringLiteral("tQA2_QA2_DETAILS"), QStringLiteral("SELECT * FROM tQA2_QA2_DETAILS"));
}

void saveMesView(AppContext& ctx)
{
    save(ctx, QStringLiteral("vmes_QALE"),
         QStringLiteral("SELECT INVOICE_NO, LINE_ITEM, CUST_ID, DEVICE_TYPE, SALES_ORDER, SHIP_DATE FROM %1")
             .arg(ctx.db.dialect().mesView()));
}

void importCustomers(AppContext& ctx)
{
    ImportFile in(ctx, QStringLiteral("vqa2_zq_customer_master"));
    RowsetXmlReader reader(&in.file(), QStringLiteral("vqa2_zq_customer_master.xml"));
    QVector<QVariant> row;
    while (reader.next(row)) {
    }
    in.checkRead();
}

int importQa2Details(AppContext& ctx, const Progress& progress)
{
    return import(ctx, QStringLiteral("tQA2_QA2_DETAILS"), QStringLiteral("tQA2_QA2_DETAILS"), verification::registerSchema,
                  {{QStringLiteral("SHIP_NO")}, {QStringLiteral("OUTER_BOX")}, {QStringLiteral("BOX_ID")}, {QStringLiteral("LOT_NO")},
                   {QStringLiteral("QTY")}, {QStringLiteral("SCAN_BY")}, {QStringLiteral("CREATE_DATE"), toSecond}},
                  progress);
}

int importMesView(AppContext& ctx, const Progress& progress)
{
    // The rows go into the program's own table of that name, not into the
    // manufacturing system's view behind the linked server.
    return import(ctx, QStringLiteral("vmes_QALE"), QStringLiteral("vmes_QALE"), registerSchema,
                  {{QStringLiteral("SHIP_REQ_ID")}, {QStringLiteral("INVOICE_NO")}, {QStringLiteral("QEL_LOT_NO")},
                   {QStringLiteral("LINE_ITEM")}, {QStringLiteral("CUST_ID")}, {QStringLiteral("DEVICE_TYPE")},
                   {QStringLiteral("SALES_ORDER")}, {QStringLiteral("SHIP_DATE"), dayOf}, {QStringLiteral("LOT_QTY")},
                   {QStringLiteral("TOTAL_QTY")}, {QStringLiteral("USER_ID")}, {QStringLiteral("TIMEPRINT"), toMinute},
                   {QStringLiteral("BOX_ID")}},
                  progress);
}

} // namespace vesk::stock_rotation::transfer
