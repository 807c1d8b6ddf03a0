#include "platform/reporting/output.h"

#include "platform/errors.h"
#include "platform/reporting/render.h"
#include "platform/widgets/busy_cursor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace vesk::reporting {

namespace {

ReportOutput* replaced = nullptr;

// The preview's tool bar has no captions: its zoom list and its page box
// are named by what they hold, its buttons by their actions.
void nameZoomAndPage(QPrintPreviewDialog& dialog)
{
    for (QComboBox* zoom : dialog.findChildren<QComboBox*>())
        zoom->setAccessibleName(QStringLiteral("Zoom"));
    for (QLineEdit* page : dialog.findChildren<QLineEdit*>()) {
        if (!qobject_cast<QComboBox*>(page->parentWidget()))
            page->setAccessibleName(QStringLiteral("Page"));
    }
}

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
    nameZoomAndPage(dialog);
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
