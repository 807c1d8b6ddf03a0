#pragma once

#include <QString>
#include <optional>

namespace vesk::verification {

// The parts of an outer-box label: "1SR", the ship id, any text, "/", the
// outer box number n, "OF", the number of outer boxes m, and one last
// character that is dropped.
struct OuterBoxLabel {
    QString head;    // the label less its last character
    QString boxPart; // after the first "/" of the head; empty without one
    bool hasOf = false;              // the box part holds "OF"
    std::optional<int> outerBox;     // n, when it reads as a whole number
    std::optional<int> outerBoxCount; // m, when it reads as a whole number
};

// Splits a label. `upperBoxPart` upper-cases the box part first (the pack
// scans accept "2of5"). n and m are plain digits; anything else leaves them
// unset, and the label is then out of sequence.
OuterBoxLabel parseOuterBoxLabel(const QString& label, bool upperBoxPart);

} // namespace vesk::verification
