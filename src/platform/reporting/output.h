#pragma once

#include "platform/reporting/page.h"
#include "platform/reporting/print_system.h"

#include <QList>
#include <QPageRanges>
#include <QPrinter>
#include <functional>
#include <optional>

class QWidget;

namespace vesk::widgets {
class Messages;
}

namespace vesk::reporting {

// A paper the print dialog chose: under the printer's properties (`chosen`),
// or the default paper of another printer chosen there.
struct PaperChoice {
    PrinterPaper paper;
    bool chosen = false;
};

// Lays a report out again for the print dialog's paper, and returns its
// document; null where the pages stay as they are. The paper of a printer
// counts as the printer's (PageSetup::onPrinter); a paper chosen is used
// where the layout fits it (onChosenPaper), whatever paper it names.
using Relayout = std::function<const Document*(const PaperChoice&)>;

// A layout's page on a paper chosen for it: as chosen, else turned, where
// the designed width fits across it; none where it fits neither way.
std::optional<PageSetup> onChosenPaper(const PageSetup& page, const PrinterPaper& chosen);

// Where finished reports are shown and printed. The program uses the
// preview window and the printers; tests put a recorder in its place.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // Shows the document in the preview window and returns when it closes.
    virtual void preview(const Document& document, QWidget* parent) = 0;
    // The same for a report that `relayout` lays out again for the printer
    // and paper chosen in the print dialog.
    virtual void previewForPrinters(const Document& document, QWidget* parent, const Relayout& relayout)
    {
        (void)relayout;
        preview(document, parent);
    }
    // Prints every page on the default printer without a printer dialog.
    virtual void print(const Document& document) = 0;
    // The paper and orientation the printer takes by default, for the
    // layouts that leave them to it. None: each layout on its own paper.
    // Every preview asks it first.
    virtual std::optional<PrinterPaper> printerPaper() { return std::nullopt; }
    // The same, asked first by every print(): a print that cannot go is
    // told here (FileError, as print() throws it), before anything is laid
    // out for it.
    virtual std::optional<PrinterPaper> printerPaperForPrint() { return printerPaper(); }
};

// The preview window and the system's printers. The preview prints by its
// print button or Ctrl+P, through the print dialog, which chooses the
// printer, the paper, the pages and the copies; what the print system
// refuses there is told through `messages`, and the preview stays open.
// Every job carries the paper and orientation its pages were laid out on,
// and the program selects the pages itself: the print system gets no page
// range. A paper chosen there that the layout does not fit is told before
// the print goes, with the paper it goes on. Each question to the print
// system is waited for as long as it answers (print_system.h); the preview
// asks through printerPaper() before it opens, so that a print system that
// does not answer keeps Qt's own questions from waiting, and says so, with
// the paper it shows, as it opens.
class QtReportOutput : public ReportOutput {
public:
    explicit QtReportOutput(widgets::Messages& messages)
        : messages_(&messages)
    {
    }

    void preview(const Document& document, QWidget* parent) override;
    void previewForPrinters(const Document& document, QWidget* parent, const Relayout& relayout) override;
    // Throws FileError when the print system cannot be reached or does not
    // answer, when the user cancels the wait, when no printer is set up or
    // when the printer refuses the job.
    void print(const Document& document) override;
    // The default printer's. Each begins an action of the user's
    // (print_system::Action), which the print or the preview that follows
    // goes on with: the print system is asked again.
    std::optional<PrinterPaper> printerPaper() override;
    std::optional<PrinterPaper> printerPaperForPrint() override;

    void tellThrough(widgets::Messages& messages) { messages_ = &messages; }

private:
    widgets::Messages* messages_;
    // The action the last printerPaper() began, until its print or preview.
    std::optional<print_system::Action> action_;
};

// The output the program's windows use: the preview window and the
// printers, which tell what the print system refuses through `messages`.
ReportOutput& reportOutput(widgets::Messages& messages);
// Replaces it (tests); nullptr restores the preview window and the printers.
void setReportOutput(ReportOutput* output);

// What the print dialog asked for of a document.
struct PrintChoice {
    QPrinter::PrintRange range = QPrinter::AllPages;
    QPageRanges pages;   // PageRange: the pages, counted from 1
    int currentPage = 1; // CurrentPage: the page on show
    int copies = 1;      // the copies the program makes itself
    bool collate = true; // those copies one whole set after another

    // The printer's settings, `currentPage` the page the preview shows. A
    // printer that makes its own copies (a print queue) leaves `copies` at 1.
    static PrintChoice of(const QPrinter& printer, int currentPage);
};

// The pages to print, by index from 0, in print order: the range asked for
// (pages outside the document left out), each copy in turn.
QList<int> pagesToPrint(int pageCount, const PrintChoice& choice);

// Prints the pages asked for on the printer, named in its queue by the
// document's title, under the busy cursor: a print queue gets them as a job
// of the print system's, a file printer writes its file. Throws FileError
// when the print system cannot be reached, does not answer or refuses the
// job, when the user cancels the wait, or nothing of the document was asked
// for.
void printOn(QPrinter& printer, const Document& document, const PrintChoice& choice);

// What a job tells the print system beside its pages: the paper and
// orientation they were laid out on (across as the queue's own across jobs,
// turned the other way round on a queue whose default is: `reverseAcross`),
// and from the print dialog's `printer` (if any) the copies, the sides and
// its other choices, never a page range.
QList<QPair<QByteArray, QByteArray>> jobOptions(const Document& document, const QPrinter* printer, bool reverseAcross);

} // namespace vesk::reporting
