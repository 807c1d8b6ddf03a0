/*
 * Runs every tSYS_USER_LOGIN statement for sign-in through one Database reference. It looks rows
 * up by LOGIN_ID, stores passwords only through passwords::hash, and turns the seven ACL bits into
 * a rights string.
 */
#include "frame/user_store.h"

#include "frame/passwords.h"
#include "platform/db/database.h"

#include <array>

namespace vesk {

bool UserStore::UserExists(const QString& loginId)
{
    // hasRow takes only the FROM and WHERE part of the statement, with the id bound as a
    // parameter.
    return db_.hasRow(QStringLiteral("FROM tSYS_USER_LOGIN WHERE LOGIN_ID = ?"), {loginId});
}

void UserStore::SeedSystemUser(const QString& adminPassword)
{
    // The existence check and the insert run inside one transaction.
    db::Transaction tx(db_);
    if (!UserExists(QStringLiteral("chief"))) {
        // Only four columns are set, so the ACL bits of the seeded row keep their database
        // defaults.
        db_.exec(QStringLiteral("INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, NAME, PASSWORD, IS_ACTIVE) VALUES (?, ?, ?, ?)"),
                 {QStringLiteral("chief"), QStringLiteral("Chief"), passwords::hash(adminPassword), true});
    }
    tx.commit();
}

std::optional<UserStore::Login> UserStore::findLogin(const QString& loginId)
{
    const db::RowSet rs = db_.query(
        QStringLiteral("SELECT LOGIN_ID, PASSWORD, IS_ACTIVE FROM tSYS_USER_LOGIN WHERE LOGIN_ID = ?"), {loginId});
    if (rs.isEmpty())
        return std::nullopt;
    Login l;
    l.loginId = rs.text(0, QStringLiteral("LOGIN_ID"));
    l.password = rs.value(0, QStringLiteral("PASSWORD"));
    const QVariant active = rs.value(0, QStringLiteral("IS_ACTIVE"));
    // For example, Null or 1 gives active, while 0 gives inactive.
    l.active = active.isNull() || active.toBool(); // Null counts as active
    return l;
}

QString UserStore::GetUserRights(const QString& loginId)
{
    const db::RowSet rs = db_.query(
        QStringLiteral("SELECT ACL1, ACL2, ACL3, ACL4, ACL5, ACL6, ACL7 FROM tSYS_USER_LOGIN WHERE LOGIN_ID = ?"), {loginId});
    // An unknown login gives an empty rights string.
    if (rs.isEmpty())
        return QString();
    std::array<QVariant, rights::kRightCount> acl;
    // Columns are read by position, so the SELECT must keep the order ACL1 to ACL7.
    for (int i = 0; i < rights::kRightCount; ++i)
        acl[i] = rs.value(0, i);
    return rights::rightsString(acl);
}

void UserStore::setPassword(const QString& loginId, const QString& newPassword)
{
    // An id with no row updates nothing and raises no error.
    db_.exec(QStringLiteral("UPDATE tSYS_USER_LOGIN SET PASSWORD = ? WHERE LOGIN_ID = ?"), {passwords::hash(newPassword), loginId});
}

} // namespace vesk
