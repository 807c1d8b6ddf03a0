/*
 * Converts entry-field text for number columns and back. Blank text becomes Null, parse failures
 * throw VeskError naming the field, and display goes through db::variantText.
 */
#include "frame/typed_values.h"

#include "platform/db/rowset.h"
#include "platform/errors.h"
#include "platform/numeric.h"

namespace vesk::typed {

QVariant number(const QString& field, const QString& text)
{
    // Text of only whitespace counts as empty and gives Null, not an error.
    if (text.trimmed().isEmpty())
        return QVariant();
    const auto v = numericValue(text);
    if (!v)
        throw VeskError(QStringLiteral("%1 must be a number.").arg(field));
    return *v;
}

QVariant wholeNumber(const QString& field, const QString& text)
{
    if (text.trimmed().isEmpty())
        return QVariant();
    const auto v = toWholeNumber(text);
    if (!v)
        throw VeskError(QStringLiteral("%1 must be a whole number.").arg(field));
    return *v;
}

QString fieldText(const QVariant& value)
{
    return db::variantText(value);
}

} // namespace vesk::typed
