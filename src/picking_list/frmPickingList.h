#pragma once

#include "frame/edition.h"
#include "picking_list/picking_list_session.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vesk::widgets {
class DatePicker;
class Grid;
} // namespace vesk::widgets

namespace vesk::picking_list {

// The print of a saved picking list, which the reports provide. Without one,
// OK saves and asks nothing about printing.
using PrintPickingList = std::function<void(AppContext& ctx, QWidget* parent, const QString& plNo)>;

// The picking list window: an invoice of the plant system turned into a
// picking list of finished-goods lots, saved, found again and cancelled.
class frmPickingList : public QWidget {
    Q_OBJECT
public:
    explicit frmPickingList(AppContext& ctx, PrintPickingList print = {}, QWidget* parent = nullptr);

    PickingListSession& session() { return *session_; }

    QLineEdit* txtPickListNo;
    QLineEdit* txtInvoiceNo;
    QLabel* lblLineItem;
    QLineEdit* txtDeviceType;
    QLineEdit* txtCustomerPO;
    QLineEdit* txtCustPartNo;
    QLabel* lblCurrency;
    QLineEdit* txtSalesOrder;
    widgets::DatePicker* dtpDateOrderReceive;
    QLabel* lblDNSORNo;
    QLabel* lblCustomerID;
    QLineEdit* txtShipTo;
    widgets::DatePicker* dtpShipDate;
    QLineEdit* txtTotalShipQty;
    QLineEdit* txtUnitPrice;
    QLineEdit* TxtRemark; // none in the 2012 window
    QLabel* lblId;
    widgets::Grid* fg1;
    QLabel* lblTotalShipQty; // "Total Transfer Qty"
    widgets::Grid* fg2;
    QLabel* lblCombineInstruction;
    QPushButton* Command1; // OK
    QPushButton* Command2; // New
    QPushButton* Command3; // Cancel
    QPushButton* Command4; // Close
    QToolButton* imgFind0; // the invoice find
    QToolButton* imgFind2; // the picking list find
    QLineEdit* txtStdQty;  // hidden
    QCheckBox* chkSpecial; // hidden
    QComboBox* cboRemark;  // hidden; the remark box of the 2012 window

    void imgFind0_Click();
    void imgFind2_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    // Session to controls, and typed controls to session.
    void pull();
    void push();

protected:
    // A window of the given rules with its session: the 2012 window types
    // the remark into the remark list and has no FG Code column.
    frmPickingList(AppContext& ctx, PrintPickingList print, std::unique_ptr<PickingListSession> session, Rules rules,
                   QWidget* parent);

private:
    void showLines();
    void showLine(int index);
    void showTotals();
    void fg1_CellEdited(int row, int col);
    bool txtInvoiceNo_Validate();

    AppContext& ctx_;
    std::unique_ptr<PickingListSession> session_;
    PrintPickingList print_;
};

} // namespace vesk::picking_list
