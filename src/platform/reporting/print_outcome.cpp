#include "platform/reporting/print_outcome.h"

#include <QStringList>

namespace vesk::reporting::print_system {

namespace {

using Wait = PrintOutcome::Wait;
using JobAfter = PrintOutcome::JobAfter;

QString didNotTake(const QString& printer, const QString& reason)
{
    return QStringLiteral("The printer %1 did not take the print: %2").arg(printer, reason);
}

QString nothingPrinted(const QString& what)
{
    return what + QStringLiteral("\nNothing was printed.");
}

QString notAnswered()
{
    return QStringLiteral("The print system did not answer.");
}

QString cannotBeReached()
{
    return QStringLiteral("The print system cannot be reached.");
}

QString cancelled()
{
    return QStringLiteral("The print was cancelled.");
}

QString mayStillPrint(const QString& printer)
{
    return QStringLiteral("It may still print the job: see the queue of the printer %1.").arg(printer);
}

// Of a job cancelled once the printer had begun printing it, or may have.
QString pagesMayBeOut(const QString& printer, PrintOutcome::Begun begun)
{
    return QStringLiteral("The print was cancelled, but the printer %1 %2 printing it: pages it had already "
                          "received may still come out.")
        .arg(printer, begun == PrintOutcome::Begun::Yes ? QStringLiteral("had begun") : QStringLiteral("may have begun"));
}

// Of a job without its whole document, which cannot print.
QString emptyJob(const QString& printer)
{
    return QStringLiteral("Nothing was printed, but the queue of the printer %1 may hold an empty job.").arg(printer);
}

// The same, where the work goes on to cancel it (its number may come late).
QString emptyJobUntilCancelled(const QString& printer)
{
    return QStringLiteral("Nothing was printed, but the queue of the printer %1 may hold an empty job until the program can "
                          "cancel it.")
        .arg(printer);
}

QString couldNotPrepare(const QString& why)
{
    return QStringLiteral("The print could not be prepared: %1").arg(why);
}

// The print system asks for a password `toDo` ("to print on the printer x").
QString asksPassword(const QString& toDo)
{
    return QStringLiteral("The print system asks for a password %1, which the program does not give.").arg(toDo);
}

QString toPrintOn(const QString& printer)
{
    return QStringLiteral("to print on the printer %1").arg(printer);
}

// What the print system said to a cancel that it did not confirm: its
// refusal, or its question for a password; nothing where no answer came.
QString cancelNotDone(const PrintOutcome& o, const QString& printer)
{
    switch (o.cancel) {
    case Came::No: return QStringLiteral("The print system did not cancel the print: %1").arg(o.cancelReason);
    case Came::Password: return asksPassword(QStringLiteral("to cancel the print on the printer %1").arg(printer));
    default: return {};
    }
}

// A job whose cancel the print system did not confirm: what went before
// (`lead`, if anything), what it said to the cancel, and that the job may
// still print, where the print system took its whole document; else that it
// cannot.
QString cancelNotConfirmed(const QString& lead, const QString& saidToCancel, bool whole, const QString& printer)
{
    QStringList lines;
    if (!lead.isEmpty())
        lines << lead;
    if (!saidToCancel.isEmpty())
        lines << saidToCancel;
    else if (lead.isEmpty())
        lines << QStringLiteral("The print system did not confirm that the print was cancelled.");
    lines << (whole ? mayStillPrint(printer) : emptyJob(printer));
    return lines.join(u'\n');
}

// A job the print system confirmed cancelled, after `lead`: nothing was
// printed, unless the printer had begun printing it; `lead` then goes first
// where `leadIfStarted`.
QString cancelledJob(const QString& lead, bool leadIfStarted, const PrintOutcome& o, const QString& printer)
{
    if (o.started == PrintOutcome::Begun::No)
        return nothingPrinted(lead);
    const QString pagesOut = pagesMayBeOut(printer, o.started);
    return leadIfStarted && !lead.isEmpty() ? lead + u'\n' + pagesOut : pagesOut;
}

// The job was cancelled: confirmed, or refused for a job the print system
// cancelled or stopped itself before it took the job's document.
bool cancelConfirmed(const PrintOutcome& o)
{
    return o.cancel == Came::Yes
           || (o.cancel == Came::No
               && (o.after == JobAfter::Cancelled || (o.after == JobAfter::Aborted && o.document != Came::Yes)));
}

// The cancel was refused for a job that had printed, or that the print
// system stopped after it took its document.
bool printedAfterAll(const PrintOutcome& o)
{
    return o.cancel == Came::No && (o.after == JobAfter::Printed || (o.after == JobAfter::Aborted && o.document == Came::Yes));
}

// The question about the printer that did not answer yes: what the user is
// told; none where it did, or was not asked.
std::optional<QString> toldOfQuestion(const QString& printer, const PrintOutcome& o)
{
    switch (o.printer) {
    case Came::NotAsked:
    case Came::Yes: return std::nullopt;
    case Came::No:
        if (!printer.isEmpty())
            return nothingPrinted(didNotTake(printer, o.reason));
        return o.noDefault ? QStringLiteral("No default printer is set up.")
                           : nothingPrinted(QStringLiteral("The default printer did not take the print: %1").arg(o.reason));
    case Came::Unanswered: return nothingPrinted(notAnswered());
    case Came::Unreached: return nothingPrinted(cannotBeReached());
    case Came::Password:
        return nothingPrinted(asksPassword(printer.isEmpty() ? QStringLiteral("to name its default printer") : toPrintOn(printer)));
    }
    return std::nullopt;
}

// A print whose window waited until its work ended.
std::optional<QString> toldOfDone(const QString& printer, const PrintOutcome& o)
{
    if (const std::optional<QString> told = toldOfQuestion(printer, o))
        return told;
    if (o.created == Came::NotAsked) {
        if (o.unread)
            return nothingPrinted(couldNotPrepare(*o.unread));
        if (o.printer == Came::Yes)
            return std::nullopt; // the printer, as asked
    }
    switch (o.created) {
    case Came::NotAsked: return nothingPrinted(notAnswered());
    case Came::Unreached: return nothingPrinted(cannotBeReached());
    case Came::No: return nothingPrinted(didNotTake(printer, o.reason));
    case Came::Unanswered: return notAnswered() + u'\n' + emptyJob(printer);
    case Came::Password: return nothingPrinted(asksPassword(toPrintOn(printer)));
    case Came::Yes:
        if (o.job <= 0)
            return QStringLiteral("The print system did not give the print a job number.\n") + emptyJob(printer);
        break;
    }
    if (o.document == Came::Yes)
        return std::nullopt;
    // The job did not take its document: told by what became of it.
    QString what = notAnswered();
    if (o.unread)
        what = couldNotPrepare(*o.unread);
    else if (o.document == Came::No)
        what = didNotTake(printer, o.reason);
    else if (o.document == Came::Password)
        what = asksPassword(toPrintOn(printer));
    else if (o.document == Came::Unreached)
        what = cannotBeReached();
    if (cancelConfirmed(o))
        return cancelledJob(what, true, o, printer);
    if (printedAfterAll(o))
        return std::nullopt; // it printed after all
    // A document the print system refused, or asked a password for, is not
    // the job's, however much of it it took.
    const bool held = o.whole && (o.document == Came::Unanswered || o.document == Came::NotAsked) && !o.unread;
    return cancelNotConfirmed(what, cancelNotDone(o, printer), held, printer);
}

} // namespace

std::optional<QString> toldOfPrint(const QString& printer, const PrintOutcome& o)
{
    if (o.wait == Wait::Done)
        return toldOfDone(printer, o);
    const QString why = !o.silent ? cancelled() : o.unreachable ? cannotBeReached() : notAnswered();
    switch (o.wait) {
    case Wait::Done:
    case Wait::GaveUpBeforeJob: return nothingPrinted(why);
    // Without the job's number nothing of its document went: the work
    // cancels it if its number comes late.
    case Wait::GaveUpBeforeNumber: return why + u'\n' + emptyJobUntilCancelled(printer);
    case Wait::GaveUpCancelLeft:
        if (!o.whole)
            return why + u'\n' + emptyJobUntilCancelled(printer);
        return cancelNotConfirmed(o.silent ? why : QString(), {}, true, printer);
    case Wait::GaveUpCancelEnded: break;
    }
    // The work ended after the window gave up: what became of the job.
    if (o.created != Came::Yes || o.job <= 0) {
        // Its creation without an answer, or a number, may have left one.
        return o.created == Came::Unanswered || o.created == Came::Yes ? why + u'\n' + emptyJob(printer) : nothingPrinted(why);
    }
    if (cancelConfirmed(o))
        return cancelledJob(why, o.silent, o, printer);
    if (printedAfterAll(o))
        return o.silent ? QStringLiteral("The print system did not answer in time, but the print had already gone to the printer %1.")
                              .arg(printer)
                        : QStringLiteral("The print had already gone to the printer %1: it could not be cancelled.").arg(printer);
    return cancelNotConfirmed(o.silent ? why : QString(), cancelNotDone(o, printer), o.whole, printer);
}

} // namespace vesk::reporting::print_system
