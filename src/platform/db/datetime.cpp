#include "platform/db/datetime.h"

#include <QString>
#include <QStringView>

namespace vesk::db {

namespace {

// Reads a text from left to right; every step fails without a match.
class Reader {
public:
    explicit Reader(QStringView s) : s_(s) {}

    bool atEnd() const { return at_ == s_.size(); }

    bool skip(char16_t c)
    {
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // `min` to `max` digits as a number; `count` receives how many.
    bool number(int min, int max, int* out, int* count = nullptr)
    {
        int n = 0;
        int k = 0;
        while (k < max && at_ < s_.size() && s_[at_] >= u'0' && s_[at_] <= u'9') {
            n = n * 10 + (s_[at_].unicode() - u'0');
            ++at_;
            ++k;
        }
        if (k < min)
            return false;
        *out = n;
        if (count)
            *count = k;
        return true;
    }

    // An English month's short name, any case: 1 to 12.
    bool monthName(int* out)
    {
        static const char* const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                            "jul", "aug", "sep", "oct", "nov", "dec"};
        if (at_ + 3 > s_.size())
            return false;
        for (int m = 0; m < 12; ++m) {
            bool same = true;
            for (int i = 0; i < 3 && same; ++i)
                same = s_[at_ + i].toLower() == QLatin1Char(names[m][i]);
            if (same) {
                at_ += 3;
                *out = m + 1;
                return true;
            }
        }
        return false;
    }

private:
    QStringView s_;
    qsizetype at_ = 0;
};

struct Fields {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, msec = 0;
};

// "HH:mm", "HH:mm:ss" or "HH:mm:ss.f" (1 to 9 digits, read to the
// millisecond), up to the end of the text. `hourDigits` is 2 for the
// engines' texts and 1 for typed ones.
bool readTime(Reader& r, int hourDigits, bool fraction, Fields& f)
{
    if (!r.number(hourDigits, 2, &f.hour) || !r.skip(u':') || !r.number(2, 2, &f.minute))
        return false;
    if (r.skip(u':')) {
        if (!r.number(2, 2, &f.second))
            return false;
        if (fraction && r.skip(u'.')) {
            int digits = 0;
            int value = 0;
            // Nine digits fit an int; the first three are the milliseconds.
            if (!r.number(1, 9, &value, &digits))
                return false;
            for (int k = digits; k > 3; --k)
                value /= 10;
            for (int k = digits; k < 3; ++k)
                value *= 10;
            f.msec = value;
        }
    }
    return r.atEnd();
}

// "yyyy-MM-dd" with an optional time after a blank or a 'T'.
bool readIso(QStringView s, Fields& f)
{
    Reader r(s);
    if (!r.number(4, 4, &f.year) || !r.skip(u'-') || !r.number(2, 2, &f.month) || !r.skip(u'-') || !r.number(2, 2, &f.day))
        return false;
    if (r.atEnd())
        return true;
    if (!r.skip(u' ') && !r.skip(u'T'))
        return false;
    return readTime(r, 2, true, f);
}

// "d/M/yyyy", "d-MMM-yyyy" or "d-MMM-yy", each with an optional
// "H:mm[:ss]" after a blank.
bool readEntered(QStringView s, Fields& f)
{
    Reader r(s);
    if (!r.number(1, 2, &f.day))
        return false;
    int yearDigits = 0;
    if (r.skip(u'/')) {
        if (!r.number(1, 2, &f.month) || !r.skip(u'/') || !r.number(4, 4, &f.year))
            return false;
    } else if (r.skip(u'-')) {
        if (!r.monthName(&f.month) || !r.skip(u'-') || !r.number(2, 4, &f.year, &yearDigits) || yearDigits == 3)
            return false;
        // Two-digit years as the workstations read them: 1930 to 2029.
        if (yearDigits == 2)
            f.year += f.year < 30 ? 2000 : 1900;
    } else {
        return false;
    }
    if (r.atEnd())
        return true;
    return r.skip(u' ') && readTime(r, 1, false, f);
}

std::optional<DateTime> fromFields(const Fields& f)
{
    const QDate date(f.year, f.month, f.day);
    const QTime time(f.hour, f.minute, f.second, f.msec);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return DateTime{date, time};
}

} // namespace

std::optional<DateTime> decodeDateTime(const QVariant& value, DateTexts texts)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        // A driver's typed value: its own wall-clock fields.
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return std::nullopt;
        return DateTime{dt.date(), dt.time()};
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        if (!d.isValid())
            return std::nullopt;
        return DateTime{d, QTime(0, 0)};
    }
    case QMetaType::QString:
        break;
    case QMetaType::QByteArray:
        return decodeDateTime(QString::fromUtf8(value.toByteArray()), texts);
    default:
        return std::nullopt;
    }
    const QString text = value.toString();
    const QStringView s = QStringView(text).trimmed();
    if (s.isEmpty())
        return std::nullopt;
    Fields f;
    if (readIso(s, f))
        return fromFields(f);
    if (texts == DateTexts::AlsoEntered) {
        f = Fields();
        if (readEntered(s, f))
            return fromFields(f);
    }
    return std::nullopt;
}

} // namespace vesk::db
