/*
 * The carton master window, a MasterWindow whose grid lists every carton and whose entry edits
 * one. The volumetric-weight label is recomputed whenever one of the four measure boxes changes.
 * Each override hands its database step to a DimensionStore built on ctx_.db for that call, and
 * the window only moves texts between widgets and DimensionEntry/DimensionRecord.
 */
#include "master_data/frmDimension.h"

#include "frame/app_state.h"
#include "frame/column_limits.h"
#include "master_data/dimension_rules.h"
#include "master_data/dimension_store.h"
#include "frame/guard.h"
#include "master_data/schema.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace vesk {

namespace texts {
inline const QString deleteDimensionQuestion = QStringLiteral("Are you sure you want to delete this dimension?");
inline const QString conversionZero = QStringLiteral("CONVERSION can not be 0.");
inline const QString dimensionNameTaken = QStringLiteral("Dimension name already exists for another carton code.");
} // namespace texts

frmDimension::frmDimension(AppContext& ctx, QWidget* parent)
    : MasterWindow(ctx, QStringLiteral("frmDimension"), QStringLiteral("QEL VESK - DIMENSION"), parent)
{
    // The format string starts with "|", so column 0 has no caption and stays empty in every row,
    // and data begins at column 1. The eleven widths match the eleven columns.
    grid->setCols(11);
    grid->setFormatString(QStringLiteral(
        "|CODE|NAME|CUST CODE|LENGTH|WIDTH|HEIGHT|CONVERSION|VW|PACK METHOD|TOTAL INNER"));
    const int widths[] = {400, 2000, 2000, 1000, 1000, 1000, 1500, 1000, 1000, 1500, 1500};
    for (int c = 0; c < 11; ++c)
        grid->setColWidth(c, widths[c]);
    // Column 1 (CODE) is left-aligned and columns 2 to 6 (NAME to HEIGHT) are centered. The
    // remaining columns keep the grid's default.
    grid->setColAlignment(1, widgets::flexAlignLeftCenter);
    for (int c = 2; c <= 6; ++c)
        grid->setColAlignment(c, widgets::flexAlignCenterCenter);
    setGridHeight(7575);
    grid->setAccessibleName(QStringLiteral("Dimensions"));

    txtCode = entryBox("txtCode", false);
    txtName = entryBox("txtName", true);
    txtCustCode = entryBox("txtCustCode", false);
    txtLength = entryBox("txtLength", true);
    txtWidth = entryBox("txtWidth", true);
    txtHeight = entryBox("txtHeight", true);
    txtConversion = entryBox("txtConversion", true);
    // Computed, never typed. It starts at 0, which is what ComputeVW gives for empty boxes.
    lblVW = new QLabel(QStringLiteral("0"));
    lblVW->setObjectName(QStringLiteral("lblVW"));
    cboPackMethod = new QComboBox;
    cboPackMethod->setObjectName(QStringLiteral("cboPackMethod"));
    // Editable with NoInsert: a typed pack method is saved through currentText but never joins the
    // three listed items.
    cboPackMethod->setEditable(true);
    cboPackMethod->setInsertPolicy(QComboBox::NoInsert);
    cboPackMethod->addItems({QStringLiteral("TNR"), QStringLiteral("TRAY"), QStringLiteral("TUBE")});
    // Starts empty rather than on the first item, TNR.
    cboPackMethod->setEditText(QString());
    txtTotalInner = entryBox("txtTotalInner", false);
    // Only the text columns are tied to the schema of tQA2_DIMENSION_MASTER. The number boxes are
    // not listed, so their texts are checked by typed::number inside SaveDimension.
    limitToColumns(master_data::registerSchema, QStringLiteral("tQA2_DIMENSION_MASTER"),
                   {{txtCode, "code"}, {txtName, "NAME"}, {txtCustCode, "cust_code"}, {cboPackMethod->lineEdit(), "pack_method"}});

    addEntryRow(QStringLiteral("Code:"), txtCode);
    addEntryRow(QStringLiteral("NAME:"), txtName);
    addEntryRow(QStringLiteral("CUST CODE:"), txtCustCode);
    addEntryRow(QStringLiteral("LENGTH:"), txtLength);
    addEntryRow(QStringLiteral("WIDTH:"), txtWidth);
    addEntryRow(QStringLiteral("HEIGHT:"), txtHeight);
    addEntryRow(QStringLiteral("CONVERSION:"), txtConversion);
    addEntryRow(QStringLiteral("VW:"), lblVW);
    addEntryRow(QStringLiteral("Pack Method:"), cboPackMethod);
    addEntryRow(QStringLiteral("Total Inner:"), txtTotalInner);
    finishLayout();

    // Any change to a measure box, whether typed or set by loadRecord, onAdd or ClearControls,
    // runs showVW.
    for (QLineEdit* e : {txtLength, txtWidth, txtHeight, txtConversion})
        connect(e, &QLineEdit::textChanged, this, &frmDimension::showVW);

    guarded(ctx_, [this] { LoadDimensionList(); });
}

void frmDimension::showVW()
{
    // plainNumber shows 4 rather than the 4.00 of the grid, so the label reads differently while
    // typing than after a load.
    lblVW->setText(dimension::plainNumber(
        dimension::ComputeVW(txtLength->text(), txtWidth->text(), txtHeight->text(), txtConversion->text())));
}

void frmDimension::ClearControls()
{
    for (QLineEdit* e : {txtCode, txtName, txtCustCode, txtLength, txtWidth, txtHeight, txtConversion, txtTotalInner})
        e->clear();
    // Only the typed text is emptied; the three items stay in the list.
    cboPackMethod->setEditText(QString());
}

void frmDimension::LoadDimensionList()
{
    const db::RowSet rs = DimensionStore(ctx_.db).LoadDimensionList();
    grid->clearRows();
    for (int i = 0; i < rs.size(); ++i) {
        // The leading empty string fills the blank column 0. VW alone goes through format2, for
        // example 4 becomes "4.00"; the other numbers show as their database text.
        grid->addRow(QStringList{QString(), rs.text(i, QStringLiteral("code")), rs.text(i, QStringLiteral("NAME")),
                                 rs.text(i, QStringLiteral("cust_code")), rs.text(i, QStringLiteral("LENGTH")),
                                 rs.text(i, QStringLiteral("WIDTH")), rs.text(i, QStringLiteral("HEIGHT")),
                                 rs.text(i, QStringLiteral("CONVERSION")),
                                 dimension::format2(rs.value(i, QStringLiteral("VW"))),
                                 rs.text(i, QStringLiteral("pack_method")), rs.text(i, QStringLiteral("total_inner"))});
    }
}

void frmDimension::onAdd()
{
    ClearControls();
    // Setting the default conversion also fires showVW, which still shows 0 until length, width
    // and height are numeric.
    txtConversion->setText(QStringLiteral("6000"));
}

void frmDimension::loadRecord(const QString& key)
{
    const auto r = DimensionStore(ctx_.db).GetDimension(key);
    // A code with no row leaves the entry as it was.
    if (!r)
        return;
    txtCode->setText(r->entry.code);
    txtName->setText(r->entry.name);
    txtCustCode->setText(r->entry.custCode);
    txtLength->setText(r->entry.length);
    txtWidth->setText(r->entry.width);
    txtHeight->setText(r->entry.height);
    txtConversion->setText(r->entry.conversion);
    // This is set after the measure boxes, whose textChanged already ran showVW. The stored VW in
    // the "0.00" pattern is therefore what stays on show, not a recomputed value.
    lblVW->setText(dimension::format2(r->vw));
    cboPackMethod->setEditText(r->entry.packMethod);
    txtTotalInner->setText(r->entry.totalInner);
}

bool frmDimension::saveRecord()
{
    DimensionEntry e;
    e.code = txtCode->text();
    e.name = txtName->text();
    e.custCode = txtCustCode->text();
    e.length = txtLength->text();
    e.width = txtWidth->text();
    e.height = txtHeight->text();
    e.conversion = txtConversion->text();
    // currentText of an editable combo is the typed text, so a pack method outside the list is
    // saved as typed.
    e.packMethod = cboPackMethod->currentText();
    e.totalInner = txtTotalInner->text();
    // A measure that a number column cannot hold makes SaveDimension throw, and the throw leaves
    // saveRecord uncaught.
    switch (DimensionStore(ctx_.db).SaveDimension(e)) {
    case SaveDimensionResult::ConversionZero:
        ctx_.messages.show(texts::conversionZero, widgets::Icon::Information);
        // Each refusal returns false and puts focus on the box the message is about.
        txtConversion->setFocus();
        return false;
    case SaveDimensionResult::NameTaken:
        ctx_.messages.show(texts::dimensionNameTaken, widgets::Icon::Information);
        txtName->setFocus();
        return false;
    case SaveDimensionResult::Added:
    case SaveDimensionResult::Updated:
        break;
    }
    return true;
}

QString frmDimension::deleteQuestion() const
{
    return texts::deleteDimensionQuestion;
}

void frmDimension::deleteRecord(const QString& key)
{
    DimensionStore(ctx_.db).DeleteDimension(key);
}

} // namespace vesk
