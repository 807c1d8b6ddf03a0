#pragma once

#include "platform/reporting/page.h"
#include "platform/reporting/print_outcome.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// What printing asks the print system (CUPS) itself: the default printer
// and its paper, whether a printer takes jobs, and the job. Each question is
// asked on a thread of its own and waited for as long as the print system
// answers (widgets::OutsideWait): it ends by the answer, by the user's
// Cancel, or by 10 s in which nothing was sent or received, counted from
// the last byte that went either way across every try (a print server that
// restarts is asked again). The user is then told that the print system
// did not answer, or that the print was cancelled (FileError). Every
// question comes from the window's thread. The connections are
// ipp_connection.h's, the words print_outcome.h's.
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
    // told that nothing was printed once the print system confirmed it (or,
    // of a job it had begun printing, that pages may still come out); else
    // the message says that the print system may still print it (where it
    // took the whole document; before that, that the queue may hold an
    // empty job), or, where it refused the cancel of a job that has
    // printed, that the print went. A job counts as printed only on the
    // print system's answer to its document, or, where the exchange ended
    // without one once it had the whole document, where it says the job
    // holds it.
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
    // The print system answered the last question.
    void answered();

    std::optional<QString> told_;
    std::optional<Printer> default_;
    std::optional<Unasked> unasked_;
};

// The paper a print system's media name stands for ("iso_a4_210x297mm",
// "na_letter_8.5x11in", "A4"); none for one the program does not know.
std::optional<QPageSize::PageSizeId> paperOfMedia(const QString& media);

} // namespace vesk::reporting::print_system
