#include "frame/passwords.h"
#include "frame/rights.h"
#include "frame/sign_in.h"
#include "frame/user_store.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

void addUser(db::Database& db, const QString& login, const QVariant& password, const QVariant& active,
             const QVariantList& acl = {1, 1, 1, 1, 1, 1, 1})
{
    QVariantList params{login, login.toUpper(), password, active};
    params += acl;
    db.exec("INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, NAME, PASSWORD, IS_ACTIVE, ACL1, ACL2, ACL3, ACL4, ACL5, ACL6, ACL7) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            params);
}

QString storedPassword(db::Database& db, const QString& login)
{
    return db.scalar("SELECT PASSWORD FROM tSYS_USER_LOGIN WHERE LOGIN_ID = ?", {login}).toString();
}

} // namespace

TEST(Seeding, AddsTheAdministratorOnlyWhenMissing)
{
    test::TestDb t;
    UserStore store(t.db());
    store.SeedSystemUser("chief");
    store.SeedSystemUser("other"); // a second start-up changes nothing
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM tSYS_USER_LOGIN").toInt(), 1);
    EXPECT_EQ(checkSignIn(store, "chief", "chief"), SignInResult::Success);
    EXPECT_TRUE(t.db().scalar("SELECT ACL1 FROM tSYS_USER_LOGIN").isNull());
}

TEST(Seeding, LeavesAnExistingAdministratorRowAlone)
{
    test::TestDb t;
    // Inactive, another password, another letter case: all kept as they are.
    addUser(t.db(), "CHIEF", "old-plain", 0, {0, 0, 0, 0, 0, 0, 0});
    UserStore(t.db()).SeedSystemUser("chief");
    const auto rows = t.db().query("SELECT LOGIN_ID, PASSWORD, IS_ACTIVE, ACL3 FROM tSYS_USER_LOGIN");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.text(0, "LOGIN_ID"), "CHIEF");
    EXPECT_EQ(rows.text(0, "PASSWORD"), "old-plain");
    EXPECT_EQ(rows.integer(0, "IS_ACTIVE"), 0);
    EXPECT_EQ(rows.integer(0, "ACL3"), 0);
}

TEST(SignIn, ChecksLoginIdActiveFlagAndPassword)
{
    test::TestDb t;
    UserStore store(t.db());
    store.SeedSystemUser("chief");
    addUser(t.db(), "anna", passwords::hash("Pw1"), 1);
    addUser(t.db(), "bob", passwords::hash("Pw2"), 0);
    addUser(t.db(), "o'neil", passwords::hash("q"), 1);
    addUser(t.db(), "o'neil2", passwords::hash("other"), 1);
    addUser(t.db(), "nullpw", QVariant(), 1);
    addUser(t.db(), "nullactive", passwords::hash("x"), QVariant());

    struct Case {
        const char* login;
        const char* password;
        SignInResult expected;
    } cases[] = {
        {"anna", "Pw1", SignInResult::Success},
        {"ANNA ", "Pw1", SignInResult::Success},     // the database compares ids without case and trailing blanks
        {"anna", "pw1", SignInResult::Invalid},      // password letter case counts
        {"nobody", "Pw1", SignInResult::Invalid},    // unknown id: same answer as a wrong password
        {"bob", "wrong", SignInResult::Inactive},    // inactive is told before the password is looked at
        {"bob", "Pw2", SignInResult::Inactive},
        {"o'neil", "q", SignInResult::Success},      // a quote in the id finds only its own row
        {"o'neil", "other", SignInResult::Invalid},
        {"' OR '1'='1", "x", SignInResult::Invalid},
        {"nullpw", "", SignInResult::Invalid},       // a Null password matches nothing
        {"nullactive", "x", SignInResult::Success},  // a Null active flag counts as active
        {"CHIEF", "chief", SignInResult::Success},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkSignIn(store, c.login, c.password), c.expected) << c.login << " / " << c.password;
}

TEST(SignIn, PlainTextPasswordOfAnOlderDatabaseIsAcceptedOnceAndRewrittenAsHash)
{
    test::TestDb t;
    UserStore store(t.db());
    addUser(t.db(), "anna", "Secret", 1);
    EXPECT_EQ(checkSignIn(store, "anna", "secret"), SignInResult::Invalid);
    EXPECT_EQ(storedPassword(t.db(), "anna"), "Secret");
    EXPECT_EQ(checkSignIn(store, "anna", "Secret"), SignInResult::Success);
    const QString stored = storedPassword(t.db(), "anna");
    EXPECT_TRUE(passwords::isHash(stored));
    EXPECT_EQ(checkSignIn(store, "anna", "Secret"), SignInResult::Success);
    // The hash itself is not a password.
    EXPECT_EQ(checkSignIn(store, "anna", stored), SignInResult::Invalid);
}

TEST(Rights, StringFromTheUserRowAndTheCheck)
{
    test::TestDb t;
    UserStore store(t.db());
    addUser(t.db(), "anna", "x", 1, {1, 1, QVariant(), 1, 0, 0, 0});
    const QString rights = store.GetUserRights("anna");
    EXPECT_EQ(rights, "True,True,,True,False,False,False");
    EXPECT_EQ(store.GetUserRights("nobody"), "");

    // index -> allowed for anna
    const bool expected[] = {true, true, true, true, false, false, false};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(rights::allows("anna", rights, i), expected[i]) << i;
    // The administrator is never refused, whatever the string holds.
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(rights::allows("ChIeF", "False,False,False,False,False,False,False", i));
    // "false" in any letter case refuses; a missing element refuses.
    EXPECT_FALSE(rights::allows("x", "FALSE", 0));
    EXPECT_FALSE(rights::allows("x", "True", 3));
}

TEST(ChangePassword, CurrentPasswordFirstThenTheTwoNewBoxes)
{
    test::TestDb t;
    UserStore store(t.db());
    addUser(t.db(), "anna", passwords::hash("old"), 1);

    // A wrong current password wins over new boxes that differ.
    EXPECT_EQ(changePassword(store, "anna", "bad", "n1", "n2"), ChangePasswordResult::InvalidCurrent);
    EXPECT_EQ(changePassword(store, "anna", "old", "n1", "n2"), ChangePasswordResult::Mismatch);
    EXPECT_EQ(changePassword(store, "ghost", "old", "n", "n"), ChangePasswordResult::NoUser);
    EXPECT_EQ(checkSignIn(store, "anna", "old"), SignInResult::Success);

    EXPECT_EQ(changePassword(store, "anna", "old", "new", "new"), ChangePasswordResult::Changed);
    EXPECT_EQ(checkSignIn(store, "anna", "old"), SignInResult::Invalid);
    EXPECT_EQ(checkSignIn(store, "anna", "new"), SignInResult::Success);
    EXPECT_TRUE(passwords::isHash(storedPassword(t.db(), "anna")));

    // Two empty new boxes set the empty password.
    EXPECT_EQ(changePassword(store, "anna", "new", "", ""), ChangePasswordResult::Changed);
    EXPECT_EQ(checkSignIn(store, "anna", ""), SignInResult::Success);
}
