#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace vesk::db {

struct Column;

enum class Engine { SQLite, SqlServer };

// Names of the plant system's objects as the settings file gives them.
struct PlantNames {
    QString zqDatabase;     // [tZQDatabase] Database
    QString linkedServer;   // [LinkedServer] LinkedServer
    QString linkedSchema;   // [LinkedServer] Schema, with its own trailing dot
    QString fillLotField1;  // [FillLot] Field1
    QString fillLotField2;  // [FillLot] Field2
};

// What differs between SQL Server and the embedded database. Everything else
// in a statement is plain SQL that both engines run.
class Dialect {
public:
    virtual ~Dialect() = default;

    virtual Engine engine() const = 0;
    const PlantNames& plant() const { return plant_; }

    // A table, view or procedure of the ZQ database.
    virtual QString zqObject(const QString& name) const = 0;
    // A scalar function of the ZQ database.
    virtual QString zqFunction(const QString& name) const = 0;
    // The manufacturing-execution view vmes_QALE on the linked server.
    virtual QString mesView() const = 0;
    // The country-of-origin reference, always read from the dbzq database.
    virtual QString cooReference() const = 0;

    // a + b + ... as text concatenation.
    virtual QString concat(const QStringList& parts) const = 0;
    // The server's current date and time.
    virtual QString now() const = 0;
    // "TOP n " placed after SELECT, or "" where the engine uses LIMIT.
    virtual QString top(int n) const = 0;
    // " LIMIT n" placed at the end, or "".
    virtual QString limit(int n) const = 0;
    // A text expression converted to an integer.
    virtual QString toInt(const QString& expr) const = 0;
    // SUBSTRING(expr, start, length), 1-based.
    virtual QString substring(const QString& expr, int start, int length) const = 0;
    // Length of a text without its trailing blanks.
    virtual QString length(const QString& expr) const = 0;
    // Placed after a table name in the check that a save relies on: what the
    // check read stays locked until the transaction ends, so that a second
    // workstation's save of the same rows waits and then sees the first one's.
    // The embedded engine's write transaction already serialises the saves.
    virtual QString holdLock() const = 0;

    // An INSERT of one row that returns the identity it created as the
    // first column of its first row, or the INSERT alone where the engine
    // tells the identity afterwards (lastIdentity).
    virtual QString insertReturningIdentity(const QString& insert) const = 0;
    // The statement that reads the identity of the last insert, or "".
    virtual QString lastIdentity() const = 0;
    // The call of a stored procedure with `arguments` placeholders, and one
    // for its return value in front when asked (the ODBC call escape).
    QString procedureCall(const QString& procedure, int arguments, bool returnsValue) const;
    // A value as the engine takes it for a '?' placeholder.
    virtual QVariant bindable(const QVariant& value) const = 0;
    // The type of a column in CREATE TABLE, with what the engine needs of
    // the column's kind (collation, identity, computation).
    virtual QString columnType(const Column& column) const = 0;

protected:
    explicit Dialect(PlantNames plant) : plant_(std::move(plant)) {}

private:
    PlantNames plant_;
};

std::unique_ptr<Dialect> makeSqlServerDialect(PlantNames plant);
std::unique_ptr<Dialect> makeSqliteDialect(PlantNames plant);

// The attach name of the dbzq database on the embedded engine.
inline constexpr const char* kDbzqSchema = "dbzq";

} // namespace vesk::db
