#pragma once

#include <QString>
#include <optional>

namespace vesk {

// A text is numeric when it reads as a number: blanks around it, an optional
// sign, digits with optional thousands separators, an optional decimal
// fraction and exponent.
bool isNumeric(const QString& text);

// The number a numeric text reads as; nullopt when it is not numeric.
std::optional<double> numericValue(const QString& text);

// A numeric text taken as a whole number: rounded half to even into a 32-bit
// signed integer; nullopt when not numeric or out of range.
std::optional<qint32> toWholeNumber(const QString& text);

// Half-to-even rounding of a double (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

// A quantity typed or scanned by a user: a text made of digits only (blanks
// around it allowed) whose value is at least 1 and fits 32 bits.
std::optional<qint32> positiveQuantity(const QString& text);

} // namespace vesk
