/*
 * Maintains the pack scan label settings, one per customer code: where the ship id, box id and lot
 * number start in a scanned label and how long each is, and where the quantity starts. A grid
 * lists every saved setting, filled when the window opens. Entry fields hold one setting as text.
 * Each load, save and delete opens a fresh PackScanSettingStore on the context's database.
 */
#include "verification/frmPackScanSetting.h"

#include "frame/app_state.h"
#include "frame/column_limits.h"
#include "frame/guard.h"
#include "frame/shared_procedures.h"
#include "platform/widgets/grid.h"
#include "verification/pack_scan_setting_store.h"
#include "verification/schema.h"

#include <QComboBox>
#include <QLineEdit>

namespace vesk::verification {

frmPackScanSetting::frmPackScanSetting(AppContext& ctx, QWidget* parent)
    : MasterWindow(ctx, QStringLiteral("frmPackScanSetting"), QStringLiteral("QEL VESK - PACK SCAN SETTING"), parent)
{
    // Nine columns: a narrow leading column that LoadSettingList leaves blank, then the eight
    // setting values in the store's order. The format string's leading bar gives that first column
    // an empty header.
    grid->setCols(9);
    grid->setFormatString(QStringLiteral(
        "|CUST CODE|SHIP ID START IDX|SHIP ID LEN|BOX ID STAT IDX|BOX ID LEN|LOT NO START IDX|LOT NO LEN|QTY START IDX"));
    const int widths[] = {400, 1800, 2000, 1800, 2000, 1800, 2000, 1800, 1500};
    for (int c = 0; c < 9; ++c)
        grid->setColWidth(c, widths[c]);
    grid->setColAlignment(1, widgets::flexAlignLeftCenter);
    for (int c = 2; c <= 8; ++c)
        grid->setColAlignment(c, widgets::flexAlignCenterCenter);
    setGridHeight(7575);
    grid->setAccessibleName(QStringLiteral("Pack Scan Settings"));

    cboCustomer = new QComboBox;
    cboCustomer->setObjectName(QStringLiteral("cboCustomer"));
    cboCustomer->setEditable(true);
    // A typed customer code is never added to the list as an item. The list holds only the
    // customer ids read from the database.
    cboCustomer->setInsertPolicy(QComboBox::NoInsert);
    // Ties the typed customer code to the limits of the cust_code column of tQA2_pack_scan_setting
    // in the registered schema.
    limitToColumns(registerSchema, QStringLiteral("tQA2_pack_scan_setting"), {{cboCustomer->lineEdit(), "cust_code"}});
    txtShipIdStartIndex = entryBox("txtShipIdStartIndex", false);
    txtShipIdLength = entryBox("txtShipIdLength", false);
    txtBoxIdStartIndex = entryBox("txtBoxIdStartIndex", false);
    txtBoxIdLength = entryBox("txtBoxIdLength", false);
    txtLotNoStartIndex = entryBox("txtLotNoStartIndex", false);
    txtLotNoLength = entryBox("txtLotNoLength", false);
    txtQtyStartIndex = entryBox("txtQtyStartIndex", false);
    addEntryRow(QStringLiteral("CUST CODE:"), cboCustomer);
    addEntryRow(QStringLiteral("SHIP ID START INDEX:"), txtShipIdStartIndex);
    addEntryRow(QStringLiteral("SHIP ID LENGTH:"), txtShipIdLength);
    addEntryRow(QStringLiteral("BOX ID START INDEX:"), txtBoxIdStartIndex);
    addEntryRow(QStringLiteral("BOX ID LENGTH:"), txtBoxIdLength);
    addEntryRow(QStringLiteral("LOT NO START INDEX:"), txtLotNoStartIndex);
    addEntryRow(QStringLiteral("LOT NO LENGTH:"), txtLotNoLength);
    addEntryRow(QStringLiteral("QTY START INDEX:"), txtQtyStartIndex);
    finishLayout();

    // Fills the grid with the saved settings as the window opens.
    guarded(ctx_, [this] { LoadSettingList(); });
}

void frmPackScanSetting::FillCustomerList(QComboBox* combo)
{
    // The list changes, the typed text stays.
    const QString text = combo->currentText();
    // clear() also blanks the edit text, which is why the text is kept first and put back
    // afterwards.
    combo->clear();
    combo->addItems(CustomerIds(ctx_.db));
    // Index -1 selects no item, so the restored text stands alone. For example, a typed "KX" stays
    // even when the new list has no KX.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

void frmPackScanSetting::ClearControls()
{
    cboCustomer->setEditText(QString());
    for (QLineEdit* e : {txtShipIdStartIndex, txtShipIdLength, txtBoxIdStartIndex, txtBoxIdLength, txtLotNoStartIndex,
                         txtLotNoLength, txtQtyStartIndex})
        e->clear();
}

void frmPackScanSetting::LoadSettingList()
{
    const db::RowSet rs = PackScanSettingStore(ctx_.db).LoadSettingList();
    grid->clearRows();
    for (int i = 0; i < rs.size(); ++i) {
        // Each grid row starts with an empty cell for the leading column, then holds the row set's
        // columns in order.
        QVariantList row{QVariant()};
        for (int c = 0; c < rs.columnCount(); ++c)
            row << rs.value(i, c);
        grid->addRow(row);
    }
}

void frmPackScanSetting::onAdd()
{
    ClearControls();
    FillCustomerList(cboCustomer);
}

void frmPackScanSetting::loadRecord(const QString& key)
{
    const auto s = PackScanSettingStore(ctx_.db).GetSetting(key);
    // When no setting exists under that key, the fields keep what they already showed.
    if (!s)
        return;
    cboCustomer->setEditText(s->custCode);
    txtShipIdStartIndex->setText(s->shipIdStartIndex);
    txtShipIdLength->setText(s->shipIdLength);
    txtBoxIdStartIndex->setText(s->boxIdStartIndex);
    txtBoxIdLength->setText(s->boxIdLength);
    txtLotNoStartIndex->setText(s->lotNoStartIndex);
    txtLotNoLength->setText(s->lotNoLength);
    txtQtyStartIndex->setText(s->qtyStartIndex);
}

bool frmPackScanSetting::saveRecord()
{
    // The eight values are passed as text, in the store's field order. For example, the demo's KX
    // setting is {"KX", "4", "16", "1", "20", "3", "10", "2"}.
    PackScanSettingStore(ctx_.db).SaveSetting({cboCustomer->currentText(), txtShipIdStartIndex->text(),
                                               txtShipIdLength->text(), txtBoxIdStartIndex->text(), txtBoxIdLength->text(),
                                               txtLotNoStartIndex->text(), txtLotNoLength->text(),
                                               txtQtyStartIndex->text()});
    // Reports success whenever SaveSetting returns.
    return true;
}

QString frmPackScanSetting::deleteQuestion() const
{
    return QStringLiteral("Are you sure you want to delete this setting?");
}

void frmPackScanSetting::deleteRecord(const QString& key)
{
    PackScanSettingStore(ctx_.db).DeleteSetting(key);
}

} // namespace vesk::verification
