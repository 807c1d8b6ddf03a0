#include "platform/numeric.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace vesk {

namespace {

const QRegularExpression& numericPattern()
{
    // Thousands separators only between digit groups before the point.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*[+-]?\s*(?:\d{1,3}(?:,\d{3})+|\d+)?(?:\.\d*)?(?:[eE][+-]?\d+)?\s*$)"));
    return re;
}

} // namespace

std::optional<double> numericValue(const QString& text)
{
    // Plain digits, the common case of scanned quantities, without the pattern.
    const qsizetype n = text.size();
    if (n > 0 && n <= 15) {
        bool plain = true;
        double v = 0;
        for (QChar c : text) {
            if (c < u'0' || c > u'9') {
                plain = false;
                break;
            }
            v = v * 10 + (c.unicode() - u'0');
        }
        if (plain)
            return v;
    }
    if (!numericPattern().match(text).hasMatch())
        return std::nullopt;
    QString t = text.trimmed();
    t.remove(u',');
    t.remove(u' ');
    // A sign, point or exponent alone is not a number.
    bool hasDigit = false;
    for (QChar c : t) {
        if (c == u'e' || c == u'E')
            break;
        if (c.isDigit())
            hasDigit = true;
    }
    if (!hasDigit)
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool isNumeric(const QString& text)
{
    return numericValue(text).has_value();
}

double roundHalfEven(double value)
{
    return std::nearbyint(value); // default rounding mode is to nearest, ties to even
}

std::optional<qint32> toWholeNumber(const QString& text)
{
    const auto v = numericValue(text);
    if (!v)
        return std::nullopt;
    const double r = roundHalfEven(*v);
    if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(r);
}

std::optional<qint32> positiveQuantity(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 10)
        return std::nullopt;
    for (QChar c : t) {
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < 1 || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(v);
}

} // namespace vesk
