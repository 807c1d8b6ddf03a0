/*
 * Builds the Packing Advice form with positions in twips. At the top are a PickList No field with
 * Cancel, then two columns of caption and value labels for the picking list header, an optional
 * Bal To Complete row and Std Qty. Below them are a read-only 12-column grid of outer boxes and OK
 * and Close. showHeader fills the value labels from a PickListHeader and showRows refills the grid
 * from AdviceRows.
 */
#include "packing_advice_pl/advice_window.h"

#include "frame/column_limits.h"
#include "packing_advice_pl/schema.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vesk::packing_advice_pl {

namespace {

// Every label and the PickList No field are kRowHeight twips tall; the other constants are the
// left edges of the caption and value columns, left and right.
constexpr int kRowHeight = 285;
constexpr int kLeftCaption = 120;
constexpr int kLeftValue = 2040;
constexpr int kRightCaption = 6360;
constexpr int kRightValue = 7800;

// Rows are 360 twips apart from a top of 120, so row 0 is at 120 and row 3 at 1200.
int rowTop(int row)
{
    return 120 + row * 360;
}

struct GridColumn {
    const char* header;
    int width;
};

// Column 0 has no header; columns 1 to 11 follow AdviceRow::cells(), because showRows adds an
// empty cell ahead of them.
const GridColumn kColumns[] = {
    {"", 495},           {"Carton Code", 1200}, {"Outer Carton No", 1500}, {"Total Inner Boxes", 1620},
    {"Empty", 960},      {"Ship Lot No", 1500}, {"Cust Lot No", 1500},     {"Qty", 1200},
    {"Length", 1200},    {"Height", 1200},      {"Width", 1200},           {"Volume Weight", 1395},
};

} // namespace

PickListAdviceWindow::PickListAdviceWindow(AppContext& ctx, const QString& objectName, bool withBalance, QWidget* parent)
    : QWidget(parent)
    , ctx_(ctx)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("Packing Advice"));
    // The designed size less the title bar and borders.
    widgets::resizeTwips(this, 12225 - 90, 7080 - 405);

    caption(QStringLiteral("PickList No"), kLeftCaption, rowTop(0), 1800);
    txtPLNo = new QLineEdit(this);
    txtPLNo->setObjectName(QStringLiteral("txtPLNo"));
    widgets::placeTwips(txtPLNo, kLeftValue, rowTop(0), 2400, kRowHeight);
    limitToColumns(registerSchema, QStringLiteral("tQA2_PACKING_ADVICE_MASTER2"), {{txtPLNo, "pl_no"}});
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    widgets::placeTwips(cmdCancel, 4920, rowTop(0) - 30, 900, 345);

    // Each entry writes its new value label through the pointer into the matching member, so the
    // loop sets lblInvoiceNo to lblCustPartNo. The labels take rows 1 to 6, under PickList No.
    const struct {
        const char* caption;
        const char* name;
        QLabel** label;
    } left[] = {
        {"Invoice No", "lblInvoiceNo", &lblInvoiceNo},         {"Customer PickList No", "lblCustomerPLNo", &lblCustomerPLNo},
        {"Line Item", "lblLineItem", &lblLineItem},            {"Device Type", "lblDeviceType", &lblDeviceType},
        {"Customer PO#", "lblCustomerPO", &lblCustomerPO},     {"Cust Part No", "lblCustPartNo", &lblCustPartNo},
    };
    int row = 1;
    for (const auto& l : left) {
        caption(QString::fromLatin1(l.caption), kLeftCaption, rowTop(row), 1800);
        *l.label = value(l.name, kLeftValue, rowTop(row), 4200);
        ++row;
    }
    const struct {
        const char* caption;
        const char* name;
        QLabel** label;
    } right[] = {
        {"PickList Date", "lblPLDate", &lblPLDate},   {"Ship Date", "lblShipDate", &lblShipDate},
        {"Ship To", "lblShipTo", &lblShipTo},         {"Currency", "lblCurrency", &lblCurrency},
        {"Total Ship Qty", "lblTotalShipQty", &lblTotalShipQty},
    };
    // The right column starts beside PickList No and takes rows 0 to 4. With withBalance, Bal To
    // Complete is row 5 and Std Qty row 6; otherwise Std Qty is row 5.
    row = 0;
    for (const auto& r : right) {
        caption(QString::fromLatin1(r.caption), kRightCaption, rowTop(row), 1380);
        *r.label = value(r.name, kRightValue, rowTop(row), 4200);
        ++row;
    }
    if (withBalance) {
        caption(QStringLiteral("Bal To Complete"), kRightCaption, rowTop(row), 1380);
        // Created only when withBalance is set; showHeader never sets it.
        lblBalToComplete = value("lblBalToComplete", kRightValue, rowTop(row), 4200);
        ++row;
    }
    caption(QStringLiteral("Std Qty"), kRightCaption, rowTop(row), 1380);
    lblStdQty = value("lblStdQty", kRightValue, rowTop(row), 4200);

    fg = new widgets::Grid(this);
    fg->setAccessibleName(QStringLiteral("Outer Boxes"));
    fg->setObjectName(QStringLiteral("fg"));
    fg->setCols(static_cast<int>(std::size(kColumns)));
    // Column 0 keeps the grid's default alignment.
    for (int c = 0; c < fg->Cols(); ++c) {
        fg->setTextMatrix(0, c, QString::fromLatin1(kColumns[c].header));
        fg->setColWidth(c, kColumns[c].width);
        if (c > 0)
            fg->setColAlignment(c, widgets::flexAlignGeneral);
    }
    fg->setEditable(false);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    widgets::placeTwips(cmdOK, 4200, 6180, 1215, 375);
    widgets::placeTwips(cmdClose, 5520, 6180, 1215, 375);
    for (QPushButton* b : {cmdCancel, cmdOK, cmdClose})
        b->setAutoDefault(false);
}

// A caption has no object name and is never kept, only placed.
QLabel* PickListAdviceWindow::caption(const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, this);
    widgets::placeTwips(l, left, top, width, kRowHeight);
    return l;
}

// The object name is what identifies the label; its text is set only by showHeader.
QLabel* PickListAdviceWindow::value(const char* name, int left, int top, int width)
{
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(name));
    l->setFont(widgets::valueFont());
    widgets::placeTwips(l, left, top, width, kRowHeight);
    return l;
}

// Sets only the header labels; txtPLNo and lblBalToComplete are left as they are.
void PickListAdviceWindow::showHeader(const PickListHeader& h)
{
    lblInvoiceNo->setText(h.invoiceNo);
    lblCustomerPLNo->setText(h.custPlNo);
    lblLineItem->setText(h.lineItem);
    lblDeviceType->setText(h.deviceType);
    lblCustomerPO->setText(h.custPoNo);
    lblCustPartNo->setText(h.custPartNo);
    lblPLDate->setText(h.plDate);
    lblShipDate->setText(h.shipDate);
    lblShipTo->setText(h.shipTo);
    lblCurrency->setText(h.currency);
    lblTotalShipQty->setText(h.totalShipQty);
    lblStdQty->setText(h.stdQty);
}

void PickListAdviceWindow::showRows(const QList<AdviceRow>& rows)
{
    // Replaces every data row, in the order given, each led by the blank column 0 cell.
    fg->clearRows();
    for (const AdviceRow& r : rows)
        fg->addRow(QStringList{QString()} + r.cells());
}

} // namespace vesk::packing_advice_pl
