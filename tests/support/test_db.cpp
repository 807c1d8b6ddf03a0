/*
 * Builds a fresh database for each test: fixed settings, a copy of the prebuilt schema files in a
 * temporary folder, one connection on them, and a context that refers to that connection and the
 * recorded messages. An OtherWorkstation opens a second connection on the first one's folder, so
 * both see the same files, and gives it its own context and home folder. afterNextCommit puts a
 * one-shot hook on the commit of this connection.
 */
#include "support/test_db.h"

#include "frame/passwords.h"
#include "plant/plant.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>

namespace vesk::test {

StartupSettings TestDb::defaultSettings()
{
    StartupSettings s;
    s.engine = QStringLiteral("SQLite");
    s.database = QStringLiteral("vesk.sqlite");
    s.plant.zqDatabase = QStringLiteral("ZQ");
    s.plant.linkedServer = QStringLiteral("MES");
    s.plant.linkedSchema = QStringLiteral("dbo.");
    s.plant.fillLotField1 = QStringLiteral("SHIP_LOT_NO");
    s.plant.fillLotField2 = QStringLiteral("STORAGE_LOCATION");
    s.adminPassword = QStringLiteral("chief");
    return s;
}

TestDb::TestDb(const Edition& edition)
    : settings_(defaultSettings())
{
    // The schema is made once by the build (vesk_make_test_schema); each
    // test starts from a copy of its files.
    const QDir schema(QStringLiteral(VESK_TEST_SCHEMA_DIR));
    const QStringList files = schema.entryList({QStringLiteral("*.sqlite")}, QDir::Files);
    // An empty schema folder throws here rather than opening a database with no tables.
    if (files.isEmpty())
        throw FileError(QStringLiteral("No test schema in %1.").arg(schema.path()));
    for (const QString& f : files) {
        if (!QFile::copy(schema.filePath(f), QDir(dir_.path()).filePath(f)))
            throw FileError(QStringLiteral("Cannot copy the test schema file %1.").arg(f));
    }
    // Opened only after every copy is in place, so the connection opens the copies and not the
    // build's files.
    db_ = createDatabase(settings_, dir_.path());
    // The context holds references to *db_ and messages_; ctx_ is declared after both, so it is
    // destroyed before them.
    ctx_.reset(new AppContext{*db_, messages_, edition, dir_.path(), {}});
    applySettings(settings_, ctx_->state);
    plant::installConnectHooks(*db_);
}

TestDb::~TestDb()
{
    // The connection closes here, before the members go; dir_ is declared first, so its files are
    // removed last.
    db_->close();
}

void TestDb::signInAs(const QString& loginId, const QString& rights)
{
    ctx_->state.loginId = loginId;
    ctx_->state.userRights = rights;
}

void TestDb::afterNextCommit(std::function<void()> meanwhile)
{
    db_->onCommitted([this, meanwhile = std::move(meanwhile)] {
        // The hook is cleared before `meanwhile` runs, so it fires for one commit only.
        db_->onCommitted({});
        meanwhile();
    });
}

OtherWorkstation::OtherWorkstation(TestDb& first, const QString& loginId)
{
    // Opened on the first workstation's folder, so both connections work on the same database
    // files.
    db_ = createDatabase(first.settings(), first.folder());
    plant::installConnectHooks(*db_);
    ctx_.reset(new AppContext{*db_, messages_, first.ctx().edition, home_.path(), {}});
    applySettings(first.settings(), ctx_->state);
    ctx_->state.loginId = loginId;
}

OtherWorkstation::~OtherWorkstation()
{
    db_->close();
}

} // namespace vesk::test
