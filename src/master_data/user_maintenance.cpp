/*
 * Holds the checks and the SQL behind the user window. checkUserEntry refuses the administrator,
 * an empty login id and unequal password boxes before SaveUser writes anything. SaveUser then
 * picks update or insert by looking the login id up inside its transaction. The search drops the
 * administrator's row from its result, and the check refuses saving it.
 */
#include "master_data/user_maintenance.h"

#include "frame/passwords.h"

namespace vesk {

namespace {

QString withoutTrailingBlanks(QString s)
{
    // Only trailing whitespace goes: "ab  " becomes "ab", while " ab" keeps its leading blank.
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// Names seven rights columns; SaveUser binds the ACL flags in this same order.
const QString kAclColumns = QStringLiteral("ACL1, ACL2, ACL3, ACL4, ACL5, ACL6, ACL7");

} // namespace

bool isSystemUserId(const QString& loginId)
{
    return rights::isAdministrator(withoutTrailingBlanks(loginId));
}

std::optional<SaveUserResult> checkUserEntry(const UserEntry& entry)
{
    // The administrator is tested first, so its row is refused even when the passwords differ.
    if (isSystemUserId(entry.loginId))
        return SaveUserResult::SystemUser;
    // A login id of blanks only counts as empty.
    if (entry.loginId.trimmed().isEmpty())
        return SaveUserResult::EmptyLoginId;
    if (entry.password != entry.confirmPassword)
        return SaveUserResult::PasswordMismatch;
    return std::nullopt;
}

db::RowSet UserMaintenanceStore::SearchUsers(const UserCriteria& c)
{
    // "1 = 1" lets every criterion be appended as " AND ..." whether or not another came before
    // it.
    QString sql = QStringLiteral("SELECT LOGIN_ID, NAME, IS_ACTIVE FROM tSYS_USER_LOGIN WHERE 1 = 1");
    db::Params params;
    if (!c.loginId.isEmpty()) {
        // Criteria are lower bounds, not patterns: typing "M" lists every login id from "M" on in
        // the database's ordering.
        sql += QStringLiteral(" AND LOGIN_ID >= ?");
        params << c.loginId;
    }
    if (!c.name.isEmpty()) {
        sql += QStringLiteral(" AND NAME >= ?");
        params << c.name;
    }
    if (c.isActive == QLatin1String("YES")) {
        sql += QStringLiteral(" AND IS_ACTIVE = ?");
        params << 1;
    } else if (c.isActive == QLatin1String("NO")) {
        sql += QStringLiteral(" AND IS_ACTIVE = ?");
        params << 0;
    }
    sql += QStringLiteral(" ORDER BY NAME");
    const db::RowSet all = db_.query(sql, params);
    db::RowSet listed(all.columns());
    // The administrator's row is dropped here, after the query, so the result keeps the query's
    // columns and its order by name.
    for (int i = 0; i < all.size(); ++i) {
        if (!rights::isAdministrator(all.text(i, QStringLiteral("LOGIN_ID"))))
            listed.addRow(all.row(i));
    }
    return listed;
}

std::optional<UserRecord> UserMaintenanceStore::GetUser(const QString& loginId)
{
    const db::RowSet rs = db_.query(
        QStringLiteral("SELECT LOGIN_ID, NAME, IS_ACTIVE, %1 FROM tSYS_USER_LOGIN WHERE LOGIN_ID = ?").arg(kAclColumns),
        {loginId});
    if (rs.isEmpty())
        return std::nullopt;
    UserRecord u;
    u.loginId = rs.text(0, QStringLiteral("LOGIN_ID"));
    u.name = rs.text(0, QStringLiteral("NAME"));
    u.active = rs.value(0, QStringLiteral("IS_ACTIVE")).toBool(); // Null unchecks
    // Right i comes from column ACL(i+1); a Null or 0 unchecks it.
    for (int i = 0; i < rights::kRightCount; ++i)
        u.acl[i] = rs.value(0, QStringLiteral("ACL%1").arg(i + 1)).toBool();
    return u;
}

bool UserMaintenanceStore::UserExists(const QString& loginId)
{
    return db_.hasRow(QStringLiteral("FROM tSYS_USER_LOGIN WHERE LOGIN_ID = ?"), {loginId});
}

SaveUserResult UserMaintenanceStore::SaveUser(const UserEntry& e)
{
    if (const auto refused = checkUserEntry(e))
        return *refused;
    db::Params acl;
    for (bool a : e.acl)
        acl << (a ? 1 : 0);

    // The existence check runs inside the transaction, so the choice of UPDATE or INSERT and the
    // write belong together.
    db::Transaction tx(db_);
    const bool exists = UserExists(e.loginId);
    if (exists) {
        db::Params p{e.loginId, e.name, e.active ? 1 : 0};
        // Parameters follow the placeholders in order: login id, name, active flag, the rights,
        // the optional password hash and last the login id of the WHERE.
        p += acl;
        QString sql = QStringLiteral("UPDATE tSYS_USER_LOGIN SET LOGIN_ID = ?, NAME = ?, IS_ACTIVE = ?, ACL1 = ?, ACL2 = ?, "
                                     "ACL3 = ?, ACL4 = ?, ACL5 = ?, ACL6 = ?, ACL7 = ?");
        if (!e.password.isEmpty()) {
            sql += QStringLiteral(", PASSWORD = ?");
            p << passwords::hash(e.password);
        }
        sql += QStringLiteral(" WHERE LOGIN_ID = ?");
        p << e.loginId;
        db_.exec(sql, p);
    } else {
        db::Params p{e.loginId, e.name, passwords::hash(e.password), e.active ? 1 : 0};
        p += acl;
        db_.exec(QStringLiteral("INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, NAME, PASSWORD, IS_ACTIVE, %1) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                     .arg(kAclColumns),
                 p);
    }
    tx.commit();
    return exists ? SaveUserResult::Updated : SaveUserResult::Added;
}

void UserMaintenanceStore::DeleteUser(const QString& loginId)
{
    db_.exec(QStringLiteral("DELETE FROM tSYS_USER_LOGIN WHERE LOGIN_ID = ?"), {loginId});
}

} // namespace vesk
