/*
 * Builds the stock rotation note window and ties it to a NoteSession that holds the note's header
 * and its scanned boxes. showNote loads the session and copies it into the controls through
 * showSession. It then shows the window without waiting, or runs a local event loop until the
 * window is destroyed. Each edit path first calls readHeader, so the session holds the typed
 * header before a scan, a row delete or a save. After the session changes, showSession redraws the
 * header and grid from it. A successful save can lead to the preview and then closes the window,
 * which deletes itself.
 */
#include "stock_rotation/frmStockRotation.h"

#include "frame/app_state.h"
#include "frame/column_limits.h"
#include "frame/guard.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/twips.h"
#include "reports/print_dialog.h"
#include "stock_rotation/rotation_reports.h"
#include "stock_rotation/schema.h"
#include "stock_rotation/window_parts.h"

#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace vesk::stock_rotation {

using widgets::placeTwips;

namespace {

// Default size is 1215 by 285 twips, the height of most header captions.
QLabel* captionAt(QWidget* parent, const QString& text, int left, int top, int width = 1215, int height = 285)
{
    auto* l = new QLabel(text, parent);
    placeTwips(l, left, top, width, height);
    return l;
}

QLineEdit* boxAt(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    placeTwips(e, left, top, width, height);
    return e;
}

QPushButton* buttonAt(QWidget* parent, const char* name, const QString& caption, int left, int top, int width)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    placeTwips(b, left, top, width, 375);
    return b;
}

// The frame's column headings: white on dark blue, bold, centred.
QLabel* headingAt(QWidget* parent, const QString& text, int left, int width)
{
    // All headings sit on one line, 360 twips into the frame, above their input boxes.
    auto* l = captionAt(parent, text, left, 360, width, 255);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("QLabel { background-color: rgb(0, 0, 64); color: white; font-weight: bold; }"));
    return l;
}

} // namespace

frmStockRotation::frmStockRotation(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , ctx_(ctx)
    , session_(ctx)
{
    setObjectName(QStringLiteral("frmStockRotation"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Stock Rotation"));
    setFixedSize(widgets::twipsSize(11400 + 360, 7620));

    captionAt(this, QStringLiteral("CUSTOMER:"), 120, 120, 1215, 255);
    cboCustomer = new QComboBox(this);
    cboCustomer->setObjectName(QStringLiteral("cboCustomer"));
    cboCustomer->setEditable(true);
    cboCustomer->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(cboCustomer, 1680, 120, 2535, 315);
    captionAt(this, QStringLiteral("RMA NO:"), 120, 480);
    txtRMANo = boxAt(this, "txtRMANo", 1680, 480, 2535, 315);
    captionAt(this, QStringLiteral("DATE RECV:"), 120, 840);
    dtpDateRecv = new widgets::DatePicker(ctx_.messages, this);
    dtpDateRecv->setObjectName(QStringLiteral("dtpDateRecv"));
    placeTwips(dtpDateRecv, 1680, 840, 2535, 315);
    captionAt(this, QStringLiteral("SHIPMENT NO:"), 4680, 120);
    txtShipmentNo = boxAt(this, "txtShipmentNo", 6240, 120, 2535, 315);
    captionAt(this, QStringLiteral("INVOICE NO:"), 4680, 480);
    txtInvoiceNo = boxAt(this, "txtInvoiceNo", 6240, 480, 2535, 315);
    // Each header box is paired with its column of tQA2_STOCK_ROTATION_MASTER in registerSchema.
    // The combo box takes part through its line edit.
    limitToColumns(registerSchema, QStringLiteral("tQA2_STOCK_ROTATION_MASTER"),
                   {{cboCustomer->lineEdit(), "CUST_ID"}, {txtRMANo, "RMA_NO"}, {txtShipmentNo, "SHIPMENT_NO"},
                    {txtInvoiceNo, "INVOICE_NO"}});

    auto* frame = new QGroupBox(this);
    placeTwips(frame, 120, 1800, 11535, 1095);
    headingAt(frame, QStringLiteral("BOX ID"), 120, 2895);
    headingAt(frame, QStringLiteral("LOT NO"), 3000, 1935);
    txtBoxId = boxAt(frame, "txtBoxId", 120, 600, 2895, 285);
    txtLotNo = boxAt(frame, "txtLotNo", 3000, 600, 1935, 285);
    // The lot box only echoes a scan, so Tab skips it and it cannot be typed into.
    txtLotNo->setReadOnly(true);
    txtLotNo->setFocusPolicy(Qt::NoFocus);
    widgets::selectAllOnFocus(txtBoxId);

    grid = new widgets::Grid(this);
    grid->setAccessibleName(QStringLiteral("Returned Boxes"));
    grid->setObjectName(QStringLiteral("grid"));
    placeTwips(grid, 120, 3000, 11535, 4095);

    cmdDeleteRow = buttonAt(this, "cmdDeleteRow", QStringLiteral("DELETE ROW"), 120, 7200, 1575);
    cmdPrint = buttonAt(this, "cmdPrint", QStringLiteral("PRINT"), 1680, 7200, 1575);
    cmdSave = buttonAt(this, "cmdSave", QStringLiteral("SAVE"), 9120, 7200, 1215);
    cmdCancel = buttonAt(this, "cmdCancel", QStringLiteral("CANCEL"), 10440, 7200, 1215);

    // Tab runs down the header to the scan box, then through the buttons.
    setTabOrder(cboCustomer, txtRMANo);
    setTabOrder(txtRMANo, dtpDateRecv);
    setTabOrder(dtpDateRecv, txtShipmentNo);
    setTabOrder(txtShipmentNo, txtInvoiceNo);
    setTabOrder(txtInvoiceNo, txtBoxId);
    setTabOrder(txtBoxId, cmdSave);
    setTabOrder(cmdSave, cmdCancel);
    setTabOrder(cmdCancel, cmdDeleteRow);
    setTabOrder(cmdDeleteRow, cmdPrint);

    widgets::EnterAsTab::install(this);
    connect(txtBoxId, &QLineEdit::returnPressed, this, [this] { txtBoxId_Enter(); });
    connect(cmdDeleteRow, &QPushButton::clicked, this, [this] { cmdDeleteRow_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);

    InitNoteGrid();
    FillCustomerList(ctx_, cboCustomer);
}

void frmStockRotation::InitNoteGrid()
{
    // Column 0 is left without a heading. Columns 1 to 4 are ID, Box Id, Lot No and Qty, and Qty
    // is hidden because showSession always puts 1 there.
    grid->setCols(5);
    grid->setFormatString(QStringLiteral("|ID|Box Id|Lot No|Qty"));
    const int widths[] = {600, 800, 2600, 1600, 1600};
    for (int c = 0; c < 5; ++c)
        grid->setColWidth(c, widths[c]);
    // Headings of columns 1 to 4 are centred. Data is centred only in columns 1 to 3.
    for (int c = 1; c <= 4; ++c)
        grid->setFixedAlignment(c, widgets::flexAlignCenterCenter);
    for (int c = 1; c <= 3; ++c)
        grid->setColAlignment(c, widgets::flexAlignCenterCenter);
    grid->setColHidden(4, true);
    grid->clearRows();
}

void frmStockRotation::showNote(qint64 id, bool modal)
{
    if (!guarded(ctx_, [&] { session_.load(id); })) {
        // Not left hidden: the list would only raise it on every later Add or Edit.
        deleteLater();
        return;
    }
    showSession();
    // A new note cannot print before it is saved.
    cmdPrint->setEnabled(id != -1);
    // Centres the whole frame on the screen's available area before the window is shown.
    if (QScreen* s = screen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    if (!modal) {
        show();
        raise();
        activateWindow();
        return;
    }
    QPointer<frmStockRotation> self(this);
    setWindowModality(Qt::ApplicationModal);
    // WA_DeleteOnClose makes a close destroy the window, which quits this loop. When showNote
    // returns in modal mode, the window is already gone, so the caller must not use the pointer.
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    loop.exec();
}

void frmStockRotation::showSession()
{
    const NoteHeader& h = session_.header;
    cboCustomer->setEditText(h.custId);
    txtRMANo->setText(h.rmaNo);
    // A note with no receive date, such as a new one, shows today.
    dtpDateRecv->setDate(h.dateReceive.isValid() ? h.dateReceive : QDate::currentDate());
    txtShipmentNo->setText(h.shipmentNo);
    txtInvoiceNo->setText(h.invoiceNo);
    grid->clearRows();
    int n = 0;
    // Rows are numbered from 1 in session order. The ID stays blank for boxes whose detailId is 0
    // or less.
    for (const NoteBox& b : session_.boxes)
        grid->addRow(QStringList{QString::number(++n), b.detailId > 0 ? QString::number(b.detailId) : QString(), b.boxId, b.lotNo,
                                 QStringLiteral("1")});
}

// Copies the controls into the session header; the customer is whatever text is typed in the box.
void frmStockRotation::readHeader()
{
    NoteHeader& h = session_.header;
    h.custId = cboCustomer->currentText();
    h.rmaNo = txtRMANo->text();
    h.dateReceive = dtpDateRecv->date();
    h.shipmentNo = txtShipmentNo->text();
    h.invoiceNo = txtInvoiceNo->text();
}

void frmStockRotation::txtBoxId_Enter()
{
    const QString boxId = txtBoxId->text();
    // An empty scan changes nothing and keeps focus where it is.
    if (boxId.isEmpty())
        return;
    readHeader();
    // Starting from Empty means that if guarded catches an error, the switch below does nothing
    // and the scanned id stays for correction.
    NoteSession::Scan scan = NoteSession::Scan::Empty;
    guarded(ctx_, [&] { scan = session_.scanBox(boxId); });
    switch (scan) {
    case NoteSession::Scan::Duplicate:
        txtBoxId->clear();
        txtLotNo->clear();
        break;
    case NoteSession::Scan::Added:
        txtLotNo->setText(session_.boxes.last().lotNo);
        showSession();
        txtBoxId->clear();
        txtLotNo->clear();
        break;
    // Any other result keeps the typed id in the box.
    default:
        break;
    }
    txtBoxId->setFocus();
    // The Enter moves no focus away from the next scan.
    QTimer::singleShot(0, txtBoxId, [box = QPointer<QLineEdit>(txtBoxId)] {
        if (box)
            box->setFocus();
    });
}

void frmStockRotation::cmdDeleteRow_Click()
{
    // Fixed rows are excluded by isDataRow, and the session index is the grid row minus the fixed
    // rows. With one fixed row, grid row 3 removes session box 2.
    const int r = grid->Row();
    if (grid->isDataRow(r)) {
        readHeader();
        session_.removeBox(r - grid->FixedRows());
        showSession();
    }
}

void frmStockRotation::cmdPrint_Click()
{
    // Uses the saved id; for a new note (-1) the button is disabled by showNote.
    previewNote(ctx_, session_.id, this);
}

void frmStockRotation::cmdSave_Click()
{
    readHeader();
    // A refused or failed save keeps the window with its input.
    const NoteSession::Save result = session_.save();
    // Only Saved goes on; any other result returns with the input still in place.
    if (result == NoteSession::Save::Refused)
        txtRMANo->setFocus(); // what the refusal asks for
    if (result != NoteSession::Save::Saved)
        return;
    // Answering Yes previews the note before the window closes.
    if (ctx_.messages.show(QStringLiteral("Do you want to print Stock Rotation?"), widgets::Icon::None, widgets::Buttons::YesNo)
        == widgets::Answer::Yes)
        cmdPrint_Click();
    // Closing deletes the window through WA_DeleteOnClose and so ends a modal showNote.
    close();
}

} // namespace vesk::stock_rotation
