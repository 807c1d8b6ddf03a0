/*
 * The user master window. It has a search frame above the user grid and an entry of login id,
 * name, password pair, active flag and one checkbox per right. Its MasterWindow overrides go
 * through UserMaintenanceStore. loadedUser_ holds the login id whose figures are on show:
 * loadRecord sets it, and emptyUserFigures clears it. Leaving the login id box reloads the current
 * grid row through cmdEdit_Click unless the box holds the administrator's login id.
 */
#include "master_data/frmUser.h"

#include "frame/app_state.h"
#include "frame/column_limits.h"
#include "frame/guard.h"
#include "frame/schema.h"
#include "master_data/user_maintenance.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/validated_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vesk {

frmUser::frmUser(AppContext& ctx, QWidget* parent)
    : MasterWindow(ctx, QStringLiteral("frmUser"), QStringLiteral("QEL VESK - USER"), parent)
{
    // List tab: criteria above the grid.
    Frame1 = new QGroupBox;
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setMinimumHeight(widgets::twipsToPixels(1455));
    txtCriteria1 = entryBox("txtCriteria1", true);
    txtCriteria2 = entryBox("txtCriteria2", true);
    cboIsActive = new QComboBox;
    cboIsActive->setObjectName(QStringLiteral("cboIsActive"));
    cboIsActive->setEditable(true);
    cboIsActive->setInsertPolicy(QComboBox::NoInsert);
    cboIsActive->addItems({QStringLiteral("ALL"), QStringLiteral("YES"), QStringLiteral("NO")});
    // Starts at ALL, and loadList passes the current text to SearchUsers as it stands, typed text
    // included.
    cboIsActive->setEditText(QStringLiteral("ALL"));
    cmdSearch = new QPushButton(QStringLiteral("SEARCH"));
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdClear = new QPushButton(QStringLiteral("CLEAR"));
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    auto* criteria = new QGridLayout(Frame1);
    criteria->addWidget(new QLabel(QStringLiteral("LOGIN ID:")), 0, 0);
    criteria->addWidget(txtCriteria1, 0, 1);
    criteria->addWidget(new QLabel(QStringLiteral("NAME:")), 1, 0);
    criteria->addWidget(txtCriteria2, 1, 1);
    criteria->addWidget(new QLabel(QStringLiteral("IS ACTIVE:")), 2, 0);
    criteria->addWidget(cboIsActive, 2, 1);
    criteria->addWidget(cmdSearch, 0, 2);
    criteria->addWidget(cmdClear, 1, 2);
    criteria->setColumnStretch(1, 1);
    setListTop(Frame1);
    // Tab order runs down the criteria, then the two buttons, then into the grid.
    setTabOrder(txtCriteria1, txtCriteria2);
    setTabOrder(txtCriteria2, cboIsActive);
    setTabOrder(cboIsActive, cmdSearch);
    setTabOrder(cmdSearch, cmdClear);
    setTabOrder(cmdClear, grid);

    // Captions are set one by one in row 0; column 0 is left without one.
    grid->setCols(4);
    grid->setTextMatrix(0, 1, QStringLiteral("LOGIN ID"));
    grid->setTextMatrix(0, 2, QStringLiteral("NAME"));
    grid->setTextMatrix(0, 3, QStringLiteral("IS ACTIVE"));
    grid->setColWidth(0, 400);
    grid->setColWidth(1, 2000);
    grid->setColWidth(2, 6000);
    grid->autoSizeCol(3);
    grid->setColAlignment(1, widgets::flexAlignLeftCenter);
    grid->setColAlignment(2, widgets::flexAlignLeftCenter);
    grid->setColAlignment(3, widgets::flexAlignCenterCenter);
    setGridHeight(6015);
    grid->setAccessibleName(QStringLiteral("Users"));

    // Entry tab.
    txtLoginId = entryBox("txtLoginId", true);
    txtName = entryBox("txtName", true);
    // A stored password is never shown; an empty box keeps it.
    txtPassword = entryBox("txtPassword", true);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtConfirmPassword = entryBox("txtConfirmPassword", true);
    txtConfirmPassword->setEchoMode(QLineEdit::Password);
    // Only the login id and name are limited from the tSYS_USER_LOGIN schema.
    limitToColumns(frame::registerSchema, QStringLiteral("tSYS_USER_LOGIN"), {{txtLoginId, "LOGIN_ID"}, {txtName, "NAME"}});
    chkIsActive = new QCheckBox(QStringLiteral("IS ACTIVE"));
    chkIsActive->setObjectName(QStringLiteral("chkIsActive"));
    addEntryRow(QStringLiteral("LOGIN ID:"), txtLoginId);
    addEntryRow(QStringLiteral("NAME:"), txtName, 6000);
    addEntryRow(QStringLiteral("PASSWORD:"), txtPassword);
    addEntryRow(QStringLiteral("CONFIRM PASSWORD:"), txtConfirmPassword);
    addEntryRow(QString(), chkIsActive, 0);

    Frame2 = new QGroupBox(QStringLiteral("ACCESS CONTROL LIST"));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* acl = new QGridLayout(Frame2);
    // One checkbox per caption, named chkACL(i). The placement and tab order below address indices
    // 0 to 6.
    for (int i = 0; i < rights::kRightCount; ++i) {
        chkACL[i] = new QCheckBox(QString::fromLatin1(rights::kCaptions[i]), Frame2);
        chkACL[i]->setObjectName(QStringLiteral("chkACL(%1)").arg(i));
    }
    // Left: elements 0, 1, 2, 5; right: 3, 4, 6.
    const int left[] = {0, 1, 2, 5};
    const int right[] = {3, 4, 6};
    for (int r = 0; r < 4; ++r)
        acl->addWidget(chkACL[left[r]], r, 0);
    for (int r = 0; r < 3; ++r)
        acl->addWidget(chkACL[right[r]], r, 1);
    addEntryWidget(Frame2);
    finishLayout();
    // Tab order follows the two columns on screen: down the left (0, 1, 2, 5), then the right (3,
    // 4, 6), ending at cmdSave.
    setTabOrder(chkIsActive, chkACL[0]);
    setTabOrder(chkACL[0], chkACL[1]);
    setTabOrder(chkACL[1], chkACL[2]);
    setTabOrder(chkACL[2], chkACL[5]);
    setTabOrder(chkACL[5], chkACL[3]);
    setTabOrder(chkACL[3], chkACL[4]);
    setTabOrder(chkACL[4], chkACL[6]);
    setTabOrder(chkACL[6], cmdSave);

    widgets::ValidatedField::onClick(cmdSearch, [this] { cmdSearch_Click(); });
    widgets::ValidatedField::onClick(cmdClear, [this] { cmdClear_Click(); });
    widgets::ValidatedField::attach(txtLoginId, [this] { return txtLoginId_Validate(); });
    // The window opens with an empty entry. Unlike the carton and quantity windows, the
    // constructor loads no list; the grid stays empty until SEARCH.
    ClearUserEntry();
}

void frmUser::cmdSearch_Click()
{
    // loadList reads the criteria boxes again on each call.
    guarded(ctx_, [this] { loadList(); });
}

void frmUser::loadList()
{
    UserCriteria c{txtCriteria1->text(), txtCriteria2->text(), cboIsActive->currentText()};
    const db::RowSet rs = UserMaintenanceStore(ctx_.db).SearchUsers(c);
    grid->clearRows();
    for (int i = 0; i < rs.size(); ++i) {
        // IS_ACTIVE goes to the grid as a bool, or as an empty value when the column is Null, so a
        // missing flag is not shown as false.
        grid->addRow(QVariantList{QVariant(), rs.value(i, QStringLiteral("LOGIN_ID")), rs.value(i, QStringLiteral("NAME")),
                                  rs.value(i, QStringLiteral("IS_ACTIVE")).isNull()
                                      ? QVariant()
                                      : QVariant(rs.value(i, QStringLiteral("IS_ACTIVE")).toBool())});
    }
}

void frmUser::cmdClear_Click()
{
    // CLEAR resets only the criteria; the grid rows and the entry stay as they are.
    txtCriteria1->clear();
    txtCriteria2->clear();
    cboIsActive->setEditText(QStringLiteral("ALL"));
    txtCriteria1->setFocus();
}

void frmUser::ClearUserEntry()
{
    txtLoginId->clear();
    // emptyUserFigures leaves the login id alone, so a failed load can empty the figures without
    // touching what is typed there.
    emptyUserFigures();
    txtLoginId->setFocus();
}

void frmUser::emptyUserFigures()
{
    txtName->clear();
    txtPassword->clear();
    txtConfirmPassword->clear();
    // A new entry defaults to active with every right unchecked.
    chkIsActive->setChecked(true);
    for (QCheckBox* c : chkACL)
        c->setChecked(false);
    // With no loaded user, a later failed load empties nothing.
    loadedUser_.reset();
}

void frmUser::onAdd()
{
    ClearUserEntry();
    txtCriteria1->clear();
    txtCriteria2->clear();
    cboIsActive->setEditText(QStringLiteral("ALL"));
    // ADD also empties the criteria and the grid, so canEdit is false until the next search.
    grid->clearRows();
    txtLoginId->setFocus();
}

bool frmUser::canEdit() const
{
    // EDIT is offered only while the grid has data rows.
    return grid->dataRowCount() > 0;
}

void frmUser::loadRecord(const QString& key)
{
    std::optional<UserRecord> user;
    try {
        user = UserMaintenanceStore(ctx_.db).GetUser(key);
    } catch (...) {
        // A load that could not finish leaves no user's figures beside
        // another login id: SAVE would write them under it.
        if (loadedUser_ && *loadedUser_ != txtLoginId->text())
            emptyUserFigures();
        // Example: loadedUser_ is "A" and the box reads "B" when the load throws, so A's name,
        // flag and rights are emptied. If the box still reads "A", they stay. The error is
        // rethrown either way.
        throw;
    }
    if (!user)
        return;
    // The user on show: leaving the login id does not load it again over
    // what is typed in the entry.
    widgets::ValidatedField::putText(txtLoginId, user->loginId);
    txtName->setText(user->name);
    // Both password boxes are emptied on every load.
    txtPassword->clear();
    txtConfirmPassword->clear();
    chkIsActive->setChecked(user->active);
    for (int i = 0; i < rights::kRightCount; ++i)
        chkACL[i]->setChecked(user->acl[i]);
    // Recorded last, once every box holds this user's values.
    loadedUser_ = user->loginId;
}

bool frmUser::txtLoginId_Validate()
{
    // Leaving the login id reloads the user of the list's current row, so
    // an existing user's login id cannot be changed here.
    if (!rights::isAdministrator(txtLoginId->text()))
        cmdEdit_Click();
    // Always true: leaving the box is never blocked.
    return true;
}

bool frmUser::saveRecord()
{
    UserEntry e;
    e.loginId = txtLoginId->text();
    e.name = txtName->text();
    e.password = txtPassword->text();
    e.confirmPassword = txtConfirmPassword->text();
    e.active = chkIsActive->isChecked();
    for (int i = 0; i < rights::kRightCount; ++i)
        e.acl[i] = chkACL[i]->isChecked();
    // The checks for an empty login id, a password mismatch and the system user are made by
    // SaveUser; this method only maps each refusal to its message.
    switch (UserMaintenanceStore(ctx_.db).SaveUser(e)) {
    case SaveUserResult::SystemUser:
        // The SystemUser and PasswordMismatch refusals move no focus; only EmptyLoginId returns
        // focus to the login id.
        ctx_.messages.show(texts::notAllowToEditSystemUser, widgets::Icon::Information);
        return false;
    case SaveUserResult::EmptyLoginId:
        ctx_.messages.show(texts::emptyLoginId, widgets::Icon::Information);
        txtLoginId->setFocus();
        return false;
    case SaveUserResult::PasswordMismatch:
        ctx_.messages.show(texts::userPasswordMismatch, widgets::Icon::Information);
        return false;
    case SaveUserResult::Added:
    case SaveUserResult::Updated:
        break;
    }
    return true;
}

QString frmUser::deleteQuestion() const
{
    return texts::deleteUserQuestion;
}

void frmUser::deleteRecord(const QString& key)
{
    UserMaintenanceStore(ctx_.db).DeleteUser(key);
}

void frmUser::afterCancel()
{
    // After a cancel, focus returns to the first search criterion rather than the entry.
    txtCriteria1->setFocus();
}

} // namespace vesk
