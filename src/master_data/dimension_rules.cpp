/*
 * Volumetric-weight arithmetic and the number texts of the carton window. ComputeVW parses four
 * entry texts with numericValue, divides, and rounds with roundTo2. plainNumber gives the text
 * shown while typing, and format2 gives the text of a stored value.
 */
#include "master_data/dimension_rules.h"

#include "platform/numeric.h"

#include <QLocale>
#include <cmath>

namespace vesk::dimension {

double roundTo2(double value)
{
    // 1.005 is stored as 1.00499999...; the pattern reads it as 1.005.
    const double hundredths = QLocale::c().toDouble(QLocale::c().toString(value * 100.0, 'g', 15));
    // Rounding the 15-digit reading rather than the raw product: 1.005 becomes 100.5, rounds to
    // 101 and gives 1.01. std::round takes halves away from zero, so -1.005 gives -1.01.
    return std::round(hundredths) / 100.0;
}

double ComputeVW(const QString& length, const QString& width, const QString& height, const QString& conversion)
{
    const auto l = numericValue(length);
    const auto w = numericValue(width);
    const auto h = numericValue(height);
    const auto c = numericValue(conversion);
    // A box that does not parse and a divisor of 0 both give 0, so the label reads 0 while the
    // entry is still incomplete.
    if (!l || !w || !h || !c || *c == 0.0)
        return 0.0;
    // Example: length 40, width 30, height 20 and conversion 6000 give 20 x 1200 / 6000 = 4.
    return roundTo2(*h * (*l * *w) / *c);
}

QString plainNumber(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    return QLocale::c().toString(value, 'g', 15);
}

QString format2(const QVariant& value)
{
    if (value.isNull())
        return QString();
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok)
        return value.toString();
    return QLocale::c().toString(roundTo2(v), 'f', 2);
}

bool isZeroConversion(const QString& conversion)
{
    const auto c = numericValue(conversion);
    return c && *c == 0.0;
}

} // namespace vesk::dimension
