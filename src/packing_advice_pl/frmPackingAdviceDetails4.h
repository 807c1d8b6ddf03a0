#pragma once

#include "packing_advice_pl/outer_box_composition.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vesk::widgets {
class ActivationStep;
}

namespace vesk::packing_advice_pl {

// The outer box dialog: the outer boxes of the packing advice window's
// picking list composed one lot at a time; each OK appends a row to the
// window's grid. Closed with its close box.
class frmPackingAdviceDetails4 : public QDialog {
    Q_OBJECT
public:
    frmPackingAdviceDetails4(PackingAdvicePlSession& advice, int outerBox, QWidget* parent = nullptr);

    OuterBoxComposition& composition() { return box_; }

    QLabel* lblOuterBox;
    QLineEdit* txtCartonCode;
    QToolButton* imgFind0;
    QLabel* lblTotalInnerCartons;
    QLineEdit* txtEmptyBox;
    QComboBox* cboShipLot;
    QLabel* lblTotalTransferQty;
    QLabel* lblBalanceQty;
    QLabel* lblBalInnerCartons;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QLabel* lblInnerCartonsUsed; // hidden
    QLabel* lblInnerBoxQty;      // hidden
    QLabel* lblCustLot;          // hidden
    QLabel* lblLength;           // hidden
    QLabel* lblHeight;           // hidden
    QLabel* lblWidth;            // hidden
    QLabel* lblVolumeWeight;     // hidden

    void imgFind_Click();
    void OKButton_Click();
    void CancelButton_Click();

    void push();
    void pull();

signals:
    // A row was appended to the window's rows.
    void rowAdded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool cartonCheck();
    bool emptyBoxCheck();
    void lotChosen();
    void listLots();

    AppContext& ctx_;
    OuterBoxComposition box_;
    widgets::ActivationStep* activation_;
};

} // namespace vesk::packing_advice_pl
