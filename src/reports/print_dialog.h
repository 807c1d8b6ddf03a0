#pragma once

#include "platform/db/bound_statement.h"
#include "platform/db/database.h"
#include "platform/reporting/export.h"
#include "platform/reporting/report.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vesk {
struct AppContext;
}
namespace vesk::widgets {
class DatePicker;
}

namespace vesk::reports {

// One criteria box of a print dialog.
struct CriterionBox {
    QString caption;   // the label on its left, "SHIP NO:"
    QString name;      // the text box's name, "txtshipno"
    QString condition; // appended when the box holds text; its one '?' takes the text as typed
};

// The file base name of one export type and how its message ends.
struct ExportNaming {
    QString base;
    bool messageNamesFolder = true; // false: the message ends after "was created"
};

// What the user chose: the boxes' texts as typed, and the date range when
// it is switched on.
struct Criteria {
    QStringList boxes;
    bool range = false;
    QDate from;
    QDate to;
};

struct PrintDialogDescriptor;

// A dialog's select: the text up to a where clause that the criteria's
// conditions extend (always true, or the joins' own conditions), with the
// values it binds. Most are fixed text; where the select has a grouped part
// that must hold the criteria too, it is made for the criteria. The
// conditions and the order follow it either way.
using DialogSelect = std::function<db::BoundStatement(const PrintDialogDescriptor&, const Criteria&, const db::Dialect&)>;
// A select of fixed text, whatever the criteria.
DialogSelect fixedSelect(std::function<QString(const db::Dialect&)> text);

// What a print dialog of the Reports menu is made of; a dialog is its
// descriptor. Positions are twips; the defaults are the common arrangement.
struct PrintDialogDescriptor {
    QString window;  // "frmPrintQA2"
    QString caption; // "QEL VESK - PRINT QA2"
    int width = 7410;
    int height = 3720;

    // The criteria frame; the positions of its controls are within it.
    int frameLeft = 120;
    int frameTop = 120;
    int frameWidth = 7215;
    int frameHeight = 3015;
    int labelLeft = 120;
    int boxLeft = 1440;
    int boxWidth = 4455;
    int boxHeight = 285;
    int firstRowTop = 360; // the first box; the date range follows the boxes
    int rowStep = 360;
    QList<CriterionBox> boxes;

    // The date range: caption, the pickers' control array, the column it
    // tests.
    QString rangeCaption;          // "COMPLETION DATE:"
    QString pickerName;            // "dtpShipDate"
    int firstPickerIndex = 2;      // the From picker's index; the To picker's is the next
    QString rangeColumn;           // "B.CREATE_DATE"
    bool rangeOfDays = false;      // the column holds days without a time
    int toLabelLeft = 3720;
    int toPickerLeft = 4080;
    int pickerWidth = 1815;
    int checkLeft = 6000;
    int checkWidth = 375;
    int checkHeight = 315;

    // Below the frame: Preview, Print, Export, the export type list, Exit.
    int buttonsTop = 3240;
    int exportListLeft = 4080;
    int exportListWidth = 1575;
    int exitLeft = 6120;

    QString exportBase; // "QA2": QA2.pdf, QA2.xlsx, QA2.tiff, QA2.html
    // Where a dialog names an export type otherwise: its base name, and
    // whether its message goes on to name the folder. Unset: exportBase and
    // the common message for every type.
    std::function<ExportNaming(reporting::ExportType)> exportNaming;

    DialogSelect select;
    QString orderBy; // "ORDER BY A.SHIP_NO, B.OUTER_BOX "
    // A new report definition of the dialog for each run.
    std::function<std::unique_ptr<reporting::Report>(const AppContext&)> report;
};

// The dialog's statement: the select, a condition for every box that
// holds text (blanks count), the date range when switched on, the order.
// Every typed text and both dates are bound values. The range takes the From
// day from just after midnight and the To day up to 23:59:59; a column of
// days takes both days whole.
db::BoundStatement composeQuery(const PrintDialogDescriptor& d, const Criteria& c, const db::Dialect& dialect);
// The range's bounds as composeQuery binds them.
db::Params rangeBounds(const PrintDialogDescriptor& d, const Criteria& c);

// The program's export folder, created when missing.
QString exportFolder(const AppContext& ctx);
// "QA2.pdf was created at " + the program's folder + "\export\ folder."
QString exportCreatedMessage(const AppContext& ctx, const QString& fileName);
// The dialog's base name and message form for an export type.
ExportNaming exportNaming(const PrintDialogDescriptor& d, reporting::ExportType type);

// The common print dialog: criteria boxes, a date range switched by
// chkFlat, the buttons cmdPrint(0) Preview, cmdPrint(1) Print and
// cmdPrint(2) Export, the export type list cboExportType and cmdExit.
class PrintDialog : public QDialog {
public:
    PrintDialog(AppContext& ctx, PrintDialogDescriptor descriptor, QWidget* parent = nullptr);

    const PrintDialogDescriptor& descriptor() const { return d_; }
    Criteria criteria() const;

    // cmdPrint click: 0 preview, 1 print, 2 export. Each click composes the
    // statement anew and runs a new report.
    void cmdPrint_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chkFlat_Click();
    void exportDocument(const reporting::Document& document);

    AppContext& ctx_;
    PrintDialogDescriptor d_;
    QList<QLineEdit*> boxes_;
    widgets::DatePicker* from_ = nullptr;
    widgets::DatePicker* to_ = nullptr;
    QCheckBox* chkFlat_ = nullptr;
    QComboBox* cboExportType_ = nullptr;
    bool centred_ = false;
};

// Runs a report and shows it in the preview window, as the work windows
// print. False when there was nothing to print (the report said so).
bool previewReport(AppContext& ctx, reporting::Report& report, QWidget* parent);

} // namespace vesk::reports
