#include "editions/demo.h"

#include "editions/descriptors.h"
#include "editions/program.h"
#include "frame/app_state.h"
#include "frame/startup.h"
#include "frame/user_store.h"
#include "packing_advice/demo_data.h"
#include "plant/demo_data.h"
#include "plant/plant.h"
#include "platform/db/schema.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "stock_rotation/demo_data.h"

#include <QDir>
#include <QFile>

namespace vesk {

QByteArray demoSettingsFile()
{
    return QByteArray("[Database]\r\n"
                      "Engine=SQLite\r\n"
                      "Database=vesk.sqlite\r\n"
                      "[tZQDatabase]\r\n"
                      "Database=ZQ\r\n"
                      "[LinkedServer]\r\n"
                      "LinkedServer=MES\r\n"
                      "Schema=dbo.\r\n"
                      "[FillLot]\r\n"
                      "Field1=")
        + plant::kDemoFillLotField1 + "\r\nField2=" + plant::kDemoFillLotField2
        + "\r\n"
          "[Security]\r\n"
          "AdminPassword=chief\r\n";
}

bool prepareDemoFolder(const QString& folder, bool reset)
{
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        throw FileError(QStringLiteral("Cannot create the folder %1.").arg(folder));
    const QString ini = dir.filePath(QStringLiteral("vesk.ini"));
    if (!QFile::exists(ini)) {
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly) || f.write(demoSettingsFile()) < 0)
            throw FileError(QStringLiteral("Cannot write %1.").arg(ini));
    }
    cINI reader;
    reader.setFileName(ini);
    const StartupSettings settings = readSettings(reader);
    const db::ConnectionConfig config = connectionConfig(settings, folder);
    if (reset) {
        QFile::remove(config.sqliteFile);
        for (const db::Attachment& a : config.attachments)
            QFile::remove(a.file);
    }
    if (QFile::exists(config.sqliteFile))
        return false;

    auto db = createDatabase(settings, folder, true);
    plant::installConnectHooks(*db);
    const AppSetup setup = editionSetup(editions::quarn_new);
    db::SchemaRegistry schema;
    registerAllSchemas(schema);
    db::createMissingTables(*db, schema);
    db::Transaction tx(*db);
    UserStore(*db).SeedSystemUser(settings.adminPassword);
    plant::loadDemoData(*db);
    for (const Module& m : setup.modules) {
        if (m.demoData)
            m.demoData(*db);
        // The B2B pack scan needs the packing advice of its ship request.
        if (m.name == QLatin1String("packing_advice"))
            packing_advice::savePlannedPackingAdvice(*db, QString::fromLatin1(plant::demo::kShipB2b),
                                                     QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
    }
    // The stock rotation walk of its edition; every edition shares the data.
    stock_rotation::loadDemoData(*db);
    tx.commit();
    db->close();
    return true;
}

} // namespace vesk
