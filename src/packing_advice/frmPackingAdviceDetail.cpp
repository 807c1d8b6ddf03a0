/*
 * Builds the inner-carton dialog from caption and value rows at fixed twip positions and keeps it
 * in step with an InnerCartonEntry. push copies the typed texts into the entry, an entry method
 * runs inside guarded, and pull copies the entry back into the widgets; each handler follows that
 * order. The lot is a combo box in the dialog by ship request and a line edit in the manual one,
 * and lotField returns whichever exists. The entry is opened only on the first show. NEXT INNER
 * CTNS and every way of closing go through the entry, which decides where the focus goes and
 * whether the dialog may close. The two subclasses differ only in their object name.
 */
#include "packing_advice/frmPackingAdviceDetail.h"

#include "frame/app_state.h"
#include "frame/column_limits.h"
#include "frame/edition.h"
#include "frame/guard.h"
#include "packing_advice/advice_session.h"
#include "packing_advice/list_choice.h"
#include "packing_advice/schema.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/twips.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vesk::packing_advice {

namespace {

constexpr int kCaptionLeft = 120;
constexpr int kValueLeft = 2040;
constexpr int kRowHeight = 285;

// Rows start at 120 twips and are 360 twips apart, so row 4 starts at 120 + 4 * 360 = 1560.
int rowTop(int row)
{
    return 120 + row * 360;
}

QLabel* caption(QWidget* parent, const QString& text, int row)
{
    auto* l = new QLabel(text, parent);
    widgets::placeTwips(l, kCaptionLeft, rowTop(row), 1800, kRowHeight);
    return l;
}

QLineEdit* field(QWidget* parent, const QString& name, int row)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    widgets::placeTwips(e, kValueLeft, rowTop(row), 2520, kRowHeight);
    widgets::selectAllOnFocus(e);
    return e;
}

// Values shown in bold labels are filled only by pull, never typed.
QLabel* value(QWidget* parent, const QString& name, int row)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    widgets::placeTwips(l, kValueLeft, rowTop(row), 2520, kRowHeight);
    return l;
}

} // namespace

InnerCartonDialog::InnerCartonDialog(AdviceSession& advice, int outerBox, const QString& objectName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , ctx_(advice.context())
    , entry_(advice, outerBox)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("QEL VESK - Packing Advice"));
    setFixedSize(widgets::twipsSize(4860, 3870 - 405)); // the designed size less its title bar
    // Read once: it decides which lot widget is built, so exactly one of cboAssemSubLot and
    // txtAssemSubLot is non-null for the dialog's life.
    const bool manual = entry_.isManual();

    caption(this, QStringLiteral("OUTER BOX:"), 0);
    lblOuterBox = value(this, QStringLiteral("lblOuterBox"), 0);
    caption(this, QStringLiteral("FROM INNER CTNS:"), 1);
    txtFromInnerCtns = field(this, QStringLiteral("txtFromInnerCtns"), 1);
    caption(this, QStringLiteral("TO INNER CTNS:"), 2);
    txtToInnerCtns = field(this, QStringLiteral("txtToInnerCtns"), 2);
    caption(this, QStringLiteral("EMPTY:"), 3);
    txtEmpty = field(this, QStringLiteral("txtEmpty"), 3);
    caption(this, QStringLiteral("ASSEM SUB LOT#:"), 4);
    if (manual) {
        txtAssemSubLot = new QLineEdit(this);
        txtAssemSubLot->setObjectName(QStringLiteral("txtAssemSubLot"));
        widgets::placeTwips(txtAssemSubLot, kValueLeft, rowTop(4), 2520, kRowHeight);
    } else {
        cboAssemSubLot = new QComboBox(this);
        cboAssemSubLot->setObjectName(QStringLiteral("cboAssemSubLot"));
        cboAssemSubLot->setEditable(true);
        // With NoInsert a typed lot is never added to the list, so the items keep matching
        // entry_.lotList, which pull compares them with.
        cboAssemSubLot->setInsertPolicy(QComboBox::NoInsert);
        cboAssemSubLot->setCompleter(nullptr); // a typed lot stays as typed
        widgets::placeTwips(cboAssemSubLot, kValueLeft, rowTop(4), 2520, 315);
        // A lot picked from the list; typing looks nothing up.
        onListChoice(cboAssemSubLot, [this](int index) {
            // Pushing first stores the other typed fields in the entry; otherwise the pull below
            // would overwrite them with the entry's older values.
            push();
            const QString lot = cboAssemSubLot->itemText(index);
            guarded(ctx_, [&] { entry_.LotChosen(lot); });
            pull();
        });
    }
    caption(this, QStringLiteral("QTY:"), 5);
    txtQty = field(this, QStringLiteral("txtQty"), 5);
    caption(this, QStringLiteral("LOCATION:"), 6);
    lblLocation = value(this, QStringLiteral("lblLocation"), 6);
    // Without this row lblCOOBox stays null, which is why pull checks it before writing the COO.
    if (!manual && ctx_.edition.cooRules.enabled) {
        caption(this, QStringLiteral("COO:"), 7);
        lblCOOBox = value(this, QStringLiteral("lblCOOBox"), 7);
    }

    cmdNextInnerCtns = new QPushButton(QStringLiteral("NEXT INNER CTNS"), this);
    cmdNextInnerCtns->setObjectName(QStringLiteral("cmdNextInnerCtns"));
    widgets::placeTwips(cmdNextInnerCtns, 840, 3000, 1800, 375);
    cmdCancel = new QPushButton(QStringLiteral("CANCEL"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    widgets::placeTwips(cmdCancel, 2760, 3000, 1215, 375);
    // Neither button is a default button, so Enter in a field does not press NEXT INNER CTNS or
    // CANCEL.
    for (QPushButton* b : {cmdNextInnerCtns, cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // The lot's column is tied to the combo's inner line edit in the ship-request dialog and to
    // the plain line edit in the manual one.
    limitToColumns(registerSchema, QStringLiteral("tQA2_PACKING_ADVICE_DETAILS"),
                   {{txtFromInnerCtns, "FR_INNER_CTNS"}, {txtToInnerCtns, "TO_INNER_CTNS"}, {txtEmpty, "EMPTY"},
                    {manual ? txtAssemSubLot : cboAssemSubLot->lineEdit(), "LOT_NO"}});

    // Tab runs through the fields and then to the buttons; lotField supplies whichever lot widget
    // this dialog has.
    QList<QWidget*> order{txtFromInnerCtns, txtToInnerCtns, txtEmpty, lotField(), txtQty, cmdNextInnerCtns, cmdCancel};
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(cmdNextInnerCtns, &QPushButton::clicked, this, &InnerCartonDialog::cmdNextInnerCtns_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &InnerCartonDialog::reject);
    // The filter lets the manual dialog look up the location when QTY gains focus.
    txtQty->installEventFilter(this);
    widgets::EnterAsTab::install(this);
    // This first pull shows the outer box number; the lot list and FROM are filled by Open on the
    // first show.
    pull();
}

InnerCartonDialog::~InnerCartonDialog() = default;

QWidget* InnerCartonDialog::lotField() const
{
    // The cast is needed because the two operands of the conditional are different pointer types.
    return cboAssemSubLot ? static_cast<QWidget*>(cboAssemSubLot) : txtAssemSubLot;
}

void InnerCartonDialog::push()
{
    entry_.from = txtFromInnerCtns->text();
    entry_.to = txtToInnerCtns->text();
    entry_.empty = txtEmpty->text();
    // currentText also returns a typed lot that is not in the list.
    entry_.lot = cboAssemSubLot ? cboAssemSubLot->currentText() : txtAssemSubLot->text();
    entry_.qty = txtQty->text();
}

void InnerCartonDialog::pull()
{
    lblOuterBox->setText(entry_.outerBox);
    showText(txtFromInnerCtns, entry_.from);
    showText(txtToInnerCtns, entry_.to);
    showText(txtEmpty, entry_.empty);
    if (cboAssemSubLot) {
        // Blocking signals keeps the refill and the index change from emitting the combo's
        // signals.
        const QSignalBlocker block(cboAssemSubLot);
        QStringList items;
        for (int i = 0; i < cboAssemSubLot->count(); ++i)
            items << cboAssemSubLot->itemText(i);
        // The list is rebuilt only when it differs, so an unchanged list keeps its current entry
        // and the place the arrow keys reached.
        if (items != entry_.lotList) {
            cboAssemSubLot->clear();
            cboAssemSubLot->addItems(entry_.lotList);
        }
        showComboText(cboAssemSubLot, entry_.lot);
    } else {
        showText(txtAssemSubLot, entry_.lot);
    }
    showText(txtQty, entry_.qty);
    lblLocation->setText(entry_.location);
    if (lblCOOBox)
        lblCOOBox->setText(entry_.coo);
}

void InnerCartonDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Open appends the request's lots to lotList, so running it on a second show would list them
    // twice.
    if (opened_)
        return;
    opened_ = true;
    guarded(ctx_, [this] { entry_.Open(); });
    pull();
    txtFromInnerCtns->setFocus();
}

bool InnerCartonDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The manual dialog looks the typed lot's location up on entering QTY.
    if (watched == txtQty && event->type() == QEvent::FocusIn && entry_.isManual()) {
        // Pushing puts the typed lot into the entry before its location is looked up.
        push();
        guarded(ctx_, [this] { entry_.QtyEntered(); });
        // Only the location label is refreshed, so the other fields keep their text and cursor;
        // the base filter still receives the event.
        lblLocation->setText(entry_.location);
    }
    return QDialog::eventFilter(watched, event);
}

void InnerCartonDialog::cmdNextInnerCtns_Click()
{
    push();
    // Stay is the focus used when the guarded call does not set one.
    InnerCartonEntry::Focus focus = InnerCartonEntry::Focus::Stay;
    guarded(ctx_, [&] { focus = entry_.NextInnerCtns(); });
    // The pull comes before the focus change so the cleared fields already show when focus lands.
    pull();
    switch (focus) {
    case InnerCartonEntry::Focus::From:
        txtFromInnerCtns->setFocus();
        break;
    case InnerCartonEntry::Focus::Empty:
        txtEmpty->setFocus();
        break;
    case InnerCartonEntry::Focus::Qty:
        txtQty->setFocus();
        // QTY's text is selected so the clerk can type a new quantity straight over it.
        txtQty->selectAll();
        break;
    case InnerCartonEntry::Focus::Stay:
        break;
    }
}

void InnerCartonDialog::reject()
{
    // Pushing lets MayClose judge the lot as it is now shown, including a typed one.
    push();
    bool mayClose = true;
    // A failing database does not hold the dialog open.
    guarded(ctx_, [&] { mayClose = entry_.MayClose(); });
    if (mayClose)
        QDialog::reject();
    else
        txtFromInnerCtns->setFocus();
}

// Only the object name sets the two dialogs apart; the manual or ship-request behaviour comes from
// the session the entry uses.
frmPackingAdviceDetail::frmPackingAdviceDetail(AdviceSession& advice, int outerBox, QWidget* parent)
    : InnerCartonDialog(advice, outerBox, QStringLiteral("frmPackingAdviceDetail"), parent)
{
}

frmPackingAdviceDetail2::frmPackingAdviceDetail2(AdviceSession& advice, int outerBox, QWidget* parent)
    : InnerCartonDialog(advice, outerBox, QStringLiteral("frmPackingAdviceDetail2"), parent)
{
}

} // namespace vesk::packing_advice
