#include "platform/db/dialect.h"

namespace vesk::db {

namespace {

class SqlServerDialect final : public Dialect {
public:
    explicit SqlServerDialect(PlantNames plant) : Dialect(std::move(plant)) {}
    Engine engine() const override { return Engine::SqlServer; }
    QString zqObject(const QString& name) const override { return plant().zqDatabase + QStringLiteral("..") + name; }
    QString zqFunction(const QString& name) const override { return plant().zqDatabase + QStringLiteral(".dbo.") + name; }
    QString mesView() const override { return plant().linkedServer + u'.' + plant().linkedSchema + QStringLiteral("vmes_QALE"); }
    QString cooReference() const override { return QStringLiteral("dbzq.dbo.tZQ_COOReference"); }
    QString concat(const QStringList& parts) const override { return u'(' + parts.join(QStringLiteral(" + ")) + u')'; }
    QString now() const override { return QStringLiteral("GETDATE()"); }
    QString top(int n) const override { return QStringLiteral("TOP %1 ").arg(n); }
    QString limit(int) const override { return QString(); }
    QString toInt(const QString& expr) const override { return QStringLiteral("CONVERT(int, %1)").arg(expr); }
    QString substring(const QString& expr, int start, int length) const override
    {
        return QStringLiteral("SUBSTRING(%1, %2, %3)").arg(expr).arg(start).arg(length);
    }
    QString length(const QString& expr) const override { return QStringLiteral("LEN(%1)").arg(expr); }
    QString holdLock() const override { return QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)"); }
};

class SqliteDialect final : public Dialect {
public:
    explicit SqliteDialect(PlantNames plant) : Dialect(std::move(plant)) {}
    Engine engine() const override { return Engine::SQLite; }
    QString zqObject(const QString& name) const override { return plant().zqDatabase + u'.' + name; }
    // Plant functions are registered on the connection under their own names.
    QString zqFunction(const QString& name) const override { return name; }
    QString mesView() const override { return plant().linkedServer + QStringLiteral(".vmes_QALE"); }
    QString cooReference() const override { return QString::fromLatin1(kDbzqSchema) + QStringLiteral(".tZQ_COOReference"); }
    QString concat(const QStringList& parts) const override { return u'(' + parts.join(QStringLiteral(" || ")) + u')'; }
    QString now() const override { return QStringLiteral("datetime('now', 'localtime')"); }
    QString top(int) const override { return QString(); }
    QString limit(int n) const override { return QStringLiteral(" LIMIT %1").arg(n); }
    QString toInt(const QString& expr) const override { return QStringLiteral("CAST(%1 AS INTEGER)").arg(expr); }
    QString substring(const QString& expr, int start, int length) const override
    {
        return QStringLiteral("substr(%1, %2, %3)").arg(expr).arg(start).arg(length);
    }
    QString length(const QString& expr) const override { return QStringLiteral("length(rtrim(%1))").arg(expr); }
    QString holdLock() const override { return QString(); }
};

} // namespace

std::unique_ptr<Dialect> makeSqlServerDialect(PlantNames plant)
{
    return std::make_unique<SqlServerDialect>(std::move(plant));
}

std::unique_ptr<Dialect> makeSqliteDialect(PlantNames plant)
{
    return std::make_unique<SqliteDialect>(std::move(plant));
}

} // namespace vesk::db
