/*
 * A criteria dialog driven by a PrintDialogDescriptor, together with the query and output steps
 * behind it. The descriptor supplies the twip geometry, the criterion boxes with their SQL
 * conditions, the date range column, the select text, the ordering and a factory for the report.
 * On each button press the dialog reads its criteria, composeQuery turns them into SQL with
 * positional parameters, and the report from the factory is previewed, printed or exported.
 * previewReport is also called directly, and lays the report out again when the preview's printer
 * choice changes its paper or orientation.
 */
#include "reports/print_dialog.h"

#include "frame/app_state.h"
#include "frame/guard.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/reporting/output.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/accessible_names.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace vesk::reports {

using widgets::twipsToPixels;

namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    // All dialog geometry is given in twips and converted here to pixels, one side at a time.
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace

db::BoundStatement composeQuery(const PrintDialogDescriptor& d, const Criteria& c, const db::Dialect& dialect)
{
    // Without a select function the statement starts empty, and only the conditions and the
    // ordering are added.
    db::BoundStatement q;
    if (d.select)
        q = d.select(d, c, dialect);
    // Boxes and criteria are paired by index up to the shorter list; an empty box adds neither
    // condition nor parameter, so the parameters follow the filled boxes in order, matching their
    // ? marks.
    for (int i = 0; i < d.boxes.size() && i < c.boxes.size(); ++i) {
        if (c.boxes[i].isEmpty())
            continue;
        q.sql += d.boxes[i].condition;
        q.params << c.boxes[i];
    }
    // With rangeOfDays false this adds " AND a.date_created > ? AND a.date_created <= ? " with the
    // bounds from rangeBounds; with it true the lower test is >=.
    if (c.range && !d.rangeColumn.isEmpty()) {
        q.sql += QStringLiteral(" AND %1 %2 ? AND %1 <= ? ").arg(d.rangeColumn, d.rangeOfDays ? u">=" : u">");
        q.params << rangeBounds(d, c);
    }
    // Appended last, after every condition, so orderBy carries its own ORDER BY keyword.
    q.sql += d.orderBy;
    return q;
}

DialogSelect fixedSelect(std::function<QString(const db::Dialect&)> text)
{
    // The text is built from the dialect on each call; the criteria are ignored and no parameters
    // are bound.
    return [text = std::move(text)](const PrintDialogDescriptor&, const Criteria&, const db::Dialect& dialect) {
        return db::BoundStatement{text(dialect), {}};
    };
}

db::Params rangeBounds(const PrintDialogDescriptor& d, const Criteria& c)
{
    // Days compare with days: a stamp of the day would sort after it.
    if (d.rangeOfDays)
        return {c.from, c.to};
    // Stamps are whole seconds: after midnight opening the From day up to
    // 23:59:59 of the To day.
    return {QDateTime(c.from, QTime(0, 0)), QDateTime(c.to, QTime(23, 59, 59))};
}

QString exportFolder(const AppContext& ctx)
{
    return ensureFolder(ctx.home, QStringLiteral("export"));
}

QString exportCreatedMessage(const AppContext& ctx, const QString& fileName)
{
    const QString sep = QDir::separator();
    return fileName + QStringLiteral(" was created at ") + QDir::toNativeSeparators(ctx.home) + sep
        + QStringLiteral("export") + sep + QStringLiteral(" folder.");
}

ExportNaming exportNaming(const PrintDialogDescriptor& d, reporting::ExportType type)
{
    // Without a naming function, the base name is the descriptor's exportBase and the message
    // names the folder.
    return d.exportNaming ? d.exportNaming(type) : ExportNaming{d.exportBase, true};
}

bool previewReport(AppContext& ctx, reporting::Report& report, QWidget* parent)
{
    reporting::ReportOutput& output = reporting::reportOutput(ctx.messages);
    // Set before the first run, so a layout that follows the printer's paper is laid out for the
    // current printer.
    report.setPrinterPaper(output.printerPaper());
    // False when the run finds no data; nothing is previewed then.
    if (!report.run(ctx.db, ctx.messages))
        return false;
    // The printer chosen in the print dialog counts as the printer: a layout
    // that leaves its paper to the printer is laid out again for its paper.
    // A paper chosen there is used where the layout fits it.
    const reporting::Relayout relayout = [&ctx, &report](const reporting::PaperChoice& choice) -> const reporting::Document* {
        // The setup of the document now shown, compared after the paper change to decide whether
        // to run again.
        const reporting::PageSetup before = report.document().setup;
        if (choice.chosen) {
            const std::optional<reporting::PageSetup> on = reporting::onChosenPaper(std::as_const(report).layout().page, choice.paper);
            if (!on)
                return nullptr; // the print says so
            report.setPage(on);
        } else {
            report.setPage(std::nullopt);
            report.setPrinterPaper(choice.paper);
        }
        const reporting::PageSetup after = report.pageSetup();
        // Same paper and orientation: the shown document stays, and no second run is made.
        if (after.paper == before.paper && after.orientation == before.orientation)
            return nullptr;
        // Runs the report again for the new page; a failed run also gives nullptr.
        return report.run(ctx.db, ctx.messages) ? &report.document() : nullptr;
    };
    output.previewForPrinters(report.document(), parent, relayout);
    return true;
}

PrintDialog::PrintDialog(AppContext& ctx, PrintDialogDescriptor descriptor, QWidget* parent)
    : QDialog(parent), ctx_(ctx), d_(std::move(descriptor))
{
    setObjectName(d_.window);
    setWindowTitle(d_.caption);
    setFixedSize(widgets::twipsSize(d_.width, d_.height));

    auto* frame = new QGroupBox(this);
    frame->setGeometry(twipsRect(d_.frameLeft, d_.frameTop, d_.frameWidth, d_.frameHeight));
    frame->setAccessibleName(QStringLiteral("Criteria"));

    // Criterion rows start at firstRowTop and step by rowStep; the range row follows the last box.
    int top = d_.firstRowTop;
    for (const CriterionBox& b : d_.boxes) {
        auto* caption = new QLabel(b.caption, frame);
        caption->setGeometry(twipsRect(d_.labelLeft, top, d_.boxLeft - d_.labelLeft, d_.boxHeight));
        auto* box = new QLineEdit(frame);
        box->setObjectName(b.name);
        box->setGeometry(twipsRect(d_.boxLeft, top, d_.boxWidth, d_.boxHeight));
        // boxes_ keeps the edits in descriptor order, which criteria() and composeQuery rely on to
        // pair each text with its condition.
        boxes_ << box;
        top += d_.rowStep;
    }

    auto* rangeCaption = new QLabel(d_.rangeCaption, frame);
    rangeCaption->setGeometry(twipsRect(d_.labelLeft, top, d_.boxLeft - d_.labelLeft, d_.boxHeight));
    from_ = new widgets::DatePicker(ctx_.messages, frame);
    // Picker names are pickerName with an index, e.g. "dt(2)" and "dt(3)" for a firstPickerIndex
    // of 2.
    from_->setObjectName(QStringLiteral("%1(%2)").arg(d_.pickerName).arg(d_.firstPickerIndex));
    from_->setGeometry(twipsRect(d_.boxLeft, top, d_.pickerWidth, d_.boxHeight));
    auto* toCaption = new QLabel(QStringLiteral("TO:"), frame);
    toCaption->setGeometry(twipsRect(d_.toLabelLeft, top, d_.toPickerLeft - d_.toLabelLeft, d_.boxHeight));
    to_ = new widgets::DatePicker(ctx_.messages, frame);
    to_->setObjectName(QStringLiteral("%1(%2)").arg(d_.pickerName).arg(d_.firstPickerIndex + 1));
    to_->setGeometry(twipsRect(d_.toPickerLeft, top, d_.pickerWidth, d_.boxHeight));
    // "TO" alone does not say which range it ends.
    to_->setAccessibleName(widgets::captionAsName(d_.rangeCaption) + QStringLiteral(" TO"));
    chkFlat_ = new QCheckBox(frame);
    chkFlat_->setObjectName(QStringLiteral("chkFlat"));
    chkFlat_->setGeometry(twipsRect(d_.checkLeft, top, d_.checkWidth, d_.checkHeight));
    // No caption of its own: it switches the range of the caption on.
    chkFlat_->setAccessibleName(widgets::captionAsName(d_.rangeCaption));

    const QStringList captions{QStringLiteral("Preview"), QStringLiteral("Print"), QStringLiteral("Export")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QPushButton(captions[i], this);
        button->setObjectName(QStringLiteral("cmdPrint(%1)").arg(i));
        // Buttons at 120, 1440 and 2760 twips, each 1215 wide; the index in their name is the one
        // cmdPrint_Click switches on.
        button->setGeometry(twipsRect(120 + i * 1320, d_.buttonsTop, 1215, 375));
        // Not auto-default, so none of them becomes the dialog's default button that Enter would
        // press.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdPrint_Click(i); });
    }
    cboExportType_ = new QComboBox(this);
    cboExportType_->setObjectName(QStringLiteral("cboExportType"));
    // Editable but never growing: typed text is not added to the list, and text that names no
    // export type makes the export do nothing.
    cboExportType_->setEditable(true);
    cboExportType_->setInsertPolicy(QComboBox::NoInsert);
    cboExportType_->addItems({QStringLiteral("PDF"), QStringLiteral("Excel"), QStringLiteral("Tiff"), QStringLiteral("HTML")});
    cboExportType_->setCurrentIndex(0);
    cboExportType_->setGeometry(twipsRect(d_.exportListLeft, d_.buttonsTop, d_.exportListWidth, 315));
    cboExportType_->setAccessibleName(QStringLiteral("Export Type"));
    auto* cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setGeometry(twipsRect(d_.exitLeft, d_.buttonsTop, 1215, 375));
    cmdExit->setAutoDefault(false);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);

    // Load: both pickers at today, switched off until chkFlat is ticked.
    const QDate today = QDate::currentDate();
    from_->setDate(today);
    to_->setDate(today);
    from_->setEnabled(false);
    to_->setEnabled(false);
    connect(chkFlat_, &QCheckBox::toggled, this, [this] { chkFlat_Click(); });
}

Criteria PrintDialog::criteria() const
{
    Criteria c;
    // Texts are taken as typed, untrimmed; a box holding only spaces counts as filled and adds its
    // condition.
    for (const QLineEdit* box : boxes_)
        c.boxes << box->text();
    c.range = chkFlat_->isChecked();
    // The dates are read even when the range is off; composeQuery ignores them then.
    c.from = from_->date();
    c.to = to_->date();
    return c;
}

void PrintDialog::chkFlat_Click()
{
    const bool on = chkFlat_->isChecked();
    from_->setEnabled(on);
    to_->setEnabled(on);
}

void PrintDialog::cmdPrint_Click(int index)
{
    // The whole press runs inside guarded, including the FileError that exportDocument can throw.
    guarded(ctx_, [&] {
        const db::BoundStatement q = composeQuery(d_, criteria(), ctx_.db.dialect());
        // A new report from the descriptor's factory on each press.
        std::unique_ptr<reporting::Report> report = d_.report(ctx_);
        report->setRecordSource(q.sql, q.params);
        // Preview sets its own printer paper inside previewReport.
        if (index == 0) {
            previewReport(ctx_, *report, this);
            return;
        }
        reporting::ReportOutput& output = reporting::reportOutput(ctx_.messages);
        // The print is laid out for the printer, asked first: a print that
        // cannot go lays nothing out. A file keeps the paper its layout is
        // drawn on.
        if (index != 2)
            report->setPrinterPaper(output.printerPaperForPrint());
        // After the report's own no-data message nothing is shown or written.
        if (!report->run(ctx_.db, ctx_.messages))
            return;
        switch (index) {
        case 1: output.print(report->document()); break;
        case 2: exportDocument(report->document()); break;
        default: break;
        }
    });
}

void PrintDialog::exportDocument(const reporting::Document& document)
{
    // Text that names no type gives no export, without a message.
    const std::optional<reporting::ExportType> type = reporting::exportTypeFromText(cboExportType_->currentText());
    if (!type)
        return;
    const ExportNaming naming = exportNaming(d_, *type);
    const QString path = reporting::exportDocument(document, *type, exportFolder(ctx_), naming.base);
    // The file's existence is the only check that the export wrote it; a missing file is raised as
    // FileError.
    if (!QFileInfo::exists(path))
        throw FileError(QStringLiteral("The file %1 was not written.").arg(QDir::toNativeSeparators(path)));
    const QString file = QFileInfo(path).fileName();
    // Either the message with the folder, or, when the naming says not to name it, just "x.pdf was
    // created".
    ctx_.messages.show(naming.messageNamesFolder ? exportCreatedMessage(ctx_, file) : file + QStringLiteral(" was created"),
                       widgets::Icon::Information);
}

void PrintDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the first show only; later shows keep the place the user moved it to.
    if (centred_)
        return;
    centred_ = true;
    if (const QScreen* screen = this->screen()) {
        // frameGeometry includes the title bar, so the whole window is centred on the screen's
        // available area.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace vesk::reports
