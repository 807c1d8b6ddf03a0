#pragma once

#include "frame/rights.h"
#include "platform/db/database.h"

#include <QString>
#include <array>
#include <optional>

namespace vesk {

// Search criteria of the user list; the texts as typed.
struct UserCriteria {
    QString loginId;   // lower bound of LOGIN_ID
    QString name;      // lower bound of NAME
    QString isActive;  // "YES", "NO", anything else: both
};

struct UserRecord {
    QString loginId;
    QString name;
    bool active = false;
    std::array<bool, rights::kRightCount> acl{};
};

// The entry tab of the user window.
struct UserEntry {
    QString loginId;
    QString name;
    QString password;        // empty on an existing user: keep the stored one
    QString confirmPassword;
    bool active = true;
    std::array<bool, rights::kRightCount> acl{};
};

enum class SaveUserResult { Added, Updated, SystemUser, EmptyLoginId, PasswordMismatch };

namespace texts {
inline const QString notAllowToEditSystemUser = QStringLiteral("You are not allow to edit system user.");
inline const QString userPasswordMismatch
    = QStringLiteral("Invalid password! Please make sure password and confirm password are match.");
inline const QString emptyLoginId = QStringLiteral("Login ID can not be empty.");
inline const QString deleteUserQuestion = QStringLiteral("Are you sure you want to delete this user?");
} // namespace texts

// The login id of the administrator, as the database compares it (any
// letter case, trailing blanks ignored).
bool isSystemUserId(const QString& loginId);

// The checks of SAVE, in order: the administrator, an empty login id, the
// two password boxes. Nothing when the entry may be saved.
std::optional<SaveUserResult> checkUserEntry(const UserEntry& entry);

// The only place with SQL on tSYS_USER_LOGIN for the user window.
class UserMaintenanceStore {
public:
    explicit UserMaintenanceStore(db::Database& db) : db_(db) {}

    // LOGIN_ID, NAME, IS_ACTIVE of the users from the criteria on, by name;
    // the administrator is never listed.
    db::RowSet SearchUsers(const UserCriteria& criteria);
    std::optional<UserRecord> GetUser(const QString& loginId);
    bool UserExists(const QString& loginId);
    // Checks the entry, then adds or updates the user of that login id. The
    // password is stored as a hash; an empty password box keeps the
    // password of an existing user.
    SaveUserResult SaveUser(const UserEntry& entry);
    void DeleteUser(const QString& loginId);

private:
    db::Database& db_;
};

} // namespace vesk
