#pragma once

#include <QString>
#include <QVariant>

namespace vesk::dimension {

// The volumetric weight of the four entry boxes: height x (length x width) /
// conversion, rounded to two places. 0 when a box is not numeric, and when
// the conversion is 0 (no weight without a divisor).
double ComputeVW(const QString& length, const QString& width, const QString& height, const QString& conversion);

// A number rounded to two places as a "0.00" pattern rounds: halves away
// from zero, on the number as it reads in 15 digits.
double roundTo2(double value);

// A number written without trailing zeros: 12.5, 0.17, 0.
QString plainNumber(double value);

// A stored value with the pattern "0.00"; Null gives the empty text.
QString format2(const QVariant& value);

// Whether a conversion text means a divisor of 0.
bool isZeroConversion(const QString& conversion);

} // namespace vesk::dimension
