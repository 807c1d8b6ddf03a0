#pragma once

#include "packing_advice_pl/advice_pl_session.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk {
struct AppContext;
}
namespace vesk::widgets {
class Grid;
}

namespace vesk::packing_advice_pl {

// The print of a saved packing advice by picking list, which the reports
// provide. Without one, OK saves and asks nothing about printing.
using PrintPackingAdvicePL = std::function<void(AppContext& ctx, QWidget* parent, const QString& plNo)>;

// What the two packing advice windows by picking list share: the caption,
// the picking list number with Cancel, the header of the picking list, the
// grid of rows, OK and Close.
class PickListAdviceWindow : public QWidget {
    Q_OBJECT
public:
    QLineEdit* txtPLNo;
    QPushButton* cmdCancel;
    QLabel* lblInvoiceNo;
    QLabel* lblCustomerPLNo;
    QLabel* lblLineItem;
    QLabel* lblDeviceType;
    QLabel* lblCustomerPO;
    QLabel* lblCustPartNo;
    QLabel* lblPLDate;
    QLabel* lblShipDate;
    QLabel* lblShipTo;
    QLabel* lblCurrency;
    QLabel* lblTotalShipQty;
    QLabel* lblBalToComplete = nullptr; // the window by dialog only
    QLabel* lblStdQty;
    widgets::Grid* fg;
    QPushButton* cmdOK;
    QPushButton* cmdClose;

protected:
    // `withBalance` adds "Bal To Complete" above "Std Qty".
    PickListAdviceWindow(AppContext& ctx, const QString& objectName, bool withBalance, QWidget* parent);

    QLabel* caption(const QString& text, int left, int top, int width);
    QLabel* value(const char* name, int left, int top, int width);
    void showHeader(const PickListHeader& h);
    void showRows(const QList<AdviceRow>& rows);

    AppContext& ctx_;
};

} // namespace vesk::packing_advice_pl
