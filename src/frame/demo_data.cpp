/*
 * Inserts four demo users, each with a hashed password, an active flag and seven rights flags,
 * into tSYS_USER_LOGIN.
 */
#include "frame/demo_data.h"

#include "frame/passwords.h"
#include "platform/db/database.h"

namespace vesk::frame {

void loadDemoData(db::Database& db)
{
    struct User {
        const char* login;
        const char* name;
        const char* password;
        // acl[i] is stored in column ACL(i+1), so index 0 goes to ACL1 and index 6 to ACL7.
        int acl[7]; // packing advice, manual, QA2, print PA, print QA2, dimension, pack scan setting
        int active;
    };
    static const User users[] = {
        {"clerk", "Demo Clerk", "clerk", {1, 1, 0, 1, 0, 1, 0}, 1},
        {"qa2", "Demo QA2 Operator", "qa2", {0, 0, 1, 0, 1, 0, 1}, 1},
        {"viewer", "Demo Viewer", "viewer", {0, 0, 0, 0, 0, 0, 0}, 1},
        {"leaver", "Demo Inactive User", "leaver", {1, 1, 1, 1, 1, 1, 1}, 0},
    };
    for (const User& u : users) {
        // The parameters are positional, so their order must match the column list exactly. The
        // password is stored as the output of passwords::hash, not as the literal.
        db.exec(QStringLiteral("INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, NAME, PASSWORD, IS_ACTIVE, ACL1, ACL2, ACL3, ACL4, "
                               "ACL5, ACL6, ACL7) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(u.login), QString::fromLatin1(u.name), passwords::hash(QString::fromLatin1(u.password)),
                 u.active, u.acl[0], u.acl[1], u.acl[2], u.acl[3], u.acl[4], u.acl[5], u.acl[6]});
    }
}

} // namespace vesk::frame
