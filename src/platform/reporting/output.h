#pragma once

#include "platform/reporting/page.h"

class QWidget;

namespace vesk::reporting {

// Where finished reports are shown and printed. The program uses the
// preview window and the default printer; tests put a recorder in its place.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // Shows the document in the preview window and returns when it closes.
    virtual void preview(const Document& document, QWidget* parent) = 0;
    // Prints every page on the default printer without a printer dialog.
    virtual void print(const Document& document) = 0;
};

// The preview window (zoom, page navigation, print button) and the system's
// default printer.
class QtReportOutput : public ReportOutput {
public:
    void preview(const Document& document, QWidget* parent) override;
    // Throws FileError when no printer is set up.
    void print(const Document& document) override;
};

// The output the program's windows use.
ReportOutput& reportOutput();
// Replaces it (tests); nullptr restores the preview window and the printer.
void setReportOutput(ReportOutput* output);

} // namespace vesk::reporting
