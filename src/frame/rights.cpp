/*
 * Decides command rights from a comma-joined string of seven flags, one element per right index.
 * The administrator passes every check whatever the string holds.
 */
#include "frame/rights.h"

#include <QStringList>

namespace vesk::rights {

const std::array<const char*, kRightCount> kCaptions = {
    "PACKING ADVICE", "PACKING ADVICE (MANUAL)", "QA2", "PRINT PACKING ADVICE", "PRINT QA2", "DIMENSION", "PACK SCAN SETTING",
};

bool isAdministrator(const QString& loginId)
{
    // Lower-casing the login id makes "Chief" and "CHIEF" match as well.
    return loginId.toLower() == QLatin1String("chief");
}

// A Null flag yields an empty element. Example: True, False, Null and four False values give
// "True,False,,False,False,False,False".
QString rightsString(const std::array<QVariant, kRightCount>& acl)
{
    QStringList parts;
    for (const QVariant& v : acl) {
        if (v.isNull())
            parts << QString();
        else
            parts << (v.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
    }
    return parts.join(u',');
}

bool allows(const QString& loginId, const QString& userRights, int index)
{
    if (isAdministrator(loginId))
        return true;
    const QStringList parts = userRights.split(u',');
    // A rights string without this element cannot come from a user row:
    // refuse rather than guess.
    if (index < 0 || index >= parts.size())
        return false;
    // Only "false" in any case refuses. Example: with "True,False,", index 1 refuses, while index
    // 2 (the empty element from a Null) allows.
    return parts[index].toLower() != QLatin1String("false");
}

QString refusalText()
{
    return QStringLiteral("You don't have permission to access this module. \r\nPlease contact your administrator for assistant.");
}

} // namespace vesk::rights
