/*
 * Validates the names that the settings file supplies before they are pasted into SQL text, since
 * those names cannot be bound as parameters; checkPlantNames throws SettingsError for the first
 * bad one.
 */
#include "platform/db/identifiers.h"

#include "platform/errors.h"

#include <QRegularExpression>

namespace vesk::db {

bool isIdentifier(const QString& text)
{
    // From 1 to 128 characters, and the first one cannot be a digit.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,127}$"));
    return re.match(text).hasMatch();
}

bool isSchemaPrefix(const QString& text)
{
    // Each segment is an optional identifier followed by a dot: "MESDB.dbo." and "MESDB.." match,
    // "MESDB.dbo" fails, and empty text matches because the group may repeat zero times.
    static const QRegularExpression re(QStringLiteral("^(?:(?:[A-Za-z_][A-Za-z0-9_]{0,127})?\\.)*$"));
    return text.size() <= 400 && re.match(text).hasMatch();
}

// Checks the names in a fixed order; the first failure throws, so later names are not checked.
void checkPlantNames(const PlantNames& n)
{
    auto fail = [](const QString& setting, const QString& value) {
        throw SettingsError(QStringLiteral("The setting %1 in vesk.ini is not a valid name: \"%2\".").arg(setting, value));
    };
    if (!isIdentifier(n.zqDatabase))
        fail(QStringLiteral("[tZQDatabase] Database"), n.zqDatabase);
    if (!isIdentifier(n.linkedServer))
        fail(QStringLiteral("[LinkedServer] LinkedServer"), n.linkedServer);
    if (!isSchemaPrefix(n.linkedSchema))
        fail(QStringLiteral("[LinkedServer] Schema"), n.linkedSchema);
    if (!isIdentifier(n.fillLotField1))
        fail(QStringLiteral("[FillLot] Field1"), n.fillLotField1);
    if (!isIdentifier(n.fillLotField2))
        fail(QStringLiteral("[FillLot] Field2"), n.fillLotField2);
}

} // namespace vesk::db
