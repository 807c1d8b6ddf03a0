#include "platform/reporting/output.h"

#include "platform/errors.h"
#include "platform/reporting/print_system.h"
#include "platform/reporting/render.h"
#include "platform/widgets/busy_cursor.h"
#include "platform/widgets/messages.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGraphicsView>
#include <QHash>
#include <QIcon>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QToolBar>

namespace vesk::reporting {

namespace {

ReportOutput* replaced = nullptr;

// The preview's tool bar has no captions: its zoom list and its page box
// are named by what they hold, its buttons by their actions; the area that
// shows the pages by what it shows.
void nameBoxesAndPages(QPrintPreviewDialog& dialog)
{
    for (QComboBox* zoom : dialog.findChildren<QComboBox*>())
        zoom->setAccessibleName(QStringLiteral("Zoom"));
    for (QLineEdit* page : dialog.findChildren<QLineEdit*>()) {
        if (!qobject_cast<QComboBox*>(page->parentWidget()))
            page->setAccessibleName(QStringLiteral("Page"));
    }
    for (QPrintPreviewWidget* pages : dialog.findChildren<QPrintPreviewWidget*>())
        pages->setAccessibleName(QStringLiteral("Pages"));
    for (QGraphicsView* pages : dialog.findChildren<QGraphicsView*>())
        pages->setAccessibleName(QStringLiteral("Pages"));
}

QAction* printAction(QPrintPreviewDialog& dialog)
{
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (action->text() == print)
            return action;
    }
    return nullptr;
}

// The print dialog over the preview, then the print. Refused, the preview
// stays open for another try.
void printFromPreview(QPrintPreviewDialog& preview, QPrinter& printer, const Document& document,
                      widgets::Messages& messages)
{
    const int pages = static_cast<int>(document.pages.size());
    const auto* view = preview.findChild<QPrintPreviewWidget*>();
    const int current = view ? view->currentPage() : 1;
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(1, std::max(1, pages));
    QPrintDialog ask(&printer, &preview);
    ask.setMinMax(1, std::max(1, pages));
    ask.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (ask.exec() != QDialog::Accepted)
        return;
    try {
        printOn(printer, document, PrintChoice::of(printer, current));
    } catch (const VeskError& e) {
        messages.show(e.text(), widgets::Icon::Critical);
        return;
    }
    preview.accept();
}

// The print button (Ctrl+P) prints through printFromPreview: Qt's own
// prints every page whatever the print dialog chose, and closes the preview
// whatever the print system answered. The button takes the focus by Tab.
void printByKeys(QPrintPreviewDialog& preview, QPrinter& printer, const Document& document, widgets::Messages& messages)
{
    QAction* print = printAction(preview);
    if (!print)
        return;
    print->disconnect(&preview);
    print->setShortcut(QKeySequence::Print);
    QObject::connect(print, &QAction::triggered, &preview,
                     [&preview, &printer, &document, &messages] { printFromPreview(preview, printer, document, messages); });
    for (QToolBar* toolbar : preview.findChildren<QToolBar*>()) {
        if (QWidget* button = toolbar->widgetForAction(print)) {
            button->setFocusPolicy(Qt::TabFocus);
            button->setAccessibleName(print->text());
        }
    }
}

// The preview's tool bar loads its icons anew for every preview, and an
// icon drawn leaves its pixmaps in the program's pixmap cache under that
// icon: the first preview's icons serve every later one, so that the cache
// holds one set.
void shareIcons(QPrintPreviewDialog& preview)
{
    struct Icons : QObject {
        QHash<QString, QIcon> byAction;
    };
    static QPointer<Icons> icons;
    if (!icons) {
        icons = new Icons;
        icons->setParent(QCoreApplication::instance()); // they go with the program's pixmaps
    }
    for (QAction* action : preview.findChildren<QAction*>()) {
        if (action->icon().isNull())
            continue;
        const auto shared = icons->byAction.constFind(action->text());
        if (shared == icons->byAction.constEnd())
            icons->byAction.insert(action->text(), action->icon());
        else
            action->setIcon(shared.value());
    }
}

} // namespace

void QtReportOutput::preview(const Document& document, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(document.title);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter* p) { printDocument(document, *p); });
    nameBoxesAndPages(dialog);
    printByKeys(dialog, printer, document, *messages_);
    shareIcons(dialog);
    dialog.exec();
}

void QtReportOutput::print(const Document& document)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw FileError(QStringLiteral("No default printer is set up."));
    QPrinter printer(info, QPrinter::HighResolution);
    printOn(printer, document, PrintChoice());
}

std::optional<PrinterPaper> QtReportOutput::printerPaper() const
{
    return print_system::defaultPaper();
}

ReportOutput& reportOutput(widgets::Messages& messages)
{
    if (replaced)
        return *replaced;
    static QtReportOutput qt(messages);
    qt.tellThrough(messages);
    return qt;
}

void setReportOutput(ReportOutput* output)
{
    replaced = output;
}

PrintChoice PrintChoice::of(const QPrinter& printer, int currentPage)
{
    PrintChoice c;
    c.range = printer.printRange();
    c.pages = printer.pageRanges();
    c.currentPage = currentPage;
    if (!printer.supportsMultipleCopies()) {
        c.copies = printer.copyCount();
        c.collate = printer.collateCopies();
    }
    return c;
}

QList<int> pagesToPrint(int pageCount, const PrintChoice& choice)
{
    QList<int> chosen;
    switch (choice.range) {
    case QPrinter::PageRange:
        if (!choice.pages.isEmpty()) {
            for (int page = 1; page <= pageCount; ++page) {
                if (choice.pages.contains(page))
                    chosen << page - 1;
            }
            break;
        }
        [[fallthrough]];
    case QPrinter::AllPages:
    case QPrinter::Selection:
        for (int page = 0; page < pageCount; ++page)
            chosen << page;
        break;
    case QPrinter::CurrentPage:
        if (choice.currentPage >= 1 && choice.currentPage <= pageCount)
            chosen << choice.currentPage - 1;
        break;
    }
    const int copies = std::max(1, choice.copies);
    QList<int> out;
    out.reserve(chosen.size() * copies);
    if (choice.collate) {
        for (int copy = 0; copy < copies; ++copy)
            out << chosen;
    } else {
        for (int page : std::as_const(chosen))
            out << QList<int>(copies, page);
    }
    return out;
}

void printOn(QPrinter& printer, const Document& document, const PrintChoice& choice)
{
    const QList<int> pages = pagesToPrint(static_cast<int>(document.pages.size()), choice);
    if (pages.isEmpty())
        throw FileError(QStringLiteral("The document has no page that was asked for.\nNothing was printed."));
    widgets::showBusyCursorUntilIdle();
    printer.setDocName(document.title);
    // A print queue: Qt hands the job over without reading the answer.
    const bool queued = printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
    if (queued)
        print_system::checkTakesJobs(printer.printerName());
    printPages(document, printer, pages);
    if (queued)
        print_system::checkJobTaken(printer.printerName());
}

} // namespace vesk::reporting
