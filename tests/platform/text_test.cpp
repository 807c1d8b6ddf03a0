/*
 * Tests how isNumeric, toWholeNumber and positiveQuantity read text, each against a table that
 * pairs a text with what every reader should give. A whole value is nullopt where the text holds
 * no number or one that does not fit a qint32. The second table checks that all three readers
 * treat leading and trailing space characters alike, the no-break space included.
 */
#include "platform/numeric.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

using namespace vesk;

// Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. "3000000000" is a
// number, but it is past the qint32 range, so it has no whole value.
TEST(NumericText, ReadsAsANumberAndRoundsHalfToEven)
{
    struct Case {
        const char* text;
        bool numeric;
        std::optional<qint32> whole;
    } cases[] = {
        {"12", true, 12},       {" 12 ", true, 12},      {"-3", true, -3},      {"+4", true, 4},
        {"2.5", true, 2},       {"3.5", true, 4},        {"-2.5", true, -2},    {"1,234", true, 1234},
        {"1,234.5", true, 1234}, {"1e3", true, 1000},    {".5", true, 0},       {"1.", true, 1},
        {"", false, {}},        {"abc", false, {}},      {"12a", false, {}},    {"1,23", false, {}},
        {"-", false, {}},       {".", false, {}},        {"1 2", false, {}},    {"3000000000", true, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isNumeric(c.text), c.numeric) << c.text;
        EXPECT_EQ(toWholeNumber(c.text), c.whole) << c.text;
    }
}

// Blanks around a number are every space character, the no-break space
// included, for every check alike: a text that one check takes, another
// reads as the same number.
TEST(NumericText, EveryCheckReadsBlanksAlike)
{
    struct Case {
        QString text;
        std::optional<qint32> value; // nullopt: no number
    } cases[] = {
        {QString::fromUtf8("100\u00a0"), 100}, {QString::fromUtf8("\u00a0100"), 100}, {"\t100\r\n", 100},
        {QString::fromUtf8("\u2007100\u3000"), 100}, {QString::fromUtf8("- \u00a05"), -5},
        {QString::fromUtf8("1\u00a0000"), {}}, {QString::fromUtf8("\u00a0"), {}}, {QString::fromUtf8("\uff11"), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isNumeric(c.text), c.value.has_value()) << c.text.toStdString();
        EXPECT_EQ(toWholeNumber(c.text), c.value) << c.text.toStdString();
        // A quantity is the same number when it is one at all.
        const auto q = positiveQuantity(c.text);
        if (q)
            EXPECT_EQ(q, c.value) << c.text.toStdString();
        else
            EXPECT_TRUE(!c.value || *c.value < 1) << c.text.toStdString();
    }
}

// "1e2" and "2.5" are numbers but not quantities; 2147483647 is the qint32 maximum, and one more
// is refused.
TEST(NumericText, QuantitiesAreWholeNumbersOfAtLeastOne)
{
    struct Case {
        const char* text;
        std::optional<qint32> qty;
    } cases[] = {{"1", 1}, {" 250 ", 250}, {"0", {}}, {"-5", {}}, {"2.5", {}}, {"1e2", {}}, {"", {}}, {"12x", {}},
                 {"2147483647", 2147483647}, {"2147483648", {}}, {"٣", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(positiveQuantity(QString::fromUtf8(c.text)), c.qty) << c.text;
}
