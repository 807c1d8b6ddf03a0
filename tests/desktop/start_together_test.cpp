// Workstations started together after an update, on a real window manager:
// five programs of an edition start at once on a plant file whose indexes an
// older version left; one builds them, the others wait for it with a notice
// that says so on screen, and every one reaches its sign-in window. The programs
// run as the plant runs them (processes of their own, an executable that
// VESK_TEST_EDITION_PROGRAM may name, for example a sanitizer build's);
// their windows are looked at from outside, through the X server.

#include "desktop/keyboard.h"
#include "desktop/virtual_desktop.h"
#include "desktop/whole_text_check.h"
#include "desktop/x_clients.h"
#include "editions/demo.h"
#include "editions/descriptors.h"
#include "editions/program.h"
#include "frame/frmLogin.h"
#include "frame/frmMain.h"
#include "frame/guard.h"
#include "frame/program.h"
#include "frame/startup.h"
#include "picking_list/picking_list_session.h"
#include "platform/db/sqlite_lock_watch.h"
#include "platform/widgets/whole_text.h"
#include "platform/widgets/work_notice.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <memory>
#include <vector>

using namespace vesk;

namespace {

// Lots in the plant file: enough that building its indexes takes seconds.
constexpr int kLots = 1000000;
constexpr int kWorkstations = 5;

QString editionProgram()
{
    const QByteArray named = qgetenv("VESK_TEST_EDITION_PROGRAM");
    return named.isEmpty() ? QStringLiteral(VESK_EDITION_PROGRAM) : QString::fromLocal8Bit(named);
}

void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << (error ? error : "");
}

// The plant file as an older version left it: the lots of years, the index
// of open lots on its older condition, and two indexes that version did not
// have. Written as that version's tables stood, not from this one's.
void makeOlderPlantFile(const QString& file, int lots = kLots)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    exec(db, "DROP INDEX ix_tZQ_FG_INVENTORY_open");
    exec(db, "DROP INDEX ix_tZQ_FG_INVENTORY_fifo");
    exec(db, "DROP INDEX ix_tZQ_FG_INVENTORY_kind");
    // Customer C1's device DEV-1 has every thousandth lot; six lots in seven
    // are partly picked, one in seven not at all; every third lot shipped.
    const QByteArray insert = QByteArray(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") + QByteArray::number(lots) + ") "
        "INSERT INTO tZQ_FG_INVENTORY (cust_id, SHIP_LOT_NO, cust_lot_no, device_type, date_code, trace_code, "
        "pack_method, pkg_abbr, lead_count, fgi_original_qty, fgi_pick_qty, fgi_status) "
        "SELECT 'C' || (i % 40), printf('L%07d', i), 'CL' || i, 'DEV-' || (i % 500), 2000 + i % 1000, 'T' || (i % 9973), "
        "'TR', 'SOT', '3', 1000, (i % 7) * 100, CASE WHEN i % 3 = 0 THEN 'C' END FROM n";
    exec(db, "BEGIN");
    exec(db, insert.constData());
    exec(db, "CREATE INDEX ix_tZQ_FG_INVENTORY_open ON tZQ_FG_INVENTORY (cust_id, device_type, date_code, trace_code) "
             "WHERE COALESCE(fgi_status, '') <> 'C'");
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// Counts the write transactions that reached a database file (its header's
// change counter).
quint32 writesOf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = f.read(28);
    if (header.size() < 28)
        return 0;
    const auto* b = reinterpret_cast<const uchar*>(header.constData()) + 24;
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

// Whether a reader may read the file now (no writer holds it whole).
bool readable(const QString& file)
{
    sqlite3* db = nullptr;
    bool read = false;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        read = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return read;
}

QStringList indexDefinitions(const QString& file)
{
    sqlite3* db = nullptr;
    QStringList out;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'tZQ_FG_INVENTORY' "
                               "AND sql IS NOT NULL ORDER BY name", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).simplified();
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// How much of a window's inside (its edges left out) is light background
// and how much dark ink, and on how many pixel rows ink stands.
struct Ink {
    double light = 0;
    double dark = 0;
    int inkedRows = 0;
};

Ink inkOf(const QImage& image)
{
    Ink ink;
    const int edge = 8;
    qint64 pixels = 0, light = 0, dark = 0;
    for (int y = edge; y < image.height() - edge; ++y) {
        bool inked = false;
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = edge; x < image.width() - edge; ++x) {
            const int gray = qGray(line[x]);
            ++pixels;
            light += gray >= 180;
            if (gray < 90) {
                ++dark;
                inked = true;
            }
        }
        ink.inkedRows += inked;
    }
    if (pixels > 0) {
        ink.light = double(light) / double(pixels);
        ink.dark = double(dark) / double(pixels);
    }
    return ink;
}

// One workstation started as a clerk starts it.
struct Workstation {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString log;
};

const QString kTitle = QStringLiteral("QEL VESK");
const QString kWaiting = QStringLiteral("QEL VESK - Waiting for another workstation");
const QString kSignIn = QStringLiteral("QEL VESK - LOGIN");

} // namespace

TEST(StartTogether, FiveWorkstationsAfterAnUpdateBuildTheIndexesOnceShowTheNoticeAndSignIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    prepareEmptyFolder(dir.path());
    const QString zq = dir.filePath(QStringLiteral("ZQ.sqlite"));

    // A workstation signed in before the others start: it lists lots while
    // they start.
    test::RecordingMessages signedInMessages;
    std::unique_ptr<Program> signedIn
        = Program::Main(editions::quarn_new, dir.path(), signedInMessages, editionSetup(editions::quarn_new));
    {
        frmLogin* login = signedIn->shell().login();
        login->txtLoginId->setText(QStringLiteral("chief"));
        login->txtPassword->setText(QStringLiteral("chief"));
        login->cmdOK->click();
        ASSERT_NE(signedIn->shell().mainWindow(), nullptr) << signedInMessages.texts().join('\n').toStdString();
        // Out of the way of the others' windows, which are looked at.
        signedIn->shell().mainWindow()->hide();
    }
    AppContext& ctx = signedIn->context();
    ctx.db.exec(QStringLiteral("INSERT INTO tQA2_STDQTY_MASTER (cust_id, pack_method, pkg_group, lead_count, std_qty) "
                               "VALUES ('C1', 'TR', 'SOT', '3', 100)"));

    QElapsedTimer made;
    made.start();
    makeOlderPlantFile(zq);
    if (HasFatalFailure())
        return;
    std::printf("plant file of %d lots made in %lld ms\n", kLots, made.elapsed());
    const quint32 writesBefore = writesOf(zq);
    // A workstation of another user account ended during an earlier piece
    // of work and left something of the mark's name that no workstation here
    // can take (a folder, here): the work is marked under another name.
    const QString leftMark = dir.filePath(QStringLiteral("vesk.sqlite-preparing"));
    ASSERT_TRUE(QDir().mkdir(leftMark));

    // Five workstations started together.
    const QString program = editionProgram();
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    std::vector<Workstation> stations(kWorkstations);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VESK_HOME"), dir.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kWorkstations; ++i) {
        stations[i].log = dir.filePath(QStringLiteral("workstation%1.log").arg(i + 1));
        stations[i].process->setProcessEnvironment(environment);
        stations[i].process->setProcessChannelMode(QProcess::MergedChannels);
        stations[i].process->setStandardOutputFile(stations[i].log);
        stations[i].process->start(program, {});
    }
    auto cleanup = qScopeGuard([&] {
        for (Workstation& s : stations) {
            s.process->terminate();
            if (!s.process->waitForFinished(10000))
                s.process->kill();
        }
    });
    for (Workstation& s : stations)
        ASSERT_TRUE(s.process->waitForStarted(10000)) << program.toStdString();

    const auto logs = [&] {
        QString out;
        for (Workstation& s : stations) {
            QFile f(s.log);
            if (f.open(QIODevice::ReadOnly))
                out += QStringLiteral("--- %1 (pid %2)\n%3\n").arg(s.log).arg(s.process->processId()).arg(QString::fromLocal8Bit(f.readAll()));
        }
        return out.toStdString();
    };
    QSet<qint64> pids;
    for (Workstation& s : stations)
        pids.insert(s.process->processId());

    test::XClients x;
    // The workstations' windows now: notices (no frame of the window
    // manager's, so no close button; the one that prepares has the
    // application's title, the others say that they wait for another
    // workstation), sign-in windows, and anything else, which would be a
    // message.
    struct Seen {
        QList<test::XClients::Client> notices;
        int preparing = 0;
        int waiting = 0;
        QSet<qint64> signedIn;
        QStringList others;
        QStringList ended;
    };
    const auto look = [&] {
        Seen seen;
        for (const test::XClients::Client& c : x.clients()) {
            if (!pids.contains(c.pid) || !c.viewable)
                continue;
            if (c.title == kSignIn)
                seen.signedIn.insert(c.pid);
            else if ((c.title == kTitle || c.title == kWaiting) && c.frame.top() == 0 && c.frame.left() == 0) {
                seen.notices << c;
                ++(c.title == kTitle ? seen.preparing : seen.waiting);
            } else
                seen.others << QStringLiteral("\"%1\" (pid %2) in the window manager's frame, %3 px of title bar: "
                                              "a message, or a notice with a close button")
                                   .arg(c.title)
                                   .arg(c.pid)
                                   .arg(c.frame.top());
        }
        for (Workstation& s : stations) {
            if (s.process->state() != QProcess::Running)
                seen.ended << QStringLiteral("pid %1: exit %2").arg(s.process->processId()).arg(s.process->exitCode());
        }
        return seen;
    };
    const auto wait = [](int ms) { QTest::qWait(ms); };

    // The notices, once as many as will show are up. One workstation
    // prepares; the others say that they wait.
    Seen seen;
    QDeadlineTimer noticesDeadline(30000);
    qsizetype most = 0;
    int mostWaiting = 0;
    QElapsedTimer steady;
    steady.start();
    for (;;) {
        seen = look();
        ASSERT_TRUE(seen.others.isEmpty()) << seen.others.join('\n').toStdString() << logs();
        ASSERT_TRUE(seen.ended.isEmpty()) << seen.ended.join('\n').toStdString() << logs();
        ASSERT_LE(seen.preparing, 1) << "more than one workstation says that it prepares" << logs();
        mostWaiting = std::max(mostWaiting, seen.waiting);
        if (seen.notices.size() > most) {
            most = seen.notices.size();
            steady.restart();
        }
        if (seen.notices.size() == kWorkstations || (most > 0 && steady.elapsed() > 1000))
            break;
        ASSERT_TRUE(most > 0 || seen.signedIn.isEmpty())
            << "a workstation signed in before any notice showed: the build was over too soon for this test" << logs();
        ASSERT_FALSE(noticesDeadline.hasExpired()) << "no notice showed" << logs();
        wait(50);
    }
    std::printf("%lld notices after %lld ms, %d waiting\n", qint64(seen.notices.size()), clock.elapsed(), seen.waiting);
    ASSERT_GE(seen.notices.size(), 2) << "the build was over before the others waited for it" << logs();
    EXPECT_GE(mostWaiting, 1) << "no workstation said that it waits for another" << logs();

    // A window raised over the notices (a clerk's other program) leaves them
    // above it.
    {
        QWidget cover;
        cover.setWindowTitle(QStringLiteral("another program"));
        cover.setGeometry(0, 0, 1000, 700);
        cover.show();
        cover.raise();
        cover.activateWindow();
        QTest::qWait(300);
        const QList<quint32> stack = x.stacking();
        const qsizetype coverAt = stack.indexOf(quint32(cover.winId()));
        ASSERT_GE(coverAt, 0);
        for (const test::XClients::Client& notice : look().notices) {
            const qsizetype at = stack.indexOf(notice.window);
            EXPECT_TRUE(at < 0 || at > coverAt) << "a notice under a window raised over it (pid " << notice.pid << ")";
        }
    }

    // Moved apart, as a clerk might, so that each shows alone: every notice
    // shows its text on its light background, now and again later while the
    // build goes on. Their pixels are saved when they do not.
    const QPoint places[] = {{16, 16}, {528, 16}, {16, 272}, {528, 272}, {16, 528}};
    for (int i = 0; i < seen.notices.size(); ++i)
        x.move(seen.notices[i].window, places[i]);
    const auto lookAtNotices = [&](int round) {
        int looked = 0;
        const Seen now = look();
        EXPECT_TRUE(now.others.isEmpty()) << now.others.join('\n').toStdString() << logs();
        for (const test::XClients::Client& notice : now.notices) {
            const QImage image = x.grab(notice.window);
            if (image.isNull())
                continue; // gone meanwhile
            const Ink ink = inkOf(image);
            const QString saved = QDir(QDir::tempPath()).filePath(QStringLiteral("vesk-notice-%1-%2.png").arg(notice.pid).arg(round));
            EXPECT_GT(ink.light, 0.6) << "not a light inside; saved as " << (image.save(saved), saved.toStdString());
            EXPECT_GT(ink.dark, 0.003) << "no text; saved as " << (image.save(saved), saved.toStdString());
            EXPECT_LT(ink.dark, 0.3) << "saved as " << (image.save(saved), saved.toStdString());
            EXPECT_GE(ink.inkedRows, 15) << "saved as " << (image.save(saved), saved.toStdString());
            ++looked;
        }
        return looked;
    };
    wait(600);
    EXPECT_GE(lookAtNotices(0), 2);

    // Meanwhile the workstation signed in before lists lots in the picking
    // list, once the build holds the plant file against readers: it lists
    // them once the work is done, or it is told that the database is being
    // prepared.
    QDeadlineTimer writing(8000);
    while (readable(zq) && !writing.hasExpired() && !look().notices.isEmpty())
        wait(20);
    const bool buildGoesOn = !look().notices.isEmpty();
    const quint64 refusedBefore = db::refusedLocks();
    picking_list::PickingListSession session(ctx);
    session.header.custId = QStringLiteral("C1");
    session.header.deviceType = QStringLiteral("DEV-1");
    session.header.custPlNo = QStringLiteral("SR-NONE");
    session.header.totalShipQty = QStringLiteral("1000");
    signedInMessages.shown.clear();
    const bool listed = guarded(ctx, [&] { session.ListLotsAndAllocate(); });
    std::printf("the signed-in workstation %s at %lld ms, build %s, its lock %s\n", listed ? "listed lots" : "was told",
                clock.elapsed(), buildGoesOn ? "going on" : "over", db::refusedLocks() != refusedBefore ? "waited" : "was free");
    EXPECT_TRUE(buildGoesOn) << "the build was over before the signed-in workstation listed lots";
    if (listed) {
        EXPECT_FALSE(session.lines.isEmpty());
        EXPECT_TRUE(signedInMessages.shown.isEmpty()) << signedInMessages.texts().join('\n').toStdString();
    } else {
        ASSERT_EQ(signedInMessages.texts().size(), 1);
        EXPECT_TRUE(signedInMessages.texts()[0].startsWith("Another workstation is preparing the database"))
            << signedInMessages.texts()[0].toStdString();
    }
    std::printf("%d notices still drawn after that\n", lookAtNotices(1));

    // Every workstation reaches its sign-in window, with no message, and
    // none ends by itself.
    QDeadlineTimer signInDeadline(60000);
    for (;;) {
        seen = look();
        ASSERT_TRUE(seen.others.isEmpty()) << seen.others.join('\n').toStdString() << logs();
        ASSERT_TRUE(seen.ended.isEmpty()) << seen.ended.join('\n').toStdString() << logs();
        if (seen.signedIn.size() == kWorkstations && seen.notices.isEmpty())
            break;
        ASSERT_FALSE(signInDeadline.hasExpired()) << seen.signedIn.size() << " of " << kWorkstations << " signed in" << logs();
        wait(100);
    }
    std::printf("all at their sign-in after %lld ms\n", clock.elapsed());
    wait(500);
    seen = look();
    EXPECT_TRUE(seen.ended.isEmpty()) << seen.ended.join('\n').toStdString() << logs();
    EXPECT_TRUE(seen.others.isEmpty()) << seen.others.join('\n').toStdString();

    // The work was done once: one write reached the plant file, and its
    // indexes are this version's.
    EXPECT_EQ(writesOf(zq) - writesBefore, 1u);
    const QStringList indexes = indexDefinitions(zq);
    EXPECT_EQ(indexes.size(), 5) << indexes.join('\n').toStdString();
    EXPECT_TRUE(indexes.contains(
        "CREATE INDEX ix_tZQ_FG_INVENTORY_open ON tZQ_FG_INVENTORY (cust_id, device_type, date_code, trace_code) "
        "WHERE fgi_original_qty <> 0 AND (fgi_original_qty - fgi_pick_qty) > 0 AND COALESCE(fgi_status, '') <> 'C'"))
        << indexes.join('\n').toStdString();
    EXPECT_TRUE(indexes.contains("CREATE INDEX ix_tZQ_FG_INVENTORY_fifo ON tZQ_FG_INVENTORY (cust_id, device_type, "
                                 "date_code, trace_code)"))
        << indexes.join('\n').toStdString();
    // The mark that was taken went with the work; what was left stays.
    EXPECT_TRUE(QFileInfo(leftMark).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*-preparing*")}, QDir::AllEntries | QDir::Hidden),
              QStringList{QStringLiteral("vesk.sqlite-preparing")});

    signedIn.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The notice shows its whole text: its window is as high as the text, which
// wraps within the screen's work area, also where it first showed a shorter
// one (the workstation that waits says more than the one that prepares). A
// name without a break point widens the notice, up to the work area's width,
// and beyond that breaks. Run on each screen size the program is made for,
// and again with edges of the screen reserved; what shows is checked against
// the notice's own layout of its text.
TEST(StartTogether, TheNoticeShowsItsWholeTextWithinTheScreen)
{
    const auto preparer = [](const QString& host, const QString& account) {
        return waitingNoticeText(QStringLiteral("%1, user %2, process 4194303").arg(host, account));
    };
    const auto name = &test::nameWithoutBreak;
    const QString waiting = preparer(QStringLiteral("fg-warehouse-workstation-17.plant.example"), QStringLiteral("fg-clerk-night-shift"));
    struct Case {
        const char* what;
        QString firstTitle, first;
        QString title, text;
        bool usualWidth; // every word fits the notice's usual width
    };
    // Copies of the waiting text, as few as are taller than the work area at
    // the notice's usual width (less than 420 px): the work area's width then
    // holds them.
    const auto tallerThanTheWorkArea = [&waiting] {
        QStringList copies{waiting};
        widgets::WholeTextLabel probe;
        probe.setText(waiting);
        while (probe.heightForWidth(420) <= test::desktop().workArea().height()) {
            copies << waiting;
            probe.setText(copies.join(u'\n'));
        }
        return copies.join(u'\n');
    };
    const auto casesForTheWorkArea = [&] {
        return std::vector<Case>{
            {"prepares, then waits", kTitle, preparingNoticeText(), kWaiting, waiting, true},
            {"waits", kWaiting, waiting, kWaiting, waiting, true},
            {"a text longer than the work area is high at the usual width", kTitle, preparingNoticeText(), kWaiting,
             tallerThanTheWorkArea(), false},
            {"a host without a break point", kTitle, preparingNoticeText(), kWaiting,
             preparer(QStringLiteral("OUTBOUNDFGWAREHOUSEPACKINGSTATION07.PLANT3.SEMICORP.INTERNAL"), QStringLiteral("fg-clerk")),
             false},
            {"a name of 60 and an account of 40 characters", kWaiting, waiting, kWaiting,
             preparer(name(60), name(40).toLower()), false},
            {"a name of 255 characters", kTitle, preparingNoticeText(), kWaiting,
             preparer(name(255), QStringLiteral("fg-clerk")), false},
        };
    };
    const auto check = [&](const Case& c) {
        SCOPED_TRACE(c.what);
        widgets::WorkNotice notice(c.firstTitle, c.first);
        bool drawn = false;
        notice.show([&drawn] { drawn = true; });
        ASSERT_TRUE(QTest::qWaitFor([&drawn] { return drawn; }, 5000));
        notice.say(c.title, c.text);
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowTitle() == c.title)
                window = w;
        }
        ASSERT_NE(window, nullptr);
        const QList<QLabel*> labels = window->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 2);
        // Judged once the window manager is done with the notice's new size:
        // on the way the notice can show whole and then not, as it takes the
        // new size where it stood before it takes its new place.
        ASSERT_TRUE(test::waitForRest(window->winId())) << "the notice did not come to rest on the screen";
        for (const QLabel* label : labels) {
            const QString cut = test::whatIsCut(label);
            EXPECT_TRUE(cut.isEmpty()) << "cut: " << cut.toStdString() << " of " << label->text().left(40).toStdString();
        }
        const QRect area = test::desktop().workArea();
        const QRect frame = test::desktop().placementOf(window->winId()).frame;
        EXPECT_TRUE(area.contains(frame)) << frame.width() << " x " << frame.height() << " px at " << frame.x() << ", "
                                          << frame.y() << " in a work area of " << area.width() << " x " << area.height()
                                          << " px at " << area.x() << ", " << area.y();
        // A notice grows only for a word it cannot hold otherwise, and breaks
        // a word only where the work area cannot hold it.
        if (c.usualWidth) {
            EXPECT_EQ(frame.width(), 420);
        }
        const QLabel* text = labels.at(0)->text() == c.text ? labels.at(0) : labels.at(1);
        const int word = test::widestWord(text);
        if (word <= area.width() - (frame.width() - text->contentsRect().width())) {
            EXPECT_EQ(test::brokenWord(text), QString()) << word << " px for the widest word";
        } else {
            EXPECT_EQ(frame.width(), area.width()) << word << " px for the widest word";
        }
    };
    for (const Case& c : casesForTheWorkArea())
        check(c);

    // A work area smaller than the screen holds the notice too.
    SCOPED_TRACE("edges of the screen reserved");
    const auto restore = qScopeGuard([] {
        EXPECT_TRUE(test::reserveEdgesForTheProgram({})) << "the work area did not change back";
    });
    ASSERT_TRUE(test::reserveEdgesForTheProgram(QMargins(40, 25, 10, 30))) << "the work area did not change";
    for (const Case& c : casesForTheWorkArea())
        check(c);
}

namespace {

// The program's folder as an update finds it: the files of the program,
// and a plant file of `lots` lots whose indexes an older version left.
struct UpdatedFolder {
    QTemporaryDir dir;
    QString zq = dir.filePath(QStringLiteral("ZQ.sqlite"));
    QStringList indexesBefore;
};

void makeUpdatedFolder(UpdatedFolder& folder, int lots)
{
    ASSERT_TRUE(folder.dir.isValid());
    prepareEmptyFolder(folder.dir.path());
    ASSERT_NO_FATAL_FAILURE(makeOlderPlantFile(folder.zq, lots));
    folder.indexesBefore = indexDefinitions(folder.zq);
}

// A workstation started alone on `folder`, through `wrapper` when given (as
// another user account, say), its output kept in `log`.
std::unique_ptr<QProcess> startWorkstation(const QString& folder, const QString& log, const QStringList& wrapper = {})
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VESK_HOME"), folder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(log);
    QStringList arguments = wrapper;
    arguments << editionProgram();
    process->start(arguments.takeFirst(), arguments);
    return process;
}

QString logOf(const QString& log)
{
    QFile f(log);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

// The message that a workstation shows in its box as its start-up fails
// (read in its output, which has it too); empty when no box shows within
// `ms` or the workstation ends without one. The box is closed with Enter.
QString startupMessage(const test::XClients& x, QProcess& process, const QString& log, int ms)
{
    QDeadlineTimer deadline(ms);
    quint32 box = 0;
    while (!box && !deadline.hasExpired() && process.state() == QProcess::Running) {
        for (const test::XClients::Client& c : x.clients()) {
            if (c.pid == process.processId() && c.viewable && c.title == kTitle && c.frame.top() > 0)
                box = c.window;
        }
        if (!box)
            QTest::qWait(50);
    }
    if (!box)
        return {};
    // It has the keyboard once the window manager made it the active window.
    QDeadlineTimer active(5000);
    while (test::desktop().activeWindow() != box && !active.hasExpired())
        QTest::qWait(20);
    const QString text = logOf(log);
    test::Keyboard(test::desktop().display()).press(test::Keyboard::Return);
    return text;
}

} // namespace

// A report tool holds the plant file in a read transaction while a
// workstation starts on it after an update: the workstation prepares it,
// meets that lock, and after the lock wait (10 s, however often building the
// indexes, more than the engine's cache holds, asks for the lock again)
// names the file, as it does for any other program's lock; it does not wait
// for it without a limit. Nothing is left half done.
TEST(StartTogether, AReaderHoldingThePlantFileIsNamedAfterTheLockWait)
{
    UpdatedFolder folder;
    ASSERT_NO_FATAL_FAILURE(makeUpdatedFolder(folder, 200000));
    const QTemporaryDir& dir = folder.dir;
    const QString& zq = folder.zq;

    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(zq).constData(), &reader), SQLITE_OK);
    auto closeReader = qScopeGuard([&] { sqlite3_close(reader); });
    exec(reader, "BEGIN");
    exec(reader, "SELECT COUNT(*) FROM tZQ_FG_INVENTORY");

    test::XClients x;
    const QString log = dir.filePath(QStringLiteral("workstation.log"));
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProcess> station = startWorkstation(dir.path(), log);
    auto end = qScopeGuard([&] {
        station->kill();
        station->waitForFinished(10000);
    });
    ASSERT_TRUE(station->waitForStarted(10000));
    const QString text = startupMessage(x, *station, log, 20000);
    const qint64 ms = clock.elapsed();
    std::printf("told after %lld ms\n", ms);
    EXPECT_TRUE(text.contains(QStringLiteral("The database file %1 is locked by another program")
                                  .arg(QDir::toNativeSeparators(zq))))
        << text.toStdString() << logOf(log).toStdString();
    EXPECT_GE(ms, 10000) << "told before the lock wait was over";
    EXPECT_LE(ms, 15000) << "the lock wait began again";
    EXPECT_TRUE(station->waitForFinished(10000));
    EXPECT_EQ(station->exitCode(), 1);

    exec(reader, "COMMIT");
    EXPECT_EQ(indexDefinitions(zq), folder.indexesBefore);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*-preparing*"), QStringLiteral("*-journal")}, QDir::AllEntries | QDir::Hidden),
              QStringList());
}

// A workstation of a user account that may not write the database's folder
// starts the new version first: the message names the file, says that this
// user cannot write there, and that a user who can must start the new
// version first. (Root writes anywhere: run as root, the test starts the
// workstation as the account nobody.)
TEST(StartTogether, AFolderThisUserCannotWriteIsNamedWithWhatToDo)
{
    UpdatedFolder folder;
    ASSERT_NO_FATAL_FAILURE(makeUpdatedFolder(folder, 1000));
    const QTemporaryDir& dir = folder.dir;

    QStringList wrapper;
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QFileDevice::Permissions enter = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const bool root = ::geteuid() == 0;
    if (root)
        wrapper = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                   QStringLiteral("--clear-groups")};
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    for (const QString& f : files)
        ASSERT_TRUE(QFile::setPermissions(dir.filePath(f), readOnly | (root ? QFileDevice::WriteOwner : QFileDevice::Permissions())));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readOnly | enter | (root ? QFileDevice::WriteOwner : QFileDevice::Permissions())));
    auto restore = qScopeGuard([&] { QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); });

    test::XClients x;
    const QString log = QDir(QDir::tempPath()).filePath(QStringLiteral("vesk-read-only-workstation-%1.log").arg(QCoreApplication::applicationPid()));
    std::unique_ptr<QProcess> station = startWorkstation(dir.path(), log, wrapper);
    auto end = qScopeGuard([&] {
        station->kill();
        station->waitForFinished(10000);
        QFile::remove(log);
    });
    ASSERT_TRUE(station->waitForStarted(10000));
    const QString text = startupMessage(x, *station, log, 30000);
    const QString file = QDir::toNativeSeparators(dir.filePath(QStringLiteral("vesk.sqlite")));
    EXPECT_TRUE(text.contains(QStringLiteral("This user account cannot write the database file %1 or its folder").arg(file)))
        << text.toStdString() << logOf(log).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("The new version must first be started once by a user who can write in %1")
                                  .arg(QDir::toNativeSeparators(dir.path()))))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("readonly"))) << text.toStdString();
    EXPECT_TRUE(station->waitForFinished(10000));
    EXPECT_EQ(station->exitCode(), 1);
    EXPECT_EQ(indexDefinitions(folder.zq), folder.indexesBefore);
}
