#pragma once

#include "platform/reporting/page.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// What printing asks the print system (CUPS) itself: the default printer
// and its paper, whether a printer takes jobs, and the job. Each question is
// asked on a thread of its own and waited for as long as the print system
// answers (widgets::OutsideWait): it ends by the answer, by the user's
// Cancel, or by 10 s in which nothing was sent or received. The user is
// then told that the print system did not answer, or that the print was
// cancelled (FileError). Every question comes from the window's thread.
//
// What the user was told lasts one action (a Print, a Preview, the
// preview's print): the rest of that action is told the same at once, and
// Qt's own questions, which it asks on the window's thread without a limit
// (its printer lists and the print dialog), go to no print system at all.
// The next action asks again (newAction).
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

// A new action of the user's: what an earlier one was told is forgotten,
// and the print system is asked again. Its default printer, once it has
// answered in this action, is not asked again in it.
void newAction();

// The default printer. Throws FileError when the print system cannot be
// reached or does not answer, when the user cancels the wait, or when no
// default printer is set up.
Printer defaultPrinter();
// The same, and throws FileError when it does not accept jobs now.
Printer defaultPrinterTakingJobs();

// The named printer ("name" or "name/instance"). Throws FileError as
// defaultPrinter(), when the printer is no longer set up, or when it does
// not accept jobs now.
Printer printerTakingJobs(const QString& name);

// Whether the print system answered the last question of this action.
bool answered();

// Hands a PDF file to the printer as a job named `title`, with `options`
// (name and value), and removes the file. Throws FileError when the print
// system cannot be reached, does not answer or refuses the job, or when the
// user cancels the wait; a job the user is told was not printed is
// cancelled, or the message says that the print system may still print it.
void submit(const QString& printer, const QString& pdfFile, const QString& title,
            const QList<QPair<QByteArray, QByteArray>>& options);

// The paper a print system's media name stands for ("iso_a4_210x297mm",
// "na_letter_8.5x11in", "A4"); none for one the program does not know.
std::optional<QPageSize::PageSizeId> paperOfMedia(const QString& media);

} // namespace vesk::reporting::print_system
