// What a print ends with, chosen from what each exchange with the print
// system came to and how the window's waits ended: every row a message the
// user sees (or none, where the print went).
#include "platform/reporting/print_outcome.h"
#include "support/print_qstring.h"

#include <gtest/gtest.h>

using namespace vesk::reporting::print_system;

namespace {

using Wait = PrintOutcome::Wait;
using JobAfter = PrintOutcome::JobAfter;

// How a cancel ended: confirmed, refused (and what the print system then
// said of the job), or without an answer.
enum class Cancel {
    // NotAsked leaves cancel, after and started as a default PrintOutcome holds them, since the
    // switch in done() sets nothing for it.
    NotAsked,
    Confirmed,
    Refused,
    // RefusedCancelledAfterAll, RefusedAborted and AlreadyPrinted all set cancel to Came::No and
    // differ only in JobAfter. Through done() the table expects no message for AlreadyPrinted, but
    // kRefused + kNothing for the other two.
    RefusedCancelledAfterAll,
    RefusedAborted,
    AlreadyPrinted,
    // Unanswered and Password map straight onto the Came of the same name for the cancel.
    Unanswered,
    Password,
    // Both confirmed cases set cancel to Came::Yes and differ only in Begun. Begun::Yes leads to
    // kPagesOut and Begun::Maybe to kMayHaveBegun.
    ConfirmedWhilePrinting,
    ConfirmedNotSaidWhetherPrinting, // the question of the job after it got no answer
};

// Tail sentences begin with "\n" so they can follow a lead sentence, while the leads (kNoAnswer,
// kRefused, kCancelled and the rest) carry none. kPagesOut and kMayHaveBegun have no newline, so
// rows that set them after a lead add u'\n' themselves.
const QString kNothing = QStringLiteral("\nNothing was printed.");
// Expected where the job may hold the whole document and no cancel was confirmed, for example a
// lost answer to the document followed by a lost answer to the cancel.
const QString kMayPrint = QStringLiteral("\nIt may still print the job: see the queue of the printer q-a4.");
// Expected where a job may stand without a whole document: the document was refused, unread or not
// all taken, or the job's creation had no answer or no number.
const QString kEmptyJob = QStringLiteral("\nNothing was printed, but the queue of the printer q-a4 may hold an empty job.");
// In the table this wording comes only with Wait::GaveUpBeforeNumber or Wait::GaveUpCancelLeft on
// a document not taken whole. GaveUpCancelEnded in the same state gives kEmptyJob.
const QString kEmptyJobUntilCancelled = QStringLiteral(
    "\nNothing was printed, but the queue of the printer q-a4 may hold an empty job until the program can cancel it.");
// kNoAnswer comes from Came::Unanswered and from any silent give-up; kUnreachable comes from
// Came::Unreached or the unreachable flag.
const QString kNoAnswer = QStringLiteral("The print system did not answer.");
const QString kUnreachable = QStringLiteral("The print system cannot be reached.");
const QString kPagesOut = QStringLiteral(
    "The print was cancelled, but the printer q-a4 had begun printing it: pages it had already received may still come out.");
const QString kMayHaveBegun = QStringLiteral(
    "The print was cancelled, but the printer q-a4 may have begun printing it: pages it had already received may still come "
    "out.");
const QString kCancelled = QStringLiteral("The print was cancelled.");
// kPassword leads the message; kCancelPassword is a tail and, like kCancelRefused, is cut with
// mid(1) where it opens the message.
const QString kPassword =
    QStringLiteral("The print system asks for a password to print on the printer q-a4, which the program does not give.");
const QString kCancelPassword = QStringLiteral(
    "\nThe print system asks for a password to cancel the print on the printer q-a4, which the program does not give.");
// These texts embed the reason, cancelReason and unread strings that done() and unread() set, and
// the printer name "q-a4" passed to toldOfPrint.
const QString kRefused = QStringLiteral("The printer q-a4 did not take the print: No file in print request.");
const QString kCancelRefused = QStringLiteral("\nThe print system did not cancel the print: Forbidden");
const QString kUnread = QStringLiteral("The print could not be prepared: No such file or directory");

// One expected case: told is std::nullopt where the user is shown nothing.
struct Row {
    const char* what;
    PrintOutcome outcome;
    std::optional<QString> told;
};

// A print whose window waited until its work ended. A job the print system
// said yes to has its number, and a document it answered went whole.
PrintOutcome done(Came created, Came document = Came::NotAsked, Cancel cancel = Cancel::NotAsked)
{
    // Fields not set here (wait, silent, unreachable, unread, printer, noDefault) keep their
    // defaults, and those defaults stand for a window that waited until its work ended.
    PrintOutcome o;
    o.created = created;
    // A nonzero number counts as the job's number and 0 as none, the same value withoutNumber()
    // writes.
    o.job = created == Came::Yes ? 12 : 0;
    o.document = document;
    // Any asked document counts as taken whole; rows that need otherwise wrap in notWhole().
    // done(Yes, Unanswered, Unanswered) expects kNoAnswer + kMayPrint, while its notWhole form
    // expects kNoAnswer + kEmptyJob.
    o.whole = document != Came::NotAsked;
    switch (cancel) {
    case Cancel::NotAsked: break;
    case Cancel::Confirmed: o.cancel = Came::Yes; break;
    case Cancel::Refused: o.cancel = Came::No; break;
    case Cancel::RefusedCancelledAfterAll:
        o.cancel = Came::No;
        o.after = JobAfter::Cancelled;
        break;
    case Cancel::RefusedAborted:
        o.cancel = Came::No;
        o.after = JobAfter::Aborted;
        break;
    // Through done() this case expects no message, because the job printed whatever the document's
    // answer was.
    case Cancel::AlreadyPrinted:
        o.cancel = Came::No;
        o.after = JobAfter::Printed;
        break;
    case Cancel::Unanswered: o.cancel = Came::Unanswered; break;
    case Cancel::Password: o.cancel = Came::Password; break;
    case Cancel::ConfirmedWhilePrinting:
        o.cancel = Came::Yes;
        o.started = PrintOutcome::Begun::Yes;
        break;
    case Cancel::ConfirmedNotSaidWhetherPrinting:
        o.cancel = Came::Yes;
        o.started = PrintOutcome::Begun::Maybe;
        break;
    }
    // Both reasons are set on every outcome, yet the table expects them only where something was
    // refused. RefusedAborted, for instance, never shows "Forbidden".
    o.reason = QStringLiteral("No file in print request.");
    o.cancelReason = QStringLiteral("Forbidden");
    return o;
}

// notWhole, withoutNumber and unread each take the outcome by value, change one field and return
// it, so they nest, as in unread(notWhole(done(...))).
PrintOutcome notWhole(PrintOutcome o)
{
    o.whole = false;
    return o;
}

PrintOutcome withoutNumber(PrintOutcome o)
{
    o.job = 0;
    return o;
}

PrintOutcome unread(PrintOutcome o)
{
    // unread(done(NotAsked)) expects kUnread + kNothing; with a job and a lost answer to the
    // cancel, the tail becomes kEmptyJob.
    o.unread = QStringLiteral("No such file or directory");
    return o;
}

// A print whose window gave up, on the user's Cancel or on silence; `whole`:
// the print system took the last of its document.
PrintOutcome gaveUp(Wait wait, bool silent, Came created = Came::Yes, Cancel cancel = Cancel::NotAsked, bool whole = true)
{
    // done() is called with no document, which would leave whole false, so the caller's whole is
    // written after it.
    PrintOutcome o = done(created, Came::NotAsked, cancel);
    o.wait = wait;
    // silent chooses the lead sentence. GaveUpBeforeJob with false expects kCancelled + kNothing,
    // and with true expects kNoAnswer + kNothing.
    o.silent = silent;
    // With GaveUpCancelLeft and silence, whole true expects kNoAnswer + kMayPrint, while whole
    // false expects kNoAnswer + kEmptyJobUntilCancelled.
    o.whole = whole;
    return o;
}

TEST(PrintOutcome, EachWayAPrintEndsIsToldAsWhatHappened)
{
    // Without the flag this silent give-up before the job expects kNoAnswer + kNothing, like the
    // row "silence before the job". With the flag set, the lead turns to kUnreachable.
    PrintOutcome unreachable = gaveUp(Wait::GaveUpBeforeJob, true, Came::NotAsked);
    unreachable.unreachable = true;
    const Row rows[] = {
        {"no try of the job reached the print system", done(Came::Unreached), kUnreachable + kNothing},
        {"silence, no try of the job reached the print system", unreachable, kUnreachable + kNothing},
        // The window waited until the work ended.
        {"printed", done(Came::Yes, Came::Yes), std::nullopt},
        {"document unread, no job asked", unread(done(Came::NotAsked)), kUnread + kNothing},
        {"job refused", done(Came::No), kRefused + kNothing},
        {"job's answer lost", done(Came::Unanswered), kNoAnswer + kEmptyJob},
        {"job's yes without its number", withoutNumber(done(Came::Yes)),
         QStringLiteral("The print system did not give the print a job number.") + kEmptyJob},
        {"document refused, cancel confirmed", done(Came::Yes, Came::No, Cancel::Confirmed), kRefused + kNothing},
        {"document's answer lost, cancel confirmed", done(Came::Yes, Came::Unanswered, Cancel::Confirmed), kNoAnswer + kNothing},
        {"document's connection never reached, cancel confirmed", notWhole(done(Came::Yes, Came::Unreached, Cancel::Confirmed)),
         kUnreachable + kNothing},
        {"document's answer lost, cancel confirmed as the printer printed", done(Came::Yes, Came::Unanswered, Cancel::ConfirmedWhilePrinting),
         kNoAnswer + u'\n' + kPagesOut},
        {"document's answer lost, cancel confirmed, not said whether the printer printed",
         done(Came::Yes, Came::Unanswered, Cancel::ConfirmedNotSaidWhetherPrinting), kNoAnswer + u'\n' + kMayHaveBegun},
        {"document's answer lost, the job printed", done(Came::Yes, Came::Unanswered, Cancel::AlreadyPrinted), std::nullopt},
        {"document refused, the cancel refused as the job printed", done(Came::Yes, Came::No, Cancel::AlreadyPrinted), std::nullopt},
        {"document refused, cancel refused, the job cancelled after all", done(Came::Yes, Came::No, Cancel::RefusedCancelledAfterAll),
         kRefused + kNothing},
        {"document refused, cancel refused, the job aborted", done(Came::Yes, Came::No, Cancel::RefusedAborted), kRefused + kNothing},
        {"document refused, cancel refused", done(Came::Yes, Came::No, Cancel::Refused), kRefused + kCancelRefused + kEmptyJob},
        {"document refused, cancel's answer lost", done(Came::Yes, Came::No, Cancel::Unanswered), kRefused + kEmptyJob},
        {"document's answer lost, the job holding it, cancel's answer lost", done(Came::Yes, Came::Unanswered, Cancel::Unanswered),
         kNoAnswer + kMayPrint},
        {"document's answer lost before the last of it was taken, cancel's answer lost",
         notWhole(done(Came::Yes, Came::Unanswered, Cancel::Unanswered)), kNoAnswer + kEmptyJob},
        {"document refused before its end, cancel's answer lost", notWhole(done(Came::Yes, Came::No, Cancel::Unanswered)),
         kRefused + kEmptyJob},
        {"document unread on the way, cancel confirmed", unread(notWhole(done(Came::Yes, Came::NotAsked, Cancel::Confirmed))),
         kUnread + kNothing},
        {"document unread on the way, cancel's answer lost", unread(notWhole(done(Came::Yes, Came::NotAsked, Cancel::Unanswered))),
         kUnread + kEmptyJob},
        {"job's creation asks for a password", done(Came::Password), kPassword + kNothing},
        {"document asks for a password, cancel confirmed", done(Came::Yes, Came::Password, Cancel::Confirmed), kPassword + kNothing},
        {"document refused, cancel asks for a password", done(Came::Yes, Came::No, Cancel::Password),
         kRefused + kCancelPassword + kEmptyJob},
        // The window gave up: on the user's Cancel, or on silence.
        {"Cancel before the job", gaveUp(Wait::GaveUpBeforeJob, false, Came::NotAsked), kCancelled + kNothing},
        {"silence before the job", gaveUp(Wait::GaveUpBeforeJob, true, Came::NotAsked), kNoAnswer + kNothing},
        {"silence before the job's number", gaveUp(Wait::GaveUpBeforeNumber, true, Came::NotAsked, Cancel::NotAsked, false),
         kNoAnswer + kEmptyJobUntilCancelled},
        {"Cancel, no job came", gaveUp(Wait::GaveUpCancelEnded, false, Came::Unanswered, Cancel::NotAsked, false),
         kCancelled + kEmptyJob},
        {"Cancel, the job refused", gaveUp(Wait::GaveUpCancelEnded, false, Came::No, Cancel::NotAsked, false), kCancelled + kNothing},
        {"Cancel, cancel confirmed", gaveUp(Wait::GaveUpCancelEnded, false, Came::Yes, Cancel::Confirmed), kCancelled + kNothing},
        {"silence, cancel confirmed", gaveUp(Wait::GaveUpCancelEnded, true, Came::Yes, Cancel::Confirmed), kNoAnswer + kNothing},
        {"Cancel, cancel confirmed as the printer printed",
         gaveUp(Wait::GaveUpCancelEnded, false, Came::Yes, Cancel::ConfirmedWhilePrinting), kPagesOut},
        {"silence, cancel confirmed as the printer printed",
         gaveUp(Wait::GaveUpCancelEnded, true, Came::Yes, Cancel::ConfirmedWhilePrinting), kNoAnswer + u'\n' + kPagesOut},
        {"Cancel, cancel confirmed, not said whether the printer printed",
         gaveUp(Wait::GaveUpCancelEnded, false, Came::Yes, Cancel::ConfirmedNotSaidWhetherPrinting), kMayHaveBegun},
        {"silence, cancel confirmed, not said whether the printer printed",
         gaveUp(Wait::GaveUpCancelEnded, true, Came::Yes, Cancel::ConfirmedNotSaidWhetherPrinting), kNoAnswer + u'\n' + kMayHaveBegun},
        {"silence, the job's creation never reached the print system",
         gaveUp(Wait::GaveUpCancelEnded, true, Came::Unreached, Cancel::NotAsked, false), kNoAnswer + kNothing},
        {"Cancel, the job had printed", gaveUp(Wait::GaveUpCancelEnded, false, Came::Yes, Cancel::AlreadyPrinted),
         QStringLiteral("The print had already gone to the printer q-a4: it could not be cancelled.")},
        {"silence, the job had printed", gaveUp(Wait::GaveUpCancelEnded, true, Came::Yes, Cancel::AlreadyPrinted),
         QStringLiteral("The print system did not answer in time, but the print had already gone to the printer q-a4.")},
        {"Cancel, cancel refused", gaveUp(Wait::GaveUpCancelEnded, false, Came::Yes, Cancel::Refused),
         kCancelRefused.mid(1) + kMayPrint},
        {"Cancel, cancel refused, the job aborted", gaveUp(Wait::GaveUpCancelEnded, false, Came::Yes, Cancel::RefusedAborted),
         kCancelled + kNothing},
        {"silence, cancel refused", gaveUp(Wait::GaveUpCancelEnded, true, Came::Yes, Cancel::Refused),
         kNoAnswer + kCancelRefused + kMayPrint},
        {"Cancel before the last of the document, cancel refused",
         gaveUp(Wait::GaveUpCancelEnded, false, Came::Yes, Cancel::Refused, false), kCancelRefused.mid(1) + kEmptyJob},
        {"Cancel, cancel's answer lost", gaveUp(Wait::GaveUpCancelEnded, false, Came::Yes, Cancel::Unanswered),
         QStringLiteral("The print system did not confirm that the print was cancelled.") + kMayPrint},
        {"silence, cancel's answer lost", gaveUp(Wait::GaveUpCancelEnded, true, Came::Yes, Cancel::Unanswered),
         kNoAnswer + kMayPrint},
        {"Cancel, cancel asks for a password", gaveUp(Wait::GaveUpCancelEnded, false, Came::Yes, Cancel::Password),
         kCancelPassword.mid(1) + kMayPrint},
        {"Cancel, then Cancel on the cancel's wait", gaveUp(Wait::GaveUpCancelLeft, false),
         QStringLiteral("The print system did not confirm that the print was cancelled.") + kMayPrint},
        {"silence, then silence on the cancel's wait", gaveUp(Wait::GaveUpCancelLeft, true), kNoAnswer + kMayPrint},
        {"silence before the last of the document was taken, then silence on the cancel's wait",
         gaveUp(Wait::GaveUpCancelLeft, true, Came::Yes, Cancel::NotAsked, false), kNoAnswer + kEmptyJobUntilCancelled},
        {"Cancel before the last of the document, then Cancel on the cancel's wait",
         gaveUp(Wait::GaveUpCancelLeft, false, Came::Yes, Cancel::NotAsked, false), kCancelled + kEmptyJobUntilCancelled},
    };
    // SCOPED_TRACE adds row.what to any failure, so a failing case in the table is named in the
    // output.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row is checked against the printer name "q-a4", which every expected text embeds.
        EXPECT_EQ(toldOfPrint(QStringLiteral("q-a4"), row.outcome), row.told);
    }
}

// The question about the printer before a print (the default printer where
// the print names none): told by what it came to, nothing where it answered.
TEST(PrintOutcome, EachWayTheQuestionAboutThePrinterEndsIsToldAsWhatHappened)
{
    // An empty printer stands for a print that names none, so the default printer was asked.
    // noDefault separates "no default printer" from a default printer that refused, since both
    // come as Came::No.
    struct QuestionRow {
        const char* what;
        QString printer;
        Came came;
        bool noDefault;
        std::optional<QString> told;
    };
    const QuestionRow rows[] = {
        {"answered", QStringLiteral("q-a4"), Came::Yes, false, std::nullopt},
        {"no answer", {}, Came::Unanswered, false, kNoAnswer + kNothing},
        {"no try reached the print system", {}, Came::Unreached, false, kUnreachable + kNothing},
        {"no default printer", {}, Came::No, true, QStringLiteral("No default printer is set up.")},
        {"the default printer refused", {}, Came::No, false,
         QStringLiteral("The default printer did not take the print: it does not accept jobs now.") + kNothing},
        {"a password, for the default printer", {}, Came::Password, false,
         QStringLiteral("The print system asks for a password to name its default printer, which the program does not give.")
             + kNothing},
        {"a password, for the printer", QStringLiteral("q-a4"), Came::Password, false, kPassword + kNothing},
        {"the printer refused", QStringLiteral("q-a4"), Came::No, false,
         QStringLiteral("The printer q-a4 did not take the print: it does not accept jobs now.") + kNothing},
    };
    for (const QuestionRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Only the question's answer, noDefault and reason are set, and reason serves as the
        // refusal text. Every other field keeps its default, so nothing but the question decides
        // the message.
        PrintOutcome o;
        o.printer = row.came;
        o.noDefault = row.noDefault;
        o.reason = QStringLiteral("it does not accept jobs now.");
        // With "q-a4" the Password row expects the first test's kPassword; with an empty name the
        // messages speak of the default printer.
        EXPECT_EQ(toldOfPrint(row.printer, o), row.told);
    }
}

} // namespace
