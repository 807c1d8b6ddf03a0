/*
 * Turns a customer's pack-scan setting text into 1-based label positions. It cuts keys, lots and
 * quantities out of scanned labels and returns an empty string rather than part of a field.
 */
#include "verification/label_cuts.h"

#include "platform/numeric.h"
#include "verification/pack_scan_setting_store.h"

namespace vesk::verification {

namespace {

std::optional<int> position(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return toWholeNumber(text);
}

} // namespace

LabelPositions LabelPositions::fromSetting(const PackScanSettingEntry& s)
{
    return {position(s.shipIdStartIndex), position(s.shipIdLength), position(s.lotNoStartIndex), position(s.lotNoLength),
            position(s.qtyStartIndex)};
}

QString cutAt(const QString& text, std::optional<int> start, std::optional<int> length)
{
    if (!start || !length || *start < 1 || *length < 1)
        return QString();
    // The sum is done in qint64 so that a huge start plus length cannot overflow int. For example,
    // start 5 with length 4 needs at least 8 characters.
    if (static_cast<qint64>(*start) - 1 + *length > text.size())
        return QString();
    return text.mid(*start - 1, *length);
}

QString cutQuantity(const QString& label, std::optional<int> qtyStart)
{
    // A label that is not wholly numeric ignores qtyStart and only loses its first character.
    if (!isNumeric(label))
        return label.mid(1);
    if (!qtyStart || *qtyStart < 1 || *qtyStart > label.size())
        return QString();
    return label.mid(*qtyStart - 1);
}

} // namespace vesk::verification
