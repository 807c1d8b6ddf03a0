/*
 * Turns vesk.ini into a database connection and start-up texts. readSettings fills
 * StartupSettings. connectionConfig turns these into either an ODBC connection string for SQL
 * Server or an SQLite main file with plant files attached as schemas. createDatabase builds the
 * Database with the matching dialect and checks that the files exist. applySettings copies the
 * values into AppState. The helpers that map files back to settings produce the messages for
 * missing or foreign database files.
 */
#include "frame/startup.h"

#include "frame/app_state.h"
#include "platform/db/identifiers.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/widgets/twips.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace vesk {

StartupSettings readSettings(const cINI& ini)
{
    StartupSettings s;
    s.hostName = ini.GetValue(QStringLiteral("Database"), QStringLiteral("HostName"));
    s.database = ini.GetValue(QStringLiteral("Database"), QStringLiteral("Database"));
    s.user = ini.GetValue(QStringLiteral("Database"), QStringLiteral("User"));
    s.password = ini.GetValue(QStringLiteral("Database"), QStringLiteral("Password"));
    s.engine = ini.GetValue(QStringLiteral("Database"), QStringLiteral("Engine"));
    s.driver = ini.GetValue(QStringLiteral("Database"), QStringLiteral("Driver"));
    s.plant.zqDatabase = ini.GetValue(QStringLiteral("tZQDatabase"), QStringLiteral("Database"));
    s.plant.linkedServer = ini.GetValue(QStringLiteral("LinkedServer"), QStringLiteral("LinkedServer"));
    s.plant.linkedSchema = ini.GetValue(QStringLiteral("LinkedServer"), QStringLiteral("Schema"));
    s.plant.fillLotField1 = ini.GetValue(QStringLiteral("FillLot"), QStringLiteral("Field1"));
    s.plant.fillLotField2 = ini.GetValue(QStringLiteral("FillLot"), QStringLiteral("Field2"));
    s.adminPassword = ini.GetValue(QStringLiteral("Security"), QStringLiteral("AdminPassword"));
    // An empty or absent AdminPassword falls back to a fixed default, which SeedSystemUser later
    // hashes for the administrator row.
    if (s.adminPassword.isEmpty())
        s.adminPassword = QStringLiteral("chief");
    return s;
}

bool usesEmbeddedEngine(const StartupSettings& s)
{
    // Only "SQLite", in any case, selects the embedded engine. Any other text, including an empty
    // one, means SQL Server over ODBC.
    return s.engine.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0;
}

QString defaultOdbcDriver()
{
#ifdef Q_OS_WIN
    return QStringLiteral("ODBC Driver 17 for SQL Server");
#else
    return QStringLiteral("FreeTDS");
#endif
}

namespace {

// Braces a value when it contains ';', '{', '}' or '=', or when it starts or ends with whitespace,
// doubling each '}' inside. For example, a;b} becomes {a;b}}}. An empty value stays unbraced.
QString odbcValue(const QString& v)
{
    const bool needsBraces = v.contains(u';') || v.contains(u'{') || v.contains(u'}') || v.contains(u'=')
        || (!v.isEmpty() && (v.front().isSpace() || v.back().isSpace()));
    if (!needsBraces)
        return v;
    QString escaped = v;
    escaped.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

QString resolve(const QString& folder, const QString& path)
{
    // An absolute path is kept as is. A relative one, such as data/main.sqlite, is joined to the
    // given folder.
    return QFileInfo(path).isAbsolute() ? path : QDir(folder).filePath(path);
}

} // namespace

QString composeConnectionString(const StartupSettings& s)
{
    const QString driver = s.driver.isEmpty() ? defaultOdbcDriver() : s.driver;
    // The driver name already sits inside DRIVER={...}, so its braces are stripped instead of
    // escaped through odbcValue.
    return QStringLiteral("DRIVER={%1};SERVER=%2;DATABASE=%3;UID=%4;PWD=%5")
        .arg(QString(driver).remove(u'{').remove(u'}'), odbcValue(s.hostName), odbcValue(s.database),
             odbcValue(s.user), odbcValue(s.password));
}

db::ConnectionConfig connectionConfig(const StartupSettings& s, const QString& programFolder)
{
    // Plant names are checked for both engines before anything else is built.
    db::checkPlantNames(s.plant);
    db::ConnectionConfig c;
    if (!usesEmbeddedEngine(s)) {
        c.driver = db::Driver::Odbc;
        c.odbcConnectionString = composeConnectionString(s);
        return c;
    }
    // An empty file name is refused here rather than being resolved to the program folder itself.
    if (s.database.isEmpty())
        throw SettingsError(QStringLiteral("The setting [Database] Database in vesk.ini must name the database file."));
    const auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    // Each name becomes an attached schema, so the linked server must differ from both the ZQ
    // database and dbzq. The ZQ database may equal dbzq, and that case is handled below.
    if (same(s.plant.zqDatabase, s.plant.linkedServer) || same(s.plant.linkedServer, QLatin1String(db::kDbzqSchema)))
        throw SettingsError(QStringLiteral("The ZQ database, the linked server and dbzq must have different names in vesk.ini."));
    c.driver = db::Driver::Sqlite;
    c.sqliteFile = resolve(programFolder, s.database);
    // Plant files sit beside the resolved main file, not in the program folder. For example, a
    // database of data/main.sqlite with a ZQ database named ZQ gives <program>/data/ZQ.sqlite.
    const QString folder = QFileInfo(c.sqliteFile).absolutePath();
    // Each plant database is a file of its own beside the program's database.
    c.attachments << db::Attachment{s.plant.zqDatabase, QDir(folder).filePath(s.plant.zqDatabase + QStringLiteral(".sqlite"))};
    // When the ZQ database is named dbzq, the file just attached already serves as that schema, so
    // no second one is added.
    if (!same(s.plant.zqDatabase, QLatin1String(db::kDbzqSchema)))
        c.attachments << db::Attachment{QString::fromLatin1(db::kDbzqSchema), QDir(folder).filePath(QStringLiteral("dbzq.sqlite"))};
    c.attachments << db::Attachment{s.plant.linkedServer, QDir(folder).filePath(s.plant.linkedServer + QStringLiteral(".sqlite"))};
    return c;
}

namespace {

// Which setting names each file of the embedded layout.
QString settingOf(const StartupSettings& s, const QString& schema)
{
    // The match ignores case. When the ZQ database is named dbzq, that schema is reported under
    // the ZQ setting. A separate dbzq file matches neither setting and gets the empty result.
    if (schema.compare(s.plant.zqDatabase, Qt::CaseInsensitive) == 0)
        return QStringLiteral("[tZQDatabase] Database");
    if (schema.compare(s.plant.linkedServer, Qt::CaseInsensitive) == 0)
        return QStringLiteral("[LinkedServer] LinkedServer");
    return QString();
}

// Each file of the embedded layout with the setting that names it (empty:
// none, it goes with the program's database).
QList<QPair<QString, QString>> databaseFiles(const StartupSettings& s, const db::ConnectionConfig& c)
{
    // The main file comes first, then the attachments in configuration order, which is the order
    // in which missing files are reported.
    QList<QPair<QString, QString>> files{{c.sqliteFile, QStringLiteral("[Database] Database")}};
    for (const db::Attachment& a : c.attachments)
        files.append({a.file, settingOf(s, a.schema)});
    return files;
}

// What to do about a database file that is not there, or not the
// program's: where it is named, and who makes databases.
QString databaseFileAdvice(const QString& setting)
{
    const QString check = setting.isEmpty() ? QStringLiteral("It belongs in the folder of the program's database.")
                                            : QStringLiteral("Check the setting %1 in vesk.ini.").arg(setting);
    return check
        + QStringLiteral("\nThe program does not create a database; the set-up tool does: scripts/run creates the "
                         "demo's (scripts/run --reset when a file of it is gone or damaged), vesk_demo_setup <folder> "
                         "--empty an empty one.");
}

void checkDatabaseFiles(const StartupSettings& s, const db::ConnectionConfig& c)
{
    // Stops at the first missing file, so only one file is named per start.
    for (const auto& [file, setting] : databaseFiles(s, c)) {
        if (QFileInfo::exists(file))
            continue;
        throw SettingsError(QStringLiteral("The database file %1 does not exist.\n%2")
                                .arg(QDir::toNativeSeparators(file), databaseFileAdvice(setting)));
    }
}

} // namespace

QString foreignDatabaseFileText(const StartupSettings& s, const QString& programFolder, const db::ForeignFileError& e)
{
    // Rebuilding the configuration can itself throw SettingsError for bad names.
    const db::ConnectionConfig c = connectionConfig(s, programFolder);
    QString setting;
    for (const auto& [file, named] : databaseFiles(s, c)) {
        // The file is matched through QFileInfo comparison rather than string equality. A file
        // that matches no entry keeps an empty setting and gets the folder advice.
        if (QFileInfo(file) == QFileInfo(e.file()))
            setting = named;
    }
    return e.finding() + QStringLiteral(".\n") + databaseFileAdvice(setting);
}

QString settingsFile(const QString& programFolder)
{
    const QString path = QDir(programFolder).filePath(QStringLiteral("vesk.ini"));
    // isFile also rejects a directory named vesk.ini.
    if (!QFileInfo(path).isFile())
        throw SettingsError(QStringLiteral("The settings file %1 does not exist.\n"
                                           "Put vesk.ini with the database settings into the program's folder, "
                                           "or set VESK_HOME to the folder that holds it.")
                                .arg(QDir::toNativeSeparators(path)));
    return path;
}

std::unique_ptr<db::Database> createDatabase(const StartupSettings& s, const QString& programFolder,
                                             bool createMissingFiles)
{
    db::ConnectionConfig config = connectionConfig(s, programFolder);
    config.createMissingFiles = createMissingFiles;
    // Existence is checked only for the embedded engine when files may not be created. An ODBC
    // connection has no files to check.
    if (config.driver == db::Driver::Sqlite && !createMissingFiles)
        checkDatabaseFiles(s, config);
    // The dialect is picked by the same engine test that built the configuration, so the two
    // always agree.
    auto dialect = usesEmbeddedEngine(s) ? db::makeSqliteDialect(s.plant) : db::makeSqlServerDialect(s.plant);
    return std::make_unique<db::Database>(std::move(config), std::move(dialect));
}

void applySettings(const StartupSettings& s, AppState& state)
{
    // The embedded form records the Database setting as written, not the resolved path.
    state.connectionString = usesEmbeddedEngine(s) ? QStringLiteral("SQLite;Database=") + s.database : composeConnectionString(s);
    state.plant = s.plant;
    state.adminPassword = s.adminPassword;
}

QString preparingNoticeText()
{
    return QStringLiteral("Preparing the database for this version of the program. "
                          "Please wait: on a large database this takes a while.");
}

QString waitingNoticeText(const QString& preparer)
{
    // An empty preparer name gives the generic "another one".
    const QString other = preparer.isEmpty() ? QStringLiteral("another one") : QStringLiteral("another one (%1)").arg(preparer);
    return QStringLiteral("This workstation waits for %1, which is preparing the database for this version of the program.\n"
                          "It goes on once that work is done: on a large database this takes a while. If that "
                          "workstation has stopped, end the program there; this one then goes on.")
        .arg(other);
}

void GetWorkArea(AppState& state)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the work-area fields keep their earlier values.
    if (!screen)
        return;
    // availableGeometry leaves out the areas the desktop reserves, such as a taskbar.
    const QRect r = screen->availableGeometry();
    state.workAreaLeft = widgets::pixelsToTwips(r.left());
    state.workAreaTop = widgets::pixelsToTwips(r.top());
    state.workAreaWidth = widgets::pixelsToTwips(r.width());
    state.workAreaHeight = widgets::pixelsToTwips(r.height());
}

} // namespace vesk
