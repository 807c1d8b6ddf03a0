#pragma once

#include <QString>
#include <QVariant>
#include <array>

namespace vesk::rights {

inline constexpr int kRightCount = 7;

// Captions of the rights check boxes, by right index (ACL1 to ACL7).
extern const std::array<const char*, kRightCount> kCaptions;

// The administrator is the login id "chief" in any letter case.
bool isAdministrator(const QString& loginId);

// ACL1..ACL7 joined by ",": "True", "False", or "" for Null.
QString rightsString(const std::array<QVariant, kRightCount>& acl);

// Whether a guarded command with right index `index` may run. Any element
// but "false" (in any case) allows it; a missing element refuses it.
bool allows(const QString& loginId, const QString& userRights, int index);

// The refusal text of a guarded command.
QString refusalText();

} // namespace vesk::rights
