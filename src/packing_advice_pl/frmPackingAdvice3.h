#pragma once

#include "packing_advice_pl/advice_window.h"
#include "packing_advice_pl/carton_split_session.h"

namespace vesk::packing_advice_pl {

// The automatic carton split window: the inner cartons of a picking list
// split into outer cartons of its customer's carton types at each load,
// saved as its packing advice, printed and deleted. No menu item opens it.
class frmPackingAdvice3 : public PickListAdviceWindow {
    Q_OBJECT
public:
    explicit frmPackingAdvice3(AppContext& ctx, PrintPackingAdvicePL print = {}, QWidget* parent = nullptr);

    CartonSplitSession& session() { return session_; }

    QLabel* lblId; // hidden

    void cmdOK_Click();
    void cmdCancel_Click();

    void pull();

private:
    bool txtPLNo_Validate();

    CartonSplitSession session_;
    PrintPackingAdvicePL print_;
};

} // namespace vesk::packing_advice_pl
