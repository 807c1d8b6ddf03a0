#pragma once

#include "platform/reporting/page.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// What printing asks the print system (CUPS) itself: the default printer
// and its paper, whether a printer takes jobs, and the job. Each question
// has a limit (kAnswerLimitMs): the window keeps being drawn while it waits,
// what is typed or clicked meanwhile is dropped, and a print system that
// does not answer is told as such (FileError), never waited for.
namespace vesk::reporting::print_system {

inline constexpr int kAnswerLimitMs = 3000;

// A printer as the print system reports it.
struct Printer {
    QString name;
    // Its default paper and orientation; none where its paper is not one the
    // program knows.
    std::optional<PrinterPaper> paper;
};

// The default printer. Throws FileError when the print system cannot be
// reached or does not answer, or when no default printer is set up.
Printer defaultPrinter();

// The named printer ("name" or "name/instance"). Throws FileError when the
// print system cannot be reached or does not answer, when the printer is no
// longer set up, or when it does not accept jobs now.
Printer printerTakingJobs(const QString& name);

// Whether the print system answered the last question asked on this thread.
// Qt asks it without a limit on the window's thread (its printer lists and
// the print dialog): while it does not answer, Qt's questions on this thread
// go to no print system at all, so that they fail at once.
bool answered();

// Hands a PDF file to the printer as a job named `title`, with `options`
// (name and value). Throws FileError when the print system cannot be
// reached, does not answer or refuses the job. The file is removed.
void submit(const QString& printer, const QString& pdfFile, const QString& title,
            const QList<QPair<QByteArray, QByteArray>>& options);

// The paper a print system's media name stands for ("iso_a4_210x297mm",
// "na_letter_8.5x11in", "A4"); none for one the program does not know.
std::optional<QPageSize::PageSizeId> paperOfMedia(const QString& media);

} // namespace vesk::reporting::print_system
