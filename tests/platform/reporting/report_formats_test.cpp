// Formats of report values and the barcodes of the reports.
#include "platform/reporting/barcode.h"
#include "platform/reporting/formats.h"

#include <QDateTime>
#include <algorithm>
#include <gtest/gtest.h>

using namespace vesk::reporting;

namespace {

struct FormatCase {
    QVariant value;
    const char* format;
    const char* expected;
};

TEST(ReportFormats, DatesNumbersAndTextsInTheDesignersFormats)
{
    const QDateTime afternoon(QDate(2015, 11, 18), QTime(15, 4, 5));
    const QDateTime morning(QDate(2015, 3, 5), QTime(9, 7, 0));
    const FormatCase cases[] = {
        // the QA2 and packing instruction formats, from a date-time value
        {afternoon, "DD/MM/YYYY", "18/11/2015"},
        {afternoon, "DD/MM/YYYY HH:MM:SS AM/PM", "18/11/2015 03:04:05 PM"},
        {afternoon, "DD/MM/YYYY HH:MM:SS AMPM", "18/11/2015 03:04:05 PM"},
        {morning, "DD/MM/YYYY HH:MM:SS AM/PM", "05/03/2015 09:07:00 AM"},
        {QDateTime(QDate(2015, 3, 5), QTime(0, 30)), "DD/MM/YYYY HH:MM:SS AM/PM", "05/03/2015 12:30:00 AM"},
        {QDateTime(QDate(2015, 3, 5), QTime(12, 0)), "hh:mm:ss AM/PM", "12:00:00 PM"},
        {QDate(2012, 3, 5), "dd-mmm-yyyy", "05-Mar-2012"},
        {QDate(2012, 3, 5), "dd/MM/yyyy", "05/03/2012"},
        // dates the embedded database hands back as text, and older texts
        {QStringLiteral("2015-11-18 15:04:05"), "DD/MM/YYYY HH:MM:SS AM/PM", "18/11/2015 03:04:05 PM"},
        {QStringLiteral("2015-11-18T15:04:05.250"), "DD/MM/YYYY", "18/11/2015"},
        {QStringLiteral("2015-11-25"), "DD/MM/YYYY", "25/11/2015"},
        {QStringLiteral("25-Nov-2015"), "DD/MM/YYYY", "25/11/2015"},
        {QStringLiteral("5-Jan-2016"), "dd-mmm-yyyy", "05-Jan-2016"},
        // what is not a date keeps its text; Null prints nothing
        {QStringLiteral("not a date"), "DD/MM/YYYY", "not a date"},
        {QStringLiteral(""), "DD/MM/YYYY", ""},
        {QVariant(), "DD/MM/YYYY", ""},
        // numbers
        {1.5, "0.00", "1.50"},
        {QStringLiteral("12.345"), "0.00", "12.35"},
        {1234567.5, "#,##0.00", "1,234,567.50"},
        {QStringLiteral("999"), "#,##0.00", "999.00"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {0.001, "0.00", "0.00"},
        {QStringLiteral("n/a"), "0.00", "n/a"},
        {QVariant(), "0.00", ""},
        // no format: the value's own text
        {42, "", "42"},
        {afternoon, "", "18/11/2015 15:04:05"},
        {QDateTime(QDate(2015, 11, 18), QTime(0, 0)), "", "18/11/2015"},
        {QDate(2015, 11, 18), "", "18/11/2015"},
        {2.5, "", "2.5"},
        {QStringLiteral("as typed  "), "", "as typed  "},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromLatin1(c.format)), QString::fromLatin1(c.expected))
            << c.value.toString().toStdString() << " as " << c.format;
}

TEST(ReportFormats, SpreadsheetFormatsShowNumbersAsTheReportDoes)
{
    const struct {
        const char* format;
        const char* spreadsheet;
    } cases[] = {
        {"", "General"},
        {"0", "0"},
        {"0.00", "0.00"},
        {"#,##0.00", "#,##0.00"},
        {"0.00 kg", "0.00\" kg\""},
        {"$#,##0", "\"$\"#,##0"},
        // optional decimals drop the point of a whole number, which no
        // spreadsheet format does
        {"0.##", "General"},
        {"DD/MM/YYYY", "General"},
    };
    for (const auto& c : cases) {
        const ValueFormat f{QString::fromLatin1(c.format)};
        EXPECT_EQ(f.spreadsheetFormat(), QString::fromLatin1(c.spreadsheet)) << c.format;
    }
    EXPECT_TRUE(ValueFormat(QStringLiteral("dd-mmm-yyyy")).isDate());
    EXPECT_FALSE(ValueFormat(QStringLiteral("#,##0.00")).isDate());
    EXPECT_TRUE(isNumeric(QVariant(qlonglong(5))));
    EXPECT_TRUE(isNumeric(QVariant(2.5)));
    EXPECT_FALSE(isNumeric(QStringLiteral("5")));
    EXPECT_FALSE(isNumeric(QVariant()));
}

TEST(ReportFormats, WorkstationForms)
{
    EXPECT_EQ(generalDate(QDateTime(QDate(2015, 11, 18), QTime(15, 4, 5))), QStringLiteral("18/11/2015 15:04:05"));
    EXPECT_EQ(longTime(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
    EXPECT_EQ(shortTime(QTime(14, 5, 7)), QStringLiteral("14:05"));
    EXPECT_EQ(asGeneralDate(QStringLiteral("2015-11-18 15:04:05")).toString(), QStringLiteral("18/11/2015 15:04:05"));
    EXPECT_EQ(asGeneralDate(QStringLiteral("text")).toString(), QStringLiteral("text"));
    EXPECT_TRUE(asFormatted(QVariant(), QStringLiteral("DD/MM/YYYY")).isNull());
}

TEST(ReportBarcodes, ValuesEncodeToBarsAndSpacesInModules)
{
    // Code 128 of "20": start C, one symbol for the digit pair, the check
    // symbol (11 modules each) and the stop (13); a bar first and last.
    const BarPattern pair = encodeBarcode(Symbology::Code128, QStringLiteral("20"));
    EXPECT_EQ(pair.modules(), 46);
    ASSERT_EQ(pair.widths().size() % 2, 1);
    for (char w : pair.widths()) {
        EXPECT_GE(w, 1);
        EXPECT_LE(w, 4);
    }
    // Code 39: narrow and wide elements only, the same width for every
    // character (start, three characters, stop) and a narrow gap between.
    const BarPattern abc = encodeBarcode(Symbology::Code39, QStringLiteral("ABC"));
    ASSERT_EQ(abc.widths().size(), 5 * 9 + 4);
    EXPECT_EQ((abc.modules() - 4) % 5, 0);
    // Another value, other bars.
    EXPECT_NE(abc, encodeBarcode(Symbology::Code39, QStringLiteral("ABD")));
    EXPECT_NE(pair, encodeBarcode(Symbology::Code128, QStringLiteral("30")));
}

TEST(ReportBarcodes, BarsKeepTheQuietZoneInsideTheirBox)
{
    // Split and balance quantities of a picking list, side by side.
    PageItem split;
    split.kind = PageItem::Kind::Barcode;
    split.caption = false;
    split.text = QStringLiteral("20");
    split.bars = encodeBarcode(Symbology::Code128, split.text);
    split.x = 4590;
    split.y = 1260;
    split.width = 1620;
    split.height = 180;
    PageItem balance = split;
    balance.text = QStringLiteral("30");
    balance.bars = encodeBarcode(Symbology::Code128, balance.text);
    balance.x = 6210;
    balance.width = 1710;
    double lastRight = 0;
    for (const PageItem* it : {&split, &balance}) {
        const BarcodeGeometry g(*it);
        EXPECT_DOUBLE_EQ(g.module, double(it->width) / (it->bars.modules() + 2 * kQuietZoneModules));
        EXPECT_EQ(g.height, 180); // no caption: the bars take the box's height
        double first = -1;
        double right = 0;
        g.forEachBar(it->bars, [&](double left, double width) {
            if (first < 0)
                first = left;
            right = left + width;
        });
        EXPECT_NEAR(first - it->x, kQuietZoneModules * g.module, 1e-6);
        EXPECT_NEAR(it->x + it->width - right, kQuietZoneModules * g.module, 1e-6);
        if (lastRight > 0) { // white between the two symbols: both quiet zones
            EXPECT_GE(first - lastRight, 2 * kQuietZoneModules * std::min(g.module, BarcodeGeometry(split).module) - 1e-6);
        }
        lastRight = right;
    }
    // A barcode with a caption keeps the caption's height free under its bars.
    PageItem captioned = split;
    captioned.caption = true;
    captioned.font.points = 8;
    captioned.height = 540;
    EXPECT_EQ(BarcodeGeometry(captioned).height, 540 - 192);
}

TEST(ReportBarcodes, EmptyOrUnencodableValuesGiveNoBars)
{
    EXPECT_TRUE(encodeBarcode(Symbology::Code39, QString()).isEmpty());
    EXPECT_TRUE(encodeBarcode(Symbology::Code128, QString()).isEmpty());
    // A quote is outside Code 39's character set; Code 128 carries it.
    EXPECT_TRUE(encodeBarcode(Symbology::Code39, QStringLiteral("SR'1")).isEmpty());
    EXPECT_FALSE(encodeBarcode(Symbology::Code128, QStringLiteral("SR'1")).isEmpty());
}

} // namespace
