/*
 * Builds the picking list window: header boxes, the lot grid fg1, the one-row split grid fg2 and
 * four buttons, all mirroring a PickingListSession that holds the data and does the work. Most
 * handlers copy the typed boxes into the session header (push), run a session step under guarded,
 * then repaint every control from the session (pull). Grid row r shows session line r - 1, because
 * row 0 holds the headers. The Rules argument picks the layout: under Rules2012 the remark is an
 * editable combo, there is no TxtRemark, and the grid has no FG Code column. The window also
 * supplies the session's callbacks for choosing a standard quantity and for printing.
 */
#include "picking_list/frmPickingList.h"

#include "frame/app_state.h"
#include "frame/column_limits.h"
#include "frame/guard.h"
#include "master_data/frmSelectStdQty.h"
#include "picking_list/schema.h"
#include "picking_list/services.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/validated_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace vesk::picking_list {

namespace {

// Widths and heights here are twips, passed through placeTwips and resizeTwips.
constexpr int kBoxWidth = 1815;
constexpr int kRowHeight = 285;
// Indexes into kLotColumns: 12 is the unnamed tick column, 16 Id, 17 On Hold and 18 COO.
constexpr int kTickCol = 12;
constexpr int kIdCol = 16;
constexpr int kOnHoldCol = 17;
constexpr int kCooCol = 18;

struct GridColumn {
    const char* header;
    int width;
};

// Column order must match the position of each string in cellsOf: 20 columns, 0 to 19, with FG
// Code last so that dropping it under the 2012 rules only trims the column count.
const GridColumn kLotColumns[] = {
    {"", 495},           {"Ship Lot No", 1125}, {"Cust Lot No", 1320},     {"D/Code", 705},
    {"Trace Code", 1065}, {"Shelf#", 600},       {"P/K", 780},             {"L/C", 600},
    {"Open Qty", 795},   {"Partial Box Qty", 1140}, {"Ship Qty", 750},     {"Bal Qty", 705},
    {"", 300},           {"Total Inner Box", 1245}, {"Ship Partial Box Qty", 1530}, {"Pack Method", 1260},
    {"Id", 630},         {"On Hold", 960},      {"COO", 660},              {"FG Code", 1050},
};

// Only row 1 of this grid is ever filled (by showTotals); column 0 stays blank there.
const GridColumn kSplitColumns[] = {
    {"", 495}, {"PT Lot No/Cust Lot No", 1785}, {"Original Standard Split Box Qty", 2280}, {"Split Qty", 960},
    {"Balance Qty", 960},
};

// Takes the column count from the array length N and writes the headers into row 0.
template <size_t N>
void layOut(widgets::Grid* g, const GridColumn (&columns)[N])
{
    g->setCols(static_cast<int>(N));
    for (int c = 0; c < static_cast<int>(N); ++c) {
        g->setTextMatrix(0, c, QString::fromLatin1(columns[c].header));
        g->setColWidth(c, columns[c].width);
    }
}

// Default matches no case-specific colour and falls through to an invalid QColor.
QColor colourOf(RowColour c)
{
    switch (c) {
    case RowColour::Red: return QColor(255, 0, 0);
    case RowColour::White: return QColor(255, 255, 255);
    case RowColour::Default: break;
    }
    return QColor();
}

QStringList cellsOf(const LotLine& l, int row)
{
    auto n = [](qint64 v) { return QString::number(v); };
    return {QString::number(row), l.shipLotNo, l.custLotNo, l.dateCode, l.traceCode, l.shelfNo, l.package, l.leadCount,
            n(l.openQty), n(l.partialBoxQty), n(l.shipQty), n(l.balanceQty), QString(), n(l.totalInnerBox),
            n(l.shipPartialBoxQty), l.packMethod, l.id, l.onHold, l.coo, l.fgCode};
}

} // namespace

// Creates its own session and uses the reference rules.
frmPickingList::frmPickingList(AppContext& ctx, PrintPickingList print, QWidget* parent)
    : frmPickingList(ctx, std::move(print), std::make_unique<PickingListSession>(ctx), Rules::Reference, parent)
{
}

// Takes ownership of the session, so another session or the 2012 rules can be supplied.
frmPickingList::frmPickingList(AppContext& ctx, PrintPickingList print, std::unique_ptr<PickingListSession> session,
                               Rules rules, QWidget* parent)
    : QWidget(parent)
    , ctx_(ctx)
    , session_(std::move(session))
    , print_(std::move(print))
{
    const bool rules2012 = rules == Rules::Rules2012;
    setObjectName(QStringLiteral("frmPickingList"));
    setWindowTitle(QStringLiteral("Picking List"));
    widgets::resizeTwips(this, 16530, 9465);

    auto caption = [this](const QString& text, int left, int top, int width = 1260, int height = kRowHeight) {
        auto* l = new QLabel(text, this);
        widgets::placeTwips(l, left, top, width, height);
        return l;
    };
    auto edit = [this](const char* name, int left, int top, int width = kBoxWidth) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        widgets::placeTwips(e, left, top, width, kRowHeight);
        return e;
    };
    auto value = [this](const char* name, int left, int top, int width = kBoxWidth) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setFont(widgets::valueFont());
        widgets::placeTwips(l, left, top, width, kRowHeight);
        return l;
    };
    auto date = [this](const char* name, int left, int top) {
        auto* d = new widgets::DatePicker(ctx_.messages, this);
        d->setObjectName(QLatin1String(name));
        widgets::placeTwips(d, left, top, 1455, kRowHeight);
        return d;
    };

    caption(QStringLiteral("PickList No"), 120, 120);
    txtPickListNo = edit("txtPickListNo", 1440, 120);
    caption(QStringLiteral("Invoice No"), 120, 480);
    txtInvoiceNo = edit("txtInvoiceNo", 1440, 480);
    caption(QStringLiteral("Line Item"), 120, 840);
    lblLineItem = value("lblLineItem", 1440, 840);
    caption(QStringLiteral("Device Type"), 120, 1200);
    txtDeviceType = edit("txtDeviceType", 1440, 1200);
    caption(QStringLiteral("Customer PO#"), 120, 1560);
    txtCustomerPO = edit("txtCustomerPO", 1440, 1560);
    caption(QStringLiteral("Cust Part No"), 120, 1920);
    txtCustPartNo = edit("txtCustPartNo", 1440, 1920);
    caption(QStringLiteral("Currency"), 120, 2280);
    lblCurrency = value("lblCurrency", 1440, 2280);
    caption(QStringLiteral("Sales Order"), 120, 2640);
    txtSalesOrder = edit("txtSalesOrder", 1440, 2640);

    caption(QStringLiteral("Date Order Receive"), 4680, 120, 1500);
    dtpDateOrderReceive = date("dtpDateOrderReceive", 6240, 120);
    QLabel* dnCaption = caption(QStringLiteral("Customer PickList No"), 4680, 360, 1455, 405);
    dnCaption->setWordWrap(true);
    lblDNSORNo = value("lblDNSORNo", 6240, 480);
    caption(QStringLiteral("Customer ID"), 4680, 840, 1500);
    lblCustomerID = value("lblCustomerID", 6240, 840);
    caption(QStringLiteral("Ship To"), 4680, 1200, 1500);
    txtShipTo = edit("txtShipTo", 6240, 1200);
    caption(QStringLiteral("Ship Date"), 4680, 1560, 1500);
    dtpShipDate = date("dtpShipDate", 6240, 1560);
    caption(QStringLiteral("Total Ship Qty"), 4680, 1920, 1500);
    txtTotalShipQty = edit("txtTotalShipQty", 6240, 1920);
    caption(QStringLiteral("Unit Price"), 4680, 2280, 1500);
    txtUnitPrice = edit("txtUnitPrice", 6240, 2280);
    caption(QStringLiteral("Remark"), 4680, 2640, 1500);
    // Null under the 2012 rules; push, pull, limitToColumns and the tab order all test it to pick
    // between this box and cboRemark.
    TxtRemark = rules2012 ? nullptr : edit("TxtRemark", 6240, 2640, 4335);
    lblId = value("lblId", 8640, 120);

    // The earlier remarks: under the Remark box and never shown, or, in the
    // 2012 window, the Remark box itself, typed or picked.
    cboRemark = new QComboBox(this);
    cboRemark->setObjectName(QStringLiteral("cboRemark"));
    if (rules2012) {
        cboRemark->setEditable(true);
        cboRemark->setInsertPolicy(QComboBox::NoInsert);
        widgets::placeTwips(cboRemark, 6240, 2640, 4335, 315);
    } else {
        widgets::placeTwips(cboRemark, 6240, 2640, 4335, kRowHeight);
        cboRemark->hide();
    }
    txtStdQty = edit("txtStdQty", 8640, 480);
    txtStdQty->hide();
    chkSpecial = new QCheckBox(QStringLiteral("SPECIAL LABEL REQUIRED"), this);
    chkSpecial->setObjectName(QStringLiteral("chkSpecial"));
    widgets::placeTwips(chkSpecial, 8640, 840, 2800, kRowHeight);
    chkSpecial->hide();

    imgFind2 = widgets::findPicture(this, QStringLiteral("imgFind(2)"), txtPickListNo, QStringLiteral("PickList No"));
    widgets::placeTwips(imgFind2, 3240, 120, 315, kRowHeight);
    imgFind0 = widgets::findPicture(this, QStringLiteral("imgFind(0)"), txtInvoiceNo, QStringLiteral("Invoice No"));
    widgets::placeTwips(imgFind0, 3240, 480, 315, kRowHeight);

    fg1 = new widgets::Grid(this);
    fg1->setAccessibleName(QStringLiteral("Lots"));
    fg1->setObjectName(QStringLiteral("fg1"));
    layOut(fg1, kLotColumns);
    // setCols(kCooCol + 1) leaves 19 columns, 0 to 18, which drops only FG Code.
    if (rules2012) {
        // No FG Code; a narrower COO.
        fg1->setCols(kCooCol + 1);
        fg1->setColWidth(kCooCol, 555);
    }
    // The tick column shows check boxes; Id and On Hold stay as data columns but are never
    // visible.
    fg1->setColCheckBox(kTickCol, true);
    fg1->setColHidden(kIdCol, true);
    fg1->setColHidden(kOnHoldCol, true);
    // Edits are gated per cell: only the tick column, and only for lines the session's mayTick
    // accepts, called with row - 1 to skip the header row.
    fg1->setEditable(true);
    // Only the tick changes: what is saved is what was counted.
    fg1->setBeforeEdit([this](int row, int col) { return col == kTickCol && session_->mayTick(row - 1); });
    widgets::placeTwips(fg1, 120, 3120, 16335, 3015);

    caption(QStringLiteral("Total Transfer Qty"), 4800, 6240, 1500);
    lblTotalShipQty = value("lblTotalShipQty", 6360, 6240, 1200);

    caption(QStringLiteral("Splitting Instruction"), 120, 6900, 2400);
    fg2 = new widgets::Grid(this);
    fg2->setObjectName(QStringLiteral("fg2"));
    layOut(fg2, kSplitColumns);
    // A header row plus one split row; the grid is sized to show exactly that, so scroll bars are
    // turned off.
    fg2->setRows(2);
    fg2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fg2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    widgets::placeTwips(fg2, 120, 7200, 7095, 495);

    caption(QStringLiteral("Combine Instruction"), 120, 7800, 1500);
    lblCombineInstruction = value("lblCombineInstruction", 1680, 7800, 5535);
    // Placed again at 885 twips high, replacing the single-row height value() gave it, so the
    // wrapped instruction has room.
    widgets::placeTwips(lblCombineInstruction, 1680, 7800, 5535, 885);
    lblCombineInstruction->setWordWrap(true);
    lblCombineInstruction->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    widgets::placeTwips(Command1, 4117, 8880, 1215, 375);
    Command2 = new QPushButton(QStringLiteral("New"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    widgets::placeTwips(Command2, 5437, 8880, 1215, 375);
    Command4 = new QPushButton(QStringLiteral("Close"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    widgets::placeTwips(Command4, 6720, 8880, 1215, 375);
    Command3 = new QPushButton(QStringLiteral("Cancel"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    widgets::placeTwips(Command3, 3600, 120, 735, kRowHeight);
    // With autoDefault off, a button does not become the default when it gets the focus, so Enter
    // never presses one.
    for (QPushButton* b : {Command1, Command2, Command3, Command4})
        b->setAutoDefault(false);

    // Binds each header box to its column of tQA2_PL_MASTER in the registered schema; the remark
    // binding goes to whichever remark control the rules created.
    limitToColumns(registerSchema, QStringLiteral("tQA2_PL_MASTER"),
                   {{txtPickListNo, "pl_no"}, {txtInvoiceNo, "invoice_no"}, {txtDeviceType, "device_type"}, {txtCustomerPO, "cust_po_no"},
                    {txtCustPartNo, "cust_part_no"}, {txtSalesOrder, "sales_order"}, {txtShipTo, "ship_to"},
                    {TxtRemark ? TxtRemark : cboRemark->lineEdit(), "remark"}});

    // Cancel (Command3) follows PickList No because it sits beside it at the top of the window;
    // the remark stop is TxtRemark or the combo, matching the rules.
    const QList<QWidget*> order{txtPickListNo, Command3, txtInvoiceNo, txtDeviceType, txtCustomerPO, txtCustPartNo,
                                txtSalesOrder, dtpDateOrderReceive, txtShipTo, dtpShipDate, txtTotalShipQty, txtUnitPrice,
                                TxtRemark ? static_cast<QWidget*>(TxtRemark) : cboRemark, fg1, fg2, Command1,
                                Command2, Command4};
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Enter is no Tab here: a typed or scanned invoice number is taken where
    // it stands, and the focus never reaches a button by Enter.
    widgets::ValidatedField::attachRouted(txtInvoiceNo, [this] {
        txtInvoiceNo_Validate();
        // Taken once the header shows the invoice it names: its lots were
        // listed from what the look-up put there. A blank number is said
        // again each time the box is left, and a number that found no
        // invoice (the listing ran on the header as it stood) is looked up
        // again.
        const QString number = txtInvoiceNo->text().trimmed();
        // Trimmed and compared without case, so " inv01" typed after "INV01" was filled counts as
        // shown; an empty number never counts as shown.
        const bool shown = !number.isEmpty() && number.compare(session_->filledFrom(), Qt::CaseInsensitive) == 0;
        return widgets::ValidatedField::Outcome{true, nullptr, false, shown};
    });
    widgets::enterTakesInPlace(txtInvoiceNo);
    widgets::ValidatedField::onClick(Command1, [this] { Command1_Click(); });
    widgets::ValidatedField::onClick(Command2, [this] { Command2_Click(); });
    widgets::ValidatedField::onClick(Command3, [this] { Command3_Click(); });
    widgets::ValidatedField::onClick(Command4, [this] { close(); });
    connect(imgFind0, &QToolButton::clicked, this, [this] { imgFind0_Click(); });
    connect(imgFind2, &QToolButton::clicked, this, [this] { imgFind2_Click(); });
    connect(fg1, &widgets::Grid::CellEdited, this, [this](int row, int col) { fg1_CellEdited(row, col); });

    // Opens frmSelectStdQty as a modal dialog over the session's options and returns the id and
    // quantity it reports once the dialog closes.
    session_->pickStdQty = [this](const db::RowSet& options) {
        frmSelectStdQty picker(this);
        picker.setRecordSource(&options);
        picker.exec();
        return StdQtyChoice{picker.StdQtyId(), picker.StdQty()};
    };
    // Without a print function, printPickingList is left as the session has it.
    if (print_)
        session_->printPickingList = [this](const QString& plNo) { print_(ctx_, this, plNo); };

    // Clears the session first, then pull shows the empty window.
    guarded(ctx_, [this] { session_->ClearPickingList(); });
    pull();
}

// Overwrites every control from the session, then rebuilds the whole lot grid and the totals.
void frmPickingList::pull()
{
    const PickingListSession::Header& h = session_->header;
    txtPickListNo->setText(h.plNo);
    // An invoice picked, or the one of a loaded picking list, is listed
    // already: leaving the box does not list it again over the ticks.
    widgets::ValidatedField::putText(txtInvoiceNo, h.invoiceNo);
    lblLineItem->setText(h.lineItem);
    txtDeviceType->setText(h.deviceType);
    txtCustomerPO->setText(h.custPoNo);
    txtCustPartNo->setText(h.custPartNo);
    lblCurrency->setText(h.currency);
    txtSalesOrder->setText(h.salesOrder);
    dtpDateOrderReceive->setDate(h.dateOrderReceive);
    lblDNSORNo->setText(h.custPlNo);
    lblCustomerID->setText(h.custId);
    txtShipTo->setText(h.shipTo);
    dtpShipDate->setDate(h.shipDate);
    txtTotalShipQty->setText(h.totalShipQty);
    txtUnitPrice->setText(h.unitPrice);
    if (TxtRemark)
        TxtRemark->setText(h.remark);
    lblId->setText(h.id);
    txtStdQty->setText(session_->stdQty);
    chkSpecial->setChecked(session_->specialLabel);
    // addItems on the emptied combo makes the first remark current; under the 2012 rules,
    // setEditText afterwards puts the header's own remark back in place of that item.
    cboRemark->clear();
    cboRemark->addItems(session_->remarks);
    if (!TxtRemark)
        cboRemark->setEditText(h.remark);
    lblCombineInstruction->setText(session_->combineInstruction);
    Command1->setEnabled(session_->okEnabled);
    showLines();
    showTotals();
}

// Reads back only boxes the user can type in; the labels (line item, currency, customer id,
// customer picking list no, id) are the session's to fill and are never read back.
void frmPickingList::push()
{
    PickingListSession::Header& h = session_->header;
    h.plNo = txtPickListNo->text();
    h.invoiceNo = txtInvoiceNo->text();
    h.deviceType = txtDeviceType->text();
    h.custPoNo = txtCustomerPO->text();
    h.custPartNo = txtCustPartNo->text();
    h.salesOrder = txtSalesOrder->text();
    h.dateOrderReceive = dtpDateOrderReceive->date();
    h.shipTo = txtShipTo->text();
    h.shipDate = dtpShipDate->date();
    h.totalShipQty = txtTotalShipQty->text();
    h.unitPrice = txtUnitPrice->text();
    h.remark = TxtRemark ? TxtRemark->text() : cboRemark->currentText();
}

// Rebuilds every row, so ticks and colours come only from the session lines, never from what the
// grid showed before.
void frmPickingList::showLines()
{
    fg1->clearRows();
    for (int i = 0; i < session_->lines.size(); ++i) {
        fg1->addRow(cellsOf(session_->lines[i], i + 1));
        showLine(i);
    }
}

// Repaints the parts of a row that change after it is added: the quantity columns, Id, the tick
// and the colours. The cell-edit handler calls it for a single row.
void frmPickingList::showLine(int index)
{
    const LotLine& l = session_->lines[index];
    const int row = index + 1;
    const QStringList cells = cellsOf(l, row);
    // A row where the listing stopped shows nothing past its open quantity.
    const bool unfinished = index == session_->unfinishedRow;
    // Columns 9 to 14 run from Partial Box Qty to Ship Partial Box Qty; column 8, Open Qty, is
    // always shown.
    for (int c = 9; c <= 14; ++c)
        fg1->setTextMatrix(row, c, unfinished ? QString() : cells[c]);
    fg1->setTextMatrix(row, kIdCol, l.id);
    fg1->setCellChecked(row, kTickCol, l.ticked);
    const QColor back = colourOf(l.colour);
    // The colour covers columns 1 to 17; a named line then turns only its tick cell green.
    for (int c = 1; c <= kOnHoldCol; ++c)
        fg1->setCellBackColor(row, c, back);
    if (l.named)
        fg1->setCellBackColor(row, kTickCol, QColor(0, 255, 0));
}

// Resets fg2 to its two rows before writing row 1 from the session's split row.
void frmPickingList::showTotals()
{
    lblTotalShipQty->setText(session_->totalTransfer);
    const SplitRow& s = session_->split;
    fg2->setRows(2);
    fg2->setTextMatrix(1, 1, s.shipLotNo);
    fg2->setTextMatrix(1, 2, s.boxQty);
    fg2->setTextMatrix(1, 3, s.splitQty);
    fg2->setTextMatrix(1, 4, s.balanceQty);
}

void frmPickingList::fg1_CellEdited(int row, int col)
{
    if (col != kTickCol)
        return;
    guarded(ctx_, [&] { session_->TickChanged(row - 1, fg1->cellChecked(row, col)); });
    showLine(row - 1);
    showTotals();
}

// Pushes first so the look-up runs on the header as typed, then pulls again to show the final
// state after the messages.
bool frmPickingList::txtInvoiceNo_Validate()
{
    push();
    // What the look-up filled or emptied shows before its messages.
    guardedShowingFilledFirst(ctx_, [this] { pull(); }, [this] { session_->InvoiceNoLeft(); });
    pull();
    // The focus goes on, also after "Invalid Invoice No!".
    return true;
}

// The finder starts from the current invoice number; the session takes whatever it returns.
void frmPickingList::imgFind0_Click()
{
    push();
    guardedShowingFilledFirst(ctx_, [this] { pull(); },
                              [this] { session_->InvoicePicked(FindInvoiceNo(ctx_, this, session_->header.invoiceNo)); });
    pull();
}

// Pushes before the finder opens, so the typed header is what the session holds while a picking
// list is picked.
void frmPickingList::imgFind2_Click()
{
    push();
    guarded(ctx_, [this] {
        // OK stays off after any use of the find, a choice or none.
        session_->okEnabled = false;
        session_->PickPickingList(FindPickingListNo(ctx_, this, session_->header.plNo));
    });
    pull();
}

// Pushes the typed header, runs the session's OK, then repaints from the session.
void frmPickingList::Command1_Click()
{
    push();
    guarded(ctx_, [this] { session_->Ok(); });
    pull();
}

// No push: whatever was typed into the header is dropped when the session starts a new picking
// list.
void frmPickingList::Command2_Click()
{
    guarded(ctx_, [this] { session_->New(); });
    pull();
}

// Pushes first, so the session's Cancel sees the header as typed.
void frmPickingList::Command3_Click()
{
    push();
    guarded(ctx_, [this] { session_->Cancel(); });
    pull();
}

} // namespace vesk::picking_list
