#include "platform/reporting/output.h"

#include "platform/errors.h"
#include "platform/reporting/export.h"
#include "platform/reporting/print_system.h"
#include "platform/reporting/render.h"
#include "platform/widgets/busy_cursor.h"
#include "platform/widgets/messages.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGraphicsView>
#include <QHash>
#include <QIcon>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryFile>
#include <QToolBar>

namespace vesk::reporting {

namespace {

ReportOutput* replaced = nullptr;

// The print system's options the print dialog set on the printer, name and
// value in turn (Qt keeps them under this key of its print engine).
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QStringList dialogOptions(const QPrinter& printer)
{
    QPrintEngine* engine = printer.printEngine();
    return engine ? engine->property(kCupsOptions).toStringList() : QStringList();
}

// The pages as a PDF file for the print system, on the document's paper.
QString writeJobFile(const Document& document, const QList<int>& pages)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/vesk-print-XXXXXX.pdf"));
    file.setAutoRemove(false);
    if (!file.open())
        throw FileError(QStringLiteral("The print could not be prepared: %1\nNothing was printed.").arg(file.errorString()));
    if (!writePdfPages(document, pages, file)) {
        file.remove();
        throw FileError(QStringLiteral("The print could not be prepared.\nNothing was printed."));
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        file.remove();
        throw FileError(QStringLiteral("The print could not be prepared: %1\nNothing was printed.").arg(file.errorString()));
    }
    return file.fileName();
}

// The pages as a job on a print queue that takes jobs.
void printOnQueue(print_system::Action& action, const print_system::Printer& queue, const Document& document,
                  const QList<int>& pages, const QPrinter* printer)
{
    action.submit(queue.name, writeJobFile(document, pages), document.title, jobOptions(document, printer, queue.reverseAcross));
}

// Whether the printer is a queue of the print system's (not a file).
bool isQueue(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
}

// Prints the pages asked for on `queue` (asked of the print system in
// `action`), or where there is none, on the printer itself (a file).
void printOn(print_system::Action& action, const std::optional<print_system::Printer>& queue, QPrinter& printer,
             const Document& document, const PrintChoice& choice)
{
    const QList<int> pages = pagesToPrint(static_cast<int>(document.pages.size()), choice);
    if (pages.isEmpty())
        throw FileError(QStringLiteral("The document has no page that was asked for.\nNothing was printed."));
    widgets::showBusyCursorUntilIdle();
    printer.setDocName(document.title);
    if (queue)
        printOnQueue(action, *queue, document, pages, &printer);
    else
        printPages(document, printer, pages);
}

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
    // The area is one stop: its view holds the focus for it, so that Tab
    // leaves it and comes back to it, not to an inner stop of its own.
    for (QPrintPreviewWidget* pages : dialog.findChildren<QPrintPreviewWidget*>()) {
        pages->setAccessibleName(QStringLiteral("Pages"));
        if (auto* view = pages->findChild<QGraphicsView*>())
            pages->setFocusProxy(view);
    }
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

// The paper chosen in the print dialog for its queue: another paper or
// orientation under the printer's properties, else the paper of another
// printer than the one the pages were laid out for (the dialog offers its
// default paper). None: the pages as they are.
std::optional<PaperChoice> paperChoice(const QPrinter& printer, const print_system::Printer& queue, const Document& document,
                                       const QString& laidOutFor)
{
    std::optional<PrinterPaper> printers;
    if (printer.printerName() != laidOutFor)
        printers = queue.paper;
    const QPageLayout layout = printer.pageLayout();
    const QPageSize::PageSizeId id = layout.pageSize().id();
    const bool paperChosen = id != QPageSize::Custom && id != (printers ? printers->paper : document.setup.paper);
    const bool turned = !printers && id != QPageSize::Custom && layout.orientation() != document.setup.orientation;
    if (paperChosen || turned)
        return PaperChoice{{id, layout.orientation()}, true};
    if (printers)
        return PaperChoice{*printers, false};
    return std::nullopt;
}

QString acrossOrUpright(QPageLayout::Orientation orientation)
{
    return orientation == QPageLayout::Landscape ? QStringLiteral("across") : QStringLiteral("upright");
}

// What a preview says that could not ask the print system for the printer's
// paper, and the paper it shows.
QString previewOnItsOwnPaper(print_system::Action::Unasked why, const Document& document)
{
    QString what;
    switch (why) {
    case print_system::Action::Unasked::CannotBeReached: what = QStringLiteral("The print system cannot be reached."); break;
    case print_system::Action::Unasked::DidNotAnswer: what = QStringLiteral("The print system did not answer."); break;
    case print_system::Action::Unasked::Cancelled: what = QStringLiteral("The wait for the print system was cancelled."); break;
    case print_system::Action::Unasked::Password:
        what = QStringLiteral("The print system asks for a password, which the program does not give.");
        break;
    }
    return what
        + QStringLiteral("\nThe preview shows the pages on %1 %2, the report's own paper.")
              .arg(QPageSize::key(document.setup.paper), acrossOrUpright(document.setup.orientation));
}

// The print dialog over the preview, then the print: an action of its own.
// Refused, the preview stays open for another try. A print system that
// cannot be reached or does not answer is told before the dialog, which
// would ask it without a limit; the printer chosen there is asked once,
// before the pages are laid out again for it.
void printFromPreview(QPrintPreviewDialog& preview, QPrinter& printer, const Document& document,
                      const Relayout& relayout, const QString& laidOutFor, widgets::Messages& messages)
{
    print_system::Action action;
    try {
        action.defaultPrinter();
    } catch (const VeskError& e) {
        if (action.unasked()) {
            messages.show(e.text(), widgets::Icon::Critical);
            return;
        }
    }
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
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    try {
        std::optional<print_system::Printer> queue;
        if (isQueue(printer))
            queue = action.printerTakingJobs(printer.printerName());
        const Document* pagesOf = &document;
        if (queue) {
            if (const auto choice = paperChoice(printer, *queue, document, laidOutFor)) {
                if (const Document* again = relayout ? relayout(*choice) : nullptr)
                    pagesOf = again;
                // Said before the print goes: the printer may stop for it.
                if (choice->chosen && pagesOf->setup.paper != choice->paper.paper)
                    messages.show(QStringLiteral("The %1 does not fit on %2 paper, upright or across.\nIt prints on %3 %4.")
                                      .arg(pagesOf->title, QPageSize::key(choice->paper.paper),
                                           QPageSize::key(pagesOf->setup.paper), acrossOrUpright(pagesOf->setup.orientation)),
                                  widgets::Icon::Information);
            }
        }
        printOn(action, queue, printer, *pagesOf, PrintChoice::of(printer, current));
    } catch (const VeskError& e) {
        messages.show(e.text(), widgets::Icon::Critical);
        return;
    }
    if (toFile)
        messages.show(QStringLiteral("The print was written to the file %1.").arg(QDir::toNativeSeparators(printer.outputFileName())),
                      widgets::Icon::Information);
    preview.accept();
}

// The print button (Ctrl+P) prints through printFromPreview: Qt's own
// prints every page whatever the print dialog chose, and closes the preview
// whatever the print system answered. The button takes the focus by Tab.
void printByKeys(QPrintPreviewDialog& preview, QPrinter& printer, const Document& document, const Relayout& relayout,
                 widgets::Messages& messages)
{
    QAction* print = printAction(preview);
    if (!print)
        return;
    print->disconnect(&preview);
    print->setShortcut(QKeySequence::Print);
    const QString laidOutFor = printer.printerName();
    QObject::connect(print, &QAction::triggered, &preview, [&preview, &printer, &document, relayout, laidOutFor, &messages] {
        printFromPreview(preview, printer, document, relayout, laidOutFor, messages);
    });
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
    previewForPrinters(document, parent, {});
}

void QtReportOutput::previewForPrinters(const Document& document, QWidget* parent, const Relayout& relayout)
{
    // The printer's paper could not be asked for: said as the preview opens.
    if (const auto why = action_ ? action_->unasked() : std::nullopt) {
        messages_->show(previewOnItsOwnPaper(*why, document),
                        why == print_system::Action::Unasked::Cancelled ? widgets::Icon::Information : widgets::Icon::Critical);
    }
    action_.reset();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(document.title);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter* p) { printDocument(document, *p); });
    nameBoxesAndPages(dialog);
    printByKeys(dialog, printer, document, relayout, *messages_);
    shareIcons(dialog);
    dialog.exec();
}

void QtReportOutput::print(const Document& document)
{
    // The action printerPaperForPrint() began, else one of its own.
    print_system::Action action = action_ ? std::move(*action_) : print_system::Action();
    action_.reset();
    printOnQueue(action, action.defaultPrinterTakingJobs(), document,
                 pagesToPrint(static_cast<int>(document.pages.size()), PrintChoice()), nullptr);
}

std::optional<PrinterPaper> QtReportOutput::printerPaper()
{
    action_.emplace();
    try {
        return action_->defaultPrinter().paper;
    } catch (const VeskError&) {
        return std::nullopt; // the layout's own paper; the preview says so
    }
}

std::optional<PrinterPaper> QtReportOutput::printerPaperForPrint()
{
    action_.emplace();
    return action_->defaultPrinterTakingJobs().paper;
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
    // The print dialog may leave the range it was given to the print
    // system; the program selects the pages itself.
    if (c.range == QPrinter::AllPages) {
        const QStringList options = dialogOptions(printer);
        const qsizetype at = options.indexOf(QStringLiteral("page-ranges"));
        if (at >= 0 && at % 2 == 0 && at + 1 < options.size()) {
            QPageRanges ranges;
            for (const QString& part : options.at(at + 1).split(u',')) {
                bool fromOk = false;
                bool toOk = false;
                const int from = part.section(u'-', 0, 0).toInt(&fromOk);
                const int to = part.contains(u'-') ? part.section(u'-', 1).toInt(&toOk) : from;
                if (fromOk && (toOk || !part.contains(u'-')) && from >= 1 && to >= from)
                    ranges.addRange(from, to);
            }
            if (!ranges.isEmpty()) {
                c.range = QPrinter::PageRange;
                c.pages = ranges;
            }
        }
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

std::optional<PageSetup> onChosenPaper(const PageSetup& page, const PrinterPaper& chosen)
{
    PageSetup on = page;
    on.paper = chosen.paper;
    const QPageLayout::Orientation turned =
        chosen.orientation == QPageLayout::Portrait ? QPageLayout::Landscape : QPageLayout::Portrait;
    for (const QPageLayout::Orientation orientation : {chosen.orientation, turned}) {
        on.orientation = orientation;
        if (on.marginLeft + on.printWidth <= on.pageWidth())
            return on;
    }
    return std::nullopt;
}

QList<QPair<QByteArray, QByteArray>> jobOptions(const Document& document, const QPrinter* printer, bool reverseAcross)
{
    QList<QPair<QByteArray, QByteArray>> out;
    const auto add = [&out](const QByteArray& key, const QByteArray& value) { out.append({key, value}); };
    // Nothing is left to the queue's defaults: a queue set across would
    // turn a portrait page upside down. Across is the queue's own across.
    add("media", QPageSize::key(document.setup.paper).toLatin1());
    const bool across = document.setup.orientation == QPageLayout::Landscape;
    add("orientation-requested", across ? (reverseAcross ? "5" : "4") : "3");
    if (!printer)
        return out;
    if (printer->supportsMultipleCopies() && printer->copyCount() > 1) {
        add("copies", QByteArray::number(printer->copyCount()));
        add("multiple-document-handling", printer->collateCopies() ? "separate-documents-collated-copies"
                                                             : "separate-documents-uncollated-copies");
    }
    // The print dialog hands over one side, the long edge or the short edge,
    // never a choice left to the program (DuplexAuto), whatever the
    // printer's default.
    if (printer->duplex() == QPrinter::DuplexLongSide)
        add("sides", "two-sided-long-edge");
    else if (printer->duplex() == QPrinter::DuplexShortSide)
        add("sides", "two-sided-short-edge");
    // The dialog's other choices (banner pages, pages per sheet ...), but
    // neither a page range, the program's to select, nor another paper or
    // orientation than the pages'.
    const QStringList options = dialogOptions(*printer);
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        const QString& key = options.at(i);
        if (key == u"page-ranges" || key == u"media" || key == u"orientation-requested" || key == u"landscape"
            || key == u"PageSize" || key == u"copies")
            continue;
        add(key.toUtf8(), options.at(i + 1).toUtf8());
    }
    return out;
}

void printOn(QPrinter& printer, const Document& document, const PrintChoice& choice)
{
    print_system::Action action;
    std::optional<print_system::Printer> queue;
    if (isQueue(printer))
        queue = action.printerTakingJobs(printer.printerName());
    printOn(action, queue, printer, document, choice);
}

} // namespace vesk::reporting
