/*
 * Builds the stock rotation list's print dialog. It has a customer box filled by FillCustomerList,
 * a lot number, a create-date range switched by a checkbox, and three output buttons that share
 * one handler by index, plus an export type and Exit. criteria gathers the fields into
 * ListCriteria and leaves the dates unset while the range is off. cmdPrint_Click turns the
 * criteria into a bound query through listReportQuery and gives it to a fresh StockRotationList as
 * its record source. It then previews, prints or exports, all inside guarded, so errors reach the
 * user as messages.
 */
#include "stock_rotation/frmPrintStockRotationList.h"

#include "frame/app_state.h"
#include "frame/guard.h"
#include "platform/errors.h"
#include "platform/reporting/export.h"
#include "platform/reporting/output.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/twips.h"
#include "reports/print_dialog.h"
#include "stock_rotation/rotation_reports.h"
#include "stock_rotation/window_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vesk::stock_rotation {

using widgets::placeTwips;

frmPrintStockRotationList::frmPrintStockRotationList(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , ctx_(ctx)
{
    setObjectName(QStringLiteral("frmPrintStockRotationList"));
    setWindowTitle(QStringLiteral("Print Stock Rotation List"));
    setFixedSize(widgets::twipsSize(7410, 3555));

    auto* frame = new QGroupBox(this);
    placeTwips(frame, 120, 0, 7215, 3015);
    // Labels go inside the frame, all 255 twips high.
    const auto caption = [frame](const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, frame);
        placeTwips(l, left, top, width, 255);
    };
    caption(QStringLiteral("CUSTOMER:"), 120, 240, 1335);
    cboCustomer = new QComboBox(frame);
    cboCustomer->setObjectName(QStringLiteral("cboCustomer"));
    // The user may type a customer that is not listed; NoInsert keeps the typed text out of the
    // list. criteria reads whatever currentText holds.
    cboCustomer->setEditable(true);
    cboCustomer->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(cboCustomer, 1800, 240, 4335, 315);
    caption(QStringLiteral("LOT NO:"), 120, 600, 1335);
    txtLotNo = new QLineEdit(frame);
    txtLotNo->setObjectName(QStringLiteral("txtLotNo"));
    placeTwips(txtLotNo, 1800, 600, 4335, 285);
    caption(QStringLiteral("CREATE DATE:"), 120, 960, 1335);
    dtpFrom = new widgets::DatePicker(ctx_.messages, frame);
    dtpFrom->setObjectName(QStringLiteral("dtpCreateDate(0)"));
    placeTwips(dtpFrom, 1800, 960, 1815, 285);
    caption(QStringLiteral("TO:"), 3720, 960, 375);
    dtpTo = new widgets::DatePicker(ctx_.messages, frame);
    dtpTo->setObjectName(QStringLiteral("dtpCreateDate(1)"));
    placeTwips(dtpTo, 4080, 960, 1815, 285);
    dtpTo->setAccessibleName(QStringLiteral("CREATE DATE TO")); // "TO" alone does not say which range it ends
    chkEnableCreateDate = new QCheckBox(frame);
    chkEnableCreateDate->setObjectName(QStringLiteral("chkEnableCreateDate"));
    placeTwips(chkEnableCreateDate, 6000, 960, 375, 315);

    // Index 0, 1 and 2 are the values cmdPrint_Click switches on. The buttons sit 1320 twips
    // apart.
    const QStringList captions{QStringLiteral("Preview"), QStringLiteral("Print"), QStringLiteral("Export")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QPushButton(captions[i], this);
        b->setObjectName(QStringLiteral("cmdPrint(%1)").arg(i));
        b->setAutoDefault(false);
        placeTwips(b, 120 + i * 1320, 3120, 1215, 375);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdPrint_Click(i); });
    }
    cboExportType = new QComboBox(this);
    cboExportType->setObjectName(QStringLiteral("cboExportType"));
    cboExportType->setEditable(true);
    cboExportType->setInsertPolicy(QComboBox::NoInsert);
    // These captions are what exportTypeFromText is expected to read. Because the box is editable,
    // other text can be typed, and then Export produces nothing.
    cboExportType->addItems({QStringLiteral("PDF"), QStringLiteral("Excel"), QStringLiteral("Tiff"), QStringLiteral("HTML")});
    cboExportType->setCurrentIndex(0);
    placeTwips(cboExportType, 4080, 3120, 1575, 315);
    cboExportType->setAccessibleName(QStringLiteral("Export Type"));
    auto* cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);
    placeTwips(cmdExit, 6120, 3120, 1215, 375);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);

    // Load: the period off, both days today.
    chkEnableCreateDate->setChecked(false);
    // The pickers are disabled by hand to match the unchecked box, since the toggled handler is
    // only connected afterwards.
    dtpFrom->setEnabled(false);
    dtpTo->setEnabled(false);
    dtpFrom->setDate(QDate::currentDate());
    dtpTo->setDate(QDate::currentDate());
    connect(chkEnableCreateDate, &QCheckBox::toggled, this, [this](bool on) {
        dtpFrom->setEnabled(on);
        dtpTo->setEnabled(on);
    });
    // The customer list is filled last, once every control exists.
    FillCustomerList(ctx_, cboCustomer);
}

ListCriteria frmPrintStockRotationList::criteria() const
{
    // Both dates stay nullopt unless the box is checked, so the period filters only when enabled.
    // Each end is taken exactly as picked.
    ListCriteria c{cboCustomer->currentText(), txtLotNo->text(), std::nullopt, std::nullopt};
    if (chkEnableCreateDate->isChecked()) {
        c.from = dtpFrom->date();
        c.to = dtpTo->date();
    }
    return c;
}

void frmPrintStockRotationList::cmdPrint_Click(int index)
{
    guarded(ctx_, [&] {
        StockRotationList report;
        // The ship request object is named through the dialect's zqObject, so the query uses the
        // name this database gives it.
        const db::BoundStatement q =
            listReportQuery(criteria(), ctx_.db.dialect().zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST")));
        report.setRecordSource(q.sql, q.params);
        // Preview hands the unrun report to previewReport and skips the paper and run steps below.
        if (index == 0) {
            reports::previewReport(ctx_, report, this);
            return;
        }
        reporting::ReportOutput& output = reporting::reportOutput(ctx_.messages);
        // Only printing takes the output's printer paper; an export keeps the report's own paper.
        if (index != 2)
            report.setPrinterPaper(output.printerPaperForPrint());
        // A false run ends the click with no output. The messages are passed so that run can
        // report through them.
        if (!report.run(ctx_.db, ctx_.messages))
            return;
        switch (index) {
        case 1: output.print(report.document()); break;
        case 2: {
            // An export type that cannot be read from the text ends the click without writing a
            // file.
            const auto type = reporting::exportTypeFromText(cboExportType->currentText());
            if (!type)
                return;
            const QString path =
                reporting::exportDocument(report.document(), *type, reports::exportFolder(ctx_), QStringLiteral("StockRotation"));
            // The export is checked on disk. The FileError is caught by guarded and shown with the
            // native path.
            if (!QFileInfo::exists(path))
                throw FileError(QStringLiteral("The file %1 was not written.").arg(QDir::toNativeSeparators(path)));
            ctx_.messages.show(reports::exportCreatedMessage(ctx_, QFileInfo(path).fileName()), widgets::Icon::Information);
            break;
        }
        default: break;
        }
    });
}

} // namespace vesk::stock_rotation
