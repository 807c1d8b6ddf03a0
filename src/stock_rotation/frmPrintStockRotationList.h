#pragma once

#include "stock_rotation/rotation_store.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vesk {
struct AppContext;
}
namespace vesk::widgets {
class DatePicker;
}

namespace vesk::stock_rotation {

// The print dialog of the stock rotation list: customer, lot and a period,
// then preview, print or export.
class frmPrintStockRotationList : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintStockRotationList(AppContext& ctx, QWidget* parent = nullptr);

    QComboBox* cboCustomer;
    QLineEdit* txtLotNo;
    widgets::DatePicker* dtpFrom; // dtpCreateDate(0)
    widgets::DatePicker* dtpTo;   // dtpCreateDate(1)
    QCheckBox* chkEnableCreateDate;
    QComboBox* cboExportType;

    ListCriteria criteria() const;
    // 0 preview, 1 print, 2 export.
    void cmdPrint_Click(int index);

private:
    AppContext& ctx_;
};

} // namespace vesk::stock_rotation
