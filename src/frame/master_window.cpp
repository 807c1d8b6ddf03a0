/*
 * Builds the two-page master-data window and sends its buttons through the action guard. The
 * constructor creates the stacked widget with the list page at index 0 and the entry page at index
 * 1, the grid and the buttons. A subclass then adds its own parts with setListTop, addEntryRow and
 * addEntryWidget, and must call finishLayout last: only then do the grid and the buttons join a
 * layout, the tab order get set and the list page show. The click handlers switch pages and call
 * the virtual hooks inside `guarded`, so a failing step leaves the window open.
 */
#include "frame/master_window.h"

#include "frame/app_state.h"
#include "frame/guard.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/validated_field.h"

#include <QAbstractItemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vesk {

namespace {

// Auto-default is off so that a button with the focus does not become the default button for
// Enter. The minimum width is 1200 twips converted to pixels.
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(widgets::twipsToPixels(1200));
    return b;
}

} // namespace

// The box is created without a parent; addEntryRow or addEntryWidget gives it one.
QLineEdit* MasterWindow::entryBox(const char* name, bool selectAllOnEntry)
{
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    if (selectAllOnEntry)
        widgets::selectAllOnFocus(e);
    return e;
}

MasterWindow::MasterWindow(AppContext& ctx, const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent)
    , ctx_(ctx)
{
    setObjectName(name);
    setWindowTitle(caption);
    resize(widgets::twipsSize(12000, 9000));

    // The order of addWidget sets the page indexes that TabIndex names: list 0, entry 1.
    SSTab1 = new QStackedWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    listTab_ = new QWidget;
    entryTab_ = new QWidget;
    SSTab1->addWidget(listTab_);
    SSTab1->addWidget(entryTab_);
    (new QVBoxLayout(this))->addWidget(SSTab1);

    listLayout_ = new QVBoxLayout(listTab_);
    grid = new widgets::Grid(listTab_);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setMinimumWidth(widgets::twipsToPixels(11535));
    // A list just filled has its first record current, as EDIT, a
    // double-click and DELETE expect of it without a click.
    connect(grid->model(), &QAbstractItemModel::rowsInserted, this, [this] {
        // This runs on every row insert, but it moves the current row only while no data row is
        // current, so later inserts never move a row the user chose.
        if (!grid->hasCurrentDataRow() && grid->dataRowCount() > 0)
            grid->setRow(grid->FixedRows());
    });
    cmdAdd = makeButton(listTab_, "cmdAdd", "ADD");
    cmdEdit = makeButton(listTab_, "cmdEdit", "EDIT");
    cmdDelete = makeButton(listTab_, "cmdDelete", "DELETE");
    cmdClose = makeButton(listTab_, "cmdClose", "CLOSE");

    entryLayout_ = new QGridLayout;
    cmdSave = makeButton(entryTab_, "cmdSave", "SAVE");
    cmdCancel = makeButton(entryTab_, "cmdCancel", "CANCEL");

    widgets::ValidatedField::onClick(cmdAdd, [this] { cmdAdd_Click(); });
    widgets::ValidatedField::onClick(cmdEdit, [this] { cmdEdit_Click(); });
    widgets::ValidatedField::onClick(cmdDelete, [this] { cmdDelete_Click(); });
    widgets::ValidatedField::onClick(cmdSave, [this] { cmdSave_Click(); });
    widgets::ValidatedField::onClick(cmdCancel, [this] { cmdCancel_Click(); });
    widgets::ValidatedField::onClick(cmdClose, [this] { cmdClose_Click(); });
    // A double-click calls cmdEdit_Click directly, not through ValidatedField::onClick as the
    // buttons do.
    connect(grid, &widgets::Grid::DblClick, this, &MasterWindow::cmdEdit_Click);
}

// The grid joins listLayout_ only in finishLayout, so whatever is added here stands above it.
void MasterWindow::setListTop(QWidget* top)
{
    top->setParent(listTab_);
    listLayout_->addWidget(top);
}

void MasterWindow::setGridHeight(int twips)
{
    grid->setMinimumHeight(widgets::twipsToPixels(twips));
}

// The label goes in column 0 and the field's row layout in column 1 of row entryRows_. A width of
// 0 or less keeps the field's own width.
QHBoxLayout* MasterWindow::addEntryRow(const QString& caption, QWidget* field, int fieldWidthTwips)
{
    auto* label = new QLabel(caption, entryTab_);
    label->setBuddy(field); // the field's name for screen readers
    field->setParent(entryTab_);
    if (fieldWidthTwips > 0)
        field->setFixedWidth(widgets::twipsToPixels(fieldWidthTwips));
    auto* row = new QHBoxLayout;
    row->addWidget(field);
    row->addStretch();
    entryLayout_->addWidget(label, entryRows_, 0);
    entryLayout_->addLayout(row, entryRows_, 1);
    ++entryRows_;
    return row;
}

// The widget spans both columns of its own row.
void MasterWindow::addEntryWidget(QWidget* w)
{
    w->setParent(entryTab_);
    entryLayout_->addWidget(w, entryRows_, 0, 1, 2);
    ++entryRows_;
}

// Call this once, after every entry row has been added: it appends the grid, the button rows and
// entryLayout_ to the pages.
void MasterWindow::finishLayout()
{
    listLayout_->addWidget(grid, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(cmdAdd);
    listButtons->addWidget(cmdEdit);
    listButtons->addWidget(cmdDelete);
    listButtons->addStretch();
    listButtons->addWidget(cmdClose);
    listLayout_->addLayout(listButtons);

    auto* entry = new QVBoxLayout(entryTab_);
    entry->addLayout(entryLayout_);
    entry->addStretch();
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addWidget(cmdSave);
    entryButtons->addWidget(cmdCancel);
    entryButtons->addStretch();
    entry->addLayout(entryButtons);

    // Tab visits the controls in the order they stand; the two tabs never
    // share a visit because the hidden one cannot take the focus.
    setTabOrder(grid, cmdAdd);
    setTabOrder(cmdAdd, cmdEdit);
    setTabOrder(cmdEdit, cmdDelete);
    setTabOrder(cmdDelete, cmdClose);
    // Walks the grid layout row by row and column by column, taking the widgets of a nested row
    // layout in their layout order and skipping widgets that take no focus, such as labels.
    // Example: with rows "Code" and "Name", Tab goes code field, name field, then SAVE.
    QWidget* last = nullptr;
    for (int r = 0; r < entryLayout_->rowCount(); ++r) {
        for (int c = 0; c < entryLayout_->columnCount(); ++c) {
            QLayoutItem* item = entryLayout_->itemAtPosition(r, c);
            if (!item)
                continue;
            QList<QWidget*> ws;
            if (item->widget())
                ws << item->widget();
            else if (QLayout* l = item->layout()) {
                for (int i = 0; i < l->count(); ++i) {
                    if (QWidget* w = l->itemAt(i)->widget())
                        ws << w;
                }
            }
            for (QWidget* w : ws) {
                if (w->focusPolicy() == Qt::NoFocus)
                    continue;
                if (last)
                    setTabOrder(last, w);
                last = w;
            }
        }
    }
    // With no field that takes the focus, SAVE is not chained after any field.
    if (last)
        setTabOrder(last, cmdSave);
    setTabOrder(cmdSave, cmdCancel);

    widgets::EnterAsTab::install(this);
    setTab(ListTab);
}

void MasterWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window is placed only on its first show, so a later show keeps where the user moved it.
    if (placed_)
        return;
    placed_ = true;
    // At the top left of the main window's work area, at the designed size.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setGeometry(QRect(QPoint(0, 0), widgets::twipsSize(12000, 9000)));
    else if (isWindow())
        resize(widgets::twipsSize(12000, 9000));
}

int MasterWindow::Tab() const
{
    return SSTab1->currentIndex();
}

void MasterWindow::setTab(int tab)
{
    SSTab1->setCurrentIndex(tab);
}

QString MasterWindow::currentKey() const
{
    // Column 1 holds the record key that loadRecord and deleteRecord receive.
    return grid->hasCurrentDataRow() ? grid->TextMatrix(grid->Row(), 1) : QString();
}

void MasterWindow::cmdAdd_Click()
{
    guarded(ctx_, [this] {
        // The entry page is shown before onAdd runs, so it stays shown even if onAdd throws.
        setTab(EntryTab);
        onAdd();
    });
}

void MasterWindow::cmdEdit_Click()
{
    // canEdit is asked before the guard runs.
    if (!canEdit())
        return;
    guarded(ctx_, [this] {
        // On the header row there is no record: the fields stay as they are.
        if (grid->hasCurrentDataRow())
            loadRecord(currentKey());
        setTab(EntryTab);
    });
}

void MasterWindow::cmdDelete_Click()
{
    const QString key = currentKey();
    // A current data row with an empty key is also refused.
    if (!grid->hasCurrentDataRow() || key.isEmpty())
        return;
    // The question comes before the guard; answering no deletes nothing. afterDelete runs only if
    // deleteRecord returned without throwing.
    if (!ctx_.messages.askBeforeDeleting(deleteQuestion()))
        return;
    guarded(ctx_, [&] {
        deleteRecord(key);
        afterDelete();
    });
}

void MasterWindow::cmdSave_Click()
{
    guarded(ctx_, [this] {
        // When saveRecord refuses, the entry page stays and afterSave is not called.
        if (!saveRecord())
            return;
        setTab(ListTab);
        afterSave();
    });
}

void MasterWindow::cmdCancel_Click()
{
    // The list page is shown first, then the fields are emptied, then the subclass's afterCancel
    // runs.
    setTab(ListTab);
    clearEntry();
    afterCancel();
}

void MasterWindow::cmdClose_Click()
{
    // Hosted in an MDI sub-window, the frame is closed rather than only the widget inside it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

} // namespace vesk
