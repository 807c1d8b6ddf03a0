/*
 * Checks the label-cutting helpers against case tables. cutAt takes a substring from a 1-based
 * start for a given length, and gives an empty string when either value is missing or not
 * positive, or when the cut runs past the label. cutQuantity drops the Q prefix of a prefixed
 * label whatever the start. It cuts a bare number from its start. LabelPositions::fromSetting
 * turns a setting row's text columns into optional positions.
 */
#include "verification/label_cuts.h"
#include "verification/pack_scan_setting_store.h"

#include <gtest/gtest.h>

using namespace vesk::verification;

TEST(LabelCuts, KeyAndLotAtTheCustomersPositions)
{
    // Start 4 and length 16 take characters 4 through 19 of this label, "SR26120000000004", so a
    // start near the string's end leaves no room for a full cut.
    const QString label = "1SRSR26120000000004-KX/1OF2X";
    struct Case {
        const char* why;
        QString text;
        std::optional<int> start, length;
        QString cut;
    } cases[] = {
        {"the QA2 positions give the QA2 ship id", label, 4, 16, "SR26120000000004"},
        {"from the first character", "1SR12345-X/1OF1Z", 1, 5, "1SR12"},
        {"up to the last character, which the key may include", "1SRINV261200003", 4, 12, "INV261200003"},
        {"lot of an inner box", "3SKX2600001A001", 3, 10, "KX2600001A"},
        {"a label one character short of the cut", "1SRSR2612000000000", 4, 16, ""},
        {"a start past the end", "3SKX26", 20, 10, ""},
        {"start 0", label, 0, 16, ""},
        {"negative start", label, -3, 16, ""},
        {"length 0", label, 4, 0, ""},
        {"negative length", label, 4, -1, ""},
        {"no start in the setting", label, std::nullopt, 16, ""},
        {"no length in the setting", label, 4, std::nullopt, ""},
        {"huge length does not overflow", label, 4, 2147483647, ""},
        {"empty label", "", 1, 1, ""},
    };
    // Each failed expectation prints the case's why text, so the report names the row that broke.
    for (const Case& c : cases)
        EXPECT_EQ(cutAt(c.text, c.start, c.length), c.cut) << c.why;
}

TEST(LabelCuts, QuantityLabels)
{
    struct Case {
        const char* why;
        QString label;
        std::optional<int> qtyStart;
        QString cut;
    } cases[] = {
        {"prefixed label loses its prefix", "Q120", 2, "120"},
        {"prefixed label, whatever the start", "Q120", 4, "120"},
        {"prefixed label without a start", "Q120", std::nullopt, "120"},
        {"whole number from the first character", "120", 1, "120"},
        {"whole number from the second character", "120", 2, "20"},
        {"whole number from its last character", "120", 3, "0"},
        {"whole number shorter than the start", "120", 4, ""},
        {"whole number, start 0", "120", 0, ""},
        {"whole number, negative start", "120", -1, ""},
        {"whole number without a start", "120", std::nullopt, ""},
        {"a signed number is a number", "-5", 1, "-5"},
        {"a fraction is a number", "12.5", 1, "12.5"},
        {"empty label", "", 1, ""},
    };
    // A bare number with no start gives an empty cut, while "Q120" with no start still gives
    // "120".
    for (const Case& c : cases)
        EXPECT_EQ(cutQuantity(c.label, c.qtyStart), c.cut) << c.why;
}

TEST(LabelCuts, PositionsOfASettingRow)
{
    // Start and length are read from columns 1 and 2 for the ship id, 5 and 6 for the lot, and 7
    // for the quantity; columns 3 and 4 are not checked here.
    const auto p = LabelPositions::fromSetting({"KX", "4", "16", "1", "20", "3", "10", "2"});
    EXPECT_EQ(p.shipIdStart, 4);
    EXPECT_EQ(p.shipIdLength, 16);
    EXPECT_EQ(p.lotNoStart, 3);
    EXPECT_EQ(p.lotNoLength, 10);
    EXPECT_EQ(p.qtyStart, 2);
    // Empty (null) and non-numbers leave a position unset.
    const auto q = LabelPositions::fromSetting({"KY", "", "abc", "", "", " ", "1e99", ""});
    // A single space and "1e99" count as non-numbers as well.
    EXPECT_FALSE(q.shipIdStart);
    EXPECT_FALSE(q.shipIdLength);
    EXPECT_FALSE(q.lotNoStart);
    EXPECT_FALSE(q.lotNoLength);
    EXPECT_FALSE(q.qtyStart);
}
