/*
 * The manual packing advice window. Each handler copies the PickList No text into the session,
 * runs the session step inside guarded, and then calls pull to redraw every control from the
 * session. ADD opens the outer box dialog for the session's next box number, after setting the
 * pack method on its composition. Each row the dialog appends redraws the grid and scrolls to its
 * bottom. REMOVE hands the session the grid's current data row, counted from zero past the fixed
 * rows.
 */
#include "packing_advice_pl/frmPackingAdvice4.h"

#include "frame/guard.h"
#include "packing_advice_pl/frmPackingAdviceDetails4.h"
#include "picking_list/services.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/validated_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace vesk::packing_advice_pl {

frmPackingAdvice4::frmPackingAdvice4(AppContext& ctx, PrintPackingAdvicePL print, QWidget* parent)
    : PickListAdviceWindow(ctx, QStringLiteral("frmPackingAdvice4"), true, parent)
    , session_(ctx)
    , print_(std::move(print))
{
    // The find picture belongs to the PickList No box, and its click goes through imgFind_Click to
    // the picking list search.
    imgFind0 = widgets::findPicture(this, QStringLiteral("imgFind(0)"), txtPLNo, QStringLiteral("PickList No"));
    widgets::placeTwips(imgFind0, 4500, 120, 315, 285);

    lblCustId = value("lblCustId", 8640, 6180, 1000);
    lblCustId->hide();
    lblSalesOrder = value("lblSalesOrder", 9720, 6180, 1000);
    lblSalesOrder->hide();

    cmdOuterBox = new QPushButton(QStringLiteral("ADD"), this);
    cmdOuterBox->setObjectName(QStringLiteral("cmdOuterBox"));
    widgets::placeTwips(cmdOuterBox, 120, 2700, 1215, 375);
    cmdRemove = new QPushButton(QStringLiteral("REMOVE"), this);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    widgets::placeTwips(cmdRemove, 1440, 2700, 1215, 375);
    // Neither button is auto-default, so Enter in the number box does not press ADD or REMOVE.
    for (QPushButton* b : {cmdOuterBox, cmdRemove})
        b->setAutoDefault(false);
    widgets::placeTwips(fg, 120, 3180, 11895, 2880);

    const QList<QWidget*> order{txtPLNo, cmdCancel, cmdOuterBox, cmdRemove, fg, cmdOK, cmdClose};
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Enter is no Tab here: a typed or scanned picking list number is taken
    // where it stands, and the focus never reaches a button by Enter.
    widgets::ValidatedField::attach(txtPLNo, [this] { return txtPLNo_Validate(); });
    widgets::enterTakesInPlace(txtPLNo);
    widgets::ValidatedField::onClick(cmdCancel, [this] { cmdCancel_Click(); });
    widgets::ValidatedField::onClick(cmdOuterBox, [this] { cmdOuterBox_Click(); });
    widgets::ValidatedField::onClick(cmdRemove, [this] { cmdRemove_Click(); });
    widgets::ValidatedField::onClick(cmdOK, [this] { cmdOK_Click(); });
    widgets::ValidatedField::onClick(cmdClose, [this] { close(); });
    connect(imgFind0, &QToolButton::clicked, this, [this] { imgFind_Click(); });

    if (print_)
        session_.printPackingAdvice = [this](const QString& plNo) { print_(ctx_, this, plNo); };
    // ClearForm comes before the first pull, so the controls start from an empty session.
    session_.ClearForm();
    pull();
}

void frmPackingAdvice4::pull()
{
    // The number of the picking list on show: leaving the box does not load
    // it again over the boxes added since.
    widgets::ValidatedField::putText(txtPLNo, session_.plNo);
    showHeader(session_.header);
    lblBalToComplete->setText(session_.balToComplete);
    lblCustId->setText(session_.header.custId);
    lblSalesOrder->setText(session_.header.salesOrder);
    showRows(session_.rows);
}

bool frmPackingAdvice4::txtPLNo_Validate()
{
    session_.plNo = txtPLNo->text();
    guarded(ctx_, [this] { session_.PLNoLeft(); });
    pull();
    return true;
}

void frmPackingAdvice4::imgFind_Click()
{
    session_.plNo = txtPLNo->text();
    guarded(ctx_, [this] {
        session_.PickListPicked(picking_list::FindPickingListNo(ctx_, this, session_.plNo));
    });
    pull();
}

void frmPackingAdvice4::cmdOuterBox_Click()
{
    session_.plNo = txtPLNo->text();
    // When the session refuses the add, the dialog is never built.
    if (!session_.mayAdd())
        return;
    frmPackingAdviceDetails4 dialog(session_, session_.nextOuterBox(), this);
    // When the guarded pack method look-up fails, the dialog is dropped without being shown.
    if (!guarded(ctx_, [&] { dialog.composition().PackMethod = session_.GetPackMethod(); }))
        return;
    // The connection lives only as long as this dialog on the stack. Each appended row redraws the
    // window while the dialog stays open.
    connect(&dialog, &frmPackingAdviceDetails4::rowAdded, this, [this] {
        pull();
        fg->scrollToBottom();
    });
    dialog.exec();
    // The pull after exec picks up whatever the dialog changed in the session, even when no row
    // was added.
    pull();
}

void frmPackingAdvice4::cmdRemove_Click()
{
    // Row() minus FixedRows turns a grid row into an index in the session rows. For example, with
    // one fixed row, grid row 3 becomes index 2. -1 means no data row is current, and Remove is
    // left to deal with that.
    session_.currentRow = fg->hasCurrentDataRow() ? fg->Row() - fg->FixedRows() : -1;
    guarded(ctx_, [this] { session_.Remove(); });
    pull();
}

void frmPackingAdvice4::cmdOK_Click()
{
    session_.plNo = txtPLNo->text();
    guarded(ctx_, [this] { session_.Ok(); });
    pull();
}

void frmPackingAdvice4::cmdCancel_Click()
{
    session_.plNo = txtPLNo->text();
    guarded(ctx_, [this] { session_.Delete(); });
    pull();
}

} // namespace vesk::packing_advice_pl
