/*
 * A fixed-size dialog that lists candidate standard-quantity rows from a RowSet the caller owns
 * and records the row that is double-clicked. The grid is refilled from recordSource_ on every
 * show and every window activation. The chosen id and quantity are reset to 0 on each show, so no
 * earlier choice carries into the next exec.
 */
#include "master_data/frmSelectStdQty.h"

#include "platform/numeric.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/twips.h"

#include <QEvent>
#include <QVBoxLayout>

namespace vesk {

frmSelectStdQty::frmSelectStdQty(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSelectStdQty"));
    setWindowTitle(QStringLiteral("Std Qty"));
    setFixedSize(widgets::twipsSize(4680, 3090));
    fg = new widgets::Grid(this, 1, 0);
    fg->setAccessibleName(QStringLiteral("Standard Quantities"));
    fg->setObjectName(QStringLiteral("fg"));
    fg->setCols(3);
    fg->setFormatString(QStringLiteral("Std Qty|Id|Pack Method"));
    fg->setColWidth(0, 2505);
    fg->setColWidth(1, 960);
    fg->setColWidth(2, 960);
    // The id column is hidden, but fg_DblClick still reads it from TextMatrix column 1.
    fg->setColHidden(1, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(widgets::twipsToPixels(100), widgets::twipsToPixels(100), widgets::twipsToPixels(100),
                               widgets::twipsToPixels(100));
    layout->addWidget(fg);
    connect(fg, &widgets::Grid::DblClick, this, &frmSelectStdQty::fg_DblClick);
}

void frmSelectStdQty::showEvent(QShowEvent* event)
{
    // Every showing starts without a choice.
    stdQty_ = 0;
    stdQtyId_ = 0;
    fillGrid();
    QDialog::showEvent(event);
}

bool frmSelectStdQty::event(QEvent* event)
{
    // Refilling on activation shows the caller's rows as they are now. It also moves the current
    // row back to the last one.
    if (event->type() == QEvent::WindowActivate)
        fillGrid();
    return QDialog::event(event);
}

void frmSelectStdQty::fillGrid()
{
    fg->clearRows();
    // A null or empty source leaves the grid without data rows.
    if (!recordSource_ || recordSource_->isEmpty())
        return;
    const db::RowSet& rs = *recordSource_;
    for (int i = 0; i < rs.size(); ++i) {
        fg->addRow(QVariantList{rs.value(i, QStringLiteral("std_qty")), rs.value(i, QStringLiteral("id")),
                                rs.value(i, QStringLiteral("pack_method"))});
    }
    // The last row is made current, so a double-click without moving picks the last candidate.
    fg->setRow(fg->Rows() - 1);
}

void frmSelectStdQty::fg_DblClick()
{
    const int row = fg->Row();
    // A non-data row or a blank id keeps both values at 0. Text that is not a whole number also
    // gives 0 through value_or.
    if (fg->isDataRow(row) && !fg->TextMatrix(row, 1).trimmed().isEmpty()) {
        stdQtyId_ = toWholeNumber(fg->TextMatrix(row, 1)).value_or(0);
        stdQty_ = toWholeNumber(fg->TextMatrix(row, 0)).value_or(0);
    }
    // The dialog is accepted in every case, so callers tell "nothing chosen" by StdQtyId being 0,
    // not by the exec result.
    done(QDialog::Accepted);
}

} // namespace vesk
