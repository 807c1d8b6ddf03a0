#include "frame/startup.h"

#include "editions/demo.h"
#include "editions/program.h"
#include "frame/app_state.h"
#include "frame/frmLogin.h"
#include "frame/frmMain.h"
#include "frame/guard.h"
#include "master_data/dimension_store.h"
#include "frame/program.h"
#include "platform/db/database.h"
#include "platform/db/preparation_mark.h"
#include "platform/errors.h"
#include "support/recording_messages.h"
#include "support/test_db.h"
#include "demo_folder.h"
#include "platform/inifile.h"
#include "plant/plant.h"
#include "program_statements.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QPushButton>
#include <sqlite3.h>
#include <QTemporaryDir>
#include <QSysInfo>
#include <QThread>
#include <optional>
#include <thread>
#include <gtest/gtest.h>

using namespace vesk;

TEST(Startup, ConnectionStringBracesValuesThatWouldAddAttributes)
{
    struct Case {
        QString host, database, user, password, driver, expected;
    } cases[] = {
        {"srv01", "VESK", "sa", "secret", "FreeTDS", "DRIVER={FreeTDS};SERVER=srv01;DATABASE=VESK;UID=sa;PWD=secret"},
        // A ';' in a value stays inside its value.
        {"srv01", "VESK", "sa", "a;b", "FreeTDS", "DRIVER={FreeTDS};SERVER=srv01;DATABASE=VESK;UID=sa;PWD={a;b}"},
        {"srv01", "VESK", "sa", "x};DATABASE=master", "FreeTDS",
         "DRIVER={FreeTDS};SERVER=srv01;DATABASE=VESK;UID=sa;PWD={x}};DATABASE=master}"},
        {"srv;02", "", "", "", "ODBC Driver 17 for SQL Server",
         "DRIVER={ODBC Driver 17 for SQL Server};SERVER={srv;02};DATABASE=;UID=;PWD="},
        {"h", "d", "u", "p", "", "DRIVER={" + defaultOdbcDriver() + "};SERVER=h;DATABASE=d;UID=u;PWD=p"},
    };
    for (const Case& c : cases) {
        StartupSettings s;
        s.hostName = c.host;
        s.database = c.database;
        s.user = c.user;
        s.password = c.password;
        s.driver = c.driver;
        EXPECT_EQ(composeConnectionString(s), c.expected);
    }
}

TEST(Startup, PlantNamesFromSettingsAreChecked)
{
    struct Case {
        QString zq, server, schema, f1, f2;
        bool ok;
    } cases[] = {
        {"ZQ", "MES", "MESDB.dbo.", "SHIP_LOT_NO", "STORAGE_LOCATION", true},
        {"ZQ", "MES", "", "F1", "F2", true},               // the schema text may be empty
        {"ZQ", "MES", "MESDB..", "F1", "F2", true},
        {"ZQ;DROP TABLE x", "MES", "dbo.", "F1", "F2", false},
        {"ZQ", "MES]", "dbo.", "F1", "F2", false},
        {"ZQ", "MES", "dbo", "F1", "F2", false},           // no trailing dot
        {"ZQ", "MES", "dbo.", "F1 = F1 OR 1", "F2", false},
        {"ZQ", "MES", "dbo.", "F1", "", false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        StartupSettings s = test::TestDb::defaultSettings();
        s.plant = {c.zq, c.server, c.schema, c.f1, c.f2};
        if (c.ok)
            EXPECT_NO_THROW(connectionConfig(s, dir.path())) << c.zq.toStdString() << c.f1.toStdString();
        else
            EXPECT_THROW(connectionConfig(s, dir.path()), SettingsError) << c.zq.toStdString() << c.schema.toStdString();
    }
}

TEST(Startup, DialectNamesThePlantObjects)
{
    db::PlantNames names{"ZQDB", "MESSRV", "MESDB.dbo.", "F1", "F2"};
    const auto server = db::makeSqlServerDialect(names);
    EXPECT_EQ(server->zqObject("tZQ_FG_INVENTORY"), "ZQDB..tZQ_FG_INVENTORY");
    EXPECT_EQ(server->zqFunction("fx_ZQ_GET_FG_CODE"), "ZQDB.dbo.fx_ZQ_GET_FG_CODE");
    EXPECT_EQ(server->mesView(), "MESSRV.MESDB.dbo.vmes_QALE");
    EXPECT_EQ(server->cooReference(), "dbzq.dbo.tZQ_COOReference");
    EXPECT_EQ(server->concat({"a", "b"}), "(a + b)");
    // A save's check holds what it read until the commit.
    EXPECT_EQ(server->holdLock(), " WITH (UPDLOCK, HOLDLOCK)");

    const auto embedded = db::makeSqliteDialect(names);
    EXPECT_EQ(embedded->zqObject("tZQ_FG_INVENTORY"), "ZQDB.tZQ_FG_INVENTORY");
    EXPECT_EQ(embedded->mesView(), "MESSRV.vmes_QALE");
    EXPECT_EQ(embedded->cooReference(), "dbzq.tZQ_COOReference");
    EXPECT_EQ(embedded->concat({"a", "b"}), "(a || b)");
    EXPECT_EQ(embedded->holdLock(), "");
}

namespace {

void writeIni(const QString& folder, const QByteArray& text)
{
    QFile f(QDir(folder).filePath("vesk.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

const QByteArray kEmbeddedIni = "[Database]\r\nEngine=SQLite\r\nDatabase=vesk.sqlite\r\n[tZQDatabase]\r\nDatabase=ZQ\r\n"
                                "[LinkedServer]\r\nLinkedServer=MES\r\nSchema=dbo.\r\n[FillLot]\r\nField1=SHIP_LOT_NO\r\n"
                                "Field2=STORAGE_LOCATION\r\n";

} // namespace

namespace {

// The embedded database files of a new installation: every table, no rows.
void copyEmptyDatabase(const QString& folder)
{
    const QDir schema(QStringLiteral(VESK_TEST_SCHEMA_DIR));
    for (const QString& f : schema.entryList({QStringLiteral("*.sqlite")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(schema.filePath(f), QDir(folder).filePath(f))) << f.toStdString();
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(Startup, MainOpensTheEmbeddedDatabaseSeedsTheAdministratorAndShowsTheSignIn)
{
    QTemporaryDir dir;
    writeIni(dir.path(), kEmbeddedIni + "[Security]\r\nAdminPassword=s3cret\r\n");
    copyEmptyDatabase(dir.path());
    test::RecordingMessages messages;
    auto program = Program::Main(editions::quarn_new, dir.path(), messages, editionSetup(editions::quarn_new));
    ASSERT_TRUE(program);
    EXPECT_TRUE(program->shell().login()->isVisible());
    EXPECT_EQ(program->shell().login()->windowTitle(), "QEL VESK - LOGIN");
    EXPECT_TRUE(program->context().state.loginId.isEmpty());
    EXPECT_GT(program->context().state.workAreaWidth, 0);

    const auto rows = program->context().db.query("SELECT LOGIN_ID, NAME, PASSWORD, IS_ACTIVE FROM tSYS_USER_LOGIN");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.text(0, "LOGIN_ID"), "chief");
    EXPECT_EQ(rows.text(0, "NAME"), "Chief");
    EXPECT_EQ(rows.integer(0, "IS_ACTIVE"), 1);
    // The seed password comes from the settings and is stored as a hash.
    EXPECT_TRUE(rows.text(0, "PASSWORD").startsWith("$argon2id$"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(Startup, FailuresEndStartUpWithTheFailingLayersText)
{
    struct Case {
        const char* what;
        QByteArray ini;
    } cases[] = {
        {"database file in a missing folder",
         QByteArray(kEmbeddedIni).replace("Database=vesk.sqlite", "Database=missing/folder/vesk.sqlite")},
        {"bad linked server name", QByteArray(kEmbeddedIni).replace("LinkedServer=MES", "LinkedServer=MES;x")},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        writeIni(dir.path(), c.ini);
        copyEmptyDatabase(dir.path());
        test::RecordingMessages messages;
        EXPECT_THROW(Program::Main(editions::quarn_new, dir.path(), messages, editionSetup(editions::quarn_new)), VeskError)
            << c.what;
    }
}

namespace {

// Another program that holds a database file locked (as a database tool
// with a write under way does) until it is destroyed.
class LockHolder {
public:
    explicit LockHolder(const QString& file)
    {
        sqlite3_open(QFile::encodeName(file).constData(), &handle_);
        ok_ = sqlite3_exec(handle_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~LockHolder()
    {
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(handle_);
    }
    bool ok() const { return ok_; }

private:
    sqlite3* handle_ = nullptr;
    bool ok_ = false;
};

} // namespace

TEST(Startup, AMissingSettingsFileOrDatabaseFileOrALockedDatabaseStopsWithAMessageAndCreatesNothing)
{
    struct Case {
        const char* what;
        QByteArray ini;        // empty: no settings file
        const char* removed;   // a database file that is not there
        const char* locked;    // a database file another program holds
        QStringList expected;  // in the message
    } cases[] = {
        {"no settings file", QByteArray(), nullptr, nullptr, {"The settings file ", "vesk.ini does not exist.", "VESK_HOME"}},
        {"mistyped database name", QByteArray(kEmbeddedIni).replace("Database=vesk.sqlite", "Database=vesk2.sqlite"), nullptr,
         nullptr, {"vesk2.sqlite does not exist.", "[Database] Database", "does not create a database"}},
        {"missing ZQ file", kEmbeddedIni, "ZQ.sqlite", nullptr, {"ZQ.sqlite does not exist.", "[tZQDatabase] Database"}},
        {"program's database held by another program", kEmbeddedIni, nullptr, "vesk.sqlite",
         {"The database file ", "vesk.sqlite is locked by another program", "close the other program"}},
        {"plant's database held", kEmbeddedIni, nullptr, "ZQ.sqlite", {"The database file ", "ZQ.sqlite is locked by"}},
        {"country-of-origin reference held", kEmbeddedIni, nullptr, "dbzq.sqlite", {"The database file ", "dbzq.sqlite is locked by"}},
        {"manufacturing view held", kEmbeddedIni, nullptr, "MES.sqlite", {"The database file ", "MES.sqlite is locked by"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        if (!c.ini.isEmpty()) {
            writeIni(dir.path(), c.ini);
            copyEmptyDatabase(dir.path());
        }
        if (c.removed) {
            ASSERT_TRUE(QFile::remove(dir.filePath(c.removed)));
        }
        std::unique_ptr<LockHolder> holder;
        if (c.locked) {
            holder = std::make_unique<LockHolder>(dir.filePath(c.locked));
            ASSERT_TRUE(holder->ok());
        }
        const QStringList before = filesIn(dir.path());

        test::RecordingMessages messages;
        AppSetup setup = editionSetup(editions::quarn_new);
        setup.busyTimeoutMs = 200;
        // The event loop turns while start-up waits: what the cursor shows.
        bool busyCursor = false;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            busyCursor = busyCursor || (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
        });
        probe.start(10);
        QString text;
        try {
            Program::Main(editions::quarn_new, dir.path(), messages, setup);
        } catch (const VeskError& e) {
            text = e.text();
        }
        probe.stop();
        for (const QString& part : c.expected)
            EXPECT_TRUE(text.contains(part)) << text.toStdString();
        EXPECT_FALSE(text.contains("Unable to fetch row")) << text.toStdString();
        EXPECT_EQ(filesIn(dir.path()), before);
        // A wait for a locked file shows the busy cursor, which goes with
        // the start-up.
        EXPECT_EQ(busyCursor, c.locked != nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

namespace {

// What may stand under a database file's name that is not one of the
// program's files.
enum class Content { Empty, RandomBytes, OtherProgram, CutShort };

// Puts such a file under `path`, in the place of the file there (a new file,
// as a copy or a move puts it); CutShort is the first half of that file.
bool putInPlace(const QString& path, Content content, QRandomGenerator& noise)
{
    QFile right(path);
    const QByteArray was = right.open(QIODevice::ReadOnly) ? right.readAll() : QByteArray();
    right.close();
    if (QFile::exists(path) && !QFile::remove(path))
        return false;
    if (content == Content::OtherProgram) {
        sqlite3* other = nullptr;
        const bool made = sqlite3_open(QFile::encodeName(path).constData(), &other) == SQLITE_OK
            && sqlite3_exec(other, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('x')", nullptr, nullptr, nullptr)
                == SQLITE_OK;
        sqlite3_close(other);
        return made;
    }
    QByteArray bytes;
    if (content == Content::RandomBytes) {
        bytes.resize(20000);
        for (char& b : bytes)
            b = static_cast<char>(noise.bounded(256));
    } else if (content == Content::CutShort) {
        bytes = was.left(was.size() / 2);
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// A file under a database file's name that is not one of the program's is
// refused at start as a missing one is: named, with the setting that names
// it and what to do, and left byte for byte as it was; one cut short is named
// as damaged. An empty one never becomes a new database with the default
// administrator.
TEST(Startup, ADatabaseFileThatIsNotTheProgramsIsRefusedByNameAndLeftAsItIs)
{
    using enum Content;
    struct Case {
        const char* file;
        Content content;
        QStringList expected; // in the message, after the file's name
    } cases[] = {
        {"vesk.sqlite", Empty, {"it holds none of the program's tables", "Check the setting [Database] Database in vesk.ini."}},
        {"ZQ.sqlite", Empty, {"it holds none of the program's tables", "Check the setting [tZQDatabase] Database in vesk.ini."}},
        {"vesk.sqlite", OtherProgram, {"it holds none of the program's tables", "[Database] Database"}},
        {"vesk.sqlite", RandomBytes, {"it is damaged, or another program's file", "[Database] Database"}},
        {"ZQ.sqlite", RandomBytes, {"it is damaged, or another program's file", "[tZQDatabase] Database"}},
        {"MES.sqlite", RandomBytes, {"it is damaged, or another program's file", "[LinkedServer] LinkedServer"}},
        {"dbzq.sqlite", RandomBytes,
         {"it is damaged, or another program's file", "It belongs in the folder of the program's database."}},
        // The first half of the file: what the engine calls malformed.
        {"vesk.sqlite", CutShort, {"is damaged: it is cut short or malformed", "[Database] Database"}},
        {"ZQ.sqlite", CutShort, {"is damaged: it is cut short or malformed", "[tZQDatabase] Database"}},
        {"MES.sqlite", CutShort, {"is damaged: it is cut short or malformed", "[LinkedServer] LinkedServer"}},
        {"dbzq.sqlite", CutShort,
         {"is damaged: it is cut short or malformed", "It belongs in the folder of the program's database."}},
    };
    QRandomGenerator noise(63);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(static_cast<int>(c.content)));
        QTemporaryDir dir;
        writeIni(dir.path(), kEmbeddedIni);
        copyEmptyDatabase(dir.path());
        const QString path = dir.filePath(c.file);
        ASSERT_TRUE(putInPlace(path, c.content, noise));
        const auto bytesOf = [](const QString& file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
        };
        const QByteArray before = bytesOf(path);
        const QStringList files = filesIn(dir.path());

        test::RecordingMessages messages;
        QString text;
        try {
            Program::Main(editions::quarn_new, dir.path(), messages, editionSetup(editions::quarn_new));
            ADD_FAILURE() << "started on " << c.file;
        } catch (const SettingsError& e) {
            text = e.text();
        }
        EXPECT_TRUE(text.startsWith((c.content == CutShort ? "The database file " : "The file ") + QDir::toNativeSeparators(path)
                                    + (c.content == CutShort ? " is damaged: " : " is not a database of the program: ")))
            << text.toStdString();
        for (const QString& part : c.expected)
            EXPECT_TRUE(text.contains(part)) << text.toStdString();
        EXPECT_TRUE(text.contains("The program does not create a database; the set-up tool does")) << text.toStdString();
        EXPECT_FALSE(text.contains("refused a statement")) << text.toStdString();
        EXPECT_EQ(bytesOf(path), before);
        EXPECT_EQ(filesIn(dir.path()), files);
    }
}

namespace {

// How many of this process's open files are the file that `path` names now.
int openFilesOf(const QString& path)
{
    int n = 0;
    const QString file = QFileInfo(path).canonicalFilePath();
    for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::Files | QDir::System))
        n += !file.isEmpty() && fd.symLinkTarget() == file ? 1 : 0;
    return n;
}

} // namespace

// While the program runs, support moves a database file away and another
// file stands under its name (another program's, an empty one, the first half
// of the right one) or none does. A save is refused whole, naming the file:
// first as moved, then, opened again, as start-up judges it; a read is told
// that it could not be done. The connection is not kept on a file it refused,
// and once the right file is back the next save goes into it, once.
TEST(DatabaseFiles, AFileSwappedWhileTheProgramRunsIsRefusedByNameUntilTheRightOneIsBack)
{
    const char* kNotTheProgramsFile = "The file %1 is not a database of the program: it holds none of the program's tables";
    const char* kDamaged = "The database file %1 is damaged: it is cut short or malformed";
    struct Case {
        const char* file;
        std::optional<Content> content; // none: nothing under the name
        const char* finding;            // %1: the file
    } cases[] = {
        {"vesk.sqlite", Content::OtherProgram, kNotTheProgramsFile},
        {"vesk.sqlite", Content::Empty, kNotTheProgramsFile},
        {"vesk.sqlite", Content::CutShort, kDamaged},
        {"vesk.sqlite", std::nullopt, "The database file %1 does not exist"},
        {"ZQ.sqlite", Content::OtherProgram, kNotTheProgramsFile},
        {"ZQ.sqlite", Content::Empty, kNotTheProgramsFile},
        {"ZQ.sqlite", Content::CutShort, kDamaged},
        {"ZQ.sqlite", std::nullopt, "The database file %1 does not exist"},
        {"MES.sqlite", Content::OtherProgram, kNotTheProgramsFile},
        {"MES.sqlite", Content::Empty, kNotTheProgramsFile},
        {"MES.sqlite", Content::CutShort, kDamaged},
        {"dbzq.sqlite", Content::OtherProgram, kNotTheProgramsFile},
        {"dbzq.sqlite", Content::Empty, kNotTheProgramsFile},
        {"dbzq.sqlite", Content::CutShort, kDamaged},
    };
    QRandomGenerator noise(67);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + (c.content ? std::to_string(static_cast<int>(*c.content)) : "none"));
        QTemporaryDir dir;
        writeIni(dir.path(), kEmbeddedIni);
        copyEmptyDatabase(dir.path());
        test::RecordingMessages messages;
        auto program = Program::Main(editions::quarn_new, dir.path(), messages, editionSetup(editions::quarn_new));
        AppContext& ctx = program->context();
        // SAVE in the carton window, and a look at the cartons, each one
        // action under the guard; the message it ended with.
        const auto save = [&](const QString& code) {
            messages.clear();
            guarded(ctx, [&] {
                DimensionStore(ctx.db).SaveDimension({code, "BOX " + code, "", "10", "10", "10", "5000", "", "1"});
            });
            return messages.last();
        };
        const auto look = [&] {
            messages.clear();
            guarded(ctx, [&] { DimensionStore(ctx.db).LoadDimensionList(); });
            return messages.last();
        };
        ASSERT_EQ(save("A"), "");

        const QString path = dir.filePath(c.file);
        const QString name = QDir::toNativeSeparators(path);
        const QString kept = path + ".kept";
        ASSERT_TRUE(QFile::rename(path, kept));
        if (c.content) {
            ASSERT_TRUE(QFile::copy(kept, path));
            ASSERT_TRUE(putInPlace(path, *c.content, noise));
        }
        EXPECT_EQ(save("B"), "The database file " + name
                                 + " was moved or deleted while the program was running, so nothing was saved.\n"
                                   "Ask support to put the database file back in its place, then try again.");
        const QString told = QString::fromLatin1(c.finding).arg(name);
        const QString advice = !c.content ? "Ask support to put the database file back in its place, then try again."
            : c.content == Content::CutShort
            ? "Ask support to put a sound copy of the file (from a backup) in its place, then try again."
            : "Ask support to put the right database file back in its place, then try again.";
        const auto bytesOf = [](const QString& file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
        };
        const QByteArray standing = bytesOf(path);
        for (int again = 0; again < 2; ++again) {
            const QString saved = save("B");
            EXPECT_TRUE(saved.startsWith(told)) << saved.toStdString();
            EXPECT_TRUE(saved.endsWith(", so nothing was saved.\n" + advice)) << saved.toStdString();
            EXPECT_FALSE(saved.contains("refused a statement")) << saved.toStdString();
            const QString looked = look();
            EXPECT_TRUE(looked.startsWith(told)) << looked.toStdString();
            EXPECT_TRUE(looked.endsWith(", so this could not be done.\n" + advice)) << looked.toStdString();
            // Not kept open, and left as it was.
            EXPECT_FALSE(ctx.db.isOpen());
            EXPECT_EQ(openFilesOf(path), 0);
            EXPECT_EQ(bytesOf(path), standing);
        }

        // The right file back under its name: the next save goes into it.
        QFile::remove(path);
        ASSERT_TRUE(QFile::rename(kept, path));
        EXPECT_EQ(save("B"), "");
        const db::RowSet cartons = ctx.db.query("SELECT code FROM tQA2_DIMENSION_MASTER ORDER BY code");
        ASSERT_EQ(cartons.size(), 2);
        EXPECT_EQ(cartons.text(0, 0) + cartons.text(1, 0), "AB");
    }
}

// A database of an older version lacks tables this one adds: start-up adds
// them, in the program's file and in the plant's, and signs in as ever.
TEST(Startup, AnOlderDatabaseOfTheProgramGetsTheTablesThisVersionAddsAndStarts)
{
    QTemporaryDir dir;
    writeIni(dir.path(), kEmbeddedIni);
    copyEmptyDatabase(dir.path());
    const auto keepOnly = [&](const char* file, const char* table) {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath(file)).constData(), &h), SQLITE_OK);
        QStringList drop;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' AND name <> ?", -1,
                           &st, nullptr);
        sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            drop << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        ASSERT_FALSE(drop.isEmpty());
        for (const QString& t : drop)
            ASSERT_EQ(sqlite3_exec(h, ("DROP TABLE \"" + t + "\"").toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
    };
    keepOnly("vesk.sqlite", "tSYS_USER_LOGIN");
    keepOnly("ZQ.sqlite", "tZQ_FG_INVENTORY");

    test::RecordingMessages messages;
    auto program = Program::Main(editions::quarn_new, dir.path(), messages, editionSetup(editions::quarn_new));
    ASSERT_TRUE(program);
    EXPECT_TRUE(program->shell().login()->isVisible());
    db::Database& db = program->context().db;
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + db.dialect().zqObject("tZQ_FGI_MASTER")).toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tSYS_USER_LOGIN").toInt(), 1);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
}

// A workstation of its own: the set-up makes vesk.ini and the four database
// files with every table and no rows; the program starts there and the
// administrator signs in. The set-up never makes a database over one that
// is there, nor on settings for SQL Server.
TEST(Startup, TheSetUpsEmptyDatabaseStartsAndSignsInTheAdministratorAndIsNeverMadeTwice)
{
    QTemporaryDir dir;
    prepareEmptyFolder(dir.path());
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"MES.sqlite", "ZQ.sqlite", "dbzq.sqlite", "vesk.ini", "vesk.sqlite"}));
    QFile ini(dir.filePath("vesk.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("AdminPassword"));

    // Each file holds tables, none with a row; read from the file alone.
    const auto tablesOf = [](const QString& path) {
        db::ConnectionConfig c;
        c.driver = db::Driver::Sqlite;
        c.sqliteFile = path;
        db::Database d(c, db::makeSqliteDialect(test::TestDb::defaultSettings().plant));
        const auto rows = d.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        QStringList names;
        for (int r = 0; r < rows.size(); ++r) {
            names << rows.text(r, 0);
            EXPECT_EQ(d.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(names.back())).toInt(), 0)
                << names.back().toStdString();
        }
        return names;
    };
    const QStringList files{"vesk.sqlite", "ZQ.sqlite", "dbzq.sqlite", "MES.sqlite"};
    QHash<QString, QStringList> made;
    for (const QString& file : files) {
        made.insert(file, tablesOf(dir.filePath(file)));
        EXPECT_FALSE(made.value(file).isEmpty()) << file.toStdString();
    }
    {
        // Connected as the program connects, its own functions and views
        // included, before start-up makes anything.
        cINI reader;
        reader.setFileName(dir.filePath("vesk.ini"));
        auto d = createDatabase(readSettings(reader), dir.path());
        plant::installConnectHooks(*d);

        // Every statement the program sends finds its tables and columns:
        // the engine compiles each one.
        QHash<QString, db::Params> sent;
        test::RecordingMessages recorded;
        d->recordInsteadOfRunning([&](const QString& sql, const db::Params& params) { sent.insert(sql, params); });
        for (const test::StatementSource& call : test::programStatementSources(*d, readSettings(reader).plant, recorded, dir.path())) {
            try {
                call.send();
            } catch (const VeskError&) {
                // an empty answer where a row was expected
            }
        }
        d->recordInsteadOfRunning(nullptr);
        static const QRegularExpression statement(QStringLiteral("^\\s*(SELECT|WITH|INSERT|UPDATE|DELETE)\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
        QStringList refused;
        int compiled = 0;
        for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
            const QString& sql = it.key();
            if (!statement.match(sql).hasMatch())
                continue;
            try {
                d->query(QStringLiteral("EXPLAIN ") + sql, it.value());
                ++compiled;
            } catch (const VeskError& e) {
                refused << e.text() + QStringLiteral(": ") + sql.simplified().left(200);
            }
        }
        EXPECT_TRUE(refused.isEmpty()) << refused.join('\n').toStdString();
        EXPECT_GT(compiled, 150);
    }
    // The connection found every table there: it made none.
    for (const QString& file : files)
        EXPECT_EQ(tablesOf(dir.filePath(file)), made.value(file)) << file.toStdString();

    test::RecordingMessages messages;
    {
        auto program = Program::Main(editions::quarn_new, dir.path(), messages, editionSetup(editions::quarn_new));
        frmLogin* login = program->shell().login();
        login->txtLoginId->setText("chief");
        login->txtPassword->setText("chief");
        login->cmdOK->click();
        ASSERT_NE(program->shell().mainWindow(), nullptr);
        EXPECT_TRUE(program->shell().mainWindow()->isVisible());
        EXPECT_EQ(program->context().state.loginId, "chief");
        EXPECT_EQ(program->context().db.scalar("SELECT COUNT(*) FROM tSYS_USER_LOGIN").toInt(), 1);
        program->shell().mainWindow()->hide();
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();

    // Run again, or on settings for SQL Server: refused, nothing changed.
    const QStringList before = filesIn(dir.path());
    QFile main(dir.filePath("vesk.sqlite"));
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    const QByteArray bytes = main.readAll();
    main.close();
    try {
        prepareEmptyFolder(dir.path());
        ADD_FAILURE() << "made a database over the one there";
    } catch (const VeskError& e) {
        EXPECT_TRUE(e.text().contains("vesk.sqlite exists already")) << e.text().toStdString();
    }
    EXPECT_EQ(filesIn(dir.path()), before);
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    EXPECT_EQ(main.readAll(), bytes);

    QTemporaryDir server;
    writeIni(server.path(), "[Database]\r\nHostName=sqlhost\r\nDatabase=VESK\r\n");
    EXPECT_THROW(prepareEmptyFolder(server.path()), SettingsError);
    EXPECT_EQ(filesIn(server.path()), QStringList{"vesk.ini"});

    // The README says how.
    EXPECT_TRUE(test::readme().contains("build/src/editions/vesk_demo_setup <folder> --empty"));
}

// The set-up tool takes its first argument as the folder: an option there
// (the folder forgotten), an unknown option or a missing folder is refused
// with the usage line, and nothing is written where it runs.
TEST(Startup, TheSetUpToolRefusesAnOptionInTheFoldersPlaceAndWritesNothing)
{
    const QStringList refused[] = {
        {},
        {"--empty"},
        {"--reset"},
        {"--empty", "shop"},
        {"-x"},
        {"shop", "--bogus"},
        {"shop", "--empty", "--reset"},
    };
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QTemporaryDir cwd;
        QProcess setup;
        setup.setWorkingDirectory(cwd.path());
        setup.start(QStringLiteral(VESK_DEMO_SETUP), args);
        ASSERT_TRUE(setup.waitForFinished(30000));
        EXPECT_EQ(setup.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(setup.exitCode(), 2);
        EXPECT_EQ(QString::fromLocal8Bit(setup.readAllStandardError()), "usage: vesk_demo_setup <folder> [--reset | --empty]\n");
        EXPECT_TRUE(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }

    // The folder first, the option after it: as the README says.
    QTemporaryDir cwd;
    QProcess setup;
    setup.setWorkingDirectory(cwd.path());
    setup.start(QStringLiteral(VESK_DEMO_SETUP), {"shop", "--empty"});
    ASSERT_TRUE(setup.waitForFinished(30000));
    EXPECT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
    EXPECT_EQ(filesIn(QDir(cwd.path()).filePath("shop")),
              (QStringList{"MES.sqlite", "ZQ.sqlite", "dbzq.sqlite", "vesk.ini", "vesk.sqlite"}));
}

namespace {

// The windows shown, in order, each with its title and texts, and whether
// the busy cursor showed with it.
class ShownWindows : public QObject {
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    QStringList shown;
    QList<bool> busy;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::Show && w && w->isWindow()) {
            QStringList texts{w->windowTitle()};
            for (const QLabel* l : w->findChildren<QLabel*>())
                texts << l->text();
            shown << texts.join(u'|');
            busy << (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
        }
        return false;
    }
};

} // namespace

// The first start of a new version on a database of years builds the
// indexes that version added over every row before the sign-in window can
// show: meanwhile a window says so, with the busy cursor. A start with
// nothing to build shows the sign-in window alone.
TEST(Startup, AnUpgradeThatBuildsIndexesOverRowsSaysSoUntilTheSignInShows)
{
    QTemporaryDir dir;
    writeIni(dir.path(), kEmbeddedIni);
    copyEmptyDatabase(dir.path());
    // The plant file as an older version left it: lots, and the index of
    // open lots on its older condition.
    {
        sqlite3* zq = nullptr;
        ASSERT_EQ(sqlite3_open(dir.filePath("ZQ.sqlite").toUtf8().constData(), &zq), SQLITE_OK);
        for (const char* sql : {"DROP INDEX ix_tZQ_FG_INVENTORY_open",
                                "CREATE INDEX ix_tZQ_FG_INVENTORY_open ON tZQ_FG_INVENTORY (cust_id, device_type, date_code, "
                                "trace_code) WHERE COALESCE(fgi_status, '') <> 'C'",
                                "INSERT INTO tZQ_FG_INVENTORY (cust_id, SHIP_LOT_NO, device_type, fgi_original_qty, fgi_pick_qty) "
                                "VALUES ('KW', 'L1', 'DEV', 430, 430)"})
            EXPECT_EQ(sqlite3_exec(zq, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(zq);
    }
    const QString notice = "QEL VESK|QEL VESK|Preparing the database for this version of the program. "
                           "Please wait: on a large database this takes a while.";
    const QString signIn = "QEL VESK - LOGIN";
    for (const bool upgrade : {true, false}) {
        SCOPED_TRACE(upgrade ? "first start" : "next start");
        ShownWindows windows;
        test::RecordingMessages messages;
        auto program = Program::Main(editions::quarn_new, dir.path(), messages, editionSetup(editions::quarn_new));
        ASSERT_FALSE(windows.shown.isEmpty());
        EXPECT_TRUE(windows.shown.back().startsWith(signIn)) << windows.shown.join('\n').toStdString();
        if (upgrade) {
            EXPECT_EQ(windows.shown, (QStringList{notice, windows.shown.back()}));
            EXPECT_EQ(windows.busy, (QList<bool>{true, true}));
        } else {
            EXPECT_EQ(windows.shown.size(), 1) << windows.shown.join('\n').toStdString();
            EXPECT_EQ(windows.busy, QList<bool>{false});
        }
        EXPECT_TRUE(program->context()
                        .db.scalar("SELECT sql FROM ZQ.sqlite_master WHERE name = 'ix_tZQ_FG_INVENTORY_open'")
                        .toString()
                        .contains("fgi_original_qty - fgi_pick_qty"));
        // The notice and the busy cursor went with the start-up; the sign-in
        // stays.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && w->windowTitle() == "QEL VESK") << "the notice stays";
        EXPECT_TRUE(program->shell().login()->isVisible());
        program.reset();
    }
}

// A workstation that starts while another prepares the database for the new
// version waits for it, and its notice says so, naming that workstation as
// the other's mark does (its host, account and process), not the words of
// the one that prepares; once the work is done it signs in with nothing left
// to do.
TEST(Startup, AWorkstationThatWaitsForAnotherSaysSoAndWhich)
{
    QTemporaryDir dir;
    writeIni(dir.path(), kEmbeddedIni);
    copyEmptyDatabase(dir.path());
    const QString zq = dir.filePath("ZQ.sqlite");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(zq).constData(), &other), SQLITE_OK);
    QByteArray current;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(other, "SELECT sql FROM sqlite_master WHERE name = 'ix_tZQ_FG_INVENTORY_open'", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        current = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    for (const char* sql : {"DROP INDEX ix_tZQ_FG_INVENTORY_open",
                            "CREATE INDEX ix_tZQ_FG_INVENTORY_open ON tZQ_FG_INVENTORY (cust_id, device_type, date_code, "
                            "trace_code) WHERE COALESCE(fgi_status, '') <> 'C'",
                            "INSERT INTO tZQ_FG_INVENTORY (cust_id, SHIP_LOT_NO, device_type, fgi_original_qty, fgi_pick_qty) "
                            "VALUES ('KW', 'L1', 'DEV', 430, 0)",
                            // The other workstation holds the file in the middle of its work.
                            "BEGIN EXCLUSIVE", "DROP INDEX ix_tZQ_FG_INVENTORY_open"})
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    std::optional<db::PreparationMark> mark(std::in_place, dir.filePath("vesk.sqlite"));
    ASSERT_TRUE(mark->held());
    std::thread done([&] {
        QThread::msleep(700);
        sqlite3_exec(other, current.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        mark.reset();
    });

    ShownWindows windows;
    test::RecordingMessages messages;
    AppSetup setup = editionSetup(editions::quarn_new);
    setup.busyTimeoutMs = 200;
    std::unique_ptr<Program> program;
    try {
        program = Program::Main(editions::quarn_new, dir.path(), messages, setup);
    } catch (const VeskError& e) {
        ADD_FAILURE() << e.text().toStdString();
    }
    done.join();
    ASSERT_TRUE(program);
    ASSERT_EQ(windows.shown.size(), 2) << windows.shown.join('\n').toStdString();
    const QStringList notice = windows.shown[0].split(u'|');
    ASSERT_EQ(notice.size(), 3) << windows.shown[0].toStdString();
    EXPECT_EQ(notice[0], "QEL VESK - Waiting for another workstation");
    EXPECT_EQ(notice[1], notice[0]);
    const QString host = QStringLiteral("%1, ").arg(QSysInfo::machineHostName());
    const QString process = QStringLiteral("process %1)").arg(QCoreApplication::applicationPid());
    EXPECT_TRUE(notice[2].startsWith("This workstation waits for another one (" + host)) << notice[2].toStdString();
    EXPECT_TRUE(notice[2].contains(process + ", which is preparing the database for this version of the program.\n"))
        << notice[2].toStdString();
    EXPECT_FALSE(notice[2].contains("Preparing the database")) << notice[2].toStdString();
    EXPECT_EQ(windows.busy[0], true);
    EXPECT_TRUE(windows.shown[1].startsWith("QEL VESK - LOGIN"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(program->context().db.scalar("SELECT sql FROM ZQ.sqlite_master WHERE name = 'ix_tZQ_FG_INVENTORY_open'").toString(),
              QString::fromUtf8(current));
}
