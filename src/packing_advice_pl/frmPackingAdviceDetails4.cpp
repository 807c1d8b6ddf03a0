/*
 * Outer box dialog over an OuterBoxComposition. push copies the three entries (carton code, empty
 * box, ship lot) into the composition. A composition step then runs inside guarded, and pull
 * writes every figure back, hidden labels included. Each entry has a check that runs when it is
 * left. The ship lot list is refilled from the composition whenever the dialog becomes active, and
 * a lot picked from the list is checked at once when a carton code is entered. OK appends a row
 * through the composition and emits rowAdded, then moves the focus to the lot for the same box or
 * to the carton for the next box.
 */
#include "packing_advice_pl/frmPackingAdviceDetails4.h"

#include "frame/app_state.h"
#include "frame/column_limits.h"
#include "frame/guard.h"
#include "master_data/carton_find.h"
#include "packing_advice/list_choice.h"
#include "packing_advice_pl/advice_pl_session.h"
#include "packing_advice_pl/schema.h"
#include "platform/widgets/activation_step.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/validated_field.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace vesk::packing_advice_pl {

using packing_advice::showComboText;
using packing_advice::showText;

namespace {

// The height in twips shared by every caption, value and entry on a row.
constexpr int kRowHeight = 285;
constexpr int kLeftCaption = 120;
constexpr int kLeftValue = 1800;
constexpr int kRightCaption = 3600;
constexpr int kRightValue = 5100;

// Rows start 120 twips down and sit 390 twips apart. For example, rowTop(3) = 120 + 3 * 390 =
// 1290, where Empty Box sits and the OK and Cancel buttons sit 60 twips lower.
int rowTop(int row)
{
    return 120 + row * 390;
}

} // namespace

frmPackingAdviceDetails4::frmPackingAdviceDetails4(PackingAdvicePlSession& advice, int outerBox, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , ctx_(advice.context())
    , box_(advice, outerBox)
{
    setObjectName(QStringLiteral("frmPackingAdviceDetails4"));
    setWindowTitle(QStringLiteral("Dialog Caption"));
    setFixedSize(widgets::twipsSize(6270 - 90, 3120 - 405)); // the designed size less title bar and borders

    auto caption = [this](const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, this);
        widgets::placeTwips(l, left, top, width, kRowHeight);
        return l;
    };
    auto value = [this](const char* name, int left, int top, int width) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setFont(widgets::valueFont());
        widgets::placeTwips(l, left, top, width, kRowHeight);
        return l;
    };
    // These labels hold figures that the composition works out but the dialog does not show. They
    // sit at the origin and stay hidden, yet pull still fills them.
    auto hidden = [&](const char* name) {
        QLabel* l = value(name, 0, 0, 600);
        l->hide();
        return l;
    };

    caption(QStringLiteral("Outer Box:"), kLeftCaption, rowTop(0), 1620);
    lblOuterBox = value("lblOuterBox", kLeftValue, rowTop(0), 1200);
    caption(QStringLiteral("Carton Code:"), kLeftCaption, rowTop(1), 1620);
    txtCartonCode = new QLineEdit(this);
    txtCartonCode->setObjectName(QStringLiteral("txtCartonCode"));
    widgets::placeTwips(txtCartonCode, kLeftValue, rowTop(1), 1320, kRowHeight);
    imgFind0 = widgets::findPicture(this, QStringLiteral("imgFind(0)"), txtCartonCode, QStringLiteral("Carton Code"));
    widgets::placeTwips(imgFind0, kLeftValue + 1380, rowTop(1), 315, kRowHeight);
    caption(QStringLiteral("Total Inner Cartons:"), kLeftCaption, rowTop(2), 1620);
    lblTotalInnerCartons = value("lblTotalInnerCartons", kLeftValue, rowTop(2), 1200);
    caption(QStringLiteral("Empty Box:"), kLeftCaption, rowTop(3), 1620);
    txtEmptyBox = new QLineEdit(this);
    txtEmptyBox->setObjectName(QStringLiteral("txtEmptyBox"));
    widgets::placeTwips(txtEmptyBox, kLeftValue, rowTop(3), 1320, kRowHeight);
    caption(QStringLiteral("Ship Lot:"), kLeftCaption, rowTop(4), 1620);
    cboShipLot = new QComboBox(this);
    cboShipLot->setObjectName(QStringLiteral("cboShipLot"));
    cboShipLot->setEditable(true);
    cboShipLot->setInsertPolicy(QComboBox::NoInsert);
    cboShipLot->setCompleter(nullptr); // a typed lot stays as typed
    widgets::placeTwips(cboShipLot, kLeftValue, rowTop(4), 1695, 315);

    caption(QStringLiteral("Ship Qty:"), kRightCaption, rowTop(0), 1440);
    lblTotalTransferQty = value("lblTotalTransferQty", kRightValue, rowTop(0), 960);
    caption(QStringLiteral("Balance Qty:"), kRightCaption, rowTop(1), 1440);
    lblBalanceQty = value("lblBalanceQty", kRightValue, rowTop(1), 960);
    caption(QStringLiteral("Bal. Inner Cartons:"), kRightCaption, rowTop(2), 1440);
    lblBalInnerCartons = value("lblBalInnerCartons", kRightValue, rowTop(2), 960);

    lblInnerCartonsUsed = hidden("lblInnerCartonsUsed");
    lblInnerBoxQty = hidden("lblInnerBoxQty");
    lblCustLot = hidden("lblCustLot");
    lblLength = hidden("lblLength");
    lblHeight = hidden("lblHeight");
    lblWidth = hidden("lblWidth");
    lblVolumeWeight = hidden("lblVolumeWeight");

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    widgets::placeTwips(OKButton, kRightCaption, rowTop(3) + 60, 1215, 375);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    widgets::placeTwips(CancelButton, kRightCaption + 1320, rowTop(3) + 60, 1215, 375);
    // Neither button is default or auto-default, so Enter never presses OK or Cancel.
    for (QPushButton* b : {OKButton, CancelButton}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // The three entries are tied to the column definitions of the registered schema that bear
    // these names; the lot's line edit stands for the combo.
    limitToColumns(registerSchema, QStringLiteral("tQA2_PACKING_ADVICE_DETAILS2"),
                   {{txtCartonCode, "carton_code"}, {txtEmptyBox, "empty_box"}, {cboShipLot->lineEdit(), "ship_lot_no"}});

    const QList<QWidget*> order{txtCartonCode, txtEmptyBox, cboShipLot, OKButton, CancelButton};
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Enter is no Tab here; Tab moves on and runs the checks.
    widgets::ValidatedField::attach(txtCartonCode, [this] { return cartonCheck(); });
    widgets::ValidatedField::attach(txtEmptyBox, [this] { return emptyBoxCheck(); });
    // The ship lot check: push, ShipLotLeft, pull, and then the result mapped to the field's
    // outcome. Refused keeps the focus on the lot. CartonFirst passes but names txtCartonCode as
    // where the focus goes. Pass returns the default outcome. alsoReads lists the carton code box
    // as an input that this check reads.
    widgets::ValidatedField::attachRouted(cboShipLot, [this] {
        push();
        OuterBoxComposition::LotCheck check = OuterBoxComposition::LotCheck::Pass;
        // The figures it empties are gone before it speaks.
        guardedShowingFilledFirst(ctx_, [this] { pull(); }, [&] { check = box_.ShipLotLeft(); });
        pull();
        switch (check) {
        case OuterBoxComposition::LotCheck::Refused:
            return widgets::ValidatedField::Outcome{false};
        case OuterBoxComposition::LotCheck::CartonFirst:
            // Not taken: the lot is read once a carton is chosen.
            return widgets::ValidatedField::Outcome{true, txtCartonCode, true, false};
        case OuterBoxComposition::LotCheck::Pass:
            break;
        }
        return widgets::ValidatedField::Outcome{};
    })->alsoReads({txtCartonCode});
    // A lot picked from the list shows its share at once.
    packing_advice::onListChoice(cboShipLot, [this](int) { lotChosen(); });
    widgets::ValidatedField::onClick(OKButton, [this] { OKButton_Click(); });
    widgets::ValidatedField::onClick(CancelButton, [this] { CancelButton_Click(); });
    connect(imgFind0, &QToolButton::clicked, this, [this] { imgFind_Click(); });
    // The lot list follows the grid whenever the dialog becomes active.
    activation_ = widgets::ActivationStep::attach(this, [this] { listLots(); });
    // The first pull shows the outer box number and the empty entries of the new composition.
    pull();
}

// currentText is read, so a typed lot that is not in the list counts as well.
void frmPackingAdviceDetails4::push()
{
    box_.cartonCode = txtCartonCode->text();
    box_.emptyBox = txtEmptyBox->text();
    box_.shipLot = cboShipLot->currentText();
}

void frmPackingAdviceDetails4::pull()
{
    lblOuterBox->setText(box_.outerBox);
    showText(txtCartonCode, box_.cartonCode);
    lblTotalInnerCartons->setText(box_.totalInnerCartons);
    showText(txtEmptyBox, box_.emptyBox);
    {
        // Signals are blocked so that the refill and the text set here do not count as a list
        // choice and do not set off the lot check.
        const QSignalBlocker block(cboShipLot);
        QStringList items;
        for (int i = 0; i < cboShipLot->count(); ++i)
            items << cboShipLot->itemText(i);
        // The items are only replaced when the list differs, so an unchanged list is left as it
        // stands.
        if (items != box_.shipLots) {
            cboShipLot->clear();
            cboShipLot->addItems(box_.shipLots);
        }
        showComboText(cboShipLot, box_.shipLot);
    }
    lblTotalTransferQty->setText(box_.totalTransferQty);
    lblBalanceQty->setText(box_.balanceQty);
    lblBalInnerCartons->setText(box_.balInnerCartons);
    lblInnerCartonsUsed->setText(box_.innerCartonsUsed);
    lblInnerBoxQty->setText(box_.innerBoxQty);
    lblCustLot->setText(box_.custLot);
    lblLength->setText(box_.length);
    lblHeight->setText(box_.height);
    lblWidth->setText(box_.width);
    lblVolumeWeight->setText(box_.volumeWeight);
}

void frmPackingAdviceDetails4::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    activation_->shown();
    // The dialog always opens with the focus on the carton code.
    txtCartonCode->setFocus();
}

void frmPackingAdviceDetails4::listLots()
{
    push();
    // LoadShipLots works the list out again from the window's rows, so rows added or removed since
    // the last activation are reflected.
    guarded(ctx_, [this] { box_.LoadShipLots(); });
    pull();
}

bool frmPackingAdviceDetails4::cartonCheck()
{
    push();
    bool pass = true;
    // pass starts true and stays true unless the step sets it, so a step that never gets to return
    // lets the field go.
    guarded(ctx_, [&] { pass = box_.CartonCodeLeft(); });
    pull();
    return pass;
}

bool frmPackingAdviceDetails4::emptyBoxCheck()
{
    push();
    bool pass = true;
    guarded(ctx_, [&] { pass = box_.EmptyBoxLeft(); });
    pull();
    return pass;
}

void frmPackingAdviceDetails4::lotChosen()
{
    // Without a carton, leaving the list says so once.
    if (txtCartonCode->text().trimmed().isEmpty())
        return;
    // The lot's own check: a lot that passed it is not looked up again when
    // the list is left.
    widgets::ValidatedField::of(cboShipLot)->validate();
}

void frmPackingAdviceDetails4::imgFind_Click()
{
    push();
    guarded(ctx_, [this] {
        // The search is narrowed to the composition's pack method and customer. An empty pick
        // leaves the carton as it was, because CartonPicked ignores it.
        box_.CartonPicked(FindCartonCode(ctx_, this, box_.PackMethod, box_.CustCode, QString()));
    });
    pull();
}

void frmPackingAdviceDetails4::OKButton_Click()
{
    push();
    OuterBoxComposition::Added added = OuterBoxComposition::Added::Refused;
    guarded(ctx_, [&] { added = box_.Ok(); });
    pull();
    // Refused puts the focus back on the lot. SameBox also returns to the lot for the box's next
    // share. NextBox starts the new box at its carton.
    switch (added) {
    case OuterBoxComposition::Added::Refused:
        cboShipLot->setFocus();
        return;
    case OuterBoxComposition::Added::SameBox:
        cboShipLot->setFocus();
        break;
    case OuterBoxComposition::Added::NextBox:
        txtCartonCode->setFocus();
        break;
    }
    // Reached only for SameBox and NextBox, so the window redraws only when a row was appended.
    emit rowAdded();
}

void frmPackingAdviceDetails4::CancelButton_Click()
{
    push();
    // ClearDialog leaves the outer box number alone, so Cancel restarts the same box and keeps the
    // dialog open.
    box_.ClearDialog();
    pull();
    txtCartonCode->setFocus();
}

} // namespace vesk::packing_advice_pl
