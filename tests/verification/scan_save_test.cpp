// The save of a verified shipment: every row stamped as it is written, the
// summary rows added up as if each scan row were added in turn, and a value
// longer than its column refused before anything is written.
#include "qa2_fixture.h"

#include "platform/errors.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::verification;
using vesk::test::Qa2Fixture;

TEST(ScanSave, SummaryRowsAddUpAsEachRowInTurn)
{
    Qa2Fixture f;
    // A summary row of this key already there (an older database), and lots
    // that differ only in letter case or trailing blanks: the database takes
    // them as one lot, kept as first written.
    f.t.db().exec("INSERT INTO tQA2_SUMMARY (SHIP_ID, OUTER_BOX, LOT_NO, INNER_BOX_QTY, TOTAL_INNER_BOX, TOTAL_LOT_QTY, "
                  "TOTAL_OUTER_BOX_QTY, INVOICE_NO) VALUES ('K', 3, 'LOTC', 5, 1, 5, 5, 'OLD')");
    const QList<ScanRow> rows{
        {"K", "1", "B1", "lota", "10"}, {"K", "1", "B2", "LOTA", "10"}, {"K", "1", "B3", "LotA ", "10"},
        {"K", "1", "B4", "LOTA", "20"}, {"K", "2", "B5", "LOTA", "10"}, {"K", "3", "B6", "LOTC", "5"},
        {"K", "1", "B7", "LOTB", "10"}, {"K", "1", "B8", "lota", "10"},
    };
    ASSERT_EQ(f.store.Save("K", rows, "INV9", "qa2"), ScanStore::SaveResult::Saved);
    const db::RowSet s = f.t.db().query("SELECT OUTER_BOX, LOT_NO, INNER_BOX_QTY, TOTAL_INNER_BOX, TOTAL_LOT_QTY, "
                                        "TOTAL_OUTER_BOX_QTY, INVOICE_NO FROM tQA2_SUMMARY ORDER BY OUTER_BOX, LOT_NO, INNER_BOX_QTY");
    QStringList lines;
    for (int i = 0; i < s.size(); ++i) {
        QStringList cells;
        for (int c = 0; c < s.columnCount(); ++c)
            cells << s.text(i, c);
        lines << cells.join(u' ');
    }
    EXPECT_EQ(lines.join(u'\n').toStdString(), QStringList({"1 lota 10 4 40 40 INV9", "1 LOTA 20 1 20 20 INV9",
                                                            "1 LOTB 10 1 10 10 INV9", "2 LOTA 10 1 10 10 INV9",
                                                            "3 LOTC 5 2 10 10 OLD"})
                                                   .join(u'\n')
                                                   .toStdString());
    EXPECT_EQ(f.t.db().scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = 'K'").toInt(), 8);
}

TEST(ScanSave, EachRowIsStampedWithTheClockAsItIsWritten)
{
    Qa2Fixture f;
    QList<ScanRow> rows;
    for (int i = 0; i < 3000; ++i)
        rows.append({"K", QString::number(i / 10 + 1), "B" + QString::number(i), "LOT" + QString::number(i / 10), "1"});
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_EQ(f.store.Save("K", rows, "INV9", "qa2"), ScanStore::SaveResult::Saved);
    const QDateTime after = QDateTime::currentDateTime();
    const db::RowSet stamps = f.t.db().query("SELECT CREATE_DATE FROM tQA2_QA2_DETAILS ORDER BY ID");
    ASSERT_EQ(stamps.size(), rows.size());
    // Stamps keep whole seconds: each lies within the save, none before the
    // one of the row written before it.
    const QDateTime first(before.date(), QTime(before.time().hour(), before.time().minute(), before.time().second()));
    std::string earlier;
    for (int i = 0; i < stamps.size(); ++i) {
        const std::string stamp = stamps.text(i, 0).toStdString();
        const QDateTime t = QDateTime::fromString(QString::fromStdString(stamp), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        ASSERT_TRUE(t.isValid()) << stamp;
        EXPECT_GE(t.toMSecsSinceEpoch(), first.toMSecsSinceEpoch()) << stamp;
        EXPECT_LE(t.toMSecsSinceEpoch(), after.toMSecsSinceEpoch()) << stamp;
        EXPECT_GE(stamp, earlier) << i;
        earlier = stamp;
    }
    // A fixed time stamps every row with it.
    const QDateTime fixed(QDate(2026, 11, 28), QTime(14, 20, 5));
    ASSERT_EQ(f.store.Save("F", {{"F", "1", "F1", "L", "1"}, {"F", "1", "F2", "L", "1"}}, "INV9", "qa2", fixed),
              ScanStore::SaveResult::Saved);
    EXPECT_EQ(f.t.db().scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = 'F' AND CREATE_DATE = '2026-11-28 14:20:05'").toInt(), 2);
}

// Each text the save writes fits its column: at the column's length it is
// saved, one character more refuses the save, naming the column and what it
// belongs to, before any row is written (SQL Server would refuse it, the
// embedded database would keep it whole).
TEST(ScanSave, AValueLongerThanItsColumnIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* column; // as told
        int length;         // the column's
        const char* whose;
        const char* table;
        std::function<QString(const QString& text)> key, box, lot, scanBy, invoice;
    };
    const auto plain = [](const char* v) { return [v](const QString&) { return QString::fromLatin1(v); }; };
    const auto text = [](const QString& t) { return t; };
    const Case cases[] = {
        {"SHIP_NO", 50, "box B1", "tQA2_QA2_DETAILS", text, plain("B2"), plain("LOT1"), plain("qa2"), plain("INV9")},
        {"BOX_ID", 50, "box ", "tQA2_QA2_DETAILS", plain("K"), text, plain("LOT1"), plain("qa2"), plain("INV9")},
        {"LOT_NO", 40, "box B2", "tQA2_QA2_DETAILS", plain("K"), plain("B2"), text, plain("qa2"), plain("INV9")},
        {"SCAN_BY", 20, "box B1", "tQA2_QA2_DETAILS", plain("K"), plain("B2"), plain("LOT1"), text, plain("INV9")},
        {"INVOICE_NO", 20, "the shipment", "tQA2_SUMMARY", plain("K"), plain("B2"), plain("LOT1"), plain("qa2"), text},
    };
    for (const Case& c : cases) {
        for (const int chars : {c.length, c.length + 1}) {
            SCOPED_TRACE(QStringLiteral("%1 of %2 characters").arg(QLatin1String(c.column)).arg(chars).toStdString());
            Qa2Fixture f;
            const QString value = QString(chars - 1, u'X') + u'Z';
            const QString key = c.key(value);
            // The long value comes second: the first row would be written
            // first.
            const QList<ScanRow> rows{{key, "1", "B1", "LOT1", "10"}, {key, "2", c.box(value), c.lot(value), "20"}};
            const auto count = [&f](const char* table) { return f.t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); };
            if (chars == c.length) {
                EXPECT_EQ(f.store.Save(key, rows, c.invoice(value), c.scanBy(value)), ScanStore::SaveResult::Saved);
                EXPECT_EQ(count("tQA2_QA2_DETAILS"), 2);
                continue;
            }
            try {
                f.store.Save(key, rows, c.invoice(value), c.scanBy(value));
                ADD_FAILURE() << "saved";
            } catch (const VeskError& e) {
                const QString whose = QLatin1String(c.whose) == QLatin1String("box ") ? "box " + value : QString::fromLatin1(c.whose);
                EXPECT_EQ(e.text(), QStringLiteral("Nothing was saved: the %1 of %2 has %3 characters, more than the %4 its column "
                                                   "holds.\nThe scans are kept. Ask support to widen the column %1 of %5, then "
                                                   "press SAVE again.")
                                        .arg(QLatin1String(c.column), whose)
                                        .arg(chars)
                                        .arg(c.length)
                                        .arg(QLatin1String(c.table)));
            }
            f.t.db().rollbackAll();
            EXPECT_EQ(count("tQA2_QA2_DETAILS"), 0);
            EXPECT_EQ(count("tQA2_SUMMARY"), 0);
        }
    }
}
