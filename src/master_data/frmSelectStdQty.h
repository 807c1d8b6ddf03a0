#pragma once

#include "platform/db/rowset.h"

#include <QDialog>

namespace vesk {

namespace widgets {
class Grid;
}

// The choice of one standard quantity among several candidate rows (columns
// std_qty, id and pack_method). StdQtyId and StdQty stay 0 when the picker
// is closed without a choice.
//
//     frmSelectStdQty picker(this);
//     picker.setRecordSource(&candidates);
//     picker.exec();
//     if (picker.StdQtyId() == 0) return; // nothing chosen
class frmSelectStdQty : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectStdQty(QWidget* parent = nullptr);

    widgets::Grid* fg;

    // The candidate rows; the caller keeps them while the picker is open.
    void setRecordSource(const db::RowSet* rows) { recordSource_ = rows; }
    qint32 StdQty() const { return stdQty_; }
    qint32 StdQtyId() const { return stdQtyId_; }

    // Lists the candidates, the last one current.
    void fillGrid();
    // The double-click: takes the current row when its id is not blank, and
    // closes the picker in every case.
    void fg_DblClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    const db::RowSet* recordSource_ = nullptr;
    qint32 stdQty_ = 0;
    qint32 stdQtyId_ = 0;
};

} // namespace vesk
