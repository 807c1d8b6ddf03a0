/*
 * Turns a value and a format text into display text. ValueFormat compiles the text once into a
 * shared Compiled record. tokenize splits the text into date fields and literal text; when no
 * field appears, the text is read as a NumberPattern instead, which also yields the spreadsheet
 * number format. apply routes a value to formatDate, to the number pattern or, when the value does
 * not fit the format, to displayText. displayText's general forms (zero-padded day/month/year
 * dates, 15-digit doubles, True/False) also serve values that have no format. Month and day names
 * are always English.
 */
#include "platform/reporting/formats.h"

#include "platform/db/datetime.h"

#include <QLocale>
#include <cmath>
#include <optional>
#include <vector>

namespace vesk::reporting {

namespace {

// English names, fixed whatever the machine's locale.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
// The list starts with Monday because QDate::dayOfWeek counts Monday as 1, so the index is
// dayOfWeek() - 1.
const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// The short name is the first three letters, e.g. "Wednesday" gives "Wed" and "September" gives
// "Sep".
void appendShortName(QString& out, const char* name)
{
    out += QLatin1StringView(name, 3);
}

// One piece of a date format: a field code or literal text.
struct Token {
    // The am/pm kinds must stay last in this enum, because Compiled sets twelveHour for any kind
    // >= AmPmUpper.
    enum Kind { Literal, Day, Day2, DayName, DayNameLong, Month, Month2, MonthName, MonthNameLong, Year2, Year4,
                Hour, Hour2, Minute, Minute2, Second, Second2, AmPmUpper, AmPmLower, APUpper, APLower, AmPmLocale };
    Kind kind;
    QString text; // literal text
};

// Near the end of the string, mid returns fewer characters than `what`, so the compare fails
// instead of matching a partial word.
bool startsWithCi(const QString& s, int at, QLatin1StringView what)
{
    return QStringView(s).mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// Letters match in either case, and the length of a run of one letter picks the field. "d" is the
// day, "dd" a two-digit day, "ddd" the short name and four or more the long name. "y" or "yy" is a
// two-digit year and three or more a four-digit year. "h", "n" and "s", single or doubled, are
// hour, minute and second. Any other character is literal, and adjacent literals merge into one
// token.
std::vector<Token> tokenize(const QString& format)
{
    std::vector<Token> out;
    auto literal = [&](const QString& t) {
        if (!out.empty() && out.back().kind == Token::Literal)
            out.back().text += t;
        else
            out.push_back({Token::Literal, t});
    };
    int i = 0;
    const int n = format.size();
    while (i < n) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        auto run = [&](QChar ch) {
            int j = i;
            while (j < n && format[j].toLower() == ch)
                ++j;
            return j - i;
        };
        // A quoted run is literal text without its quotes; an unclosed quote takes the rest of the
        // format.
        if (c == u'"') {
            const int end = format.indexOf(u'"', i + 1);
            literal(format.mid(i + 1, (end < 0 ? n : end) - i - 1));
            i = end < 0 ? n : end + 1;
        } else if (c == u'\\' && i + 1 < n) {
            literal(QString(format[i + 1]));
            i += 2;
        } else if (startsWithCi(format, i, QLatin1StringView("am/pm"))) {
            // The case of the first letter picks the output case: "AM/PM" writes "PM", while
            // "am/pm" writes "pm".
            out.push_back({format[i].isUpper() ? Token::AmPmUpper : Token::AmPmLower, {}});
            i += 5;
        } else if (startsWithCi(format, i, QLatin1StringView("a/p"))) {
            out.push_back({format[i].isUpper() ? Token::APUpper : Token::APLower, {}});
            i += 3;
        } else if (startsWithCi(format, i, QLatin1StringView("ampm"))) {
            out.push_back({Token::AmPmLocale, {}});
            i += 4;
        } else if (lc == u'd') {
            const int k = run(u'd');
            out.push_back({k == 1 ? Token::Day : k == 2 ? Token::Day2 : k == 3 ? Token::DayName : Token::DayNameLong, {}});
            i += k;
        } else if (lc == u'm') {
            const int k = run(u'm');
            out.push_back({k == 1 ? Token::Month : k == 2 ? Token::Month2 : k == 3 ? Token::MonthName : Token::MonthNameLong, {}});
            i += k;
        } else if (lc == u'y') {
            const int k = run(u'y');
            out.push_back({k <= 2 ? Token::Year2 : Token::Year4, {}});
            i += k;
        } else if (lc == u'h') {
            const int k = run(u'h');
            out.push_back({k == 1 ? Token::Hour : Token::Hour2, {}});
            i += k;
        } else if (lc == u'n') {
            const int k = run(u'n');
            out.push_back({k == 1 ? Token::Minute : Token::Minute2, {}});
            i += k;
        } else if (lc == u's') {
            const int k = run(u's');
            out.push_back({k == 1 ? Token::Second : Token::Second2, {}});
            i += k;
        } else {
            literal(QString(c));
            ++i;
        }
    }
    // "m" right after an hour or right before a second means minutes.
    auto fieldBefore = [&](size_t at) -> const Token* {
        for (size_t j = at; j-- > 0;)
            if (out[j].kind != Token::Literal)
                return &out[j];
        return nullptr;
    };
    auto fieldAfter = [&](size_t at) -> const Token* {
        for (size_t j = at + 1; j < out.size(); ++j)
            if (out[j].kind != Token::Literal)
                return &out[j];
        return nullptr;
    };
    // Only numeric months are reread; "mmm" stays a month name. "hh:mm" becomes Hour2 and Minute2,
    // and "mm:ss" becomes Minute2 and Second2, while "dd/mm/yy" keeps Month2.
    for (size_t j = 0; j < out.size(); ++j) {
        Token& t = out[j];
        if (t.kind != Token::Month && t.kind != Token::Month2)
            continue;
        const Token* before = fieldBefore(j);
        const Token* after = fieldAfter(j);
        const bool afterHour = before && (before->kind == Token::Hour || before->kind == Token::Hour2);
        const bool beforeSecond = after && (after->kind == Token::Second || after->kind == Token::Second2);
        if (afterHour || beforeSecond)
            t.kind = t.kind == Token::Month ? Token::Minute : Token::Minute2;
    }
    return out;
}


// Digits go into buf least significant first and are padded with zeros up to `width`. They are
// then written in reverse after any sign, so the width counts digits only: (7, 2) gives "07", (-7,
// 2) gives "-07" and (123, 2) gives "123".
void appendNumber(QString& out, int v, int width)
{
    char buf[16];
    int n = 0;
    unsigned u = static_cast<unsigned>(v < 0 ? -v : v);
    do {
        buf[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u > 0);
    while (n < width)
        buf[n++] = '0';
    if (v < 0)
        out += u'-';
    while (n > 0)
        out += QLatin1Char(buf[--n]);
}

QString formatDate(const std::vector<Token>& tokens, bool twelveHour, const QDate& d, const QTime& tm)
{
    // pm is read from the 24-hour clock before the hour is folded. With twelveHour, 0 shows as 12,
    // 13 as 1, and 12 stays 12.
    const bool pm = tm.hour() >= 12;
    int hour = tm.hour();
    if (twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    QString out;
    out.reserve(32);
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Token::Literal: out += t.text; break;
        case Token::Day: appendNumber(out, d.day(), 1); break;
        case Token::Day2: appendNumber(out, d.day(), 2); break;
        case Token::DayName: appendShortName(out, kDays[d.dayOfWeek() - 1]); break;
        case Token::DayNameLong: out += QLatin1StringView(kDays[d.dayOfWeek() - 1]); break;
        case Token::Month: appendNumber(out, d.month(), 1); break;
        case Token::Month2: appendNumber(out, d.month(), 2); break;
        case Token::MonthName: appendShortName(out, kMonths[d.month() - 1]); break;
        case Token::MonthNameLong: out += QLatin1StringView(kMonths[d.month() - 1]); break;
        // Only the last two digits are kept: a year ending in 05 shows "05".
        case Token::Year2: appendNumber(out, d.year() % 100, 2); break;
        case Token::Year4: appendNumber(out, d.year(), 4); break;
        case Token::Hour: appendNumber(out, hour, 1); break;
        case Token::Hour2: appendNumber(out, hour, 2); break;
        case Token::Minute: appendNumber(out, tm.minute(), 1); break;
        case Token::Minute2: appendNumber(out, tm.minute(), 2); break;
        case Token::Second: appendNumber(out, tm.second(), 1); break;
        case Token::Second2: appendNumber(out, tm.second(), 2); break;
        case Token::AmPmUpper:
        // AmPmLocale writes the same fixed English text as AmPmUpper.
        case Token::AmPmLocale: out += pm ? QLatin1StringView("PM") : QLatin1StringView("AM"); break;
        case Token::AmPmLower: out += pm ? QLatin1StringView("pm") : QLatin1StringView("am"); break;
        case Token::APUpper: out += pm ? u'P' : u'A'; break;
        case Token::APLower: out += pm ? u'p' : u'a'; break;
        }
    }
    return out;
}

bool isDigitPattern(QChar c)
{
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

// "0.00", "#,##0.00", "0" and the like: digits after the point, grouping,
// and literal text around the digits.
struct NumberPattern {
    QString prefix;
    QString suffix;
    QString pattern; // the digits part as written
    bool grouping = false;
    // minInt is the number of '0's before the point, the least count of integer digits. maxDec
    // counts the '0's and '#'s after it, the decimals to round to. minDec counts the '0's after
    // it, the decimals always shown.
    int minInt = 0;
    int maxDec = 0;
    int minDec = 0;

    explicit NumberPattern(const QString& format)
    {
        // The digits part runs from the first to the last of 0 # . , including anything between
        // them; text before it is the prefix and text after it the suffix. E.g. "#,##0.0# kg"
        // gives grouping true, minInt 1, maxDec 2, minDec 1 and suffix " kg".
        int first = -1;
        for (int i = 0; i < format.size() && first < 0; ++i)
            if (isDigitPattern(format[i]))
                first = i;
        int last = first;
        for (int i = first; i >= 0 && i < format.size(); ++i)
            if (isDigitPattern(format[i]))
                last = i;
        prefix = format.left(first);
        suffix = format.mid(last + 1);
        pattern = format.mid(first, last - first + 1);
        const int point = static_cast<int>(pattern.indexOf(u'.'));
        const QString intPart = point < 0 ? pattern : pattern.left(point);
        const QString decPart = point < 0 ? QString() : pattern.mid(point + 1);
        grouping = intPart.contains(u',');
        minInt = static_cast<int>(intPart.count(u'0'));
        maxDec = static_cast<int>(decPart.count(u'0') + decPart.count(u'#'));
        minDec = static_cast<int>(decPart.count(u'0'));
    }

    QString apply(double v) const
    {
        const bool negative = v < 0;
        // The value is rounded to maxDec in fixed notation and optional zeros are trimmed
        // afterwards: with "#,##0.0#", 1234.5 gives "1234.50", then "1234.5", then "1,234.5".
        const QString digits = QString::number(std::fabs(v), 'f', maxDec);
        const qsizetype point = digits.indexOf(u'.');
        QString intDigits = point < 0 ? digits : digits.left(point);
        QString decDigits = point < 0 ? QString() : digits.mid(point + 1);
        while (decDigits.size() > minDec && decDigits.endsWith(u'0'))
            decDigits.chop(1);
        // A zero integer part is dropped when no '0' demands a digit, so "#.00" shows 0.5 as
        // ".50".
        if (intDigits == u"0" && minInt == 0)
            intDigits.clear();
        while (intDigits.size() < minInt)
            intDigits.prepend(u'0');
        if (grouping) {
            // Commas are inserted from the right so earlier positions stay valid: "1234567"
            // becomes "1234,567" and then "1,234,567".
            for (qsizetype i = intDigits.size() - 3; i > 0; i -= 3)
                intDigits.insert(i, u',');
        }
        QString number = intDigits;
        if (!decDigits.isEmpty())
            number += u'.' + decDigits;
        // A negative value that rounds to all zeros gets no minus sign: -0.001 with "0.00" shows
        // "0.00".
        bool isZero = true;
        for (QChar c : number)
            if (c >= u'1' && c <= u'9')
                isZero = false;
        return (negative && !isZero ? QStringLiteral("-") : QString()) + prefix + number + suffix;
    }

    // The same in a spreadsheet's number format: the literal texts quoted.
    // A pattern with optional decimals has no spreadsheet form that drops the
    // point of a whole number, so it shows as "General" (a number already
    // rounded to those decimals shows alike there).
    QString spreadsheet() const
    {
        if (maxDec > minDec || pattern.isEmpty())
            return QStringLiteral("General");
        // Literal text is quoted and its inner quotes doubled, e.g. "0.00 kg" becomes 0.00" kg".
        auto quoted = [](const QString& s) {
            if (s.isEmpty())
                return QString();
            QString t = s;
            t.replace(u'"', QStringLiteral("\"\""));
            return u'"' + t + u'"';
        };
        return quoted(prefix) + pattern + quoted(suffix);
    }
};

// Zero-padded day/month/year, with " HH:mm:ss" added only when the time is not exactly midnight. A
// date-time at 00:00:00 therefore looks the same as a plain date.
QString generalText(const QDate& d, const QTime& t)
{
    QString out;
    out.reserve(19);
    appendNumber(out, d.day(), 2);
    out += u'/';
    appendNumber(out, d.month(), 2);
    out += u'/';
    appendNumber(out, d.year(), 4);
    if (t != QTime(0, 0)) {
        out += u' ';
        appendNumber(out, t.hour(), 2);
        out += u':';
        appendNumber(out, t.minute(), 2);
        out += u':';
        appendNumber(out, t.second(), 2);
    }
    return out;
}

} // namespace

struct ValueFormat::Compiled {
    QString text;
    bool date = false;
    bool twelveHour = false;
    std::vector<Token> tokens;
    std::optional<NumberPattern> number;
    QString spreadsheet = QStringLiteral("General");

    explicit Compiled(const QString& format)
        : text(format)
    {
        if (format.isEmpty())
            return;
        tokens = tokenize(format);
        // Any field token makes this a date format. An unquoted d, m, y, h, n or s in a number
        // format (as in "0 days") therefore turns the format into a date format, so words in
        // number formats need quotes or backslashes.
        for (const Token& t : tokens) {
            if (t.kind != Token::Literal)
                date = true;
            if (t.kind >= Token::AmPmUpper)
                twelveHour = true;
        }
        // Only number formats get a spreadsheet format; date formats and the empty format keep
        // "General".
        if (!date) {
            tokens.clear();
            number.emplace(format);
            spreadsheet = number->spreadsheet();
        }
    }
};

ValueFormat::ValueFormat()
{
    // Every default-constructed ValueFormat points at one static empty Compiled, built on first
    // use, so no instance allocates.
    static const auto none = std::make_shared<const Compiled>(QString());
    d_ = none;
}

// The format is compiled once here, so repeated apply calls reuse its tokens or number pattern.
ValueFormat::ValueFormat(const QString& format)
    : d_(std::make_shared<const Compiled>(format))
{
}

const QString& ValueFormat::text() const
{
    return d_->text;
}

bool ValueFormat::isEmpty() const
{
    return d_->text.isEmpty();
}

bool ValueFormat::isDate() const
{
    return d_->date;
}

QString ValueFormat::apply(const QVariant& value) const
{
    // A date format decodes the value with db::decodeDateTime, also accepting entered texts, and a
    // number format needs toNumber to succeed. A value that fails either falls back to
    // displayText, untouched by the format.
    if (value.isNull())
        return QString();
    if (d_->text.isEmpty())
        return displayText(value);
    if (d_->date) {
        const auto dt = db::decodeDateTime(value, db::DateTexts::AlsoEntered);
        return dt ? formatDate(d_->tokens, d_->twelveHour, dt->date, dt->time) : displayText(value);
    }
    double d = 0;
    if (toNumber(value, &d))
        return d_->number->apply(d);
    return displayText(value);
}

const QString& ValueFormat::spreadsheetFormat() const
{
    return d_->spreadsheet;
}

// Only these integer and floating types count; Bool, strings and null variants of these types do
// not.
bool isNumeric(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return !value.isNull();
    default:
        return false;
    }
}

// *out is written only on success. Strings and byte arrays are trimmed and parsed in the C locale,
// so the decimal point is '.' whatever the machine's locale.
bool toNumber(const QVariant& value, double* out)
{
    if (value.isNull())
        return false;
    if (isNumeric(value)) {
        *out = value.toDouble();
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        bool ok = false;
        const double d = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        if (ok)
            *out = d;
        return ok;
    }
    default:
        return false;
    }
}

QString generalDate(const QDateTime& dt)
{
    return generalText(dt.date(), dt.time());
}

// These are Qt format strings, in which "mm" means minutes, unlike the formats tokenized above.
QString longTime(const QTime& t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}

QString shortTime(const QTime& t)
{
    return t.toString(QStringLiteral("HH:mm"));
}

// Doubles and floats use 15 significant digits, so 0.1 + 0.2 shows "0.3". Any type not listed uses
// QVariant::toString.
QString displayText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime: return generalDate(value.toDateTime());
    case QMetaType::QDate: return generalText(value.toDate(), QTime(0, 0));
    case QMetaType::QTime: return longTime(value.toTime());
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 15);
    default: return value.toString();
    }
}

// Builds and compiles a fresh ValueFormat on each call; keeping one ValueFormat avoids recompiling
// when many values share a format.
QString formatValue(const QVariant& value, const QString& format)
{
    if (value.isNull())
        return QString();
    if (format.isEmpty())
        return displayText(value);
    return ValueFormat(format).apply(value);
}

// Unlike formatValue, a null value stays a null QVariant rather than becoming an empty string.
QVariant asFormatted(const QVariant& value, const QString& format)
{
    if (value.isNull())
        return QVariant();
    return formatValue(value, format);
}

// A value that decodes as a date or date-time becomes the general day/month/year text; anything
// else is returned as it is.
QVariant asGeneralDate(const QVariant& value)
{
    const auto dt = db::decodeDateTime(value, db::DateTexts::AlsoEntered);
    return dt ? QVariant(generalText(dt->date, dt->time)) : value;
}

} // namespace vesk::reporting
