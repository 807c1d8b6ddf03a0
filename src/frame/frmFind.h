#pragma once

#include "platform/db/bound_statement.h"
#include "frame/find_rows.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <array>

class QComboBox;
class QFrame;
class QLineEdit;

namespace vesk {

struct AppContext;
namespace widgets {
class Grid;
}

// The find dialog: runs one query, shows its rows, sorts them by a chosen
// field and narrows them by a typed start, and gives back the first column
// of the row the user picks ("" when none was picked).
//
//     frmFind find(ctx, this);
//     find.Initialize(statement, displayNames, fieldNames, headers, 3, widths, alignments);
//     find.exec();
//     const QString picked = find.ReturnValue();
class frmFind : public QDialog {
    Q_OBJECT
public:
    explicit frmFind(AppContext& ctx, QWidget* parent = nullptr);

    QFrame* Frame1;
    std::array<QComboBox*, 2> cmbField;        // display names; the field names behind them (hidden)
    std::array<QLineEdit*, 1> txtSearchString; // the search text
    widgets::Grid* grid;

    // Runs the statement once (a database failure throws) and lays out the
    // grid: `columnCount` columns of the query, with a header, width (twips)
    // and alignment code each. Display and field names are the fields that
    // can be sorted and searched.
    void Initialize(const db::BoundStatement& statement, const QStringList& displayNames, const QStringList& fieldNames,
                    const QStringList& gridHeader, int columnCount, const QList<int>& columnWidths,
                    const QList<int>& columnAlignments);
    void InitGrid(const QStringList& gridHeader, int columnCount, const QList<int>& columnWidths,
                  const QList<int>& columnAlignments);
    void ClearControls();

    QString ReturnValue() const { return returnValue_; }
    void setReturnValue(const QString& value) { returnValue_ = value; }
    void setFirstLoad(bool firstLoad) { firstLoad_ = firstLoad; }
    bool FirstLoad() const { return firstLoad_; }

    // Picks the current row (if a data row) and closes the dialog.
    void pick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmbField_Click(int index);
    void txtSearchString_Change(const QString& text);
    void showRows();

    AppContext& ctx_;
    FindRows rows_;
    bool loaded_ = false;
    int columnCount_ = 0;
    QString returnValue_;
    bool firstLoad_ = false;
};

} // namespace vesk
