#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vesk::db {

class Database;

enum class ColumnType {
    Text,     // varchar(length); compared without regard to case and trailing blanks
    Int,      // 32-bit whole number
    BigInt,
    Bit,
    DateTime, // ISO text "yyyy-MM-dd HH:mm:ss" on the embedded engine
    Date,     // ISO text "yyyy-MM-dd" on the embedded engine
    Decimal,  // decimal(precision, scale)
    Identity, // whole number assigned by the database, the primary key
    Computed, // a value the database computes from other columns
};

struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
    int length = 50;    // Text
    int precision = 18; // Decimal
    int scale = 2;      // Decimal
    bool notNull = false;
    QString defaultValue; // SQL literal, or empty for none
    QString expression;   // Computed: the SQL both engines evaluate
};

struct Index {
    QString name;
    QStringList columns;
    bool unique = false;
    // A partial index: only the rows this condition holds for.
    QString where = {};
};

struct Table {
    QString name;
    QList<Column> columns;
    QList<Index> indexes;
};

Column text(const QString& name, int length, bool notNull = false);
Column integer(const QString& name, bool notNull = false);
Column bigInteger(const QString& name);
Column bit(const QString& name);
// Returns the column with a default value (an SQL literal).
Column withDefault(Column c, const QString& literal);
Column dateTime(const QString& name);
Column date(const QString& name);
Column decimal(const QString& name, int precision, int scale);
Column identity(const QString& name);
// A column computed by the database and never written by the program.
Column computed(const QString& name, const QString& expression);

// Each subsystem adds the tables it owns under its own group name; the group
// names the T-SQL file of schema/sqlserver/.
class SchemaRegistry {
public:
    void add(const QString& group, Table table);
    const QList<QPair<QString, Table>>& entries() const { return entries_; }
    QStringList groups() const;
    QList<Table> tables(const QString& group) const;
    const Table* find(const QString& name) const;

private:
    QList<QPair<QString, Table>> entries_;
};

// Statements that create the table and its indexes on the embedded engine
// when they are missing; `schema` names an attached database or is empty.
QStringList sqliteDdl(const Table& table, const QString& schema = QString());

// What start-up has to do to bring the tables of one file to their
// definitions: tables created, indexes created or, defined otherwise than
// now, replaced.
struct SchemaWork {
    QStringList statements;
    // The indexes built over rows already there: the part that takes time.
    QStringList indexesOverRows;
    // How many of the tables the file holds already.
    int tablesThere = 0;
};
SchemaWork schemaWork(Database& db, const QList<Table>& tables, const QString& schema);

// Whether SQL Server takes `condition` as the filter of an index of `table`.
bool sqlServerTakesFilter(const Table& table, const QString& condition);

// The T-SQL script of one group, for a DBA to run on SQL Server. A partial
// index whose condition SQL Server does not take in a filtered index is
// written over every row; a unique one is refused (VeskError).
QString sqlServerScript(const QString& group, const QList<Table>& tables);

// Creates the missing tables and indexes of the registry on the embedded
// engine, and replaces an index defined otherwise than now. What is to be
// done is decided on the definitions as they stand under the write lock, so
// that of several workstations starting together only the first does it.
// Before indexes are built over rows already there, the database's
// long-work notice is given, and the preparation is marked for the other
// workstations. A file that holds none of the tables is not one of the
// program's (empty, cut short or another program's): it is refused with
// ForeignFileError and left as it is, unless the connection is a set-up's
// that makes the database.
void createMissingTables(Database& db, const SchemaRegistry& registry);
void createMissingTables(Database& db, const QList<Table>& tables, const QString& schema);

} // namespace vesk::db
