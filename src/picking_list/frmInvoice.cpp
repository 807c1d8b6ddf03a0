#include "picking_list/frmInvoice.h"

#include "frame/app_state.h"
#include "frame/guard.h"
#include "frame/shared_procedures.h"
#include "picking_list/services.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/validated_field.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace vesk::picking_list {

namespace {

constexpr int kRowHeight = 285;
constexpr int kBoxWidth = 3255;

void showText(QLineEdit* e, const QString& text)
{
    // Unchanged text keeps the cursor where the user has it.
    if (e->text() != text)
        e->setText(text);
}

void showText(QComboBox* c, const QString& text)
{
    if (c->currentText() != text)
        c->setEditText(text);
}

} // namespace

frmInvoice::frmInvoice(AppContext& ctx, QWidget* parent)
    : QWidget(parent)
    , ctx_(ctx)
    , session_(ctx)
{
    setObjectName(QStringLiteral("frmInvoice"));
    setWindowTitle(texts::invoiceCaption);
    widgets::resizeTwips(this, 9015, 6315);

    auto caption = [this](const QString& text, int left, int top) {
        auto* l = new QLabel(text, this);
        widgets::placeTwips(l, left, top, 1035, kRowHeight);
        return l;
    };
    auto edit = [this](const char* name, int top, int left = 1200, int width = kBoxWidth) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        widgets::placeTwips(e, left, top, width, kRowHeight);
        return e;
    };
    auto combo = [this](const char* name, int top) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        widgets::placeTwips(c, 1200, top, 1215, kRowHeight);
        return c;
    };

    caption(QStringLiteral("Customer:"), 120, 120);
    cboCustomer = combo("cboCustomer", 120);
    caption(QStringLiteral("Invoice No:"), 4680, 120);
    txtInvoiceNo = edit("txtInvoiceNo", 120, 5640, 2895);
    txtInvoiceNo->setEnabled(false);
    // Invoice No is the plant's to fill: the picture is a Tab stop of its own.
    btnFind = widgets::findPicture(this, QStringLiteral("btnFind"), nullptr, QStringLiteral("Invoice No"));
    widgets::placeTwips(btnFind, 8640, 120, 285, 285);
    caption(QStringLiteral("Cust. Name:"), 120, 480);
    txtCustName = edit("txtCustName", 480);
    // Shown only: Enter passes it by.
    txtCustName->setReadOnly(true);
    txtCustName->setFocusPolicy(Qt::ClickFocus);
    caption(QStringLiteral("Invoice Date:"), 120, 840);
    txtInvoiceDate = edit("txtInvoiceDate", 840);
    txtInvoiceDate->setEnabled(false);
    caption(QStringLiteral("Currency:"), 120, 1200);
    cboCurrency = combo("cboCurrency", 1200);
    caption(QStringLiteral("SOR/DN:"), 120, 1560);
    txtSORDN = edit("txtSORDN", 1560);
    caption(QStringLiteral("Line Item:"), 120, 1920);
    txtLineItem = edit("txtLineItem", 1920);
    QPalette green = txtLineItem->palette();
    green.setColor(QPalette::Base, QColor(192, 255, 192));
    txtLineItem->setPalette(green);
    caption(QStringLiteral("Device Type:"), 120, 2280);
    txtDeviceType = edit("txtDeviceType", 2280);

    auto button = [this](const char* name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        widgets::placeTwips(b, left, 5760, 1215, 375);
        return b;
    };
    cmdOK = button("cmdOK", QStringLiteral("OK"), 2640);
    cmdCancel = button("cmdCancel", QStringLiteral("New"), 3900);
    cmdClose = button("cmdClose", QStringLiteral("Close"), 5160);

    // What the plant's procedures take.
    for (auto [box, width] : {std::pair{cboCustomer->lineEdit(), widths::custId}, {cboCurrency->lineEdit(), widths::currency},
                              {txtSORDN, widths::shipNo}, {txtLineItem, widths::lineItem}, {txtDeviceType, widths::deviceType}})
        box->setMaxLength(width);

    // The find picture last: Enter moving on from field to field never
    // reaches it (Enter on Close closes), Shift+Tab from Customer does.
    const QList<QWidget*> order{cboCustomer, cboCurrency, txtSORDN, txtLineItem, txtDeviceType, cmdOK, cmdCancel, cmdClose, btnFind};
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    widgets::EnterAsTab::install(this);
    // The ship request line is looked up by the customer and the SOR/DN
    // together, after either of them: one check, so that passing through
    // both unchanged looks nothing up and keeps a corrected line item.
    widgets::ValidatedField::attach(cboCustomer, [this] { return cboCustomer_Validate(); });
    widgets::ValidatedField::attach(txtSORDN, [this] { return txtSORDN_Validate(); });
    widgets::ValidatedField::oneCheck({cboCustomer, txtSORDN});
    widgets::ValidatedField::attach(txtDeviceType, [this] { return txtDeviceType_Validate(); });
    // A customer chosen from the list is checked at once: leaving the box
    // then does not fill and look up again. The box also tells a typed
    // customer as chosen once the focus has left it, after its check ran.
    connect(cboCustomer, &QComboBox::activated, this, [this] {
        widgets::ValidatedField* check = widgets::ValidatedField::of(cboCustomer);
        if (!check->isChecked())
            check->validate();
    });
    connect(txtLineItem, &QLineEdit::textChanged, this, [this](const QString& text) { txtLineItem_Change(text); });
    connect(btnFind, &QToolButton::clicked, this, [this] { btnFind_Click(); });
    widgets::ValidatedField::onClick(cmdOK, [this] { cmdOK_Click(); });
    widgets::ValidatedField::onClick(cmdCancel, [this] { cmdCancel_Click(); });
    widgets::ValidatedField::onClick(cmdClose, [this] { close(); });

    guarded(ctx_, [this] { session_.ClearInvoice(); });
    pull();
    guarded(ctx_, [this] { cboCustomer->addItems(CustomerIds(ctx_.db)); });
    cboCustomer->setCurrentIndex(-1);
    cboCustomer->setEditText(QString());
}

frmInvoice::~frmInvoice()
{
    // The customer box tells a typed customer as chosen when it loses the
    // focus, which it does while the window's children go: by then there is
    // no session to fill.
    disconnect(cboCustomer, nullptr, this, nullptr);
}

void frmInvoice::pull()
{
    const InvoiceSession::Fields& f = session_.fields;
    pulling_ = true;
    showText(txtInvoiceNo, f.invoiceNo);
    showText(cboCustomer, f.custId);
    showText(txtCustName, f.custName);
    showText(txtInvoiceDate, f.invoiceDate);
    showText(cboCurrency, f.currency);
    showText(txtSORDN, f.sorDn);
    showText(txtLineItem, session_.lineItem());
    showText(txtDeviceType, f.deviceType);
    cmdOK->setEnabled(session_.okEnabled);
    pulling_ = false;
}

void frmInvoice::push()
{
    InvoiceSession::Fields& f = session_.fields;
    f.custId = cboCustomer->currentText();
    f.custName = txtCustName->text();
    f.currency = cboCurrency->currentText();
    f.sorDn = txtSORDN->text();
    f.deviceType = txtDeviceType->text();
}

void frmInvoice::step(const std::function<void()>& action)
{
    push();
    // What the step fills shows before any message it gives.
    guardedShowingFilledFirst(ctx_, [this] { pull(); }, action);
    pull();
}

void frmInvoice::cboCustomer_Click()
{
    step([this] { session_.CustomerFill(); });
}

bool frmInvoice::cboCustomer_Validate()
{
    cboCustomer_Click();
    // An unknown customer does not hold the focus (a look-up that could not
    // finish does, as every check's).
    return true;
}

bool frmInvoice::txtSORDN_Validate()
{
    step([this] { session_.LookUpShipRequestLine(); });
    return true;
}

void frmInvoice::txtLineItem_Change(const QString& text)
{
    if (pulling_)
        return;
    step([&] { session_.setLineItem(text); });
}

bool frmInvoice::txtDeviceType_Validate()
{
    bool pass = false;
    // A failing look-up keeps the focus too: the box was not checked.
    step([&] { pass = session_.DeviceTypeLeft(); });
    return pass;
}

void frmInvoice::btnFind_Click()
{
    bool shown = false;
    step([&] { shown = session_.InvoicePicked(FindInvoiceNo(ctx_, this, session_.fields.invoiceNo)); });
    // A saved invoice's texts: passing through them looks nothing up.
    if (shown)
        widgets::ValidatedField::filledFromRecord({cboCustomer, txtSORDN, txtDeviceType});
}

void frmInvoice::cmdOK_Click()
{
    step([this] { session_.Ok(); });
}

void frmInvoice::cmdCancel_Click()
{
    guarded(ctx_, [this] { session_.New(); });
    pull();
}

} // namespace vesk::picking_list
