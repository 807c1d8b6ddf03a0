/*
 * Implements the two ZQ scalar functions that the embedded engine registers. Each trims its
 * argument, returns Null for Null or unusable input, and otherwise builds its text from fixed
 * character positions.
 */
#include "plant/plant_functions.h"

#include <QString>

namespace vesk::plant {

namespace {

bool isDigits(const QString& s)
{
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // The empty text counts as not digits.
    return !s.isEmpty();
}

} // namespace

QVariant fgCodeOfDateCode(const QVariant& dateCode)
{
    if (dateCode.isNull())
        return QVariant();
    const QString code = dateCode.toString().trimmed();
    if (code.size() != 4 || !isDigits(code))
        return QVariant();
    const int year = code.left(2).toInt();
    const int week = code.mid(2).toInt();
    if (year < 20 || year > 45 || week < 1 || week > 53)
        return QVariant();
    // Year 23 gives 'A' plus 3, 'D', so "2317" gives "D17".
    return QString(QChar(u'A' + (year - 20))) + code.mid(2);
}

QVariant lotIdOnLabel(const QVariant& shipLotNo)
{
    if (shipLotNo.isNull())
        return QVariant();
    const QString lot = shipLotNo.toString().trimmed();
    if (lot.size() >= 10 && lot.at(9).toUpper() == u'C')
        return lot.left(9);
    return lot;
}

} // namespace vesk::plant
