/*
 * Rewrites the tables of each given schema whose stored definition names the legacy key-text
 * collation, so that they use the current one. Each table is renamed aside and made again from its
 * definition with the collation name replaced. Its rows are copied across, with trailing blanks
 * trimmed from text values. The old table is then dropped, its indexes are made again, and its
 * autoincrement counter is restored. Each schema is done in one transaction, under a preparation
 * mark and the long-work notice.
 */
#include "platform/db/sqlite_layout.h"

#include "platform/db/database.h"
#include "platform/db/preparation_mark.h"
#include "platform/db/sqlite_support.h"

#include <QRegularExpression>

namespace vesk::db {

namespace {

QString currentCollation(QString sql)
{
    // Replaces every occurrence of the legacy name, whatever its letter case.
    return sql.replace(QString::fromLatin1(kLegacyKeyTextCollation), QString::fromLatin1(kKeyTextCollation),
                       Qt::CaseInsensitive);
}

// "CREATE TABLE name (" / "CREATE [UNIQUE] INDEX name ON" with the schema in
// front of the name, as the file stores them without it.
QString inSchema(const QString& sql, const QString& schema)
{
    // Inserts the schema just after the keywords. For example, "CREATE UNIQUE INDEX ix ON t" with
    // schema "\"aux\"" becomes "CREATE UNIQUE INDEX \"aux\".ix ON t". Text that does not match is
    // left unchanged.
    static const QRegularExpression head(QStringLiteral("^(CREATE\\s+(?:UNIQUE\\s+)?(?:TABLE|INDEX)\\s+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    const QRegularExpressionMatch m = head.match(out);
    if (m.hasMatch())
        out.insert(m.capturedLength(1), schema + u'.');
    return out;
}

QString quoted(const QString& name)
{
    // Doubles any embedded quotes, so that a"b becomes "a""b".
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

void convertTable(Database& db, const QString& schema, const QString& table, const QString& tableSql)
{
    const QString s = quoted(schema);
    const QString old = table + QStringLiteral("__older_layout");
    // Columns, index definitions and the counter are all read before the rename. The indexes move
    // with the renamed table and are dropped with it.
    const RowSet columns = db.query(QStringLiteral("PRAGMA %1.table_xinfo(%2)").arg(s, quoted(table)));
    const RowSet indexes = db.query(
        QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL").arg(s),
        {table});
    // sqlite_sequence exists only once some table uses AUTOINCREMENT, and reading it otherwise
    // fails.
    const bool hasSequence = db.hasRow(QStringLiteral("FROM %1.sqlite_master WHERE name = 'sqlite_sequence'").arg(s));
    const QVariant seq = hasSequence
        ? db.scalar(QStringLiteral("SELECT seq FROM %1.sqlite_sequence WHERE name = ?").arg(s), {table})
        : QVariant();

    // Renaming first frees the table's name for the new definition.
    db.exec(QStringLiteral("ALTER TABLE %1.%2 RENAME TO %3").arg(s, quoted(table), quoted(old)));
    db.exec(inSchema(currentCollation(tableSql), s));
    QStringList names;
    QStringList values;
    for (int i = 0; i < columns.size(); ++i) {
        // Generated columns are computed again, never copied.
        if (columns.integer(i, QStringLiteral("hidden")) != 0)
            continue;
        const QString name = quoted(columns.text(i, QStringLiteral("name")));
        names << name;
        // Only values actually stored as text are trimmed, so 'AB  ' becomes 'AB'. Numbers and
        // blobs in a TEXT column are copied as they are.
        const bool isText = columns.text(i, QStringLiteral("type")).contains(QLatin1String("TEXT"), Qt::CaseInsensitive);
        values << (isText ? QStringLiteral("CASE WHEN typeof(%1) = 'text' THEN rtrim(%1, ' ') ELSE %1 END").arg(name) : name);
    }
    db.exec(QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %4 FROM %1.%5")
                .arg(s, quoted(table), names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), quoted(old)));
    db.exec(QStringLiteral("DROP TABLE %1.%2").arg(s, quoted(old)));
    for (int i = 0; i < indexes.size(); ++i)
        db.exec(inSchema(currentCollation(indexes.text(i, QStringLiteral("sql"))), s));
    // The counter is Null when the schema has no sequence table or no row for this table.
    if (!seq.isNull()) {
        // Identities already handed out are not handed out again.
        db.exec(QStringLiteral("DELETE FROM %1.sqlite_sequence WHERE name = ?").arg(s), {table});
        db.exec(QStringLiteral("INSERT INTO %1.sqlite_sequence (name, seq) VALUES (?, ?)").arg(s), {table, seq});
    }
}

} // namespace

bool convertLegacyKeyText(Database& db, const QStringList& schemas)
{
    bool converted = false;
    for (const QString& schema : schemas) {
        const auto olderTables = [&] {
            return db.query(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'table' AND sql LIKE ?")
                                .arg(quoted(schema)),
                            {QStringLiteral("%") + QString::fromLatin1(kLegacyKeyTextCollation) + u'%'});
        };
        // A first check outside any transaction, so a schema with nothing to convert takes no
        // write lock.
        if (olderTables().isEmpty())
            continue;
        // Read again under the write lock: another workstation starting at
        // the same time may have converted the file meanwhile.
        Transaction tx(db);
        const RowSet tables = olderTables();
        if (tables.isEmpty()) {
            tx.commit();
            continue;
        }
        // Registered on the connection only once per call, before the first table is converted;
        // the renamed tables still declare the legacy collation.
        if (!converted)
            registerLegacyKeyTextCollation(db.sqliteHandle());
        converted = true;
        // The mark lives until the end of this iteration, so it is let go only after the commit.
        const PreparationMark mark(db);
        db.noteLongWork();
        for (int i = 0; i < tables.size(); ++i)
            convertTable(db, schema, tables.text(i, QStringLiteral("name")), tables.text(i, QStringLiteral("sql")));
        tx.commit();
    }
    return converted;
}

} // namespace vesk::db
