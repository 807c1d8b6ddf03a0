/*
 * Splits an outer-box label into its head and its box part, then reads n and m around "OF" only
 * when each is plain digits.
 */
#include "verification/outer_box_label.h"

namespace vesk::verification {

namespace {

std::optional<int> digits(const QString& text)
{
    const QString t = text.trimmed();
    // Nine digits at most, so toInt cannot overflow int; "1234567890" stays unset.
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return t.toInt();
}

} // namespace

OuterBoxLabel parseOuterBoxLabel(const QString& label, bool upperBoxPart)
{
    OuterBoxLabel l;
    // For example, "1SR123/2OF5X" gives head "1SR123/2OF5", box part "2OF5", n 2 and m 5.
    l.head = label.isEmpty() ? QString() : label.chopped(1);
    const int slash = l.head.indexOf(u'/');
    if (slash >= 0)
        l.boxPart = l.head.mid(slash + 1);
    if (upperBoxPart)
        l.boxPart = l.boxPart.toUpper();
    const int of = l.boxPart.indexOf(QLatin1String("OF"));
    if (of >= 0) {
        l.hasOf = true;
        l.outerBox = digits(l.boxPart.left(of));
        l.outerBoxCount = digits(l.boxPart.mid(of + 2));
    }
    return l;
}

} // namespace vesk::verification
