/*
 * Builds the sign-in window as a fixed-size top-level widget centred on the primary screen, with a
 * logo drawn in code. OK, or Return in the password box, calls signIn, which checks the login id
 * and password through checkSignIn inside guarded. A success stores the login id and its rights in
 * the app state, clears the boxes, hides the window and emits signedIn. Closing the window, Cancel
 * included, emits cancelled.
 */
#include "frame/frmLogin.h"

#include "frame/app_state.h"
#include "frame/guard.h"
#include "frame/sign_in.h"
#include "frame/user_store.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/twips.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace vesk {

namespace {

// The logo is painted at runtime: a 96-pixel transparent square holding a green rounded square
// with white bold text, so no image file is needed.
QPixmap logo()
{
    QPixmap pm(96, 96);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 102, 51));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(4, 4, 88, 88, 12, 12);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Liberation Sans"), 22, QFont::Bold);
    p.setFont(f);
    p.drawText(QRect(4, 4, 88, 88), Qt::AlignCenter, QStringLiteral("QEL"));
    return pm;
}

} // namespace

// A QWidget with dialog flags, not a QDialog: there is no exec or accept, and the window shows
// only a title and a close button.
frmLogin::frmLogin(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , ctx_(ctx)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("QEL VESK - LOGIN"));
    setFixedSize(widgets::twipsSize(6870, 3195));

    auto* picture = new QLabel(this);
    picture->setPixmap(logo());
    auto* title = new QLabel(QStringLiteral("QELM VESK"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));

    txtLoginId = new QLineEdit(this);
    txtLoginId->setObjectName(QStringLiteral("txtLoginId"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("CANCEL"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    // The inner grid has no parent of its own; it is adopted when added to the outer layout.
    auto* fields = new QGridLayout;
    fields->addWidget(title, 0, 0, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("LOGIN ID:"), this), 1, 0);
    fields->addWidget(txtLoginId, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("PASSWORD:"), this), 2, 0);
    fields->addWidget(txtPassword, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    fields->addLayout(buttons, 3, 0, 1, 2);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(fields, 1);

    setTabOrder(txtLoginId, txtPassword);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    widgets::selectAllOnFocus(txtLoginId);
    widgets::selectAllOnFocus(txtPassword);
    widgets::EnterAsTab::install(this);

    connect(cmdOK, &QPushButton::clicked, this, [this] { signIn(); });
    // Return in the password box signs in just as OK does.
    connect(txtPassword, &QLineEdit::returnPressed, this, [this] { signIn(); });
    // Cancel goes through close(), so closeEvent emits cancelled.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { close(); });

    // Moving by the difference of the two centres centres the window's fixed rect on the available
    // area; with no primary screen it stays where it was placed.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

bool frmLogin::signIn()
{
    // success carries the result out of the lambda, so hiding and signedIn run after guarded
    // returns; anything thrown by receivers of signedIn is not caught by this guard.
    bool success = false;
    guarded(ctx_, [&] {
        UserStore store(ctx_.db);
        // The login id is read once and used for the check, the rights and the app state alike.
        const QString loginId = txtLoginId->text();
        switch (checkSignIn(store, loginId, txtPassword->text())) {
        // An inactive login gets a message, and both boxes keep their text.
        case SignInResult::Inactive:
            ctx_.messages.show(texts::inactiveLogin, widgets::Icon::Information);
            return;
        case SignInResult::Invalid:
            ctx_.messages.show(texts::invalidPassword, widgets::Icon::Information);
            txtPassword->setFocus();
            // The wrong password is selected, so retyping replaces it.
            widgets::SelectAllText(txtPassword);
            return;
        case SignInResult::Success:
            break;
        }
        // Rights are fetched before the app state changes; if fetching throws, the state still
        // holds the previous user.
        const QString rights = store.GetUserRights(loginId);
        ctx_.state.loginId = loginId;
        ctx_.state.userRights = rights;
        // The boxes are emptied and focus returns to the login id, ready for the next sign-in when
        // the window is shown again.
        txtLoginId->clear();
        txtPassword->clear();
        txtLoginId->setFocus();
        success = true;
    });
    if (success) {
        hide();
        emit signedIn();
    }
    return success;
}

void frmLogin::closeEvent(QCloseEvent* event)
{
    // Unloading the sign-in window ends the program.
    event->accept();
    // Every close that reaches closeEvent emits cancelled; hide() after a sign-in does not.
    emit cancelled();
}

} // namespace vesk
