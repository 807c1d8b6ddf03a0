#pragma once

#include "platform/reporting/page.h"

#include <QList>
#include <QPageRanges>
#include <QPrinter>
#include <optional>

class QWidget;

namespace vesk::widgets {
class Messages;
}

namespace vesk::reporting {

// Where finished reports are shown and printed. The program uses the
// preview window and the printers; tests put a recorder in its place.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // Shows the document in the preview window and returns when it closes.
    virtual void preview(const Document& document, QWidget* parent) = 0;
    // Prints every page on the default printer without a printer dialog.
    virtual void print(const Document& document) = 0;
    // The paper and orientation the printer takes by default, for the
    // layouts that leave them to it. None: each layout on its own paper.
    virtual std::optional<PrinterPaper> printerPaper() const { return std::nullopt; }
};

// The preview window and the system's printers. The preview prints by its
// print button or Ctrl+P, through the print dialog, which chooses the
// printer, the pages and the copies; what the print system refuses there is
// told through `messages`, and the preview stays open.
class QtReportOutput : public ReportOutput {
public:
    explicit QtReportOutput(widgets::Messages& messages)
        : messages_(&messages)
    {
    }

    void preview(const Document& document, QWidget* parent) override;
    // Throws FileError when no printer is set up or the printer refuses the
    // job.
    void print(const Document& document) override;
    // The default printer's.
    std::optional<PrinterPaper> printerPaper() const override;

    void tellThrough(widgets::Messages& messages) { messages_ = &messages; }

private:
    widgets::Messages* messages_;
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
// document's title, under the busy cursor. Throws FileError when the print
// system refuses the job or nothing of the document was asked for.
void printOn(QPrinter& printer, const Document& document, const PrintChoice& choice);

} // namespace vesk::reporting
