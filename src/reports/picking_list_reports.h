#pragma once

#include "platform/db/bound_statement.h"
#include "platform/db/dialect.h"
#include "platform/reporting/report.h"
#include "reports/print_dialog.h"

#include <QString>
#include <memory>

class QWidget;

namespace vesk {
struct AppContext;
}

namespace vesk::reports {

// The picking list the picker carries to the shelves: per picking list its
// data with barcodes, seven lot rows to a page under the repeated header,
// the sums, the splitting and the combine instruction. The administrator's
// layout adds the balance, inner box and pack method columns; everyone
// else's adds the lot id on the label and barcodes of the split quantities.
class PickingListReport : public reporting::Report {
public:
    // A page break follows every seventh lot row of the whole report.
    static constexpr int kRowsPerPage = 7;

protected:
    // `layout2012`: the 2012 layouts, whose user layout has no lot id on the
    // label and no barcodes under the instructions, and whose instructions
    // stand higher in a shorter group footer.
    PickingListReport(const QString& name, bool administrator, bool layout2012 = false);

    void reportStart() override;
    void format(reporting::BandContext& band) override;

private:
    int counter_ = 1; // the next lot row's number, counted in sevens
};

// For the administrator.
class PickingList : public PickingListReport {
public:
    PickingList();
};

// For every other login.
class UserPickingList : public PickingListReport {
public:
    UserPickingList();
};

// The layout the login gets: the administrator's for "chief" in any case.
std::unique_ptr<reporting::Report> pickingListReportFor(const QString& loginId);

// The combined quantity of a combine instruction: the text after its first
// "=", without "PCS", trimmed; "" when it has no "=" ("NO COMBINE").
QString totalCombineQty(const QString& combineInstruction);

// The picking list statement up to its always-true where clause: one row
// per lot with the picking list's data repeated. The plant's invoiced rows
// of one invoice and lot count as one, their quantities added, so that a
// lot is never listed twice.
QString pickingListSelect(const db::Dialect& dialect);
// The same, with or without the lot id on the label (LOTID_ON_LABEL).
QString pickingListStatement(const db::Dialect& dialect, bool lotIdOnLabel);
// One saved picking list by its number, its lots in their saved order.
db::BoundStatement pickingListQuery(const db::Dialect& dialect, const QString& plNo);

// Prints a saved picking list as the picking list window does after a save:
// the login's layout in the preview window until the user closes it. False
// when there was nothing to print (the report has said so).
bool PrintPickingList(AppContext& ctx, QWidget* parent, const QString& plNo);

// frmPrintPickingList: saved picking lists by number, invoice and creation.
PrintDialogDescriptor printPickingListDialog();

} // namespace vesk::reports
