#include "platform/reporting/print_system.h"

#include "platform/errors.h"
#include "platform/reporting/print_job.h"
#include "platform/reporting/printer_question.h"
#include "platform/widgets/outside_wait.h"

#include <QFile>
#include <QScopeGuard>

#include <memory>

namespace vesk::reporting::print_system {

namespace {

using widgets::OutsideWait;
using Wait = PrintOutcome::Wait;

const QString kNoticeTitle = QStringLiteral("Print system");

// Whether Qt's questions on the window's thread go nowhere: libcups keeps
// its server per thread, and this is the window's thread's.
bool qtRedirected = false;

void redirectQt(bool away)
{
    if (away == qtRedirected)
        return;
    // A path that cannot be a socket: libcups fails at once on it.
    cupsSetServer(away ? "/dev/null/no-print-system" : nullptr);
    qtRedirected = away;
}

QPair<QByteArray, QByteArray> nameAndInstance(const QString& printer)
{
    const qsizetype slash = printer.indexOf(u'/');
    return {printer.left(slash).toLocal8Bit(), slash >= 0 ? printer.mid(slash + 1).toLocal8Bit() : QByteArray()};
}

QString waitingForPrinter(const QString& printer)
{
    return QStringLiteral("Waiting for the printer %1").arg(printer);
}

// What the notice of a print on `printer` says: what the print system took
// of the document, or what the program waits for; from the moment the job's
// cancel is under way, that it is being cancelled.
OutsideWait::Says noticeOfPrint(const QString& printer)
{
    return [printer](const OutsideWait::Moment& m) {
        if (!m.undoing)
            return OutsideWait::usualWords(waitingForPrinter(printer), m);
        const QString cancelling = QStringLiteral("Cancelling the print on the printer %1").arg(printer);
        if (m.unreached && m.silentMs >= 1000) {
            const qint64 seconds = m.silentMs / 1000;
            return QStringLiteral("%1: waiting for the print system to be reached, for %2 %3.")
                .arg(cancelling)
                .arg(seconds)
                .arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"));
        }
        return OutsideWait::usualWords(cancelling, m);
    };
}

} // namespace

Action::Action()
{
    // Qt's print support sets a password dialog of its own on the window's
    // thread as it first loads.
    giveNoPassword();
    redirectQt(false);
}

void Action::nothingToldYet()
{
    if (told_)
        throw FileError(*told_);
    redirectQt(false);
}

void Action::failRestOfAction(Unasked why, const QString& text)
{
    unasked_ = why;
    told_ = text;
    redirectQt(true);
    throw FileError(text);
}

void Action::answered()
{
    unasked_.reset();
    redirectQt(false);
}

void Action::tell(const QString& printer, const PrintOutcome& outcome, std::optional<Unasked> why)
{
    const std::optional<QString> told = toldOfPrint(printer, outcome);
    if (!told)
        return;
    if (why)
        failRestOfAction(*why, *told);
    throw FileError(*told);
}

Printer Action::askForPrinter(const QString& waitingFor, const QString& name)
{
    nothingToldYet();
    const Server where = currentServer();
    const auto [printer, instance] = nameAndInstance(name);
    auto answer = std::make_shared<PrinterAnswer>();
    auto reach = std::make_shared<Reach>();
    OutsideWait wait(kNoticeTitle, [where, answer, reach, printer, instance](Progress& progress) {
        *answer = askAboutPrinter(where, progress, *reach, printer, instance);
    });
    PrintOutcome outcome;
    // The printer as named, or as the print system named the default one.
    QString named = name;
    switch (wait.wait(waitingFor)) {
    case OutsideWait::End::Done:
        outcome = answer->outcome;
        if (!answer->printer.name.isEmpty())
            named = answer->printer.name;
        break;
    case OutsideWait::End::Cancelled: outcome.wait = Wait::GaveUpBeforeJob; break;
    case OutsideWait::End::Silent:
        outcome.wait = Wait::GaveUpBeforeJob;
        outcome.silent = true;
        outcome.unreachable = reach->unreachable();
        break;
    }
    if (outcome.wait != Wait::Done)
        tell(named, outcome,
             !outcome.silent ? Unasked::Cancelled : outcome.unreachable ? Unasked::CannotBeReached : Unasked::DidNotAnswer);
    // Qt's questions would meet the same.
    switch (outcome.printer) {
    case Came::Unreached: tell(named, outcome, Unasked::CannotBeReached); break;
    case Came::Unanswered: tell(named, outcome, Unasked::DidNotAnswer); break;
    case Came::Password: tell(named, outcome, Unasked::Password); break;
    default: break;
    }
    answered();
    tell(named, outcome, std::nullopt);
    return answer->printer;
}

Printer Action::defaultPrinter()
{
    if (!default_)
        default_ = askForPrinter(QStringLiteral("Waiting for the print system"), {});
    return *default_;
}

// The printer, where it takes jobs now.
Printer Action::defaultPrinterTakingJobs()
{
    return takingJobs(defaultPrinter());
}

Printer Action::printerTakingJobs(const QString& name)
{
    return takingJobs(askForPrinter(waitingForPrinter(name), name));
}

Printer Action::takingJobs(const Printer& printer)
{
    if (!printer.accepting) {
        PrintOutcome refused;
        refused.printer = Came::No;
        refused.reason = QStringLiteral("it does not accept jobs now.");
        tell(printer.name, refused, std::nullopt);
    }
    return printer;
}

void Action::submit(const QString& printer, const QString& pdfFile, const QString& title,
                    const QList<QPair<QByteArray, QByteArray>>& options)
{
    auto removeFile = qScopeGuard([&pdfFile] { QFile::remove(pdfFile); });
    nothingToldYet();
    const Server where = currentServer();
    const QByteArray name = nameAndInstance(printer).first;
    auto record = std::make_shared<PrintRecord>();
    OutsideWait wait(kNoticeTitle, [where, name, job = title.toUtf8(), file = pdfFile, options, record](Progress& progress) {
        printJob(where, progress, *record, name, job, file, options);
    });
    removeFile.dismiss(); // the work's now
    const OutsideWait::End end = wait.wait(noticeOfPrint(printer));
    // Whether the print system could be reached, as the window gave up.
    const bool unreachable = record->reach.unreachable();
    Wait how = Wait::Done;
    if (end == OutsideWait::End::Done) {
        how = Wait::Done;
    } else if (wait.committed() == 0) {
        how = Wait::GaveUpBeforeJob;
    } else if (end == OutsideWait::End::Silent && !wait.undoable()) {
        how = Wait::GaveUpBeforeNumber;
    } else {
        // The job is being cancelled: waited for in the same silence, or
        // until the user cancels this wait too.
        how = wait.wait(noticeOfPrint(printer)) == OutsideWait::End::Done ? Wait::GaveUpCancelEnded : Wait::GaveUpCancelLeft;
    }
    PrintOutcome outcome = record->read();
    // Where the window stops waiting for the work, the last of the document
    // handed to a connection that still lives may yet be taken.
    if (how == Wait::GaveUpCancelLeft && wait.committed() >= 2 && record->documentOpen)
        outcome.whole = true;
    outcome.wait = how;
    outcome.silent = end == OutsideWait::End::Silent;
    outcome.unreachable = outcome.silent && unreachable;
    if (how == Wait::Done) {
        if (outcome.created == Came::Unreached)
            tell(printer, outcome, Unasked::CannotBeReached);
        answered();
        tell(printer, outcome, std::nullopt);
        return;
    }
    tell(printer, outcome, !outcome.silent ? Unasked::Cancelled : outcome.unreachable ? Unasked::CannotBeReached : Unasked::DidNotAnswer);
}

} // namespace vesk::reporting::print_system
