#pragma once

#include <QString>
#include <optional>

namespace vesk::verification {

struct PackScanSettingEntry;

// One customer's label positions for the pack scans, characters counted
// from 1. A position that the setting row leaves empty or that is no whole
// number is unset, and every cut that needs it is empty.
struct LabelPositions {
    std::optional<int> shipIdStart;
    std::optional<int> shipIdLength;
    std::optional<int> lotNoStart;
    std::optional<int> lotNoLength;
    std::optional<int> qtyStart;

    static LabelPositions fromSetting(const PackScanSettingEntry& setting);
};

// Characters start to start + length - 1 of the text. Empty unless both are
// set, start is at least 1, length at least 1 and the text holds every one of
// those characters: a short label gives no key, lot or quantity at all
// rather than part of one.
QString cutAt(const QString& text, std::optional<int> start, std::optional<int> length);

// The quantity of a quantity label: a label that reads as a number as a whole
// is cut from `qtyStart` to its end (empty when the label does not reach
// `qtyStart`, or it is unset or below 1); any other label loses its first
// character (its prefix).
QString cutQuantity(const QString& label, std::optional<int> qtyStart);

} // namespace vesk::verification
