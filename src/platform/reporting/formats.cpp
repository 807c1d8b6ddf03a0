#include "platform/reporting/formats.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <vector>

namespace vesk::reporting {

namespace {

const QLocale& english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// The forms in which dates arrive as text: the embedded database's ISO text,
// and the texts that older windows stored ("25-Nov-2015").
const QStringList& dateTimeForms()
{
    static const QStringList forms{
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"),        QStringLiteral("dd/MM/yyyy HH:mm:ss"),
        QStringLiteral("d/M/yyyy H:mm:ss"),        QStringLiteral("dd-MMM-yyyy HH:mm:ss"),
    };
    return forms;
}

const QStringList& dateForms()
{
    static const QStringList forms{
        QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd-MMM-yyyy"), QStringLiteral("d-MMM-yyyy"),
        QStringLiteral("dd-MMM-yy"),  QStringLiteral("dd/MM/yyyy"),  QStringLiteral("d/M/yyyy"),
    };
    return forms;
}

// One piece of a date format: a field code or literal text.
struct Token {
    enum Kind { Literal, Day, Day2, DayName, DayNameLong, Month, Month2, MonthName, MonthNameLong, Year2, Year4,
                Hour, Hour2, Minute, Minute2, Second, Second2, AmPmUpper, AmPmLower, APUpper, APLower, AmPmLocale };
    Kind kind;
    QString text; // literal text
};

bool startsWithCi(const QString& s, int at, QLatin1StringView what)
{
    return QStringView(s).mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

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
        if (c == u'"') {
            const int end = format.indexOf(u'"', i + 1);
            literal(format.mid(i + 1, (end < 0 ? n : end) - i - 1));
            i = end < 0 ? n : end + 1;
        } else if (c == u'\\' && i + 1 < n) {
            literal(QString(format[i + 1]));
            i += 2;
        } else if (startsWithCi(format, i, QLatin1StringView("am/pm"))) {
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

bool isDateFormat(const QString& format)
{
    for (const Token& t : tokenize(format))
        if (t.kind != Token::Literal)
            return true;
    return false;
}

QString two(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString formatDate(const QDateTime& dt, const QString& format)
{
    const std::vector<Token> tokens = tokenize(format);
    bool twelveHour = false;
    for (const Token& t : tokens)
        if (t.kind >= Token::AmPmUpper)
            twelveHour = true;
    const QDate d = dt.date();
    const QTime tm = dt.time();
    const bool pm = tm.hour() >= 12;
    int hour = tm.hour();
    if (twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    QString out;
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Token::Literal: out += t.text; break;
        case Token::Day: out += QString::number(d.day()); break;
        case Token::Day2: out += two(d.day()); break;
        case Token::DayName: out += english().dayName(d.dayOfWeek(), QLocale::ShortFormat); break;
        case Token::DayNameLong: out += english().dayName(d.dayOfWeek(), QLocale::LongFormat); break;
        case Token::Month: out += QString::number(d.month()); break;
        case Token::Month2: out += two(d.month()); break;
        case Token::MonthName: out += english().monthName(d.month(), QLocale::ShortFormat); break;
        case Token::MonthNameLong: out += english().monthName(d.month(), QLocale::LongFormat); break;
        case Token::Year2: out += two(d.year() % 100); break;
        case Token::Year4: out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')); break;
        case Token::Hour: out += QString::number(hour); break;
        case Token::Hour2: out += two(hour); break;
        case Token::Minute: out += QString::number(tm.minute()); break;
        case Token::Minute2: out += two(tm.minute()); break;
        case Token::Second: out += QString::number(tm.second()); break;
        case Token::Second2: out += two(tm.second()); break;
        case Token::AmPmUpper:
        case Token::AmPmLocale: out += pm ? QStringLiteral("PM") : QStringLiteral("AM"); break;
        case Token::AmPmLower: out += pm ? QStringLiteral("pm") : QStringLiteral("am"); break;
        case Token::APUpper: out += pm ? QStringLiteral("P") : QStringLiteral("A"); break;
        case Token::APLower: out += pm ? QStringLiteral("p") : QStringLiteral("a"); break;
        }
    }
    return out;
}

// "0.00", "#,##0.00", "0" and the like: digits after the point, grouping,
// and literal text around the digits.
QString formatNumber(double v, const QString& format)
{
    const int first = format.indexOf(QRegularExpression(QStringLiteral("[0#.,]")));
    int last = first;
    for (int i = first; i >= 0 && i < format.size(); ++i)
        if (QStringLiteral("0#.,").contains(format[i]))
            last = i;
    const QString prefix = format.left(first);
    const QString suffix = format.mid(last + 1);
    const QString pattern = format.mid(first, last - first + 1);
    const int point = pattern.indexOf(u'.');
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString decPart = point < 0 ? QString() : pattern.mid(point + 1);
    const bool grouping = intPart.contains(u',');
    const int minInt = static_cast<int>(intPart.count(u'0'));
    const int maxDec = static_cast<int>(decPart.count(u'0') + decPart.count(u'#'));
    const int minDec = static_cast<int>(decPart.count(u'0'));

    const bool negative = v < 0;
    QString digits = QString::number(std::fabs(v), 'f', maxDec);
    QString intDigits = digits.section(u'.', 0, 0);
    QString decDigits = maxDec > 0 ? digits.section(u'.', 1, 1) : QString();
    while (decDigits.size() > minDec && decDigits.endsWith(u'0'))
        decDigits.chop(1);
    if (intDigits == u"0" && minInt == 0)
        intDigits.clear();
    while (intDigits.size() < minInt)
        intDigits.prepend(u'0');
    if (grouping) {
        for (int i = intDigits.size() - 3; i > 0; i -= 3)
            intDigits.insert(i, u',');
    }
    QString number = intDigits;
    if (!decDigits.isEmpty())
        number += u'.' + decDigits;
    const bool isZero = !number.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (negative && !isZero ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

} // namespace

QDateTime toDateTime(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QDate: return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QString:
    case QMetaType::QByteArray: break;
    default: return {};
    }
    const QString s = value.toString().trimmed();
    if (s.isEmpty())
        return {};
    for (const QString& f : dateTimeForms()) {
        const QDateTime dt = english().toDateTime(s, f);
        if (dt.isValid())
            return dt;
    }
    for (const QString& f : dateForms()) {
        const QDate d = english().toDate(s, f);
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return {};
}

bool toNumber(const QVariant& value, double* out)
{
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        *out = value.toDouble();
        return true;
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
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString longTime(const QTime& t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}

QString shortTime(const QTime& t)
{
    return t.toString(QStringLiteral("HH:mm"));
}

QString displayText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime: return generalDate(value.toDateTime());
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime: return longTime(value.toTime());
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 15);
    default: return value.toString();
    }
}

QString formatValue(const QVariant& value, const QString& format)
{
    if (value.isNull())
        return QString();
    if (format.isEmpty())
        return displayText(value);
    if (isDateFormat(format)) {
        const QDateTime dt = toDateTime(value);
        return dt.isValid() ? formatDate(dt, format) : displayText(value);
    }
    double d = 0;
    if (toNumber(value, &d))
        return formatNumber(d, format);
    return displayText(value);
}

QVariant asFormatted(const QVariant& value, const QString& format)
{
    if (value.isNull())
        return QVariant();
    return formatValue(value, format);
}

QVariant asGeneralDate(const QVariant& value)
{
    const QDateTime dt = toDateTime(value);
    return dt.isValid() ? QVariant(generalDate(dt)) : value;
}

} // namespace vesk::reporting
