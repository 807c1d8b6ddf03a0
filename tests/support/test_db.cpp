#include "support/test_db.h"

#include "editions/program.h"
#include "platform/db/schema.h"
#include "plant/plant.h"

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
    db_ = createDatabase(settings_, dir_.path());
    ctx_.reset(new AppContext{*db_, messages_, edition, dir_.path(), {}});
    applySettings(settings_, ctx_->state);
    plant::installConnectHooks(*db_);
    db::SchemaRegistry schema;
    registerAllSchemas(schema);
    db::createMissingTables(*db_, schema);
}

TestDb::~TestDb()
{
    db_->close();
}

void TestDb::signInAs(const QString& loginId, const QString& rights)
{
    ctx_->state.loginId = loginId;
    ctx_->state.userRights = rights;
}

OtherWorkstation::OtherWorkstation(TestDb& first, const QString& loginId)
{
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
