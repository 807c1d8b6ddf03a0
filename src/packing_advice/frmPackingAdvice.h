#pragma once

#include "packing_advice/advice_session.h"

#include <QList>
#include <QPair>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk::widgets {
class DatePicker;
class Grid;
} // namespace vesk::widgets

namespace vesk::packing_advice {

// The packing advice windows' common form: the ship id, the line grid with
// NEW OUTER BOX, NEW INNER CTNS and REMOVE, the carton slots, HTS CODE, ECCN,
// LICEN. NO, SAVE and CANCEL, driven by an AdviceSession. The window by ship
// request shows its header in labels, the manual window in text boxes.
class PackingAdviceWindow : public QWidget {
    Q_OBJECT
public:
    ~PackingAdviceWindow() override;

    AdviceSession& session() { return session_; }

    QLineEdit* txtShipId;
    QLabel* lblBalanceToComplete;
    QPushButton* cmdOuterBox;
    QPushButton* cmdNewInnerCtns;
    QPushButton* cmdRemove;
    widgets::Grid* grid;
    std::array<QLineEdit*, kCartonSlots> txtBox;
    std::array<QComboBox*, kCartonSlots> cboDimension;
    std::array<QLabel*, kCartonSlots> lblVW;
    QPushButton* cmdSave;
    QPushButton* Command3; // CANCEL

    // The control that shows a header column ("SHIPTO_CUST", "PA_SHIP_TO"...).
    QWidget* headerControl(const QString& column) const;

    void cmdOuterBox_Click();
    void cmdNewInnerCtns_Click();
    void cmdRemove_Click();
    void cmdSave_Click();

protected:
    PackingAdviceWindow(AppContext& ctx, AdviceKind kind, const QString& objectName, QWidget* parent);

    QLabel* addCaption(const QString& text, int left, int top, int width);
    QLabel* addHeaderLabel(const QString& name, const QString& column, int left, int top, int width);
    QLineEdit* addHeaderEdit(const QString& name, const QString& column, int left, int top, int width);
    // Places the ship id field, the button row, the grid and the bottom block,
    // and sets the tab order; call once the header stands.
    void finishSetup(int shipLeft, int shipTop, int buttonTop, int gridTop, int gridHeight,
                     const QList<QWidget*>& headerTabOrder, const QList<QWidget*>& bottomTabOrder);

    // Session to controls, and typed controls to session.
    virtual void pull();
    virtual void push();

    void showEvent(QShowEvent* event) override;

    AppContext& ctx_;
    AdviceSession session_;

private:
    void syncGrid();
    void activated();
    void openDialog(int outerBox);
    bool shipIdCheck();

    QList<QPair<QString, QLabel*>> labels_;
    QList<QPair<QString, QLineEdit*>> edits_;
    QList<AdviceLine> shown_;
    bool placed_ = false;
    bool syncing_ = false;
};

// The packing advice of a ship request of the plant system.
class frmPackingAdvice : public PackingAdviceWindow {
    Q_OBJECT
public:
    explicit frmPackingAdvice(AppContext& ctx, QWidget* parent = nullptr);

    QLabel* lblShipTo;
    QLabel* lblShipDate;
    QLabel* lblInvoiceNo;
    QLabel* lblCurrency;
    QLabel* lblSalesOrderNo;
    QLabel* lblLine;
    QLabel* lblCustPartNo;
    QLabel* lblCustomerPONo;
    QLabel* lblShiptoCountry = nullptr; // where the edition reads the ship-to country
    QLabel* lblDeviceType;
    QLabel* lblTotalOrderQty;
    QLabel* Label12; // U.PRICE
    QLabel* lblTotalAmt;
    QLabel* lblHTSCode;
    QLabel* lblECCN;
    QLabel* lblLicenNo;
    // Hidden; where the edition reads the customer and label note.
    QLabel* lblCustId = nullptr;
    QLabel* lblLD_NOTE3 = nullptr;

protected:
    void pull() override;
};

// The packing advice whose header the clerk types.
class frmPackingAdvice2 : public PackingAdviceWindow {
    Q_OBJECT
public:
    explicit frmPackingAdvice2(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* txtShipTo;
    widgets::DatePicker* dtpShipDate;
    QLineEdit* txtCurrency;
    QLineEdit* txtInvoiceNo;
    QLineEdit* txtSalesOrderNo;
    QLineEdit* txtLine;
    QLineEdit* txtDeviceType;
    QLineEdit* txtTotalOrderQty;
    QLineEdit* txtHTSCode;
    QLineEdit* txtECCN;
    QLineEdit* txtLicenNo;

protected:
    void pull() override;
    void push() override;
};

} // namespace vesk::packing_advice
