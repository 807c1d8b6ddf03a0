/*
 * Supplies the two engine variants of Dialect, one for SQL Server and one for the embedded SQLite
 * engine, each made by its factory function from the plant names. Every override returns a
 * fragment of SQL text or a converted value that callers splice into otherwise shared statements,
 * so one statement text serves both engines. The plant names are passed to the base constructor
 * and read back through plant(). procedureCall is shared by both engines and writes the ODBC call
 * escape.
 */
#include "platform/db/dialect.h"

#include "platform/db/schema.h"
#include "platform/db/sqlite_support.h"

#include <QDate>
#include <QDateTime>

namespace vesk::db {

namespace {

class SqlServerDialect final : public Dialect {
public:
    explicit SqlServerDialect(PlantNames plant) : Dialect(std::move(plant)) {}
    Engine engine() const override { return Engine::SqlServer; }
    // The double dot takes the database's default schema: database "ZQ" and name "tLots" give
    // "ZQ..tLots".
    QString zqObject(const QString& name) const override { return plant().zqDatabase + QStringLiteral("..") + name; }
    QString zqFunction(const QString& name) const override { return plant().zqDatabase + QStringLiteral(".dbo.") + name; }
    // linkedSchema carries its own trailing dot, so server "MES" and schema "MESDB.dbo." give
    // "MES.MESDB.dbo.vmes_QALE".
    QString mesView() const override { return plant().linkedServer + u'.' + plant().linkedSchema + QStringLiteral("vmes_QALE"); }
    QString cooReference() const override { return QStringLiteral("dbzq.dbo.tZQ_COOReference"); }
    QString concat(const QStringList& parts) const override { return u'(' + parts.join(QStringLiteral(" + ")) + u')'; }
    QString now() const override { return QStringLiteral("GETDATE()"); }
    // The trailing blank lets callers write "SELECT " + top(5) + columns, giving "SELECT TOP 5
    // columns"; limit() is then empty, so a caller may place both calls and only one of them adds
    // text.
    QString top(int n) const override { return QStringLiteral("TOP %1 ").arg(n); }
    QString limit(int) const override { return QString(); }
    QString toInt(const QString& expr) const override { return QStringLiteral("CONVERT(int, %1)").arg(expr); }
    QString substring(const QString& expr, int start, int length) const override
    {
        return QStringLiteral("SUBSTRING(%1, %2, %3)").arg(expr).arg(start).arg(length);
    }
    // LEN already leaves out trailing blanks; the SQLite variant needs rtrim to give the same
    // count.
    QString length(const QString& expr) const override { return QStringLiteral("LEN(%1)").arg(expr); }
    QString holdLock() const override { return QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)"); }
    QString insertReturningIdentity(const QString& insert) const override
    {
        // NOCOUNT keeps the INSERT from reporting a row count, so the identity row is the first
        // result read; SCOPE_IDENTITY takes the identity made in this batch.
        return QStringLiteral("SET NOCOUNT ON; ") + insert + QStringLiteral("; SELECT CAST(SCOPE_IDENTITY() AS bigint)");
    }
    // Empty because insertReturningIdentity already returns the identity.
    QString lastIdentity() const override { return QString(); }
    QVariant bindable(const QVariant& value) const override { return value; }
    QString columnType(const Column& c) const override
    {
        switch (c.type) {
        case ColumnType::Text:
            return QStringLiteral("varchar(%1)").arg(c.length);
        case ColumnType::Int:
            return QStringLiteral("int");
        case ColumnType::BigInt:
            return QStringLiteral("bigint");
        case ColumnType::Bit:
            return QStringLiteral("bit");
        case ColumnType::DateTime:
            return QStringLiteral("datetime");
        case ColumnType::Date:
            return QStringLiteral("date");
        case ColumnType::Decimal:
            return QStringLiteral("decimal(%1, %2)").arg(c.precision).arg(c.scale);
        case ColumnType::Identity:
            return QStringLiteral("int IDENTITY(1,1) PRIMARY KEY");
        case ColumnType::Computed:
            return QStringLiteral("AS (%1)").arg(c.expression);
        }
        return QString();
    }
};

class SqliteDialect final : public Dialect {
public:
    explicit SqliteDialect(PlantNames plant) : Dialect(std::move(plant)) {}
    Engine engine() const override { return Engine::SQLite; }
    // On this engine the ZQ database is an attached schema, so the name is "schema.name".
    QString zqObject(const QString& name) const override { return plant().zqDatabase + u'.' + name; }
    // Plant functions are registered on the connection under their own names.
    QString zqFunction(const QString& name) const override { return name; }
    // The linked server is an attach name here, and the schema prefix is not used.
    QString mesView() const override { return plant().linkedServer + QStringLiteral(".vmes_QALE"); }
    QString cooReference() const override { return QString::fromLatin1(kDbzqSchema) + QStringLiteral(".tZQ_COOReference"); }
    QString concat(const QStringList& parts) const override { return u'(' + parts.join(QStringLiteral(" || ")) + u')'; }
    // 'localtime' gives the workstation's wall-clock time, as GETDATE gives the server's; without
    // it the engine returns UTC.
    QString now() const override { return QStringLiteral("datetime('now', 'localtime')"); }
    QString top(int) const override { return QString(); }
    QString limit(int n) const override { return QStringLiteral(" LIMIT %1").arg(n); }
    QString toInt(const QString& expr) const override { return QStringLiteral("CAST(%1 AS INTEGER)").arg(expr); }
    QString substring(const QString& expr, int start, int length) const override
    {
        return QStringLiteral("substr(%1, %2, %3)").arg(expr).arg(start).arg(length);
    }
    // rtrim makes length() leave out trailing blanks, as LEN does on SQL Server.
    QString length(const QString& expr) const override { return QStringLiteral("length(rtrim(%1))").arg(expr); }
    QString holdLock() const override { return QString(); }
    // The INSERT is run alone and the caller then runs lastIdentity() on the same connection.
    QString insertReturningIdentity(const QString& insert) const override { return insert; }
    QString lastIdentity() const override { return QStringLiteral("SELECT last_insert_rowid()"); }
    QVariant bindable(const QVariant& v) const override
    {
        if (v.isNull())
            return v;
        switch (v.typeId()) {
        case QMetaType::QDateTime:
            // Dates go in as ISO text, the form decodeDateTime reads back from the TEXT columns
            // below; milliseconds are not kept.
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::Bool:
            // Booleans are stored as 1 or 0 in the INTEGER columns that Bit maps to.
            return v.toBool() ? 1 : 0;
        case QMetaType::QString:
            // Texts are kept without trailing blanks, so that NOCASE compares
            // them as SQL Server does.
            return keyText(v.toString());
        default:
            return v;
        }
    }
    QString columnType(const Column& c) const override
    {
        switch (c.type) {
        case ColumnType::Text:
            return QStringLiteral("TEXT COLLATE ") + QString::fromLatin1(kKeyTextCollation);
        case ColumnType::Int:
        case ColumnType::BigInt:
        case ColumnType::Bit:
            return QStringLiteral("INTEGER");
        case ColumnType::DateTime:
        case ColumnType::Date:
            return QStringLiteral("TEXT");
        case ColumnType::Decimal:
            return QStringLiteral("NUMERIC");
        case ColumnType::Identity:
            return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        case ColumnType::Computed:
            // A VIRTUAL column is computed when it is read and is not stored.
            return QStringLiteral("NUMERIC GENERATED ALWAYS AS (%1) VIRTUAL").arg(c.expression);
        }
        return QString();
    }
};

} // namespace

// Builds one '?' per argument: ("p", 2, true) gives "{? = call p(?, ?)}", and ("p", 0, false)
// gives "{call p()}".
QString Dialect::procedureCall(const QString& procedure, int arguments, bool returnsValue) const
{
    QStringList marks;
    for (int i = 0; i < arguments; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("{%1call %2(%3)}")
        .arg(returnsValue ? QStringLiteral("? = ") : QString(), procedure, marks.join(QStringLiteral(", ")));
}

std::unique_ptr<Dialect> makeSqlServerDialect(PlantNames plant)
{
    return std::make_unique<SqlServerDialect>(std::move(plant));
}

std::unique_ptr<Dialect> makeSqliteDialect(PlantNames plant)
{
    return std::make_unique<SqliteDialect>(std::move(plant));
}

} // namespace vesk::db
