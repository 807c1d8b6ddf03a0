/*
 * Builds the stock rotation listing window: criteria widgets at the top, a result grid, and a row
 * of action buttons, all placed at fixed coordinates. Search turns the criteria into a
 * NoteCriteria for StockRotationStore::searchNotes. It copies the result rows into the grid
 * shifted one column right, so the note id lands in column 1, where selectedId reads it back.
 * Edit, delete and print act on the grid's current data row. Add and edit go through
 * openNoteWindow, which keeps at most one note window alive in note_ and only raises that window
 * while it exists.
 */
#include "stock_rotation/frmStockRotationList.h"

#include "frame/app_state.h"
#include "frame/guard.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/screen_fit.h"
#include "platform/widgets/twips.h"
#include "reports/print_dialog.h"
#include "stock_rotation/frmStockRotation.h"
#include "stock_rotation/rotation_reports.h"
#include "stock_rotation/window_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace vesk::stock_rotation {

using widgets::placeTwips;

namespace {

// Every caption is 1215 wide; the height defaults to 285, and only the customer caption passes
// 255.
void captionAt(QWidget* parent, const QString& text, int left, int top, int height = 285)
{
    auto* l = new QLabel(text, parent);
    placeTwips(l, left, top, 1215, height);
}

// The object name is set from the given name, and every criteria box gets the same 2535 by 315
// size.
QLineEdit* boxAt(QWidget* parent, const char* name, int left, int top)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    placeTwips(e, left, top, 2535, 315);
    return e;
}

QPushButton* buttonAt(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Off, so focusing a button does not make it a default button that Enter triggers.
    b->setAutoDefault(false);
    placeTwips(b, left, top, 1215, 375);
    return b;
}

} // namespace

frmStockRotationList::frmStockRotationList(AppContext& ctx, QWidget* parent)
    : QWidget(parent)
    , ctx_(ctx)
{
    setObjectName(QStringLiteral("frmStockRotationList"));
    setWindowTitle(QStringLiteral("Stock Rotation Listing"));
    resize(widgets::twipsSize(11655, 7620));

    auto* criteriaFrame = new QGroupBox(this);
    placeTwips(criteriaFrame, 0, 0, 11655, 1455);
    captionAt(criteriaFrame, QStringLiteral("CUSTOMER:"), 120, 240, 255);
    // Editable with NoInsert: typed text becomes the customer criterion through currentText but is
    // never added to the list.
    cboCustomer = new QComboBox(criteriaFrame);
    cboCustomer->setObjectName(QStringLiteral("cboCustomer"));
    cboCustomer->setEditable(true);
    cboCustomer->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(cboCustomer, 1680, 240, 2535, 315);
    captionAt(criteriaFrame, QStringLiteral("RMA NO:"), 120, 600);
    txtRMANo = boxAt(criteriaFrame, "txtRMANo", 1680, 600);
    captionAt(criteriaFrame, QStringLiteral("DATE RECV:"), 120, 960);
    // The picker takes the context's message service; it is enabled only while Check1 is ticked,
    // and only then does its date join the search.
    dtpDateRecv = new widgets::DatePicker(ctx_.messages, criteriaFrame);
    dtpDateRecv->setObjectName(QStringLiteral("dtpDateRecv"));
    placeTwips(dtpDateRecv, 1680, 960, 2535, 315);
    Check1 = new QCheckBox(criteriaFrame);
    Check1->setObjectName(QStringLiteral("Check1"));
    placeTwips(Check1, 4200, 960, 255, 255);
    captionAt(criteriaFrame, QStringLiteral("SHIPMENT NO:"), 4680, 240);
    txtShipmentNo = boxAt(criteriaFrame, "txtShipmentNo", 6240, 240);
    captionAt(criteriaFrame, QStringLiteral("INVOICE NO:"), 4680, 600);
    txtInvoiceNo = boxAt(criteriaFrame, "txtInvoiceNo", 6240, 600);
    cmdSearch = buttonAt(criteriaFrame, "cmdSearch", QStringLiteral("Search"), 10320, 240);
    cmdClear = buttonAt(criteriaFrame, "cmdClear", QStringLiteral("Clear"), 10320, 720);

    grid = new widgets::Grid(this);
    grid->setAccessibleName(QStringLiteral("Stock Rotation Notes"));
    grid->setObjectName(QStringLiteral("grid"));
    placeTwips(grid, 0, 1560, 11655, 5295);

    auto* buttonFrame = new QGroupBox(this);
    placeTwips(buttonFrame, 0, 6840, 11655, 735);
    cmdAdd = buttonAt(buttonFrame, "cmdAdd", QStringLiteral("Add"), 120, 240);
    cmdEdit = buttonAt(buttonFrame, "cmdEdit", QStringLiteral("Edit"), 1320, 240);
    cmdDelete = buttonAt(buttonFrame, "cmdDelete", QStringLiteral("Delete"), 2520, 240);
    cmdPrint = buttonAt(buttonFrame, "cmdPrint", QStringLiteral("Print"), 3720, 240);
    cmdClose = buttonAt(buttonFrame, "cmdClose", QStringLiteral("Close"), 10320, 240);

    // Focus runs through the criteria and the Add, Edit, Delete and Close buttons before the grid;
    // Print and the date check box come last, after the grid.
    setTabOrder(cboCustomer, txtRMANo);
    setTabOrder(txtRMANo, dtpDateRecv);
    setTabOrder(dtpDateRecv, txtShipmentNo);
    setTabOrder(txtShipmentNo, txtInvoiceNo);
    setTabOrder(txtInvoiceNo, cmdSearch);
    setTabOrder(cmdSearch, cmdClear);
    setTabOrder(cmdClear, cmdAdd);
    setTabOrder(cmdAdd, cmdEdit);
    setTabOrder(cmdEdit, cmdDelete);
    setTabOrder(cmdDelete, cmdClose);
    setTabOrder(cmdClose, grid);
    setTabOrder(grid, cmdPrint);
    setTabOrder(cmdPrint, Check1);

    widgets::EnterAsTab::install(this);
    // toggled fires only on a change, so the picker's starting state is set separately at the end
    // of the constructor.
    connect(Check1, &QCheckBox::toggled, dtpDateRecv, &QWidget::setEnabled);
    // Only Search here, and Delete below, run under guarded; the other buttons call their handlers
    // directly.
    connect(cmdSearch, &QPushButton::clicked, this, [this] { guarded(ctx_, [this] { cmdSearch_Click(); }); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { ClearCriteria(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    // A double click on the grid behaves exactly like Edit, including the message when no data row
    // is selected.
    connect(grid, &widgets::Grid::DblClick, this, [this] { cmdEdit_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        // Inside the main window the frame closes with the form.
        if (QWidget* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
            sub->close();
        else
            close();
    });

    // Customers are filled before ClearCriteria empties the combo's edit text, so the window opens
    // with no customer criterion and today's date.
    FillCustomerList(ctx_, cboCustomer);
    InitNoteListGrid();
    ClearCriteria();
    // Check1 starts unticked, so this leaves the date picker disabled until the box is ticked.
    dtpDateRecv->setEnabled(Check1->isChecked());
}

void frmStockRotationList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show fills the MDI area; later shows keep whatever size the window has.
    if (placed_)
        return;
    placed_ = true;
    // At load: the whole inner area of the main window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        widgets::fillMdiArea(sub);
}

// Column 0 has an empty heading and gets no data, because every search row starts with an empty
// value there; the note id sits in column 1.
void frmStockRotationList::InitNoteListGrid()
{
    grid->setCols(9);
    grid->setFormatString(QStringLiteral("|ID|Customer|RMA No|Date Receive|Shipment No|Invoice No|Total Qty|Buy In By"));
    const int widths[] = {600, 800, 2000, 1600, 1600, 1600, 1600, 1600, 1600};
    for (int c = 0; c < 9; ++c)
        grid->setColWidth(c, widths[c]);
    // Headings of columns 1 to 8 are centred; data is centred in columns 1 to 4 (ID to Date
    // Receive) and aligned right-top in column 5 (Shipment No).
    for (int c = 1; c <= 8; ++c)
        grid->setFixedAlignment(c, widgets::flexAlignCenterCenter);
    for (int c = 1; c <= 4; ++c)
        grid->setColAlignment(c, widgets::flexAlignCenterCenter);
    grid->setColAlignment(5, widgets::flexAlignRightTop);
    grid->clearRows();
}

// Leaves Check1 as it is, so a date criterion stays on or off across a clear; only the date itself
// resets to today.
void frmStockRotationList::ClearCriteria()
{
    cboCustomer->setEditText(QString());
    txtRMANo->clear();
    dtpDateRecv->setDate(QDate::currentDate());
    txtShipmentNo->clear();
    txtInvoiceNo->clear();
}

NoteCriteria frmStockRotationList::criteria() const
{
    // Texts go as typed, untrimmed; searchNotes skips any empty one, so a blank field is no
    // filter.
    NoteCriteria c{cboCustomer->currentText(), txtRMANo->text(), txtShipmentNo->text(), txtInvoiceNo->text(), std::nullopt};
    if (Check1->isChecked())
        c.dateReceive = dtpDateRecv->date();
    return c;
}

// Each result row starts with an empty value, so the result columns id, cust_id, rma_no and so on
// land in grid columns 1, 2, 3 and onward. A search that finds nothing leaves the grid empty, and
// store errors pass through to the guarded callers.
void frmStockRotationList::cmdSearch_Click()
{
    const db::RowSet rs = StockRotationStore(ctx_.db).searchNotes(criteria());
    grid->clearRows();
    for (int i = 0; i < rs.size(); ++i) {
        QVariantList row{QVariant()};
        for (int c = 0; c < rs.columnCount(); ++c)
            row << rs.value(i, c);
        grid->addRow(row);
    }
}

// note_ is a QPointer, so this becomes nullptr once the note window is destroyed.
frmStockRotation* frmStockRotationList::noteWindow() const
{
    return note_.data();
}

// Returns nullptr when a note window is already open, after bringing it forward, so callers skip
// showNote and the open note stays untouched.
frmStockRotation* frmStockRotationList::openNoteWindow()
{
    // One note window at a time.
    if (note_) {
        note_->raise();
        note_->activateWindow();
        return nullptr;
    }
    // Because note_ clears itself when this window is destroyed, Add and Edit can open a new one
    // afterwards.
    note_ = new frmStockRotation(ctx_);
    // A window of its own, which ends with the main window all the same.
    if (QWidget* main = window(); main != this) {
        // The raw pointer is captured because note_, as the connection's context, drops the
        // connection if the note window goes first.
        connect(main, &QObject::destroyed, note_, [note = note_.data()] { delete note; });
    }
    return note_;
}

qint64 frmStockRotationList::selectedId() const
{
    // Gives 0 when the current row is no data row; an id text that is not a number also gives 0
    // through toLongLong.
    const int r = grid->Row();
    return grid->isDataRow(r) ? grid->TextMatrix(r, 1).toLongLong() : 0;
}

void frmStockRotationList::cmdAdd_Click()
{
    // -1 asks for a new note, the value NoteSession::load treats as new.
    if (frmStockRotation* w = openNoteWindow())
        w->showNote(-1, false);
}

void frmStockRotationList::cmdEdit_Click()
{
    if (!grid->isDataRow(grid->Row())) {
        ctx_.messages.show(QStringLiteral("Please select record to edit."), widgets::Icon::Information);
        return;
    }
    // Read before openNoteWindow; if a note window is already open, this id is dropped and that
    // window is only raised.
    const qint64 id = selectedId();
    if (frmStockRotation* w = openNoteWindow())
        w->showNote(id, true);
}

void frmStockRotationList::cmdDelete_Click()
{
    // Unlike Edit, nothing is shown when no data row is selected.
    if (!grid->isDataRow(grid->Row()))
        return;
    const qint64 id = selectedId();
    if (!ctx_.messages.askBeforeDeleting(QStringLiteral("Are you sure you want to delete this record?")))
        return;
    // The list refreshes only when guarded reports the delete succeeded; after a failed delete,
    // the grid still shows the note.
    if (guarded(ctx_, [&] { StockRotationStore(ctx_.db).deleteNote(id); }))
        guarded(ctx_, [this] { cmdSearch_Click(); });
}

void frmStockRotationList::cmdPrint_Click()
{
    if (!grid->isDataRow(grid->Row()))
        return;
    // Previews the note with this form as parent; an id text that is not a number sends id 0.
    previewNote(ctx_, selectedId(), this);
}

} // namespace vesk::stock_rotation
