#pragma once

#include "frame/rights.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace vesk::db {
class Database;
}

namespace vesk {

// The only place with SQL on tSYS_USER_LOGIN for sign-in and passwords.
class UserStore {
public:
    explicit UserStore(db::Database& db) : db_(db) {}

    struct Login {
        QString loginId;   // as stored
        QVariant password; // stored hash or legacy plain text; may be Null
        bool active = true;
    };

    bool UserExists(const QString& loginId);
    // Adds the administrator row when it is missing; an existing row, even
    // inactive, is left as it is.
    void SeedSystemUser(const QString& adminPassword);
    std::optional<Login> findLogin(const QString& loginId);
    QString GetUserRights(const QString& loginId);
    // Stores the password of the row with this login id as a hash.
    void setPassword(const QString& loginId, const QString& newPassword);

private:
    db::Database& db_;
};

} // namespace vesk
