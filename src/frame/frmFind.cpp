/*
 * Builds the fixed-size find dialog, placing its widgets by twips, and runs its search. Initialize
 * fills two parallel field combos, runs the query once into a FindRows, lays out the grid and
 * shows every row. Choosing a field sorts by the field name in the hidden combo, and typing
 * narrows the rows by that field. showRows rebuilds the grid from FindRows' visible indexes each
 * time. A double click or a text-carrying key on the grid picks grid column 1 of the current row,
 * which is the first query column, and closes the dialog as accepted.
 */
#include "frame/frmFind.h"

#include "frame/app_state.h"
#include "frame/guard.h"
#include "platform/db/database.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/twips.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>

namespace vesk {

namespace {

// Each of the four twips values is converted to pixels on its own.
QRect twipsRect(int left, int top, int width, int height)
{
    return {widgets::twipsToPixels(left), widgets::twipsToPixels(top), widgets::twipsToPixels(width),
            widgets::twipsToPixels(height)};
}

} // namespace

// The custom hint with only title and close hints leaves the window without minimise or maximise
// buttons.
frmFind::frmFind(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , ctx_(ctx)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("QEL VESK - FIND RECORD"));
    setFixedSize(widgets::twipsSize(7740, 8055));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(twipsRect(120, 120, 7560, 735));
    // The criteria have no captions on the form; screen readers get names.
    Frame1->setAccessibleName(QStringLiteral("Search"));
    cmbField[0] = new QComboBox(Frame1);
    cmbField[0]->setObjectName(QStringLiteral("cmbField(0)"));
    // The user may type in the field combo, but a typed text is never added to its items.
    cmbField[0]->setEditable(true);
    cmbField[0]->setInsertPolicy(QComboBox::NoInsert);
    cmbField[0]->setGeometry(twipsRect(120, 240, 2055, 315));
    // A hidden twin holds the field names at the same indexes as the display names; cmbField_Click
    // keeps its index in step.
    cmbField[1] = new QComboBox(Frame1);
    cmbField[1]->setObjectName(QStringLiteral("cmbField(1)"));
    cmbField[1]->setGeometry(cmbField[0]->geometry());
    cmbField[1]->hide();
    txtSearchString[0] = new QLineEdit(Frame1);
    txtSearchString[0]->setObjectName(QStringLiteral("txtSearchString(0)"));
    txtSearchString[0]->setGeometry(twipsRect(2280, 240, 5175, 315));
    cmbField[0]->setAccessibleName(QStringLiteral("Search Field"));
    txtSearchString[0]->setAccessibleName(QStringLiteral("Search Text"));
    widgets::selectAllOnFocus(txtSearchString[0]);

    grid = new widgets::Grid(this);
    grid->setAccessibleName(QStringLiteral("Results"));
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(twipsRect(120, 960, 7500, 6975));
    // The filter lets eventFilter see the grid's key presses before the grid does.
    grid->installEventFilter(this);

    setTabOrder(cmbField[0], txtSearchString[0]);
    setTabOrder(txtSearchString[0], grid);
    widgets::EnterAsTab::install(this);

    connect(cmbField[0], &QComboBox::currentIndexChanged, this, &frmFind::cmbField_Click);
    connect(txtSearchString[0], &QLineEdit::textChanged, this, &frmFind::txtSearchString_Change);
    connect(grid, &widgets::Grid::DblClick, this, &frmFind::pick);
}

void frmFind::Initialize(const db::BoundStatement& statement, const QStringList& displayNames, const QStringList& fieldNames,
                         const QStringList& gridHeader, int columnCount, const QList<int>& columnWidths,
                         const QList<int>& columnAlignments)
{
    {
        // While blocked, filling and selecting emit no currentIndexChanged, so cmbField_Click does
        // not run; both combos get their index set by hand instead.
        const QSignalBlocker block(cmbField[0]);
        for (int i = 0; i < displayNames.size(); ++i) {
            cmbField[0]->addItem(displayNames[i]);
            // A missing field name becomes an empty item so the indexes stay aligned: with three
            // display names and two field names, the third one sorts and filters by an empty name.
            cmbField[1]->addItem(i < fieldNames.size() ? fieldNames[i] : QString());
        }
        // With no display names, neither combo has a selection.
        cmbField[0]->setCurrentIndex(displayNames.isEmpty() ? -1 : 0);
        cmbField[1]->setCurrentIndex(displayNames.isEmpty() ? -1 : 0);
    }
    // The rows keep the query's own order until a field is chosen.
    rows_ = FindRows(ctx_.db.query(statement.sql, statement.params));
    // loaded_ is set only after the query returns; a query that throws leaves it false, so the
    // sort and filter handlers do nothing. Initialize is not guarded, so the error reaches its
    // caller.
    loaded_ = true;
    // InitGrid must come first: it sets columnCount_, which showRows reads.
    InitGrid(gridHeader, columnCount, columnWidths, columnAlignments);
    showRows();
    // firstLoad_ is set only after a full load; callers read and reset it through FirstLoad and
    // setFirstLoad.
    firstLoad_ = true;
}

void frmFind::InitGrid(const QStringList& gridHeader, int columnCount, const QList<int>& columnWidths,
                       const QList<int>& columnAlignments)
{
    columnCount_ = columnCount;
    // The grid gets one leading column 0 besides the query's columns. Column 1 defaults to
    // centred, and columnAlignments[0], when given, replaces that.
    grid->setCols(columnCount + 1);
    grid->setColWidth(0, 400);
    grid->setColAlignment(1, widgets::flexAlignCenterCenter);
    grid->setFixedAlignment(1, widgets::flexAlignCenterCenter);
    // Each loop stops at the list's end or the grid's last column: with columnCount 3 there are
    // four columns, so a fourth header, width or alignment is dropped and a missing one keeps its
    // default.
    for (int i = 0; i < gridHeader.size() && i + 1 < grid->Cols(); ++i)
        grid->setTextMatrix(0, i + 1, gridHeader[i]);
    for (int i = 0; i < columnWidths.size() && i + 1 < grid->Cols(); ++i)
        grid->setColWidth(i + 1, columnWidths[i]);
    for (int i = 0; i < columnAlignments.size() && i + 1 < grid->Cols(); ++i)
        grid->setColAlignment(i + 1, columnAlignments[i]);
}

void frmFind::ClearControls()
{
    cmbField[0]->setEditText(QString());
    txtSearchString[0]->clear();
}

void frmFind::showRows()
{
    grid->clearRows();
    const db::RowSet& rs = rows_.rows();
    // With columnCount 3, a five-column query shows its first three columns, and a two-column
    // query leaves the third one blank.
    const int shown = std::min(columnCount_, rs.columnCount());
    for (int r : rows_.visible()) {
        // The empty first cell fills grid column 0, so query column c lands in grid column c + 1.
        QStringList cells{QString()};
        for (int c = 0; c < shown; ++c)
            cells << rs.text(r, c);
        grid->addRow(cells);
    }
}

void frmFind::cmbField_Click(int index)
{
    // The hidden combo follows even before loading and for -1, so the two never disagree.
    cmbField[1]->setCurrentIndex(index);
    // An index of -1 means no field is chosen, so nothing is sorted.
    if (!loaded_ || index < 0)
        return;
    guarded(ctx_, [this] {
        rows_.sortBy(cmbField[1]->currentText());
        showRows();
    });
}

void frmFind::txtSearchString_Change(const QString& text)
{
    if (!loaded_)
        return;
    guarded(ctx_, [&] {
        // The filter uses the field chosen in the combo; the text is compared as FindRows::filter
        // describes.
        rows_.filter(cmbField[1]->currentText(), text);
        showRows();
    });
}

void frmFind::pick()
{
    // Without a current data row, returnValue_ keeps whatever it held, empty unless setReturnValue
    // set it, yet the dialog still closes as accepted.
    if (grid->hasCurrentDataRow())
        returnValue_ = grid->TextMatrix(grid->Row(), 1);
    done(QDialog::Accepted);
}

bool frmFind::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid && event->type() == QEvent::KeyPress) {
        // A key that types a character picks; moving keys only move.
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Backtab carry text too but must move focus, so they are excluded; keys without
        // text, such as arrows, reach the grid.
        if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
            pick();
            // Returning true consumes the key, so the grid does not also act on it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFind::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the dialog only where it picks: on the grid.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key without passing it on keeps QDialog from rejecting the dialog on
        // Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vesk
