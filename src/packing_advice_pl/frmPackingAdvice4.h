#pragma once

#include "packing_advice_pl/advice_pl_session.h"
#include "packing_advice_pl/advice_window.h"

class QToolButton;

namespace vesk::packing_advice_pl {

// The packing advice by picking list window: a saved picking list packed
// into outer boxes one box at a time through the outer box dialog, saved,
// printed and deleted.
class frmPackingAdvice4 : public PickListAdviceWindow {
    Q_OBJECT
public:
    explicit frmPackingAdvice4(AppContext& ctx, PrintPackingAdvicePL print = {}, QWidget* parent = nullptr);

    PackingAdvicePlSession& session() { return session_; }

    QToolButton* imgFind0;
    QLabel* lblCustId;     // hidden
    QLabel* lblSalesOrder; // hidden
    QPushButton* cmdOuterBox; // ADD
    QPushButton* cmdRemove;

    void imgFind_Click();
    void cmdOuterBox_Click();
    void cmdRemove_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Session to controls.
    void pull();

private:
    bool txtPLNo_Validate();

    PackingAdvicePlSession session_;
    PrintPackingAdvicePL print_;
};

} // namespace vesk::packing_advice_pl
