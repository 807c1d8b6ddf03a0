#include "stock_rotation/transfer_tool.h"

#include "frame/app_state.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/durable_file.h"
#include "platform/errors.h"
#include "stock_rotation/xml_rowset.h"

#include <QDir>
#include <QFile>

namespace vesk::stock_rotation::transfer {

namespace {

void save(AppContext& ctx, const QString& source, const QString& sql)
{
    const db::RowSet rs = ctx.db.query(sql);
    replaceFile(savedFile(ctx, source), writeRowsetXml(rs));
}

db::RowSet readImport(AppContext& ctx, const QString& source)
{
    const QString path = importFile(ctx, source);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    return readRowsetXml(data, source + QStringLiteral(".xml"));
}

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

int import(AppContext& ctx, const QString& source, const QString& table, const QList<Target>& targets)
{
    const db::RowSet rs = readImport(ctx, source);
    const QString file = source + QStringLiteral(".xml");
    QList<int> places;
    QStringList missing, names, marks;
    for (const Target& t : targets) {
        const int c = rs.column(t.column);
        if (c < 0)
            missing << t.column;
        places << c;
        names << t.column;
        marks << QStringLiteral("?");
    }
    if (!missing.isEmpty())
        throw FileError(QStringLiteral("%1 lacks the column(s) %2. Nothing was imported.").arg(file, missing.join(QStringLiteral(", "))));
    if (rs.isEmpty())
        return 0;
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    int row = 0;
    try {
        db::Transaction tx(ctx.db);
        for (row = 0; row < rs.size(); ++row) {
            db::Params values;
            for (int i = 0; i < targets.size(); ++i)
                values << targets[i].convert(rs.value(row, places[i]));
            ctx.db.exec(sql, values);
        }
        tx.commit();
    } catch (const VeskError& e) {
        ctx.db.rollbackAll();
        throw VeskError(QStringLiteral("Row %1 of %2 of %3 was refused: %4\r\nNothing was imported.")
                            .arg(row + 1)
                            .arg(rs.size())
                            .arg(file, e.text()));
    }
    return rs.size();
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
    readImport(ctx, QStringLiteral("vqa2_zq_customer_master"));
}

int importQa2Details(AppContext& ctx)
{
    return import(ctx, QStringLiteral("tQA2_QA2_DETAILS"), QStringLiteral("tQA2_QA2_DETAILS"),
                  {{QStringLiteral("SHIP_NO")}, {QStringLiteral("OUTER_BOX")}, {QStringLiteral("BOX_ID")}, {QStringLiteral("LOT_NO")},
                   {QStringLiteral("QTY")}, {QStringLiteral("SCAN_BY")}, {QStringLiteral("CREATE_DATE"), toSecond}});
}

int importMesView(AppContext& ctx)
{
    // The rows go into the object of that name that the program's own
    // connection sees, not through the linked server.
    return import(ctx, QStringLiteral("vmes_QALE"), QStringLiteral("vmes_QALE"),
                  {{QStringLiteral("SHIP_REQ_ID")}, {QStringLiteral("INVOICE_NO")}, {QStringLiteral("QEL_LOT_NO")},
                   {QStringLiteral("LINE_ITEM")}, {QStringLiteral("CUST_ID")}, {QStringLiteral("DEVICE_TYPE")},
                   {QStringLiteral("SALES_ORDER")}, {QStringLiteral("SHIP_DATE"), dayOf}, {QStringLiteral("LOT_QTY")},
                   {QStringLiteral("TOTAL_QTY")}, {QStringLiteral("USER_ID")}, {QStringLiteral("TIMEPRINT"), toMinute},
                   {QStringLiteral("BOX_ID")}});
}

} // namespace vesk::stock_rotation::transfer
