#include "printing/children.h"

#include "platform/errors.h"
#include "platform/reporting/output.h"
#include "platform/widgets/outside_wait.h"
#include "printing/bulky_document.h"
#include "printing/private_cups.h"
#include "printing/slow_print_server.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace vesk::test {

namespace {

void say(const QString& line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

int hold()
{
    say(QStringLiteral("ready"));
    QThread::sleep(600);
    return 0;
}

// Prints a page of the bulky document on the default printer, in the
// program's event loop, as a click's print runs: what the user was told
// goes into `told`; `then` runs once the print has ended.
void printInTheEventLoop(reporting::QtReportOutput& output, QString& told, std::function<void()> then = {})
{
    QTimer::singleShot(0, [&output, &told, then = std::move(then)] {
        try {
            output.printerPaperForPrint();
            output.print(bulkyDocument(1));
        } catch (const VeskError& e) {
            told = e.text();
        }
        if (then)
            then();
    });
}

// `cancelHeldMs` < 0: the print server is away from the moment it cut the
// document's connection.
int exitWhileCancelling(int cancelHeldMs, int argc, char** argv)
{
    QString told;
    qint64 quitAt = -1;
    // The print server outlives the program's application, as a real one
    // does.
    SlowPrintServer slow;
    if (cancelHeldMs >= 0) {
        slow.stallRequestsAfter(3000);
        slow.holdAnswersTo(0x0008, cancelHeldMs); // Cancel-Job
    } else {
        slow.cutRequestsAfter(3000, 300);
        slow.awayAfterCut(3600 * 1000);
    }
    {
        QApplication app(argc, argv);
        RecordingMessages messages;
        reporting::QtReportOutput output(messages);
        bool escaped = false;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != u"outsideWait" || !w->isVisible())
                    continue;
                const QString text = w->findChild<QLabel*>(QStringLiteral("waitText"))->text();
                if (!escaped && text.startsWith(QStringLiteral("Waiting for the printer"))) {
                    escaped = true;
                    QTest::keyClick(w, Qt::Key_Escape);
                } else if (quitAt < 0 && text.startsWith(QStringLiteral("Cancelling the print"))) {
                    quitAt = widgets::OutsideWait::nowMs();
                    QCoreApplication::quit();
                }
            }
        });
        watch.start();
        printInTheEventLoop(output, told);
        QApplication::exec();
    } // the application ends
    const qint64 ended = widgets::OutsideWait::nowMs();
    say(QStringLiteral("told: ") + QString(told).replace(u'\n', u'|'));
    say(QStringLiteral("ended after %1 ms").arg(quitAt < 0 ? -1 : ended - quitAt));
    QStringList states;
    for (const int state : privateCups().jobStates())
        states << QString::number(state);
    say(QStringLiteral("job states: ") + states.join(u' '));
    return 0;
}

// Prints on a print server that asks for a password at every request.
int printAskedForPassword(int argc, char** argv)
{
    SlowPrintServer slow;
    slow.answerRequestsWith(0, SlowPrintServer::httpAnswer("401 Unauthorized", "WWW-Authenticate: Basic realm=\"CUPS\"\r\n"));
    QString told = QStringLiteral("nothing");
    {
        QApplication app(argc, argv);
        RecordingMessages messages;
        reporting::QtReportOutput output(messages);
        printInTheEventLoop(output, told, [] { QCoreApplication::quit(); });
        QApplication::exec();
    }
    say(QStringLiteral("told: ") + told.replace(u'\n', u'|'));
    return 0;
}

} // namespace

int runChild(const QString& name, int argc, char** argv)
{
    if (name == u"hold")
        return hold();
    if (name == u"print-asked-for-password")
        return printAskedForPassword(argc, argv);
    if (name.startsWith(u"exit-while-cancelling="))
        return exitWhileCancelling(name.section(u'=', 1).toInt(), argc, argv);
    if (name == u"exit-while-cancelling-away")
        return exitWhileCancelling(-1, argc, argv);
    std::fprintf(stderr, "no such child: %s\n", qPrintable(name));
    return 2;
}

} // namespace vesk::test
