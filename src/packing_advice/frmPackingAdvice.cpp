/*
 * Builds the two packing advice windows on one base widget, which owns an AdviceSession and
 * mirrors it. push copies the controls' texts into the session before each session call. pull
 * writes the session back into the controls and the grid while syncing_ is set, so the program's
 * own updates do not re-enter the change handlers. frmPackingAdvice shows the header as labels
 * filled from the ship request columns. frmPackingAdvice2 shows editable fields and a date picker
 * under the master's columns. Each subclass places its header and then calls finishSetup, which
 * places the shared controls, wires the handlers and runs the session's Load.
 */
#include "packing_advice/frmPackingAdvice.h"

#include "frame/column_limits.h"
#include "frame/edition.h"
#include "frame/app_state.h"
#include "frame/guard.h"
#include "packing_advice/frmPackingAdviceDetail.h"
#include "packing_advice/list_choice.h"
#include "packing_advice/schema.h"
#include "platform/widgets/activation_step.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/screen_fit.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/validated_field.h"
#include "reports/print_packing_advice.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace vesk::packing_advice {

namespace {

// The height, in twips, of every single-line caption, label and edit.
constexpr int kRowHeight = 285;

// indexed("txtBox", 2) gives "txtBox(2)".
QString indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

} // namespace

// Only the controls both windows share are created here. The subclass constructor places its
// header and then has to call finishSetup.
PackingAdviceWindow::PackingAdviceWindow(AppContext& ctx, AdviceKind kind, const QString& objectName, QWidget* parent)
    : QWidget(parent)
    , ctx_(ctx)
    , session_(ctx, kind)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("QEL VESK - PACKING ADVICE"));
    widgets::resizeTwips(this, 11760, 8460);

    txtShipId = new QLineEdit(this);
    txtShipId->setObjectName(QStringLiteral("txtShipId"));
    widgets::selectAllOnFocus(txtShipId);
    // Width 0 and an empty column mean addHeaderLabel neither places this label nor registers it.
    // Each subclass places it, and pull sets its text from session_.balance.
    lblBalanceToComplete = addHeaderLabel(QStringLiteral("lblBalanceToComplete"), QString(), 0, 0, 0);
    lblBalanceToComplete->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    cmdOuterBox = new QPushButton(QStringLiteral("NEW OUTER BOX"), this);
    cmdOuterBox->setObjectName(QStringLiteral("cmdOuterBox"));
    cmdNewInnerCtns = new QPushButton(QStringLiteral("NEW INNER CTNS"), this);
    cmdNewInnerCtns->setObjectName(QStringLiteral("cmdNewInnerCtns"));
    cmdRemove = new QPushButton(QStringLiteral("REMOVE"), this);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));

    // The COO column where the lines carry a country of origin.
    const bool withCoo = kind == AdviceKind::ShipRequest && ctx.edition.cooRules.enabled;
    // Column 0 is a narrow fixed column, which is why the format string starts with "|"; syncGrid
    // leaves its cells empty.
    grid = new widgets::Grid(this);
    grid->setAccessibleName(QStringLiteral("Inner Cartons"));
    grid->setObjectName(QStringLiteral("grid"));
    grid->setCols(withCoo ? 9 : 8);
    grid->setFormatString(!withCoo ? QStringLiteral("|OUTER BOX|INNER CTNS (FROM)|INNER CTNS (TO)|EMPTY|ASSEM SUB LOT#|QTY|LOCATION")
                                 : QStringLiteral("|OUTER BOX|INNER CTNS (FROM)|INNER CTNS (TO)|EMPTY|ASSEM SUB LOT#|QTY|LOCATION|COO"));
    grid->setColWidth(0, 300);
    // A width is set only for columns that exist, so column 8 is skipped in the eight-column grid.
    for (int c : {1, 4, 6, 7, 8}) {
        if (c < grid->Cols())
            grid->setColWidth(c, 1200);
    }
    grid->setColWidth(5, 1800);
    for (int c = 1; c < grid->Cols(); ++c)
        grid->setColAlignment(c, widgets::flexAlignCenterCenter);
    grid->setMergeCol(1, true);

    for (int i = 0; i < kCartonSlots; ++i) {
        txtBox[i] = new QLineEdit(this);
        txtBox[i]->setObjectName(indexed("txtBox", i));
        cboDimension[i] = new QComboBox(this);
        cboDimension[i]->setObjectName(indexed("cboDimension", i));
        // The list is editable so an unlisted carton can be typed. NoInsert keeps the entries
        // equal to session_.dimensionItems, which pull compares against them.
        cboDimension[i]->setEditable(true);
        cboDimension[i]->setInsertPolicy(QComboBox::NoInsert);
        cboDimension[i]->setCompleter(nullptr); // a typed text stays as typed
        lblVW[i] = new QLabel(this);
        lblVW[i]->setObjectName(indexed("lblVW", i));
        lblVW[i]->setFont(widgets::valueFont());
    }

    // These fields cannot take more characters than their master columns hold. The combos' line
    // edits are included so a typed carton text also fits DIMENSION_n.
    limitToColumns(registerSchema, QStringLiteral("tQA2_PACKING_ADVICE_MASTER"),
                   {{txtShipId, "SHIP_NO"}, {txtBox[0], "BOX_1"}, {txtBox[1], "BOX_2"}, {txtBox[2], "BOX_3"}, {txtBox[3], "BOX_4"},
                    {cboDimension[0]->lineEdit(), "DIMENSION_1"}, {cboDimension[1]->lineEdit(), "DIMENSION_2"},
                    {cboDimension[2]->lineEdit(), "DIMENSION_3"}, {cboDimension[3]->lineEdit(), "DIMENSION_4"}});

    cmdSave = new QPushButton(QStringLiteral("SAVE"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    Command3 = new QPushButton(QStringLiteral("CANCEL"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    for (QPushButton* b : {cmdOuterBox, cmdNewInnerCtns, cmdRemove, cmdSave, Command3})
        b->setAutoDefault(false);

    // The report opens with this window as its parent. linesChanged calls pull so that a line a
    // dialog appends shows in the grid at once.
    session_.printPackingAdvice = [this](const QString& shipNo) { reports::PrintPackingAdvice(ctx_, shipNo, this); };
    session_.linesChanged = [this] { pull(); };
    widgets::ActivationStep::attach(this, [this] { activated(); });
}

PackingAdviceWindow::~PackingAdviceWindow() = default;

// An unnamed static caption, placed in twips at row height.
QLabel* PackingAdviceWindow::addCaption(const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, this);
    widgets::placeTwips(l, left, top, width, kRowHeight);
    return l;
}

// Labels registered under a column show session_.header[column] on each pull. Labels with an empty
// column are left out of labels_, so pull never overwrites them.
QLabel* PackingAdviceWindow::addHeaderLabel(const QString& name, const QString& column, int left, int top, int width)
{
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setFont(widgets::valueFont());
    if (width > 0)
        widgets::placeTwips(l, left, top, width, kRowHeight);
    if (!column.isEmpty())
        labels_.append({column, l});
    return l;
}

// Each edit is always registered. push stores its text under the column, and pull writes it back.
QLineEdit* PackingAdviceWindow::addHeaderEdit(const QString& name, const QString& column, int left, int top, int width)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    widgets::placeTwips(e, left, top, width, kRowHeight);
    // A typed header text takes no more than its column holds.
    if (const int length = columnLength(registerSchema, QStringLiteral("tQA2_PACKING_ADVICE_MASTER"), column))
        e->setMaxLength(length);
    edits_.append({column, e});
    return e;
}

// Labels are searched before edits. The result is nullptr when neither is registered under the
// column.
QWidget* PackingAdviceWindow::headerControl(const QString& column) const
{
    for (const auto& [c, l] : labels_) {
        if (c == column)
            return l;
    }
    for (const auto& [c, e] : edits_) {
        if (c == column)
            return e;
    }
    return nullptr;
}

// Has to run once, after the subclass has created its header controls, because it ends with Load
// and pull, which write into every registered control.
void PackingAdviceWindow::finishSetup(int shipLeft, int shipTop, int buttonTop, int gridTop, int gridHeight,
                                      const QList<QWidget*>& headerTabOrder, const QList<QWidget*>& bottomTabOrder)
{
    widgets::placeTwips(txtShipId, shipLeft, shipTop, 2400, kRowHeight);
    widgets::placeTwips(cmdOuterBox, 120, buttonTop, 1800, 375);
    widgets::placeTwips(cmdNewInnerCtns, 2040, buttonTop, 1800, 375);
    widgets::placeTwips(cmdRemove, 3960, buttonTop, 1215, 375);
    widgets::placeTwips(grid, 120, gridTop, 11520, gridHeight);

    // The carton slots: number, box count, carton, "cm", VW.
    const int slotsTop = gridTop + gridHeight + 120;
    addCaption(QStringLiteral("NO"), 4680, slotsTop, 400);
    addCaption(QStringLiteral("BOX"), 5160, slotsTop, 900);
    addCaption(QStringLiteral("DIMENSION"), 6180, slotsTop, 3000);
    addCaption(QStringLiteral("VW"), 9720, slotsTop, 1000);
    for (int i = 0; i < kCartonSlots; ++i) {
        const int top = slotsTop + 300 + i * 330;
        addCaption(QString::number(i + 1), 4680, top, 400);
        // Named by column and slot: the slot number alone names no field.
        txtBox[i]->setAccessibleName(QStringLiteral("BOX %1").arg(i + 1));
        cboDimension[i]->setAccessibleName(QStringLiteral("DIMENSION %1").arg(i + 1));
        widgets::placeTwips(txtBox[i], 5160, top, 900, kRowHeight);
        widgets::placeTwips(cboDimension[i], 6180, top, 3000, 315);
        addCaption(QStringLiteral("cm"), 9240, top, 400);
        widgets::placeTwips(lblVW[i], 9720, top, 1000, kRowHeight);
    }
    widgets::placeTwips(cmdSave, 9120, 8040, 1215, 375);
    widgets::placeTwips(Command3, 10440, 8040, 1215, 375);

    // Tab order: header, the three line buttons, grid, bottom header fields, then box and carton
    // for each slot, save and cancel. Each control is chained to the next.
    QList<QWidget*> order = headerTabOrder;
    order << cmdOuterBox << cmdNewInnerCtns << cmdRemove << grid << bottomTabOrder;
    for (int i = 0; i < kCartonSlots; ++i)
        order << txtBox[i] << cboDimension[i];
    order << cmdSave << Command3;
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    widgets::ValidatedField::attach(txtShipId, [this] { return shipIdCheck(); });
    widgets::ValidatedField::onClick(cmdOuterBox, [this] { cmdOuterBox_Click(); });
    widgets::ValidatedField::onClick(cmdNewInnerCtns, [this] { cmdNewInnerCtns_Click(); });
    widgets::ValidatedField::onClick(cmdRemove, [this] { cmdRemove_Click(); });
    widgets::ValidatedField::onClick(cmdSave, [this] { cmdSave_Click(); });
    // Closes the MDI subwindow when the window is hosted in one, so the frame goes too; otherwise
    // it closes the widget itself.
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
    for (int i = 0; i < kCartonSlots; ++i) {
        // A list entry chosen looks its VW up; a typed text does not.
        onListChoice(cboDimension[i], [this, i](int index) {
            push();
            const QString item = cboDimension[i]->itemText(index);
            guarded(ctx_, [&] { session_.dimensionChosen(i, item); });
            pull();
        });
        // pull's own changes to the combo would fire this signal. Skipping them keeps a refill
        // from rewriting the session's slot. Only the VW label is updated, so the text being typed
        // is left untouched.
        connect(cboDimension[i], &QComboBox::editTextChanged, this, [this, i](const QString& text) {
            if (syncing_)
                return;
            session_.dimensionTextChanged(i, text);
            lblVW[i]->setText(session_.cartons[i].vw);
        });
        // textEdited fires only on user edits, so no syncing_ check is needed.
        connect(txtBox[i], &QLineEdit::textEdited, this, [this, i](const QString& text) { session_.cartons[i].box = text; });
    }
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!syncing_)
            session_.currentLine = grid->hasCurrentDataRow() ? grid->Row() - grid->FixedRows() : -1;
    });
    widgets::EnterAsTab::install(this);

    // Load clears the session and fills the carton lists, and pull then puts all of it into the
    // controls.
    guarded(ctx_, [this] { session_.Load(); });
    pull();
}

// Copies only what the user can type. Labels are not read back, because the session owns their
// values.
void PackingAdviceWindow::push()
{
    session_.shipId = txtShipId->text();
    for (const auto& [column, edit] : edits_)
        session_.header.insert(column, edit->text());
    for (int i = 0; i < kCartonSlots; ++i) {
        session_.cartons[i].box = txtBox[i]->text();
        session_.cartons[i].dimension = cboDimension[i]->currentText();
    }
}

// Writes every session value into the controls. syncing_ stays set until the grid is synced, so
// all of those changes are ignored by the handlers.
void PackingAdviceWindow::pull()
{
    syncing_ = true;
    showText(txtShipId, session_.shipId);
    for (const auto& [column, label] : labels_)
        label->setText(session_.header.value(column));
    for (const auto& [column, edit] : edits_)
        showText(edit, session_.header.value(column));
    lblBalanceToComplete->setText(session_.balance);
    for (int i = 0; i < kCartonSlots; ++i) {
        showText(txtBox[i], session_.cartons[i].box);
        QComboBox* combo = cboDimension[i];
        QStringList items;
        for (int k = 0; k < combo->count(); ++k)
            items << combo->itemText(k);
        // A list is refilled only when its entries differ from the session's. showComboText then
        // sets the slot text in either case.
        if (items != session_.dimensionItems) {
            combo->clear();
            combo->addItems(session_.dimensionItems);
        }
        showComboText(combo, session_.cartons[i].dimension);
        lblVW[i]->setText(session_.cartons[i].vw);
    }
    cmdSave->setEnabled(session_.saveEnabled);
    syncGrid();
    syncing_ = false;
}

// The grid is rebuilt only when the lines differ from shown_. AdviceLine equality also compares
// whether COO is null.
void PackingAdviceWindow::syncGrid()
{
    if (shown_ != session_.lines) {
        const bool withCoo = grid->Cols() > 8;
        grid->clearRows();
        for (const AdviceLine& l : session_.lines) {
            QStringList cells{QString(), l.outerBox, l.fromInner, l.toInner, l.empty, l.lotNo, l.qty, l.location};
            if (withCoo)
                cells << l.cooText();
            grid->addRow(cells);
        }
        shown_ = session_.lines;
    }
    // currentLine 0 with one fixed row selects row 1. With no current line, row 0 (the fixed row)
    // is selected.
    const int row = session_.currentLine >= 0 ? session_.currentLine + grid->FixedRows() : 0;
    if (grid->Row() != row)
        grid->setRow(row);
}

// On failure the text is selected, so the next typing replaces it while the focus stays in the
// field.
bool PackingAdviceWindow::shipIdCheck()
{
    push();
    bool pass = true;
    guarded(ctx_, [&] { pass = session_.ValidateShipId(); });
    pull();
    if (!pass)
        txtShipId->selectAll();
    return pass;
}

void PackingAdviceWindow::cmdOuterBox_Click()
{
    push();
    if (!session_.mayAddLines())
        return;
    // proposeNewOuterBox makes the last line current, so pull runs before the dialog opens to show
    // that row.
    const int box = session_.proposeNewOuterBox();
    pull();
    openDialog(box);
}

void PackingAdviceWindow::cmdNewInnerCtns_Click()
{
    push();
    if (!session_.mayAddLines())
        return;
    // proposeInnerOuterBox changes nothing, so there is nothing to pull before the dialog.
    openDialog(session_.proposeInnerOuterBox());
}

void PackingAdviceWindow::cmdRemove_Click()
{
    push();
    // False means the session is unchanged, so pull is skipped.
    if (session_.RemoveLine())
        pull();
}

void PackingAdviceWindow::cmdSave_Click()
{
    push();
    // Save's result is not used. pull runs after guarded returns, so the window shows whatever
    // state the session was left in.
    guarded(ctx_, [this] { session_.Save(); });
    pull();
}

void PackingAdviceWindow::openDialog(int outerBox)
{
    InnerCartonDialog* dialog = nullptr;
    // The manual window gets the dialog for manual lines; the window by ship request gets the
    // other one.
    if (session_.isManual())
        dialog = new frmPackingAdviceDetail2(session_, outerBox, this);
    else
        dialog = new frmPackingAdviceDetail(session_, outerBox, this);
    // The dialog is modal and is deleted once it closes. The last pull covers a dialog closed
    // without adding a line.
    dialog->exec();
    delete dialog;
    pull();
}

void PackingAdviceWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Placement and the first focus happen only on the first show.
    if (placed_)
        return;
    placed_ = true;
    // At 0,0 over the main window's client area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
        widgets::fillMdiArea(sub);
    txtShipId->setFocus();
}

// Each time the window becomes the active one: the carton lists again, the
// slot texts kept.
void PackingAdviceWindow::activated()
{
    // push first, so slot texts typed since the last pull are not lost to the refill's pull.
    push();
    guarded(ctx_, [this] { session_.FillDimensionLists(); });
    pull();
}

// Every header value is a label tied to a ship request column. top(row) = 120 + row × 330, so row
// 4 is at 1440.
frmPackingAdvice::frmPackingAdvice(AppContext& ctx, QWidget* parent)
    : PackingAdviceWindow(ctx, AdviceKind::ShipRequest, QStringLiteral("frmPackingAdvice"), parent)
{
    const int capL = 120, valL = 2280, capR = 6000, valR = 8280;
    const int valW = 3480, valRW = 3360;
    auto top = [](int row) { return 120 + row * 330; };

    addCaption(QStringLiteral("SHIP TO:"), capL, top(0), 2040);
    lblShipTo = addHeaderLabel(QStringLiteral("lblShipTo"), QStringLiteral("SHIPTO_CUST"), valL, top(0), valW);
    addCaption(QStringLiteral("SHIP ID:"), capR, top(0), 2160);
    addCaption(QStringLiteral("SCHEDULED SHIP DATE:"), capL, top(1), 2040);
    lblShipDate = addHeaderLabel(QStringLiteral("lblShipDate"), QStringLiteral("ETD"), valL, top(1), valW);
    addCaption(QStringLiteral("INVOICE#:"), capR, top(1), 2160);
    lblInvoiceNo = addHeaderLabel(QStringLiteral("lblInvoiceNo"), QStringLiteral("INVOICE_NO"), valR, top(1), valRW);
    addCaption(QStringLiteral("CURRENCY:"), capL, top(2), 2040);
    lblCurrency = addHeaderLabel(QStringLiteral("lblCurrency"), QStringLiteral("CURRENCY_CODE"), valL, top(2), valW);
    addCaption(QStringLiteral("SALES ORDER NO:"), capL, top(3), 2040);
    lblSalesOrderNo = addHeaderLabel(QStringLiteral("lblSalesOrderNo"), QStringLiteral("SALES_ORDER"), valL, top(3), valW);
    addCaption(QStringLiteral("DEVICE TYPE:"), capR, top(3), 2160);
    lblDeviceType = addHeaderLabel(QStringLiteral("lblDeviceType"), QStringLiteral("DEVICE_TYPE"), valR, top(3), valRW);
    addCaption(QStringLiteral("LINE:"), capL, top(4), 2040);
    lblLine = addHeaderLabel(QStringLiteral("lblLine"), QStringLiteral("LINE_ITEM"), valL, top(4), valW);
    addCaption(QStringLiteral("TOTAL ORDER QTY:"), capR, top(4), 2160);
    // The ship request's QTY is shown as the total order quantity.
    lblTotalOrderQty = addHeaderLabel(QStringLiteral("lblTotalOrderQty"), QStringLiteral("QTY"), valR, top(4), 1800);
    lblTotalOrderQty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addCaption(QStringLiteral("CUST PART NO:"), capL, top(5), 2040);
    lblCustPartNo = addHeaderLabel(QStringLiteral("lblCustPartNo"), QStringLiteral("CUST_PART_NO"), valL, top(5), valW);
    addCaption(QStringLiteral("BALANCE TO COMPLETE:"), capR, top(5), 2160);
    // Placed here because the base class created it without a position.
    widgets::placeTwips(lblBalanceToComplete, valR, top(5), 1800, kRowHeight);
    addCaption(QStringLiteral("CUSTOMER PO NO:"), capL, top(6), 2040);
    lblCustomerPONo = addHeaderLabel(QStringLiteral("lblCustomerPONo"), QStringLiteral("CUST_PO_NO"), valL, top(6), valW);
    addCaption(QStringLiteral("U.PRICE:"), capR, top(6), 2160);
    Label12 = addHeaderLabel(QStringLiteral("Label12"), QStringLiteral("UNIT_PRICE"), valR, top(6), 1800);
    Label12->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The ship-to-country row exists only in this edition's header.
    if (ctx.edition.shipRequestHeader == ShipRequestHeader::CustomerAndShipToCountry) {
        addCaption(QStringLiteral("SHIP TO COUNTRY:"), capL, top(7), 2040);
        lblShiptoCountry = addHeaderLabel(QStringLiteral("lblShiptoCountry"), QStringLiteral("COUNTRY_OF_SHIPMENT"), valL,
                                          top(7), valW);
    }
    addCaption(QStringLiteral("TOTAL AMT:"), capR, top(7), 2160);
    lblTotalAmt = addHeaderLabel(QStringLiteral("lblTotalAmt"), QStringLiteral("TOTAL_AMT"), valR, top(7), 1800);
    lblTotalAmt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const int bottom = 6480;
    addCaption(QStringLiteral("HTS CODE:"), capL, bottom, 1200);
    lblHTSCode = addHeaderLabel(QStringLiteral("lblHTSCode"), QStringLiteral("HTS_CODE"), 1440, bottom, 2400);
    addCaption(QStringLiteral("ECCN:"), capL, bottom + 360, 1200);
    lblECCN = addHeaderLabel(QStringLiteral("lblECCN"), QStringLiteral("ECCN"), 1440, bottom + 360, 2400);
    addCaption(QStringLiteral("LICEN. NO:"), capL, bottom + 720, 1200);
    lblLicenNo = addHeaderLabel(QStringLiteral("lblLicenNo"), QStringLiteral("LICENSE_NO"), 1440, bottom + 720, 2400);

    // These hidden labels exist only outside the Plain header. pull checks lblCustId for null
    // before writing them.
    if (ctx.edition.shipRequestHeader != ShipRequestHeader::Plain) {
        lblCustId = new QLabel(this);
        lblCustId->setObjectName(QStringLiteral("lblCustId"));
        lblCustId->hide();
        lblLD_NOTE3 = new QLabel(this);
        lblLD_NOTE3->setObjectName(QStringLiteral("lblLD_NOTE3"));
        lblLD_NOTE3->hide();
    }

    // The ship id sits in the right-hand column. The header labels are not in the tab order, so
    // the bottom list is empty.
    finishSetup(valR, top(0), 2880, 3360, 2880, {txtShipId}, {});
}

void frmPackingAdvice::pull()
{
    PackingAdviceWindow::pull();
    // These keep the session's customer and note, which survive a clear.
    if (lblCustId) {
        lblCustId->setText(session_.custId);
        lblLD_NOTE3->setText(session_.ldNote3);
    }
}

// Every header value here is typed, under the master's PA_ columns.
frmPackingAdvice2::frmPackingAdvice2(AppContext& ctx, QWidget* parent)
    : PackingAdviceWindow(ctx, AdviceKind::Manual, QStringLiteral("frmPackingAdvice2"), parent)
{
    const int capL = 120, valL = 2280, capR = 6000, valR = 8280;
    auto top = [](int row) { return 120 + row * 330; };

    addCaption(QStringLiteral("SHIP ID:"), capL, top(0), 2040);
    addCaption(QStringLiteral("SHIP TO:"), capR, top(0), 2160);
    txtShipTo = addHeaderEdit(QStringLiteral("txtShipTo"), QStringLiteral("PA_SHIP_TO"), valR, top(0), 3360);
    addCaption(QStringLiteral("SCHEDULED SHIP DATE:"), capL, top(1), 2040);
    // The date picker is not in edits_; this class's push and pull carry it to and from
    // session_.shipDate.
    dtpShipDate = new widgets::DatePicker(ctx_.messages, this);
    dtpShipDate->setObjectName(QStringLiteral("dtpShipDate"));
    widgets::placeTwips(dtpShipDate, valL, top(1), 1800, 315);
    addCaption(QStringLiteral("CURRENCY:"), capL, top(2), 2040);
    txtCurrency = addHeaderEdit(QStringLiteral("txtCurrency"), QStringLiteral("PA_CURRENCY"), valL, top(2), 2400);
    addCaption(QStringLiteral("INVOICE#:"), capR, top(2), 2160);
    txtInvoiceNo = addHeaderEdit(QStringLiteral("txtInvoiceNo"), QStringLiteral("INVOICE_NO"), valR, top(2), 3360);
    addCaption(QStringLiteral("SALES ORDER NO:"), capL, top(3), 2040);
    txtSalesOrderNo = addHeaderEdit(QStringLiteral("txtSalesOrderNo"), QStringLiteral("PA_SO_NO"), valL, top(3), 2400);
    addCaption(QStringLiteral("DEVICE TYPE:"), capR, top(3), 2160);
    txtDeviceType = addHeaderEdit(QStringLiteral("txtDeviceType"), QStringLiteral("PA_DEVICE_TYPE"), valR, top(3), 3360);
    addCaption(QStringLiteral("LINE:"), capL, top(4), 2040);
    txtLine = addHeaderEdit(QStringLiteral("txtLine"), QStringLiteral("PA_LINE"), valL, top(4), 2400);
    addCaption(QStringLiteral("TOTAL ORDER QTY:"), capR, top(4), 2160);
    txtTotalOrderQty = addHeaderEdit(QStringLiteral("txtTotalOrderQty"), QStringLiteral("PA_TOTAL_ORDER_QTY"), valR, top(4), 1800);
    txtTotalOrderQty->setAlignment(Qt::AlignRight);
    addCaption(QStringLiteral("BALANCE TO COMPLETE:"), capR, top(5), 2160);
    widgets::placeTwips(lblBalanceToComplete, valR, top(5), 1800, kRowHeight);

    const int bottom = 6480;
    addCaption(QStringLiteral("HTS CODE:"), capL, bottom, 1200);
    txtHTSCode = addHeaderEdit(QStringLiteral("txtHTSCode"), QStringLiteral("PA_HTS_CODE"), 1440, bottom, 2400);
    addCaption(QStringLiteral("ECCN:"), capL, bottom + 360, 1200);
    txtECCN = addHeaderEdit(QStringLiteral("txtECCN"), QStringLiteral("PA_ECCN"), 1440, bottom + 360, 2400);
    addCaption(QStringLiteral("LICEN. NO:"), capL, bottom + 720, 1200);
    txtLicenNo = addHeaderEdit(QStringLiteral("txtLicenNo"), QStringLiteral("PA_LICEN_NO"), 1440, bottom + 720, 2400);

    for (QLineEdit* e : {txtShipTo, txtCurrency, txtInvoiceNo, txtSalesOrderNo, txtLine, txtDeviceType, txtTotalOrderQty})
        widgets::selectAllOnFocus(e);
    // The balance follows every change of the total, typed or loaded.
    connect(txtTotalOrderQty, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Sets the label directly instead of calling pull, which would rewrite the text being
        // typed.
        session_.setTotalOrderQty(text);
        lblBalanceToComplete->setText(session_.balance);
    });
    // Leaving the total checks it; false keeps the focus there, with the text selected for
    // retyping.
    widgets::ValidatedField::attach(txtTotalOrderQty, [this] {
        push();
        const bool pass = session_.TotalOrderQtyLeft();
        pull();
        if (!pass)
            txtTotalOrderQty->selectAll();
        return pass;
    });
    finishSetup(valL, top(0), 2220, 2700, 3540,
                {txtShipId, txtShipTo, dtpShipDate, txtCurrency, txtInvoiceNo, txtSalesOrderNo, txtDeviceType, txtLine,
                 txtTotalOrderQty},
                {txtHTSCode, txtECCN, txtLicenNo});
}

void frmPackingAdvice2::push()
{
    // The base class's push does not copy the date, so it is added here.
    PackingAdviceWindow::push();
    session_.shipDate = dtpShipDate->date();
}

void frmPackingAdvice2::pull()
{
    PackingAdviceWindow::pull();
    // A null session date leaves the picker as it is. The blocker keeps setDate from sending
    // change signals while the session is being written back.
    if (session_.shipDate.isValid() && dtpShipDate->date() != session_.shipDate) {
        const QSignalBlocker block(dtpShipDate);
        dtpShipDate->setDate(session_.shipDate);
    }
}

} // namespace vesk::packing_advice
