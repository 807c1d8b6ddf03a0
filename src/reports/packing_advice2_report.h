#pragma once

#include "platform/db/bound_statement.h"
#include "platform/db/dialect.h"
#include "platform/reporting/report.h"
#include "reports/print_dialog.h"

#include <QString>

class QWidget;

namespace vesk {
struct AppContext;
}

namespace vesk::reports {

// The packing advice of a picking list: its numbers as text and barcodes,
// the ruled table of outer boxes with the lots and pieces of each, the
// totals, the cartons used per carton type and the sign-off. A picking list
// stays on one page where it fits; the next may follow on the same page.
class PackingAdvice2 : public reporting::Report {
public:
    PackingAdvice2();

protected:
    void reportStart() override;
    void format(reporting::BandContext& band) override;

private:
    // The previous row's picking list and outer box.
    QString lastPlNo_;
    QString lastOuterBox_;
};

// The cartons used by one packing advice: the number of outer boxes per
// carton type and dimension, a box of several lots counting once.
class CartonUsedInPA : public reporting::Report {
public:
    CartonUsedInPA();

protected:
    void format(reporting::BandContext& band) override;
};

// The cartons-used statement of one packing advice, its id bound.
db::BoundStatement cartonUsedQuery(int paId);

// The statement up to its always-true where clause: one row per saved row
// of a packing advice whose ship lot is a lot of its picking list; for
// customer KX the lot's trace code prints as its customer lot.
QString packingAdvice2Select(const db::Dialect& dialect);
// The same, or without the picking list's lines: every saved row once, with
// its stored customer lot.
QString packingAdvice2Statement(const db::Dialect& dialect, bool pickingListLines);
// One picking list's packing advice, its rows in their saved order.
db::BoundStatement packingAdvice2Query(const db::Dialect& dialect, const QString& plNo);

// Prints the saved packing advice of a picking list as its window does after
// a save: the report in the preview window until the user closes it. False
// when there was nothing to print (the report has said so).
bool PrintPackingAdvice2(AppContext& ctx, QWidget* parent, const QString& plNo);

// frmPrintPackingAdvice2: packing advices by picking list number, invoice
// and the picking list's creation.
PrintDialogDescriptor printPackingAdvice2Dialog();

} // namespace vesk::reports
