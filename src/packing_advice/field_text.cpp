/*
 * Turns database values into the texts and dates that the packing advice windows show.
 */
#include "packing_advice/field_text.h"

#include "master_data/dimension_rules.h"
#include "platform/db/datetime.h"

#include <QDateTime>
#include <QLocale>

namespace vesk::packing_advice {

QString fieldText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    // Floating values go through dimension::plainNumber. Dates use ISO text, and date-times are
    // shown to the second.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return dimension::plainNumber(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return value.toString();
    }
}

QDate dateOf(const QVariant& value)
{
    const auto dt = db::decodeDateTime(value);
    // An empty result from decodeDateTime gives a null date.
    return dt ? dt->date : QDate();
}

QString dateLabel(const QDate& date)
{
    // The English locale keeps the month name fixed whatever the system locale is.
    return date.isValid() ? QLocale(QLocale::English).toString(date, QStringLiteral("dd-MMM-yyyy")) : QString();
}

} // namespace vesk::packing_advice
