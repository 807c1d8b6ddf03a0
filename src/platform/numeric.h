#pragma once

#include <QString>
#include <optional>

namespace vesk {

// The one rule for number text in the program. A text is numeric when it
// reads as a number: blanks around it (any space character, the no-break
// space included), an optional sign, digits 0-9 with optional thousands
// separators, an optional decimal fraction and exponent.
bool isNumeric(const QString& text);

// The number a numeric text reads as; nullopt when it is not numeric.
std::optional<double> numericValue(const QString& text);

// A numeric text taken as a whole number: rounded half to even into a 32-bit
// signed integer; nullopt when not numeric or out of range.
std::optional<qint32> toWholeNumber(const QString& text);

// Half-to-even rounding of a double (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

// A quantity typed or scanned by a user: a numeric text made of digits only
// (blanks around it allowed, as above) whose value is at least 1 and fits 32
// bits. Whatever passes, toWholeNumber reads as the same number.
std::optional<qint32> positiveQuantity(const QString& text);

} // namespace vesk
