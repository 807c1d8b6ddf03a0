/*
 * Fills a database with demo content. It adds four logins with hashed passwords, one of them
 * inactive, then eight outer cartons through DimensionStore and four standard quantities through
 * StdQtyStore. Each save goes through its store, so demo rows are written the way the master
 * windows would write them. The logins are inserted directly with plain INSERT statements, and
 * LOGIN_ID carries a unique index, so a second run on the same database fails on the first user.
 */
#include "master_data/demo_data.h"

#include "master_data/dimension_store.h"
#include "frame/passwords.h"
#include "master_data/stdqty_store.h"
#include "platform/db/database.h"

namespace vesk::master_data {

void loadDemoData(db::Database& db)
{
    struct User {
        const char* login;
        const char* name;
        const char* password;
        int acl[7]; // packing advice, manual, QA2, print PA, print QA2, dimension, pack scan setting
        int active;
    };
    // Each demo password equals its login id and is stored only as a hash. The inactive user holds
    // every right, so a refused sign-in can be told apart from missing rights.
    static const User users[] = {
        {"clerk", "Demo Clerk", "clerk", {1, 1, 0, 1, 0, 1, 0}, 1},
        {"qa2", "Demo QA2 Operator", "qa2", {0, 0, 1, 0, 1, 0, 1}, 1},
        {"viewer", "Demo Viewer", "viewer", {0, 0, 0, 0, 0, 0, 0}, 1},
        {"leaver", "Demo Inactive User", "leaver", {1, 1, 1, 1, 1, 1, 1}, 0},
    };
    for (const User& u : users) {
        db.exec(QStringLiteral("INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, NAME, PASSWORD, IS_ACTIVE, ACL1, ACL2, ACL3, ACL4, "
                               "ACL5, ACL6, ACL7) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(u.login), QString::fromLatin1(u.name), passwords::hash(QString::fromLatin1(u.password)),
                 u.active, u.acl[0], u.acl[1], u.acl[2], u.acl[3], u.acl[4], u.acl[5], u.acl[6]});
    }

    // Outer cartons of the demo customers, two sizes each, in the pack method
    // of the customer's device.
    static const DimensionEntry cartons[] = {
        {"KZ-S", "B12", "KZ", "40.5", "30", "20", "6000", "TNR", "4"},
        {"KZ-L", "B24", "KZ", "60", "40", "30", "6000", "TNR", "8"},
        {"KY-S", "C05", "KY", "45", "35", "25", "6000", "TNR", "5"},
        {"KY-L", "C10", "KY", "60", "40", "35", "6000", "TNR", "10"},
        {"KX-S", "T02", "KX", "35", "25", "15", "6000", "TRAY", "2"},
        {"KX-L", "T04", "KX", "40", "30", "25", "6000", "TRAY", "4"},
        {"KW-S", "U04", "KW", "55", "25", "20", "6000", "TUBE", "4"},
        {"KW-L", "U08", "KW", "60", "40", "25", "6000", "TUBE", "8"},
    };
    DimensionStore dimensions(db);
    for (const DimensionEntry& c : cartons)
        dimensions.SaveDimension(c);

    // One standard quantity per demo device (customer, pack method, package
    // group, lead count).
    static const StdQtyEntry quantities[] = {
        {"", "KZ", "TNR", "SOIC", "8", "250"},
        {"", "KY", "TNR", "SOT", "3", "200"},
        {"", "KX", "TRAY", "QFN", "32", "490"},
        {"", "KW", "TUBE", "DIP", "8", "50"},
    };
    StdQtyStore stdQty(db);
    for (const StdQtyEntry& q : quantities)
        stdQty.SaveStdQty(q);
}

} // namespace vesk::master_data
