#include "platform/reporting/output.h"

#include "platform/errors.h"
#include "platform/reporting/render.h"
#include "platform/widgets/busy_cursor.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace vesk::reporting {

namespace {

ReportOutput* replaced = nullptr;

} // namespace

void QtReportOutput::preview(const Document& document, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(document.setup.pageLayout());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(document.title);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter* p) { printDocument(document, *p); });
    dialog.exec();
}

void QtReportOutput::print(const Document& document)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw FileError(QStringLiteral("No default printer is set up."));
    widgets::showBusyCursorUntilIdle();
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(document.title);
    printDocument(document, printer);
}

ReportOutput& reportOutput()
{
    static QtReportOutput qt;
    return replaced ? *replaced : qt;
}

void setReportOutput(ReportOutput* output)
{
    replaced = output;
}

} // namespace vesk::reporting
