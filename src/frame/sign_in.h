#pragma once

#include <QString>

namespace vesk {

class UserStore;

enum class SignInResult { Success, Inactive, Invalid };

// Checks a login id and password: an unknown id and a wrong password are
// alike; an inactive login is refused before its password is looked at. A
// right plain-text password from an older database is rewritten as a hash.
SignInResult checkSignIn(UserStore& store, const QString& loginId, const QString& password);

enum class ChangePasswordResult { NoUser, InvalidCurrent, Mismatch, Changed };

// The current password is checked first, then the two new boxes must agree;
// an empty new password is allowed.
ChangePasswordResult changePassword(UserStore& store, const QString& loginId, const QString& current,
                                    const QString& newPassword, const QString& retyped);

enum class OwnPasswordResult { Right, Wrong, NoPassword };

// Whether `typed` is the signed-in user's own password (approval dialogs).
// NoPassword: the user's row is gone or holds no password, so no typed text
// can ever be right.
OwnPasswordResult checkOwnPassword(UserStore& store, const QString& loginId, const QString& typed);

namespace texts {
inline const QString invalidPassword = QStringLiteral("Invalid Password!");
inline const QString inactiveLogin
    = QStringLiteral("Login Id is not active. Please contact system administrator to reactivate your account.");
inline const QString passwordMismatch
    = QStringLiteral("New password entered not match with re-type password. Please try again.");
inline const QString passwordChanged = QStringLiteral("Password changed successfully.");
} // namespace texts

} // namespace vesk
