#include "platform/numeric.h"

#include <cmath>
#include <limits>

namespace vesk {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The text of a number without its blanks and thousands separators, ready
// for the C conversion; empty when the text does not read as a number.
// Blanks are whatever QString::trimmed() removes (a no-break space too), so
// a text that one check trims and another reads is the same number to both.
QString plainNumberText(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    QString out;
    out.reserve(n);
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        out += t[i++];
    while (i < n && t[i].isSpace())
        ++i;
    // Digits, with separators only between groups of three before the point.
    qsizetype digits = 0;
    qsizetype group = 0;
    bool grouped = false;
    while (i < n) {
        if (isAsciiDigit(t[i])) {
            out += t[i++];
            ++digits;
            ++group;
        } else if (t[i] == u',' && group >= 1 && (grouped ? group == 3 : group <= 3) && i + 1 < n && isAsciiDigit(t[i + 1])) {
            grouped = true;
            group = 0;
            ++i;
        } else {
            break;
        }
    }
    if (grouped && group != 3)
        return QString();
    if (i < n && t[i] == u'.') {
        out += t[i++];
        while (i < n && isAsciiDigit(t[i])) {
            out += t[i++];
            ++digits;
        }
    }
    // A sign, point or exponent alone is not a number.
    if (digits == 0)
        return QString();
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        out += t[i++];
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            out += t[i++];
        qsizetype exponent = 0;
        while (i < n && isAsciiDigit(t[i])) {
            out += t[i++];
            ++exponent;
        }
        if (exponent == 0)
            return QString();
    }
    return i == n ? out : QString();
}

} // namespace

std::optional<double> numericValue(const QString& text)
{
    // Plain digits, the common case of scanned quantities, straight away.
    const qsizetype n = text.size();
    if (n > 0 && n <= 15) {
        bool plain = true;
        double v = 0;
        for (QChar c : text) {
            if (!isAsciiDigit(c)) {
                plain = false;
                break;
            }
            v = v * 10 + (c.unicode() - u'0');
        }
        if (plain)
            return v;
    }
    const QString t = plainNumberText(text);
    if (t.isEmpty())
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
    // Plain digits only: no sign, point, separator or exponent in a count of
    // pieces. What passes reads as the same number by the rule above.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 10)
        return std::nullopt;
    for (QChar c : t) {
        if (!isAsciiDigit(c))
            return std::nullopt;
    }
    const auto v = numericValue(t);
    if (!v || *v < 1 || *v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(*v);
}

} // namespace vesk
