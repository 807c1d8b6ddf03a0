#pragma once

#include <QString>
#include <QVariant>

namespace vesk::typed {

// What a number column takes from a text typed into a master window: Null
// for an empty text, the number for a numeric one. A text that is no number
// is refused (VeskError naming the field), as the database refuses it.
QVariant number(const QString& field, const QString& text);

// The same for a whole-number column: a numeric text is rounded half to even.
QVariant wholeNumber(const QString& field, const QString& text);

// The text a number column shows in an entry field: Null as empty.
QString fieldText(const QVariant& value);

} // namespace vesk::typed
