/*
 * Builds the scan windows: a common form of twip-placed fields, figure labels, a grid of scanned
 * boxes and SAVE/CANCEL buttons, plus three variants that add their own header rows. The widgets
 * only show and collect input. A ScanSession made over the store's policy holds the fields,
 * figures, rows and every decision. Each check or save copies the widgets into the session
 * (pushFields), runs one session step under a guard, copies the session back (pullFields), then
 * turns the Focus the step returned into where the keyboard goes next. A variant's constructor
 * places its rows with placeShipRows and must end with finishSetup, which sets the tab order and
 * attaches the checks.
 */
#include "verification/scan_window.h"

#include "frame/app_state.h"
#include "frame/guard.h"
#include "frame/shared_procedures.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/screen_fit.h"
#include "platform/widgets/twips.h"
#include "reports/print_dialog.h"
#include "reports/qa2_report.h"
#include "verification/frmQA2Verification.h"
#include "verification/scan_policy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace vesk::verification {

namespace {

// A figure the session does not know yet shows as an empty label, not as 0.
QString balanceText(const std::optional<qint64>& v)
{
    return v ? QString::number(*v) : QString();
}

// A dark heading strip 255 twips high at top 360 of Frame1. Each caller gives the same left and
// width as the field below it, e.g. BOX ID at 120/2895 over txtBoxId.
QLabel* frameHeading(QWidget* parent, const QString& text, int left, int width)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("background-color: #000040; color: white; font-weight: bold;"));
    widgets::placeTwips(l, left, 360, width, 255);
    return l;
}

} // namespace

// policy_ is made over store_, and session_ over *policy_. Members are built in declaration order,
// so the class must declare store_, policy_ and session_ in that order.
ScanWindow::ScanWindow(AppContext& ctx, const QString& objectName, const QString& caption, const QString& approvalCaption,
                       const PolicyFactory& makePolicy, QWidget* parent)
    : QWidget(parent)
    , ctx_(ctx)
    , approvalCaption_(approvalCaption)
    , store_(ctx.db)
    , policy_(makePolicy(store_))
    , session_(std::make_unique<ScanSession>(ctx, *policy_))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    widgets::resizeTwips(this, 11760, 7650);
    // The session's reports go through this window, so a window that sets makeQa2Report_ prints
    // with its own report.
    session_->printReport = [this](const QString& sql, const db::Params& params) { printQA2(sql, params); };

    txtShipId = new QLineEdit(this);
    txtShipId->setObjectName(QStringLiteral("txtShipId"));
    // An empty column keeps lblBox out of dataLabels_. Its text comes from the session's lblBox in
    // showFigures instead.
    lblBox = addValueLabel(QStringLiteral("lblBox"), QString(), 1680, 480, 2535, 255);
    // Hidden, yet showFigures still writes the session's value into it.
    lblTotalBox = addValueLabel(QStringLiteral("lblTotalBox"), QString(), 10200, 600, 1215, 255);
    lblTotalBox->hide();
    lblOuterBox = addValueLabel(QStringLiteral("lblOuterBox"), QString(), 10200, 960, 1215, 255);
    lblOuterBox->hide();

    addCaption(QStringLiteral("TOTAL ORD QTY:"), 4440, 840, 1575, 255);
    lblTotalOrdQty = addValueLabel(QStringLiteral("lblTotalOrdQty"), QString(), 5880, 840, 2895, 255);
    addCaption(QStringLiteral("BAL ORD QTY:"), 4440, 1200, 1455, 255);
    lblBalToComplete = addValueLabel(QStringLiteral("lblBalToComplete"), QString(), 5880, 1200, 2895, 255);
    addCaption(QStringLiteral("TOTAL BOX QTY:"), 4440, 1560, 1575, 255);
    lblTotalBoxQty = addValueLabel(QStringLiteral("lblTotalBoxQty"), QString(), 5880, 1560, 2895, 255);
    addCaption(QStringLiteral("BAL BOX QTY:"), 4440, 1920, 1215, 255);
    lblBalToComplete2 = addValueLabel(QStringLiteral("lblBalToComplete2"), QString(), 5880, 1920, 2895, 255);

    cmdRemove = new QPushButton(QStringLiteral("Remove"), this);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    widgets::placeTwips(cmdRemove, 10200, 1320, 1215, 375);
    cmdRemove->hide();

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    widgets::placeTwips(Frame1, 120, 2280, 11535, 1095);
    frameHeading(Frame1, QStringLiteral("BOX ID"), 120, 2895);
    frameHeading(Frame1, QStringLiteral("LOT NO"), 3000, 1935);
    frameHeading(Frame1, QStringLiteral("QTY"), 4920, 1335);
    txtBoxId = new QLineEdit(Frame1);
    txtBoxId->setObjectName(QStringLiteral("txtBoxId"));
    widgets::placeTwips(txtBoxId, 120, 600, 2895, 285);
    txtLotNo = new QLineEdit(Frame1);
    txtLotNo->setObjectName(QStringLiteral("txtLotNo"));
    // The lot is filled from the session, not typed. Click focus keeps Tab and the reader off it,
    // and finishSetup leaves it out of the tab chain.
    txtLotNo->setReadOnly(true);
    txtLotNo->setFocusPolicy(Qt::ClickFocus);
    widgets::placeTwips(txtLotNo, 3000, 600, 1935, 285);
    txtQty = new QLineEdit(Frame1);
    txtQty->setObjectName(QStringLiteral("txtQty"));
    widgets::placeTwips(txtQty, 4920, 600, 1335, 285);
    cmdAdd = new QPushButton(QStringLiteral("Add"), Frame1);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    widgets::placeTwips(cmdAdd, 8880, 480, 1215, 375);
    cmdAdd->hide();
    Command2 = new QPushButton(QStringLiteral("Clear"), Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));
    widgets::placeTwips(Command2, 10200, 480, 1215, 375);
    Command2->hide();

    grid = new widgets::Grid(this);
    grid->setAccessibleName(QStringLiteral("Scanned Boxes"));
    grid->setObjectName(QStringLiteral("grid"));
    widgets::placeTwips(grid, 120, 3480, 11535, 3615);
    // Column 0 is a blank leading column (the format string starts with "|"). Columns 1 to 5 hold
    // a ScanRow's values: ship id, outer box, box id, lot and quantity.
    grid->setCols(6);
    grid->setFormatString(QStringLiteral("|SHIP ID|OUTER BOX|BOX ID|LOT NO|QTY"));
    const int widths[] = {600, 2000, 1400, 3000, 1600, 1400};
    for (int c = 0; c < 6; ++c)
        grid->setColWidth(c, widths[c]);
    for (int c = 1; c <= 4; ++c)
        grid->setColAlignment(c, widgets::flexAlignCenterCenter);
    grid->setColAlignment(5, widgets::flexAlignRightCenter);

    cmdSave = new QPushButton(QStringLiteral("SAVE"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    widgets::placeTwips(cmdSave, 5040, 7200, 1215, 375);
    cmdSave->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("CANCEL"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    widgets::placeTwips(cmdCancel, 6360, 7200, 1215, 375);
    // Without auto-default, an Enter passed on by EnterAsTab cannot press SAVE or CANCEL.
    for (QPushButton* b : {cmdSave, cmdCancel})
        b->setAutoDefault(false);

    widgets::selectAllOnFocus(txtShipId);
    widgets::selectAllOnFocus(txtBoxId);
    widgets::selectAllOnFocus(txtQty);
    // The filter reacts to focus entering these two fields; see eventFilter.
    txtShipId->installEventFilter(this);
    txtQty->installEventFilter(this);
    // Whether the quantity field is a tab stop depends on the box text, so the check reruns on
    // every edit.
    connect(txtBoxId, &QLineEdit::textChanged, this, [this] { updateQtyTabStop(); });
}

ScanWindow::~ScanWindow() = default;

QLabel* ScanWindow::addCaption(const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, this);
    widgets::placeTwips(l, left, top, width, height);
    return l;
}

// With a column name such as "SALES_ORDER", the label is registered in dataLabels_. showFigures
// then fills it from the session's header under that name.
QLabel* ScanWindow::addValueLabel(const QString& name, const QString& column, int left, int top, int width, int height)
{
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setFont(widgets::valueFont());
    widgets::placeTwips(l, left, top, width, height);
    if (!column.isEmpty())
        dataLabels_.insert(column, l);
    return l;
}

// Each variant picks the two rows: frmQA2 uses tops 120 and 480, and the pack scans use 480 and
// 840 below their customer row.
void ScanWindow::placeShipRows(const QString& shipCaption, int shipTop, int captionWidth, int boxTop)
{
    shipCaption_ = addCaption(shipCaption, 120, shipTop, captionWidth, 255);
    widgets::placeTwips(txtShipId, 1680, shipTop, 2535, 285);
    boxCaption_ = addCaption(QStringLiteral("BOX:"), 120, boxTop, 1455, 255);
    widgets::placeTwips(lblBox, 1680, boxTop, 2535, 255);
}

// Must run after every widget exists. Consecutive pairs are chained, so frmPackScan gets
// cboCustomer, txtShipId, txtBoxId, txtQty, SAVE, CANCEL, grid, chkHasPL.
void ScanWindow::finishSetup(const QList<QWidget*>& tabOrderBeforeShipField, const QList<QWidget*>& tabOrderAfterButtons)
{
    QList<QWidget*> order = tabOrderBeforeShipField;
    order << txtShipId << txtBoxId << txtQty << cmdSave << cmdCancel << grid;
    order << tabOrderAfterButtons;
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    widgets::ValidatedField::attachRouted(txtShipId, [this] { return shipCheck(); });
    widgets::ValidatedField::attachRouted(txtBoxId, [this] { return boxCheck(); });
    widgets::ValidatedField::attachRouted(txtQty, [this] { return qtyCheck(); });
    widgets::ValidatedField::onClick(cmdSave, [this] { cmdSave_Click(); });
    // Closes the MDI frame when the window is hosted in one, so the frame does not stay behind
    // empty.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
    widgets::EnterAsTab::install(this);
}

void ScanWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show places the window and sets the start focus; later shows (after a
    // restore, say) leave both alone.
    if (placed_)
        return;
    placed_ = true;
    // At 0,0 over the main window's client area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        widgets::fillMdiArea(sub);
    // The pack scans start with the customer.
    if (cboCustomer)
        cboCustomer->setFocus();
    else
        txtShipId->setFocus();
}

bool ScanWindow::eventFilter(QObject* watched, QEvent* event)
{
    // While a check runs (its message box up, say) the session holds the
    // fields: a field that regains the focus then is not read into them.
    if (event->type() == QEvent::FocusIn && checking_ == 0) {
        // The session is told of the entry only after it has the widgets' current text.
        if (watched == txtShipId) {
            pushFields();
            session_->shipFieldEntered();
        } else if (watched == txtQty) {
            pushFields();
            // No box scanned yet: its label comes first.
            if (session_->qtyFieldEntered() == Focus::BoxField)
                QTimer::singleShot(0, txtBoxId, [box = txtBoxId] { box->setFocus(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Widgets that only some variants build are null in the others; the matching session fields then
// keep their values.
void ScanWindow::pushFields()
{
    ScanFields& f = session_->fields;
    f.ship = txtShipId->text();
    f.box = txtBoxId->text();
    f.lot = txtLotNo->text();
    f.qty = txtQty->text();
    if (cboCustomer)
        f.customer = cboCustomer->currentText();
    if (chkHasPL)
        f.hasPickList = chkHasPL->isChecked();
    if (ChkCombine)
        f.combineLot = ChkCombine->isChecked();
}

void ScanWindow::pullFields()
{
    const ScanSession& s = *session_;
    // The edit text is written only when it differs from the session's customer.
    if (cboCustomer && cboCustomer->currentText() != s.fields.customer)
        cboCustomer->setEditText(s.fields.customer);
    if (chkHasPL)
        chkHasPL->setChecked(s.fields.hasPickList);
    if (ChkCombine)
        ChkCombine->setChecked(s.fields.combineLot);
    // The key that the ship field's check cut from a label, or the field
    // emptied for the next shipment: not read again when the field is left
    // while the customer and the ticks stay as they are now.
    widgets::ValidatedField::putText(txtShipId, s.fields.ship);
    txtShipId->setEnabled(s.shipFieldEnabled);
    txtBoxId->setText(s.fields.box);
    txtLotNo->setText(s.fields.lot);
    txtQty->setText(s.fields.qty);
    // This order matters. updateQtyTabStop reads cmdSave's enabled state and the balance, so it
    // must follow showFigures and setEnabled.
    showFigures();
    cmdSave->setEnabled(s.saveEnabled);
    updateQtyTabStop();
    syncGrid();
}

void ScanWindow::showFigures()
{
    const ScanSession& s = *session_;
    lblBox->setText(s.lblBox);
    lblOuterBox->setText(s.lblOuterBox);
    lblTotalBox->setText(s.lblTotalBox);
    // Each registered label shows the header value under its column name.
    for (auto it = dataLabels_.begin(); it != dataLabels_.end(); ++it)
        it.value()->setText(s.header.value(it.key()));
    lblTotalOrdQty->setText(balanceText(s.totalOrdQty));
    lblBalToComplete->setText(balanceText(s.balOrdQty));
    lblTotalBoxQty->setText(balanceText(s.totalBoxQty));
    lblBalToComplete2->setText(balanceText(s.balBoxQty));
}

void ScanWindow::updateQtyTabStop()
{
    // Without a box the quantity field sends the operator back to the box
    // field; once the order is complete and only SAVE is left, Tab passes
    // over it so that the keyboard reaches SAVE. (While the order is open a
    // stray Enter must not reach SAVE, which would drop the scans.)
    const std::optional<qint64>& balance = session_->balOrdQty;
    // With an empty box field, SAVE enabled and balance 0, the field drops to click focus. A
    // balance of 5, or one not yet known, keeps it a tab stop.
    const bool passOver = txtBoxId->text().isEmpty() && cmdSave->isEnabled() && balance && *balance == 0;
    txtQty->setFocusPolicy(passOver ? Qt::ClickFocus : Qt::StrongFocus);
}

// Scans are added one at a time; anything else rebuilds the grid.
void ScanWindow::syncGrid()
{
    const QList<ScanRow>& rows = session_->rows;
    const int shown = grid->dataRowCount();
    bool appendOnly = rows.size() == shown + 1;
    for (int c = 0; appendOnly && shown > 0 && c < kScanRowFields; ++c)
        appendOnly = grid->TextMatrix(shown, c + 1) == rows[shown - 1].value(c);
    if (rows.size() == shown && (shown == 0 || grid->TextMatrix(shown, 3) == rows.back().value(2)))
        return;
    if (!appendOnly) {
        grid->clearRows();
        for (const ScanRow& r : rows)
            grid->addRow(QStringList{QString()} + r);
    } else {
        grid->addRow(QStringList{QString()} + rows.back());
    }
    if (!rows.isEmpty()) {
        // Grid row 0 is the header, so Rows()-1 is the newest scan. It is selected and scrolled
        // into view.
        grid->setRow(grid->Rows() - 1);
        grid->scrollToBottom();
    }
}

widgets::ValidatedField::Outcome ScanWindow::route(Focus focus, QWidget* from)
{
    QWidget* to = nullptr;
    switch (focus) {
    // The text is selected so that the reader's next label replaces it, and the focus stays in the
    // field.
    case Focus::Stay:
        if (auto* edit = qobject_cast<QLineEdit*>(from))
            edit->selectAll();
        return {false, nullptr};
    case Focus::MoveOn:
        // No target: the focus goes on by the tab order.
        return {true, nullptr};
    case Focus::ShipField:
        // While a shipment is open the session disables the ship field, so the box field takes its
        // place.
        to = txtShipId->isEnabled() ? txtShipId : txtBoxId;
        break;
    case Focus::BoxField:
        to = txtBoxId;
        break;
    case Focus::QtyField:
        to = txtQty;
        break;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(to)) {
        // Selected now, so that the reader's next label replaces the text
        // even when it arrives before any deferred step runs.
        edit->selectAll();
    }
    // The field that was checked is itself the target, so the focus does not move.
    if (to == from)
        return {false, nullptr};
    return {true, to};
}

widgets::ValidatedField::Outcome ScanWindow::shipCheck()
{
    // checking_ stays raised until this returns, so focus changes caused by the check's message
    // boxes are not read by eventFilter.
    const Checking checking(checking_);
    pushFields();
    // Without a customer the label is not read: it is checked when left again.
    const bool read = session_->canReadLabel();
    Focus f = Focus::Stay;
    // What the check filled shows before its message; the fields and the
    // grid as its end leaves them.
    guardedShowingFilledFirst(ctx_, [this] { showFigures(); }, [&] { f = session_->validateShipField(); });
    pullFields();
    if (f == Focus::ShipField) {
        // The key is taken and the next label is due in this field: the
        // reader's label replaces the key.
        txtShipId->selectAll();
        // The focus stays, but the key counts as taken, so the field is not checked again merely
        // for being left.
        return {false, nullptr, false, true};
    }
    widgets::ValidatedField::Outcome outcome = route(f, txtShipId);
    // Nothing was read without a customer, so the field is checked once more when it is left
    // again.
    if (!read)
        outcome.taken = false;
    return outcome;
}

widgets::ValidatedField::Outcome ScanWindow::boxCheck()
{
    const Checking checking(checking_);
    pushFields();
    Focus f = Focus::Stay;
    guardedShowingFilledFirst(ctx_, [this] { showFigures(); }, [&] { f = session_->validateBoxField(); });
    pullFields();
    // Figures and grid are already refreshed by pullFields before the focus moves.
    widgets::ValidatedField::Outcome outcome = route(f, txtBoxId);
    // Only a box that waits for its quantity is taken; sent to the ship
    // field, it is checked again once an outer box is open.
    outcome.taken = f == Focus::QtyField;
    return outcome;
}

widgets::ValidatedField::Outcome ScanWindow::qtyCheck()
{
    // Neither a box nor a quantity: nothing to take, and the focus goes where
    // the operator sends it.
    if (txtBoxId->text().isEmpty() && txtQty->text().isEmpty())
        return {true, nullptr, false, false};
    const Checking checking(checking_);
    // Past the early return, at least one of box and quantity has text, so the session has
    // something to check.
    pushFields();
    Focus f = Focus::Stay;
    guardedShowingFilledFirst(ctx_, [this] { showFigures(); }, [&] {
        f = session_->validateQtyField();
        // Leaving the field decides where the operator goes next.
        if (f != Focus::Stay)
            f = session_->leaveQtyField();
    });
    pullFields();
    // The next field is the box or ship field however the quantity is left,
    // so that the reader's next label never goes where a click went.
    widgets::ValidatedField::Outcome outcome = route(f, txtQty);
    outcome.always = true;
    // A quantity goes into the grid, not into the field: each quantity label
    // is checked, and leaving the empty field sends the operator on.
    outcome.taken = false;
    return outcome;
}

// The Checking scope closes before txtShipId gets the focus. The ship field's focus-in is then
// read by eventFilter, which pushes the fields and calls shipFieldEntered.
void ScanWindow::cmdSave_Click()
{
    ScanSession::SaveStep step = ScanSession::SaveStep::Nothing;
    {
        const Checking checking(checking_);
        pushFields();
        guarded(ctx_, [&] { step = session_->requestSave(); });
        pullFields();
        if (step == ScanSession::SaveStep::Approve) {
            const std::unique_ptr<frmQA2Verification> dialog = makeApproval();
            // The approval dialog is modal and works on the same session. pullFields runs again
            // after it so that the saved or kept state shows.
            dialog->exec();
            pullFields();
        }
    }
    // Nothing done leaves the focus where the operator had it.
    if (step != ScanSession::SaveStep::Nothing)
        txtShipId->setFocus();
}

std::unique_ptr<frmQA2Verification> ScanWindow::makeApproval()
{
    // The QA2 approval, captioned with the window's approval caption; the pack scans override
    // this.
    return std::make_unique<frmQA2Verification>(ctx_, *session_, approvalCaption_, this);
}

void ScanWindow::addCustomerRow()
{
    addCaption(QStringLiteral("CUSTOMER:"), 120, 120, 1215, 255);
    cboCustomer = new QComboBox(this);
    cboCustomer->setObjectName(QStringLiteral("cboCustomer"));
    cboCustomer->setEditable(true);
    cboCustomer->setInsertPolicy(QComboBox::NoInsert);
    widgets::placeTwips(cboCustomer, 1680, 120, 2535, 315);
    // The list is read from the database under the guard, so a failed read is reported there and
    // leaves the combo as the guard leaves it.
    guarded(ctx_, [this] {
        cboCustomer->clear();
        cboCustomer->addItems(CustomerIds(ctx_.db));
    });
    // No customer is preselected, so canReadLabel stays false until the operator picks one.
    cboCustomer->setCurrentIndex(-1);
    cboCustomer->setEditText(QString());
}

QCheckBox* ScanWindow::addCheckBox(const QString& name, const QString& caption, int left, int top, int width, int height)
{
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(name);
    widgets::placeTwips(c, left, top, width, height);
    return c;
}

void ScanWindow::printQA2(const QString& sql, const db::Params& params)
{
    // A window-supplied report wins; otherwise the standard QA2 report. It is filled from the
    // session's SQL and parameters and then previewed.
    std::unique_ptr<reporting::Report> report = makeQa2Report_ ? makeQa2Report_() : std::make_unique<reports::QA2>();
    report->setRecordSource(sql, params);
    reports::previewReport(ctx_, *report, this);
}

// The header labels are bound to SALES_ORDER, INVOICE_NO, SHIP_DATE, CUST_ID and DEVICE_TYPE.
// There is no customer combo or tick box here, so pushFields leaves those session fields as they
// are.
frmQA2::frmQA2(AppContext& ctx, const PolicyFactory& makePolicy, QWidget* parent)
    : ScanWindow(ctx, QStringLiteral("frmQA2"), QStringLiteral("QEL VESK - QA2"), QStringLiteral("QEL VESK - QA2 VERIFICATIION"),
                 makePolicy, parent)
{
    placeShipRows(QStringLiteral("SHIP ID:"), 120, 855, 480);
    addCaption(QStringLiteral("SALES ORDER:"), 120, 840, 1455, 255);
    lblSalesOrder = addValueLabel(QStringLiteral("lblSalesOrder"), QStringLiteral("SALES_ORDER"), 1680, 840, 2535, 255);
    addCaption(QStringLiteral("INVOICE#:"), 120, 1200, 1335, 255);
    lblInvoice = addValueLabel(QStringLiteral("lblInvoice"), QStringLiteral("INVOICE_NO"), 1680, 1200, 2535, 255);
    addCaption(QStringLiteral("SHIP DATE:"), 120, 1560, 1335, 255);
    lblShipDate = addValueLabel(QStringLiteral("lblShipDate"), QStringLiteral("SHIP_DATE"), 1680, 1560, 1455, 255);
    addCaption(QStringLiteral("CUSTOMER:"), 4440, 120, 1215, 255);
    lblCustomer = addValueLabel(QStringLiteral("lblCustomer"), QStringLiteral("CUST_ID"), 5880, 120, 5775, 255);
    addCaption(QStringLiteral("DEVICE TYPE:"), 4440, 480, 1335, 255);
    lblDeviceType = addValueLabel(QStringLiteral("lblDeviceType"), QStringLiteral("DEVICE_TYPE"), 5880, 480, 2895, 255);
    // No widgets come before the ship field or after the grid in the tab order.
    finishSetup({}, {});
}

// The customer comes from a combo at the top, so the ship and box rows move down one row compared
// with frmQA2.
frmPackScan::frmPackScan(AppContext& ctx, const PolicyFactory& makePolicy, QWidget* parent)
    : ScanWindow(ctx, QStringLiteral("frmPackScan"), QStringLiteral("QEL VESK - Pack Scan"),
                 QStringLiteral("QEL VESK - PACK SCAN VERIFICATIION"),
                 makePolicy, parent)
{
    addCustomerRow();
    chkHasPL = addCheckBox(QStringLiteral("chkHasPL"), QStringLiteral("Has Pick List"), 4440, 120, 1455, 375);
    placeShipRows(QStringLiteral("SHIP ID:"), 480, 855, 840);
    addCaption(QStringLiteral("SALES ORDER:"), 120, 1200, 1455, 255);
    lblSalesOrder = addValueLabel(QStringLiteral("lblSalesOrder"), QStringLiteral("SALES_ORDER"), 1680, 1200, 2535, 255);
    addCaption(QStringLiteral("INVOICE#:"), 120, 1560, 1335, 255);
    lblInvoice = addValueLabel(QStringLiteral("lblInvoice"), QStringLiteral("INVOICE_NO"), 1680, 1560, 2535, 255);
    addCaption(QStringLiteral("SHIP DATE:"), 120, 1920, 1335, 255);
    lblShipDate = addValueLabel(QStringLiteral("lblShipDate"), QStringLiteral("SHIP_DATE"), 1680, 1920, 1455, 255);
    addCaption(QStringLiteral("DEVICE TYPE:"), 4440, 480, 1335, 255);
    lblDeviceType = addValueLabel(QStringLiteral("lblDeviceType"), QStringLiteral("DEVICE_TYPE"), 5880, 480, 2895, 255);
    // The tab order starts at the customer and ends at the pick-list tick.
    finishSetup({cboCustomer}, {chkHasPL});
    // Both checks cut the labels by the customer's setting and read the
    // packing advice that the tick names.
    widgets::ValidatedField::of(txtShipId)->alsoReads({cboCustomer, chkHasPL});
    widgets::ValidatedField::of(txtBoxId)->alsoReads({cboCustomer, chkHasPL});
}

std::unique_ptr<frmQA2Verification> frmPackScan::makeApproval()
{
    return std::make_unique<frmPackScanVerification>(session().context(), session(), this);
}

// The ship field takes the invoice number here. The label captioned SHIP ID shows the header's
// CUST_PL_NO.
frmPackScan2::frmPackScan2(AppContext& ctx, const PolicyFactory& makePolicy, QWidget* parent)
    : ScanWindow(ctx, QStringLiteral("frmPackScan2"), QStringLiteral("QEL VESK - Pack Scan 2"),
                 QStringLiteral("QEL VESK - PACK SCAN VERIFICATIION"),
                 makePolicy, parent)
{
    addCustomerRow();
    // Kept over the ship field's own Clear, read by no step of this window.
    chkHasPL = addCheckBox(QStringLiteral("chkHasPL"), QStringLiteral("Has Pick List"), 4440, 120, 1455, 375);
    chkHasPL->hide();
    placeShipRows(QStringLiteral("INVOICE#:"), 480, 1335, 840);
    addCaption(QStringLiteral("SHIP ID:"), 120, 1200, 855, 255);
    lblInvoice = addValueLabel(QStringLiteral("lblInvoice"), QStringLiteral("CUST_PL_NO"), 1680, 1200, 2535, 255);
    addCaption(QStringLiteral("SHIP DATE:"), 120, 1560, 1335, 255);
    lblShipDate = addValueLabel(QStringLiteral("lblShipDate"), QStringLiteral("SHIP_DATE"), 1680, 1560, 1455, 255);
    // Only when the policy offers it. Otherwise ChkCombine stays null, and pushFields and
    // pullFields skip it.
    if (session().policy().offersCombineLot())
        ChkCombine = addCheckBox(QStringLiteral("ChkCombine"), QStringLiteral("COMBINE LOT"), 120, 1920, 3375, 375);
    addCaption(QStringLiteral("DEVICE TYPE:"), 4440, 480, 1335, 255);
    lblDeviceType = addValueLabel(QStringLiteral("lblDeviceType"), QStringLiteral("DEVICE_TYPE"), 5880, 480, 2895, 255);
    // The hidden pick-list tick still ends the tab order, followed by COMBINE LOT when it exists.
    QList<QWidget*> after{chkHasPL};
    if (ChkCombine)
        after << ChkCombine;
    finishSetup({cboCustomer}, after);
    // Both checks cut the labels by the customer's setting; the box check's
    // duplicate test reads COMBINE LOT.
    widgets::ValidatedField::of(txtShipId)->alsoReads({cboCustomer});
    widgets::ValidatedField::of(txtBoxId)->alsoReads({cboCustomer, ChkCombine});
}

std::unique_ptr<frmQA2Verification> frmPackScan2::makeApproval()
{
    // Pack Scan 2 gets its own approval dialog over the same session and context.
    return std::make_unique<frmPackScanVerification2>(session().context(), session(), this);
}

} // namespace vesk::verification
