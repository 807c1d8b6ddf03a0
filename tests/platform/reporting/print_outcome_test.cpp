// What a print ends with, chosen from what each exchange with the print
// system came to and how the window's waits ended: every row a message the
// user sees (or none, where the print went).
#include "platform/reporting/print_system.h"
#include "support/print_qstring.h"

#include <gtest/gtest.h>

using namespace vesk::reporting::print_system;

namespace {

using Step = PrintOutcome::Step;
using Cancel = PrintOutcome::Cancel;
using Wait = PrintOutcome::Wait;

const QString kNothing = QStringLiteral("\nNothing was printed.");
const QString kMayPrint = QStringLiteral("\nIt may still print the job: see the queue of the printer q-a4.");
const QString kNoAnswer = QStringLiteral("The print system did not answer.");
const QString kRefused = QStringLiteral("The printer q-a4 did not take the print: No file in print request.");

struct Row {
    const char* what;
    PrintOutcome outcome;
    std::optional<QString> told;
};

PrintOutcome done(Step created, Step document = Step::NotDone, Cancel cancel = Cancel::NotAsked)
{
    PrintOutcome o;
    o.created = created;
    o.document = document;
    o.cancel = cancel;
    o.reason = QStringLiteral("No file in print request.");
    o.cancelReason = QStringLiteral("Forbidden");
    return o;
}

PrintOutcome gaveUp(Wait wait, bool silent, Step created = Step::Yes, Cancel cancel = Cancel::NotAsked)
{
    PrintOutcome o = done(created, Step::NotDone, cancel);
    o.wait = wait;
    o.silent = silent;
    return o;
}

TEST(PrintOutcome, EachWayAPrintEndsIsToldAsWhatHappened)
{
    PrintOutcome unreached;
    unreached.reached = false;
    const Row rows[] = {
        {"no print system", unreached, QStringLiteral("The print system cannot be reached.\nNothing was printed.")},
        // The window waited until the work ended.
        {"printed", done(Step::Yes, Step::Yes), std::nullopt},
        {"job refused", done(Step::Refused), kRefused + kNothing},
        {"job's answer lost", done(Step::Unanswered),
         kNoAnswer + QStringLiteral("\nNothing was printed, but the queue of the printer q-a4 may hold an empty job.")},
        {"document refused, cancel confirmed", done(Step::Yes, Step::Refused, Cancel::Confirmed), kRefused + kNothing},
        {"document's answer lost, cancel confirmed", done(Step::Yes, Step::Unanswered, Cancel::Confirmed), kNoAnswer + kNothing},
        {"document's answer lost, the job printed", done(Step::Yes, Step::Unanswered, Cancel::AlreadyPrinted), std::nullopt},
        {"document refused, cancel refused", done(Step::Yes, Step::Refused, Cancel::Refused),
         kRefused + QStringLiteral("\nThe print system did not cancel the print: Forbidden") + kMayPrint},
        {"document refused, cancel's answer lost", done(Step::Yes, Step::Refused, Cancel::Unanswered), kRefused + kMayPrint},
        // The window gave up: on the user's Cancel, or on silence.
        {"Cancel before the job", gaveUp(Wait::GaveUpBeforeJob, false, Step::NotDone),
         QStringLiteral("The print was cancelled.") + kNothing},
        {"silence before the job", gaveUp(Wait::GaveUpBeforeJob, true, Step::NotDone), kNoAnswer + kNothing},
        {"silence before the job's number", gaveUp(Wait::GaveUpBeforeNumber, true, Step::NotDone), kNoAnswer + kMayPrint},
        {"Cancel, no job came", gaveUp(Wait::GaveUpCancelEnded, false, Step::Unanswered),
         QStringLiteral("The print was cancelled.") + kNothing},
        {"Cancel, cancel confirmed", gaveUp(Wait::GaveUpCancelEnded, false, Step::Yes, Cancel::Confirmed),
         QStringLiteral("The print was cancelled.") + kNothing},
        {"silence, cancel confirmed", gaveUp(Wait::GaveUpCancelEnded, true, Step::Yes, Cancel::Confirmed), kNoAnswer + kNothing},
        {"Cancel, the job had printed", gaveUp(Wait::GaveUpCancelEnded, false, Step::Yes, Cancel::AlreadyPrinted),
         QStringLiteral("The print had already gone to the printer q-a4: it could not be cancelled.")},
        {"silence, the job had printed", gaveUp(Wait::GaveUpCancelEnded, true, Step::Yes, Cancel::AlreadyPrinted),
         QStringLiteral("The print system did not answer in time, but the print had already gone to the printer q-a4.")},
        {"Cancel, cancel refused", gaveUp(Wait::GaveUpCancelEnded, false, Step::Yes, Cancel::Refused),
         QStringLiteral("The print system did not cancel the print: Forbidden") + kMayPrint},
        {"silence, cancel refused", gaveUp(Wait::GaveUpCancelEnded, true, Step::Yes, Cancel::Refused),
         kNoAnswer + QStringLiteral("\nThe print system did not cancel the print: Forbidden") + kMayPrint},
        {"Cancel, cancel's answer lost", gaveUp(Wait::GaveUpCancelEnded, false, Step::Yes, Cancel::Unanswered),
         QStringLiteral("The print system did not confirm that the print was cancelled.") + kMayPrint},
        {"silence, cancel's answer lost", gaveUp(Wait::GaveUpCancelEnded, true, Step::Yes, Cancel::Unanswered),
         kNoAnswer + kMayPrint},
        {"Cancel, then Cancel on the cancel's wait", gaveUp(Wait::GaveUpCancelLeft, false),
         QStringLiteral("The print system did not confirm that the print was cancelled.") + kMayPrint},
        {"silence, then silence on the cancel's wait", gaveUp(Wait::GaveUpCancelLeft, true), kNoAnswer + kMayPrint},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(toldOfPrint(QStringLiteral("q-a4"), row.outcome), row.told);
    }
}

} // namespace
