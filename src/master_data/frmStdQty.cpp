/*
 * The standard-quantity master window: a grid of the StdQtyStore list and an entry for one row,
 * driven through the MasterWindow overrides. The row id is never typed. lblID shows it from the
 * loaded record, onAdd clears it, and saveRecord passes it back to SaveStdQty, whose Gone result
 * is reported with texts::stdQtyGone.
 */
#include "master_data/frmStdQty.h"

#include "frame/app_state.h"
#include "frame/column_limits.h"
#include "frame/guard.h"
#include "master_data/schema.h"
#include "master_data/stdqty_store.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace vesk {

frmStdQty::frmStdQty(AppContext& ctx, QWidget* parent)
    : MasterWindow(ctx, QStringLiteral("frmStdQty"), QStringLiteral("QEL VESK - STD QTY"), parent)
{
    // Seven columns: the blank column 0, the id, then cust id, pack method, pkg group, lead count
    // and std qty.
    grid->setCols(7);
    grid->setFormatString(QStringLiteral("|ID|Cust ID|Pack Method|PKG|LC|Std Qty"));
    const int widths[] = {400, 1000, 1500, 1000, 1000, 1000, 1000};
    for (int c = 0; c < 7; ++c)
        grid->setColWidth(c, widths[c]);
    // Columns 2 to 6 (Cust ID to Std Qty) are centered.
    for (int c = 2; c <= 6; ++c)
        grid->setColAlignment(c, widgets::flexAlignCenterCenter);
    // The id stays in its hidden column for EDIT and DELETE.
    grid->setColHidden(1, true);
    setGridHeight(7695);
    grid->setAccessibleName(QStringLiteral("Standard Quantities"));

    txtCustID = entryBox("txtCustID", false);
    lblID = new QLabel;
    lblID->setObjectName(QStringLiteral("lblID"));
    cboPackMethod = new QComboBox;
    cboPackMethod->setObjectName(QStringLiteral("cboPackMethod"));
    cboPackMethod->setEditable(true);
    cboPackMethod->setInsertPolicy(QComboBox::NoInsert);
    cboPackMethod->addItems({QStringLiteral("TNR"), QStringLiteral("TRAY"), QStringLiteral("TUBE")});
    cboPackMethod->setEditText(QString());
    txtPKG = entryBox("txtPKG", false);
    txtLeadCount = entryBox("txtLeadCount", false);
    txtStdQty = entryBox("txtStdQty", false);
    // These two boxes get no entry row; they are parented and hidden after the layout is finished.
    txtNoOfQty = entryBox("txtNoOfQty", false);
    txtQtyPerTray = entryBox("txtQtyPerTray", false);
    limitToColumns(master_data::registerSchema, QStringLiteral("tQA2_STDQTY_MASTER"),
                   {{txtCustID, "cust_id"}, {cboPackMethod->lineEdit(), "pack_method"}, {txtPKG, "pkg_group"},
                    {txtLeadCount, "lead_count"}});

    // addEntryRow returns the row's layout, so the ID caption and lblID are inserted at positions
    // 1 and 2 of the CUST ID row instead of on a row of their own.
    QHBoxLayout* custRow = addEntryRow(QStringLiteral("CUST ID:"), txtCustID);
    auto* idCaption = new QLabel(QStringLiteral("ID:"));
    custRow->insertWidget(1, idCaption);
    custRow->insertWidget(2, lblID);
    addEntryRow(QStringLiteral("PACK METHOD:"), cboPackMethod);
    addEntryRow(QStringLiteral("PKG:"), txtPKG);
    addEntryRow(QStringLiteral("LEAD COUNT:"), txtLeadCount);
    addEntryRow(QStringLiteral("STD QTY:"), txtStdQty);
    finishLayout();
    // No layout holds these boxes, so making this window their parent is what ties their lifetime
    // to it.
    txtNoOfQty->setParent(this);
    txtNoOfQty->hide();
    txtQtyPerTray->setParent(this);
    txtQtyPerTray->hide();

    guarded(ctx_, [this] { LoadStdQtyList(); });
}

void frmStdQty::ClearControls()
{
    // lblID is not among the cleared widgets; onAdd clears it on its own.
    for (QLineEdit* e : {txtCustID, txtPKG, txtLeadCount, txtStdQty, txtNoOfQty, txtQtyPerTray})
        e->clear();
    cboPackMethod->setEditText(QString());
}

void frmStdQty::LoadStdQtyList()
{
    const db::RowSet rs = StdQtyStore(ctx_.db).LoadStdQtyList();
    grid->clearRows();
    for (int i = 0; i < rs.size(); ++i) {
        // A null value fills the blank column 0. The other values keep their database types,
        // unlike the text rows of the carton grid.
        QVariantList row{QVariant()};
        for (const char* c : {"id", "cust_id", "pack_method", "pkg_group", "lead_count", "std_qty"})
            row << rs.value(i, QLatin1String(c));
        grid->addRow(row);
    }
}

void frmStdQty::onAdd()
{
    ClearControls();
    // With lblID empty, the next saveRecord passes an empty id to SaveStdQty.
    lblID->clear();
}

void frmStdQty::loadRecord(const QString& key)
{
    const auto r = StdQtyStore(ctx_.db).GetStdQty(key);
    // A key with no row leaves the entry unchanged.
    if (!r)
        return;
    lblID->setText(r->entry.id);
    txtCustID->setText(r->entry.custId);
    cboPackMethod->setEditText(r->entry.packMethod);
    txtPKG->setText(r->entry.pkgGroup);
    txtLeadCount->setText(r->entry.leadCount);
    txtStdQty->setText(r->entry.stdQty);
    txtNoOfQty->setText(r->noOfQty);
    txtQtyPerTray->setText(r->qtyPerTray);
}

bool frmStdQty::saveRecord()
{
    // The brace order must match the member order of StdQtyEntry: id from lblID, cust id, the pack
    // method as typed, pkg group, lead count, then std qty.
    StdQtyEntry e{lblID->text(), txtCustID->text(), cboPackMethod->currentText(), txtPKG->text(), txtLeadCount->text(),
                  txtStdQty->text()};
    // Gone is the only result refused here; every other result counts as saved.
    if (StdQtyStore(ctx_.db).SaveStdQty(e) == SaveStdQtyResult::Gone) {
        ctx_.messages.show(texts::stdQtyGone, widgets::Icon::Exclamation);
        return false;
    }
    return true;
}

QString frmStdQty::deleteQuestion() const
{
    return texts::deleteStdQtyQuestion;
}

void frmStdQty::deleteRecord(const QString& key)
{
    StdQtyStore(ctx_.db).DeleteStdQty(key);
}

} // namespace vesk
