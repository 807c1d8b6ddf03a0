#pragma once

#include "platform/reporting/page.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

typedef struct _http_s http_t; // libcups's connection

// What printing asks the print system (CUPS) itself: the default printer
// and its paper, whether a printer takes jobs, and the job. Each question is
// asked on a thread of its own and waited for as long as the print system
// answers (widgets::OutsideWait): it ends by the answer, by the user's
// Cancel, or by 10 s in which nothing was sent or received. The user is
// then told that the print system did not answer, or that the print was
// cancelled (FileError). Every question comes from the window's thread.
namespace vesk::reporting::print_system {

// A printer as the print system reports it.
struct Printer {
    QString name;
    // Its default paper and orientation; none where its paper is not one the
    // program knows.
    std::optional<PrinterPaper> paper;
    // Its default orientation is across turned the other way round
    // (orientation-requested-default 5): its across jobs come out that way.
    bool reverseAcross = false;
    bool accepting = true;
};

// What one exchange with the print system came to.
enum class Came {
    NotAsked,   // it did not take place
    Yes,        // the print system said yes
    No,         // it said no (the outcome's reason says why)
    Unanswered, // it ended without the print system's answer
    Password,   // the print system asked for a password, which the program does not give
};

// What a print came to, from each exchange with the print system to how the
// window's waits ended: the one thing the message it ends with is chosen
// from. The question about the printer goes first, then the job.
struct PrintOutcome {
    // How the window's waits ended.
    enum class Wait {
        Done,           // the work ended while the window waited
        GaveUpBeforeJob, // the window gave up before the job was asked for
        GaveUpBeforeNumber, // on silence, before the job's number came
        GaveUpCancelEnded,  // and then waited until the job's cancel ended
        GaveUpCancelLeft,   // and then stopped waiting for the job's cancel
    };
    // What the print system said of a job whose cancel it refused.
    enum class JobAfter {
        Unknown,
        Cancelled, // it was cancelled after all
        Aborted,   // it stopped the job itself
        Printed,   // it had printed, or was printing past cancel
    };

    bool reached = true; // a print system listened
    // The question about the printer (the default printer where the print
    // names none): its name, its paper, whether it takes jobs.
    Came printer = Came::NotAsked;
    bool noDefault = false; // it answered that no default printer is set up
    // The program could not read its own document (why): where the job was
    // not created yet, it never was.
    std::optional<QString> unread;
    Came created = Came::NotAsked;
    int job = 0; // the job's number, where the print system gave one
    Came document = Came::NotAsked;
    // The last of the document went to the print system: before that, the
    // job cannot print, whatever became of it.
    bool whole = false;
    Came cancel = Came::NotAsked;
    JobAfter after = JobAfter::Unknown;
    QString reason;       // why the printer, the job or its document was refused
    QString cancelReason; // why the cancel was refused
    Wait wait = Wait::Done;
    bool silent = false; // the window gave up on silence, not on the user's Cancel
};

// What the user is told at the end of a print on `printer` (empty: the
// default printer, before its name was known); none where it printed.
std::optional<QString> toldOfPrint(const QString& printer, const PrintOutcome& outcome);

// Has libcups give no password on this thread where the print system asks
// for one, and never read one from a terminal: libcups's own way reads the
// terminal the program was started from, and waits there for good. What
// authenticates without a password (a local socket's peer credentials,
// Kerberos) still does. Every thread that asks the print system calls it.
void giveNoPassword();

// One action of the user's that asks the print system (a Print, a Preview,
// the preview's print), held by whoever runs it, on the window's thread.
// What the user was told in it holds for the rest of it: a further question
// is told the same at once, and Qt's own questions, which it asks on the
// window's thread without a limit (its printer lists and the print dialog),
// go to no print system at all until the next action begins. Its default
// printer, once the print system has answered, is not asked again in it.
class Action {
public:
    // Why the print system could not be asked.
    enum class Unasked {
        CannotBeReached,
        DidNotAnswer,
        Cancelled, // the user cancelled the wait
        Password,  // it asks for a password, which the program does not give
    };

    // A new action: what an earlier one was told is forgotten, and Qt's own
    // questions go to the print system again.
    Action();

    // The default printer. Throws FileError when the print system cannot be
    // reached or does not answer, when the user cancels the wait, or when
    // no default printer is set up.
    Printer defaultPrinter();
    // The same, and throws FileError when it does not accept jobs now.
    Printer defaultPrinterTakingJobs();
    // The named printer ("name" or "name/instance"). Throws FileError as
    // defaultPrinter(), when the printer is no longer set up, or when it
    // does not accept jobs now.
    Printer printerTakingJobs(const QString& name);

    // Hands a PDF file to the printer as a job named `title`, with `options`
    // (name and value), and removes the file. Throws FileError when the file
    // cannot be read, when the print system cannot be reached, does not
    // answer or refuses the job, or when the user cancels the wait. A job
    // whose number the print system gave is cancelled first, and the user
    // told that nothing was printed once the print system confirmed it;
    // else the message says that the print system may still print it (where
    // the last of its document went; before that, that the queue may hold
    // an empty job), or, where it refused the cancel of a job that has
    // printed, that the print went. A job counts as printed only on the
    // print system's answer to its document, or, where the exchange ended
    // without one, where it says the job holds its document.
    void submit(const QString& printer, const QString& pdfFile, const QString& title,
                const QList<QPair<QByteArray, QByteArray>>& options);

    // Why the print system could not be asked its last question; none when
    // it answered.
    std::optional<Unasked> unasked() const { return unasked_; }

private:
    // The printer named (the default printer where `name` is empty) as the
    // print system reports it. Throws FileError with what the user is told
    // where it could not be asked, or has no such printer.
    Printer askForPrinter(const QString& waitingFor, const QString& name);
    // Throws what the user is told of the print on `printer` that came to
    // `outcome`, if anything: for the rest of the action where the print
    // system could not be asked (`why`).
    void tell(const QString& printer, const PrintOutcome& outcome, std::optional<Unasked> why);
    // The printer, where it takes jobs now; else throws FileError.
    Printer takingJobs(const Printer& printer);
    // Throws what the user was told in this action, if anything; else lets
    // Qt's questions go to the print system again.
    void nothingToldYet();
    // The print system could not be asked: the user is told `text` (thrown),
    // and the rest of the action the same at once.
    [[noreturn]] void failRestOfAction(Unasked why, const QString& text);
    // No print system listens: the user is told so (thrown); Qt's questions
    // go nowhere.
    [[noreturn]] void cannotReach();
    // The print system answered the last question.
    void answered();

    std::optional<QString> told_;
    std::optional<Printer> default_;
    std::optional<Unasked> unasked_;
};

// How many of the `written` bytes of a document handed to a connection the
// print system has taken: not those still in libcups's own write buffer or
// in the socket's.
qint64 documentBytesTaken(http_t* http, qint64 written);

// The paper a print system's media name stands for ("iso_a4_210x297mm",
// "na_letter_8.5x11in", "A4"); none for one the program does not know.
std::optional<QPageSize::PageSizeId> paperOfMedia(const QString& media);

} // namespace vesk::reporting::print_system
