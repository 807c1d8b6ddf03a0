#include "packing_advice_pl/frmPackingAdvice3.h"

#include "frame/guard.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/validated_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vesk::packing_advice_pl {

frmPackingAdvice3::frmPackingAdvice3(AppContext& ctx, PrintPackingAdvicePL print, QWidget* parent)
    : PickListAdviceWindow(ctx, QStringLiteral("frmPackingAdvice3"), false, parent)
    , session_(ctx)
    , print_(std::move(print))
{
    lblId = value("lblId", 8640, 6180, 1000);
    lblId->hide();
    widgets::placeTwips(fg, 120, 2700, 11895, 3360);

    const QList<QWidget*> order{txtPLNo, cmdCancel, fg, cmdOK, cmdClose};
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Enter is no Tab here: a typed or scanned picking list number is taken
    // where it stands, and the focus never reaches a button by Enter.
    widgets::ValidatedField::attach(txtPLNo, [this] { return txtPLNo_Validate(); });
    widgets::enterTakesInPlace(txtPLNo);
    widgets::ValidatedField::onClick(cmdCancel, [this] { cmdCancel_Click(); });
    widgets::ValidatedField::onClick(cmdOK, [this] { cmdOK_Click(); });
    widgets::ValidatedField::onClick(cmdClose, [this] { close(); });

    if (print_)
        session_.printPackingAdvice = [this](const QString& plNo) { print_(ctx_, this, plNo); };
    session_.ClearForm();
    pull();
}

void frmPackingAdvice3::pull()
{
    // The number of the picking list on show: leaving the box does not load
    // it again over the boxes added since.
    widgets::ValidatedField::putText(txtPLNo, session_.plNo);
    showHeader(session_.header);
    lblId->setText(session_.id);
    showRows(session_.rows);
}

bool frmPackingAdvice3::txtPLNo_Validate()
{
    session_.plNo = txtPLNo->text();
    guarded(ctx_, [this] { session_.PLNoLeft(); });
    pull();
    return true;
}

void frmPackingAdvice3::cmdOK_Click()
{
    session_.plNo = txtPLNo->text();
    guarded(ctx_, [this] { session_.Ok(); });
    pull();
}

void frmPackingAdvice3::cmdCancel_Click()
{
    session_.plNo = txtPLNo->text();
    guarded(ctx_, [this] { session_.Delete(); });
    pull();
}

} // namespace vesk::packing_advice_pl
