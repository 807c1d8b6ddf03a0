#include "platform/db/schema.h"

#include "platform/db/database.h"
#include "platform/db/dialect.h"
#include "platform/db/preparation_mark.h"
#include "platform/errors.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>

namespace vesk::db {

Column text(const QString& name, int length, bool notNull) { return {name, ColumnType::Text, length, 0, 0, notNull, {}, {}}; }
Column integer(const QString& name, bool notNull) { return {name, ColumnType::Int, 0, 0, 0, notNull, {}, {}}; }
Column bigInteger(const QString& name) { return {name, ColumnType::BigInt, 0, 0, 0, false, {}, {}}; }
Column bit(const QString& name) { return {name, ColumnType::Bit, 0, 0, 0, false, {}, {}}; }
Column dateTime(const QString& name) { return {name, ColumnType::DateTime, 0, 0, 0, false, {}, {}}; }
Column date(const QString& name) { return {name, ColumnType::Date, 0, 0, 0, false, {}, {}}; }
Column decimal(const QString& name, int precision, int scale) { return {name, ColumnType::Decimal, 0, precision, scale, false, {}, {}}; }
Column identity(const QString& name) { return {name, ColumnType::Identity, 0, 0, 0, true, {}, {}}; }
Column computed(const QString& name, const QString& expression)
{
    Column c{name, ColumnType::Computed, 0, 0, 0, false, {}, {}};
    c.expression = expression;
    return c;
}

Column withDefault(Column c, const QString& literal)
{
    c.defaultValue = literal;
    return c;
}

void SchemaRegistry::add(const QString& group, Table table)
{
    entries_.append({group, std::move(table)});
}

QStringList SchemaRegistry::groups() const
{
    QStringList out;
    for (const auto& e : entries_) {
        if (!out.contains(e.first))
            out << e.first;
    }
    return out;
}

QList<Table> SchemaRegistry::tables(const QString& group) const
{
    QList<Table> out;
    for (const auto& e : entries_) {
        if (e.first == group)
            out << e.second;
    }
    return out;
}

const Table* SchemaRegistry::find(const QString& name) const
{
    for (const auto& e : entries_) {
        if (e.second.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e.second;
    }
    return nullptr;
}

namespace {

const Dialect& sqlite()
{
    static const std::unique_ptr<Dialect> d = makeSqliteDialect({});
    return *d;
}

const Dialect& sqlServer()
{
    static const std::unique_ptr<Dialect> d = makeSqlServerDialect({});
    return *d;
}

// An index as the embedded engine keeps its definition: the statement
// without IF NOT EXISTS and without the schema's name.
QString indexDefinition(const Table& table, const Index& ix, const QString& prefix = QString())
{
    return QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)%6")
        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), prefix, ix.name, table.name, ix.columns.join(QStringLiteral(", ")),
             ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where);
}

QString createIndex(const Table& table, const Index& ix, const QString& prefix)
{
    return indexDefinition(table, ix, QStringLiteral("IF NOT EXISTS ") + prefix);
}

QString tableDdl(const Table& table, const QString& prefix)
{
    QStringList cols;
    for (const Column& c : table.columns) {
        QString def = c.name + u' ' + sqlite().columnType(c);
        if (c.notNull && c.type != ColumnType::Identity)
            def += QStringLiteral(" NOT NULL");
        if (!c.defaultValue.isEmpty())
            def += QStringLiteral(" DEFAULT ") + c.defaultValue;
        cols << def;
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1%2 (\n    %3\n)").arg(prefix, table.name, cols.join(QStringLiteral(",\n    ")));
}

} // namespace

QStringList sqliteDdl(const Table& table, const QString& schema)
{
    const QString prefix = schema.isEmpty() ? QString() : schema + u'.';
    QStringList out{tableDdl(table, prefix)};
    for (const Index& ix : table.indexes)
        out << createIndex(table, ix, prefix);
    return out;
}

SchemaWork schemaWork(Database& db, const QList<Table>& tables, const QString& schema)
{
    const QString prefix = schema.isEmpty() ? QString() : schema + u'.';
    // What the file holds: its tables, and each index's definition by name.
    QSet<QString> present;
    QHash<QString, QString> indexes;
    const RowSet rows = db.query(QStringLiteral("SELECT type, name, sql FROM %1sqlite_master WHERE type IN ('table', 'index')").arg(prefix));
    for (int r = 0; r < rows.size(); ++r) {
        const QString name = rows.text(r, 1).toLower();
        if (rows.text(r, 0) == QLatin1String("table"))
            present.insert(name);
        else
            indexes.insert(name, rows.text(r, 2));
    }
    SchemaWork work;
    for (const Table& t : tables) {
        if (!present.contains(t.name.toLower())) {
            work.statements << sqliteDdl(t, schema);
            continue;
        }
        ++work.tablesThere;
        // An index missing, or defined otherwise than now, is built over the
        // rows that are there: what takes time on a table of years.
        std::optional<bool> hasRows;
        for (const Index& ix : t.indexes) {
            const auto stored = indexes.constFind(ix.name.toLower());
            if (stored != indexes.cend() && stored->simplified() == indexDefinition(t, ix).simplified())
                continue;
            if (stored != indexes.cend())
                work.statements << QStringLiteral("DROP INDEX IF EXISTS %1%2").arg(prefix, ix.name);
            work.statements << createIndex(t, ix, prefix);
            if (!hasRows)
                hasRows = !db.query(QStringLiteral("SELECT 1 FROM %1%2 LIMIT 1").arg(prefix, t.name)).isEmpty();
            if (*hasRows)
                work.indexesOverRows << ix.name;
        }
    }
    return work;
}

namespace {

// Splits `condition` at the ANDs that stand outside quotes and brackets;
// nothing when an OR stands anywhere outside quotes.
std::optional<QStringList> conjuncts(const QString& condition)
{
    static const QRegularExpression word(QStringLiteral("^(AND|OR)\\b"), QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QString part;
    bool quoted = false;
    int depth = 0;
    for (qsizetype i = 0; i < condition.size(); ++i) {
        const QChar c = condition.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted) {
            depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
            const bool atWordStart = i == 0 || !(condition.at(i - 1).isLetterOrNumber() || condition.at(i - 1) == u'_');
            const QRegularExpressionMatch m = atWordStart ? word.match(QStringView(condition).mid(i)) : QRegularExpressionMatch();
            if (m.hasMatch()) {
                if (m.captured(1).compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0)
                    return std::nullopt;
                if (depth == 0) {
                    out << part.trimmed();
                    part.clear();
                    i += 2;
                    continue;
                }
            }
        }
        part += c;
    }
    out << part.trimmed();
    return out;
}

} // namespace

bool sqlServerTakesFilter(const Table& table, const QString& condition)
{
    // What a filtered index takes: a column compared with a constant, IS
    // [NOT] NULL, or IN a list of constants, joined by AND. No function, no
    // expression, no second column, no OR.
    static const QString constant = QStringLiteral("(?:N?'(?:[^']|'')*'|[+-]?\\d+(?:\\.\\d+)?)");
    static const QRegularExpression simple(
        QStringLiteral("^\\(*\\s*\\[?(\\w+)\\]?\\s*(?:(?:=|<>|!=|>=|<=|>|<)\\s*%1|\\s+IS\\s+(?:NOT\\s+)?NULL"
                       "|\\s+IN\\s*\\(\\s*%1(?:\\s*,\\s*%1)*\\s*\\))\\s*\\)*$")
            .arg(constant),
        QRegularExpression::CaseInsensitiveOption);
    const std::optional<QStringList> parts = conjuncts(condition);
    if (!parts)
        return false;
    for (const QString& part : *parts) {
        const QRegularExpressionMatch m = simple.match(part);
        if (!m.hasMatch() || part.count(u'(') != part.count(u')'))
            return false;
        const auto column = std::find_if(table.columns.cbegin(), table.columns.cend(), [&](const Column& c) {
            return c.name.compare(m.captured(1), Qt::CaseInsensitive) == 0;
        });
        if (column == table.columns.cend() || column->type == ColumnType::Computed)
            return false;
    }
    return true;
}

QString sqlServerScript(const QString& group, const QList<Table>& tables)
{
    QString out;
    out += QStringLiteral("-- Tables of %1, for SQL Server. Written by vesk_sqlserver_schema; do not edit by hand.\n").arg(group);
    out += QStringLiteral("-- Run in the program's database; run again after an upgrade, it adds the tables and indexes that are\n"
                          "-- missing and changes nothing else. The program never alters a production schema.\n"
                          "--\n"
                          "-- Before running it on a database in use:\n"
                          "-- - Each missing index is built offline over every row its table holds, which may be years of\n"
                          "--   rows: while it builds, every write to that table waits (the program's saves included).\n"
                          "--   Run it when the warehouse does not work.\n"
                          "-- - A UNIQUE index is not built while its table holds two rows with the same key: its CREATE\n"
                          "--   fails, the batches after it still run, and that index stays missing. The query in the\n"
                          "--   comment above each UNIQUE index lists such rows: settle them (keep one row of each key),\n"
                          "--   then run the script again.\n\n");
    for (const Table& t : tables) {
        QStringList cols;
        for (const Column& c : t.columns) {
            QString def = c.name + u' ' + sqlServer().columnType(c);
            if (c.notNull && c.type != ColumnType::Identity)
                def += QStringLiteral(" NOT NULL");
            else if (c.type != ColumnType::Identity && c.type != ColumnType::Computed)
                def += QStringLiteral(" NULL");
            if (!c.defaultValue.isEmpty())
                def += QStringLiteral(" DEFAULT ") + c.defaultValue;
            cols << def;
        }
        out += QStringLiteral("IF OBJECT_ID(N'dbo.%1', N'U') IS NULL\nBEGIN\n    CREATE TABLE dbo.%1 (\n        %2\n    );\nEND\nGO\n")
                   .arg(t.name, cols.join(QStringLiteral(",\n        ")));
        // Each index on its own, so that a table made by an earlier script
        // gets the indexes added since.
        for (const Index& ix : t.indexes) {
            QString filter;
            if (!ix.where.isEmpty()) {
                if (sqlServerTakesFilter(t, ix.where))
                    filter = QStringLiteral(" WHERE ") + ix.where;
                else if (ix.unique)
                    // Without its condition the index would refuse rows that
                    // the program writes.
                    throw VeskError(QStringLiteral("The unique index %1 of %2 has a condition that SQL Server does not take in "
                                                   "a filtered index: %3")
                                        .arg(ix.name, t.name, ix.where));
                else
                    // The index serves the same statements over every row.
                    out += QStringLiteral("-- %1 covers every row here: SQL Server takes no filter such as %2\n").arg(ix.name, ix.where);
            }
            const QString columns = ix.columns.join(QStringLiteral(", "));
            if (ix.unique)
                out += QStringLiteral("-- Rows with the same key: SELECT %1, COUNT(*) FROM dbo.%2%3 GROUP BY %1 HAVING COUNT(*) > 1;\n")
                           .arg(columns, t.name, filter);
            out += QStringLiteral("IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.%3') AND name = N'%2')\n"
                                  "    CREATE %1INDEX %2 ON dbo.%3 (%4)%5;\nGO\n")
                       .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), ix.name, t.name, columns, filter);
        }
        out += u'\n';
    }
    return out;
}

namespace {

// The file of `schema` (empty: the program's own) as the connection's
// settings name it.
QString fileOf(const Database& db, const QString& schema)
{
    for (const Attachment& a : db.config().attachments) {
        if (a.schema.compare(schema, Qt::CaseInsensitive) == 0)
            return a.file;
    }
    return db.config().sqliteFile;
}

} // namespace

void createMissingTables(Database& db, const QList<Table>& tables, const QString& schema)
{
    // A file that is current costs this one read of its definitions.
    const SchemaWork first = schemaWork(db, tables, schema);
    if (first.statements.isEmpty())
        return;
    // Tables are added to a file of the program (an upgrade), never made in
    // a file that only bears its name: an empty one would become a new
    // database with the default administrator.
    if (first.tablesThere == 0 && !db.config().createMissingFiles) {
        const QString file = fileOf(db, schema);
        throw ForeignFileError(holdsNoTableFinding(file), file);
    }
    // Other workstations may be starting too: the definitions are read again
    // under the write lock, so that only the first to take it does what is
    // still missing, and the others find it done.
    Transaction tx(db);
    const SchemaWork work = schemaWork(db, tables, schema);
    std::optional<PreparationMark> mark;
    if (!work.indexesOverRows.isEmpty()) {
        if (db.engine() == Engine::SQLite)
            mark.emplace(db);
        db.noteLongWork();
    }
    // An index is replaced whole or not at all.
    for (const QString& stmt : work.statements)
        db.exec(stmt);
    tx.commit();
}

void createMissingTables(Database& db, const SchemaRegistry& registry)
{
    QList<Table> all;
    for (const auto& e : registry.entries())
        all << e.second;
    createMissingTables(db, all, QString());
}

} // namespace vesk::db
