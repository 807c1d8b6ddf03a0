/*
 * Checks passwords for sign-in, password change and approval prompts. All three look the login up
 * through UserStore, then share one matcher. When a stored plain-text password matches, the
 * matcher also rewrites it as a hash, so checking can write to the database.
 */
#include "frame/sign_in.h"

#include "frame/passwords.h"
#include "frame/user_store.h"

namespace vesk {

namespace {

// A Null password matches nothing.
bool passwordMatches(UserStore& store, const UserStore::Login& login, const QString& typed)
{
    // Checked before verify, so a Null stored password never reaches the hash check.
    if (login.password.isNull())
        return false;
    switch (passwords::verify(typed, login.password.toString())) {
    case passwords::Verdict::Wrong:
        return false;
    case passwords::Verdict::RightButPlainText:
        // Rehashing on a right plain-text match means later checks of this login find a hash.
        store.setPassword(login.loginId, typed);
        return true;
    case passwords::Verdict::Right:
        return true;
    }
    // Reached only for a Verdict value outside the listed ones.
    return false;
}

} // namespace

SignInResult checkSignIn(UserStore& store, const QString& loginId, const QString& password)
{
    const auto login = store.findLogin(loginId);
    if (!login)
        return SignInResult::Invalid;
    // Refused before the password is matched, so an inactive login's plain-text password is never
    // rewritten here.
    if (!login->active)
        return SignInResult::Inactive;
    return passwordMatches(store, *login, password) ? SignInResult::Success : SignInResult::Invalid;
}

ChangePasswordResult changePassword(UserStore& store, const QString& loginId, const QString& current,
                                    const QString& newPassword, const QString& retyped)
{
    const auto login = store.findLogin(loginId);
    if (!login)
        return ChangePasswordResult::NoUser;
    if (!passwordMatches(store, *login, current))
        return ChangePasswordResult::InvalidCurrent;
    if (retyped != newPassword)
        return ChangePasswordResult::Mismatch;
    // Uses the id as stored. A right plain-text current password was already rehashed just above
    // and is now overwritten.
    store.setPassword(login->loginId, newPassword);
    return ChangePasswordResult::Changed;
}

OwnPasswordResult checkOwnPassword(UserStore& store, const QString& loginId, const QString& typed)
{
    const auto login = store.findLogin(loginId);
    // Tested here as well as in the matcher so that a Null password reports NoPassword rather than
    // Wrong.
    if (!login || login->password.isNull())
        return OwnPasswordResult::NoPassword;
    return passwordMatches(store, *login, typed) ? OwnPasswordResult::Right : OwnPasswordResult::Wrong;
}

} // namespace vesk
