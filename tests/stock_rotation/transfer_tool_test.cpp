/*
 * Tests the transfer tool, which saves tables and views to rowset XML files and imports them back.
 * Saved files are copied to the import location with placeForImport, and rowsOf flattens query
 * results to text so tables can be compared before and after. The tests check that values
 * round-trip, including quotes, NULLs and non-ASCII text. They also check that malformed files,
 * values longer than their column, and huge values or texts are refused with nothing written and
 * no transaction left open; MadeFile streams the huge cases without holding them in memory.
 * Progress reporting and the Form2 import button's messages are checked as well.
 */
#include "rotation_fixture.h"

#include "platform/db/database.h"
#include "platform/errors.h"
#include "stock_rotation/Form2.h"
#include "stock_rotation/transfer_tool.h"
#include "stock_rotation/xml_rowset.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <algorithm>

using namespace vesk;
using namespace vesk::stock_rotation;
using test::RotationFixture;

namespace {

// Returns an empty array when the file cannot be opened, so a missing saved file shows up as a
// mismatch rather than a crash.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data)
{
    // Creates the folder first, since import locations may not exist yet. A failed open returns
    // from this helper only, as gtest's ASSERT does in a void function.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The saved file, placed where the imports read.
void placeForImport(AppContext& ctx, const QString& source)
{
    QFile::remove(transfer::importFile(ctx, source));
    // The import location receives the exact bytes of the saved file.
    writeFile(transfer::importFile(ctx, source), readAll(transfer::savedFile(ctx, source)));
}

// Rows are joined by newlines and cells by '|', and NULL is written "<null>" so it differs from
// empty text; for example, the row 'SR-2', 2, NULL gives "SR-2|2|<null>".
QString rowsOf(db::Database& db, const QString& sql, const db::Params& params = {})
{
    QStringList out;
    const db::RowSet rs = db.query(sql, params);
    for (int r = 0; r < rs.size(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.columnCount(); ++c)
            cells << (rs.value(r, c).isNull() ? QStringLiteral("<null>") : rs.text(r, c));
        out << cells.join('|');
    }
    return out.join('\n');
}

// The text of the QA2 import's refusal; empty when the file went in.
QString qa2ImportRefusal(AppContext& ctx)
{
    try {
        // Returns the thrown VeskError's text; any other exception propagates to the test.
        transfer::importQa2Details(ctx);
    } catch (const VeskError& e) {
        return e.text();
    }
    return QString();
}

// The seven columns the import reads; ID, IS_RETURN and RMA_NO are left out of the comparisons
// that use this list.
const char* const kQa2Columns = "SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE";

// A QA2 rowset file up to its rows: the seven columns the import reads.
QString qa2Schema()
{
    // The string ends just after <rs:data>, so callers append rows and close with
    // "</rs:data></xml>" themselves. rs:number gives each column's position.
    return "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882' "
           "xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'><s:Schema id='RowsetSchema'>"
           "<s:ElementType name='row' content='eltOnly'>"
           "<s:AttributeType name='SHIP_NO' rs:number='1'><s:datatype dt:type='string'/></s:AttributeType>"
           "<s:AttributeType name='OUTER_BOX' rs:number='2'><s:datatype dt:type='int'/></s:AttributeType>"
           "<s:AttributeType name='BOX_ID' rs:number='3'><s:datatype dt:type='string'/></s:AttributeType>"
           "<s:AttributeType name='LOT_NO' rs:number='4'><s:datatype dt:type='string'/></s:AttributeType>"
           "<s:AttributeType name='QTY' rs:number='5'><s:datatype dt:type='int'/></s:AttributeType>"
           "<s:AttributeType name='SCAN_BY' rs:number='6'><s:datatype dt:type='string'/></s:AttributeType>"
           "<s:AttributeType name='CREATE_DATE' rs:number='7'><s:datatype dt:type='dateTime'/></s:AttributeType>"
           "</s:ElementType></s:Schema><rs:data>";
}

// A file made as it is read: `head`, then `fill` repeated to `fillBytes`
// bytes, then `tail`, without ever holding more than a read's worth. It
// counts the bytes taken from it.
class MadeFile : public QIODevice {
public:
    // Opens itself read-only, so it can be read as soon as it is built.
    MadeFile(QByteArray head, QByteArray fill, qint64 fillBytes, QByteArray tail)
        : head_(std::move(head)), fill_(std::move(fill)), fillBytes_(fillBytes), tail_(std::move(tail))
    {
        open(QIODevice::ReadOnly);
    }
    // Sequential, so a reader must take the bytes in order and cannot seek ahead.
    bool isSequential() const override { return true; }
    qint64 taken() const { return at_; }

protected:
    // The position at_ selects the part. For example, with a 3-byte head, fill "ab", fillBytes 5
    // and a 2-byte tail, positions 0–2 come from the head, 3–7 give "ababa" from the fill, and 8–9
    // come from the tail.
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 size = head_.size() + fillBytes_ + tail_.size();
        qint64 n = 0;
        for (; n < max && at_ < size; ++n, ++at_) {
            if (at_ < head_.size())
                data[n] = head_[at_];
            else if (at_ < head_.size() + fillBytes_)
                data[n] = fill_[(at_ - head_.size()) % fill_.size()];
            else
                data[n] = tail_[at_ - head_.size() - fillBytes_];
        }
        // Returns 0 once all head, fill and tail bytes have been handed out.
        return n;
    }
    // Writes are refused with -1.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray head_, fill_;
    qint64 fillBytes_;
    QByteArray tail_;
    // Counts every byte handed out; taken() reports it.
    qint64 at_ = 0;
};

} // namespace

TEST(TransferTool, QaRowsRoundTripWithQuotesNullsAndNonAsciiText)
{
    RotationFixture f;
    AppContext& ctx = f.t.ctx();
    // The fixture's rows are removed, so only the two rows below are compared.
    f.t.db().exec("DELETE FROM tQA2_QA2_DETAILS");
    // The first row holds quotes, markup characters and non-ASCII letters, a NULL LOT_NO, and a
    // time with seconds. The second row has NULL SCAN_BY and CREATE_DATE.
    f.t.db().exec("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) VALUES "
                  "(?, 1, ?, ?, 100, ?, ?)",
                  {"SR-'1\"<&>", "Bö×-1", QVariant(), "Müller 王", QDateTime(QDate(2013, 10, 9), QTime(14, 5, 59))});
    f.t.db().exec("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) VALUES "
                  "('SR-2', 2, 'B2', 'L2', 7, NULL, NULL)");
    const QString before = rowsOf(f.t.db(), QStringLiteral("SELECT %1 FROM tQA2_QA2_DETAILS ORDER BY ID").arg(kQa2Columns));

    transfer::saveQa2Details(ctx);
    const QByteArray file = readAll(transfer::savedFile(ctx, "tQA2_QA2_DETAILS"));
    EXPECT_TRUE(file.contains("s:Schema")) << file.constData();
    EXPECT_TRUE(file.contains("rs:data"));
    EXPECT_TRUE(file.contains("z:row"));
    // Every column of the table, the mark and the RMA numbers included.
    const db::RowSet read = readRowsetXml(file, "t.xml");
    // The file carries every column of the table, not just the seven that the import reads.
    EXPECT_EQ(read.columns(), f.t.db().query("SELECT * FROM tQA2_QA2_DETAILS").columns());
    EXPECT_TRUE(read.isNull(0, "LOT_NO"));

    f.t.db().exec("DELETE FROM tQA2_QA2_DETAILS");
    placeForImport(ctx, "tQA2_QA2_DETAILS");
    // The import returns the number of rows it wrote; the rows come back identical, NULLs
    // included, with IS_RETURN at 0.
    EXPECT_EQ(transfer::importQa2Details(ctx), 2);
    EXPECT_EQ(rowsOf(f.t.db(), QStringLiteral("SELECT %1 FROM tQA2_QA2_DETAILS ORDER BY ID").arg(kQa2Columns)), before);
    EXPECT_EQ(rowsOf(f.t.db(), "SELECT IS_RETURN FROM tQA2_QA2_DETAILS"), "0\n0");
}

TEST(TransferTool, TheViewRowsRoundTripAndTheSixColumnFileIsRefusedByItsImport)
{
    RotationFixture f;
    AppContext& ctx = f.t.ctx();
    db::Database& db = f.t.db();
    // The MES view's name comes from the dialect; the test row is inserted through it.
    const QString mes = db.dialect().mesView();
    db.exec("INSERT INTO " + mes + " (SHIP_REQ_ID, INVOICE_NO, QEL_LOT_NO, LINE_ITEM, CUST_ID, DEVICE_TYPE, SALES_ORDER, SHIP_DATE, "
                                   "LOT_QTY, TOTAL_QTY, USER_ID, TIMEPRINT, BOX_ID) VALUES (?, ?, NULL, '10', 'KY', ?, 'SO-1', ?, '100', 200, 'MES01', ?, ?)",
            {"SR-9", "INV-'9", "Gerät ü", QDateTime(QDate(2013, 10, 9), QTime(14, 5, 59)), QDateTime(QDate(2013, 10, 9), QTime(14, 5, 59)),
             "3SBOX"});
    const QString columns = "SHIP_REQ_ID, INVOICE_NO, QEL_LOT_NO, LINE_ITEM, CUST_ID, DEVICE_TYPE, SALES_ORDER, SHIP_DATE, LOT_QTY, "
                            "TOTAL_QTY, USER_ID, TIMEPRINT, BOX_ID";

    transfer::saveMesView(ctx);
    // The saved file holds only the six columns listed below, not the thirteen that its import
    // needs.
    const db::RowSet six = readRowsetXml(readAll(transfer::savedFile(ctx, "vmes_QALE")), "v.xml");
    EXPECT_EQ(six.columns(), (QStringList{"INVOICE_NO", "LINE_ITEM", "CUST_ID", "DEVICE_TYPE", "SALES_ORDER", "SHIP_DATE"}));
    placeForImport(ctx, "vmes_QALE");
    // The import refuses it with a FileError naming SHIP_REQ_ID, and the view keeps its one row.
    try {
        transfer::importMesView(ctx);
        FAIL() << "imported a file without the view's thirteen columns";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.text().contains("SHIP_REQ_ID")) << e.text().toStdString();
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + mes).toInt(), 1);

    // A file of all thirteen columns goes in, its dates as the view keeps
    // them: into the program's own table, not into the manufacturing
    // system's view, which keeps its one row.
    writeFile(transfer::importFile(ctx, "vmes_QALE"), writeRowsetXml(db.query("SELECT " + columns + " FROM " + mes)));
    EXPECT_EQ(transfer::importMesView(ctx), 1);
    // SHIP_DATE is stored as a date only, TIMEPRINT loses its seconds (14:05:59 becomes 14:05:00),
    // and QEL_LOT_NO stays NULL.
    EXPECT_EQ(rowsOf(db, "SELECT " + columns + " FROM vmes_QALE"),
              "SR-9|INV-'9|<null>|10|KY|Gerät ü|SO-1|2013-10-09|100|200|MES01|2013-10-09 14:05:00|3SBOX");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + mes).toInt(), 1);
}

TEST(TransferTool, CustomersAreSavedAndTheirImportWritesNothing)
{
    RotationFixture f;
    AppContext& ctx = f.t.ctx();
    // The doubled quotes are SQL escapes; the stored name is Köln 'GmbH'.
    f.t.db().exec("INSERT INTO " + f.t.db().dialect().zqObject("tzq_customer_master") + " (cust_id, cust_name) VALUES ('KÖ', 'Köln ''GmbH''')");
    transfer::saveCustomers(ctx);
    const db::RowSet rs = readRowsetXml(readAll(transfer::savedFile(ctx, "vqa2_zq_customer_master")), "c.xml");
    const db::RowSet db = f.t.db().query("SELECT * FROM vqa2_zq_customer_master ORDER BY cust_id");
    ASSERT_EQ(rs.size(), db.size());
    // The file's cell texts must match the view's, row by row and column by column.
    for (int r = 0; r < rs.size(); ++r)
        for (int c = 0; c < rs.columnCount(); ++c)
            EXPECT_EQ(rs.text(r, c), db.text(r, c));
    placeForImport(ctx, "vqa2_zq_customer_master");
    // An unchanged statement count shows the import ran no statement at all.
    const qint64 before = f.t.db().statementCount();
    transfer::importCustomers(ctx);
    EXPECT_EQ(f.t.db().statementCount(), before);
}

TEST(TransferTool, MalformedAndHostileFilesAreRefusedWithNothingWritten)
{
    RotationFixture f;
    AppContext& ctx = f.t.ctx();
    const QString schema = qa2Schema();
    // A valid row without LOT_NO or SCAN_BY; the other cases add faults around it.
    const QString good = "<z:row SHIP_NO='S1' OUTER_BOX='1' BOX_ID='B1' QTY='1' CREATE_DATE='2013-10-09T14:05:59'/>";
    struct Case {
        const char* what;
        QString xml;
    };
    // The file is cut off without its closing tags, is not XML, declares entities (internal or
    // external), names an undeclared column, gives text for a number, lacks a required BOX_ID, or
    // lacks its rows section.
    const Case cases[] = {
        {"cut short", schema + good},
        {"not XML", "SHIP_NO,BOX_ID\nS1,B1\n"},
        {"an entity bomb",
         "<?xml version='1.0'?><!DOCTYPE xml [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;'>]>" + schema
             + "<z:row SHIP_NO='&b;' OUTER_BOX='1' BOX_ID='B1' QTY='1'/></rs:data></xml>"},
        {"an external entity",
         "<?xml version='1.0'?><!DOCTYPE xml [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>" + schema
             + "<z:row SHIP_NO='&x;' OUTER_BOX='1' BOX_ID='B1' QTY='1'/></rs:data></xml>"},
        {"an undeclared column", schema + good + "<z:row SHIP_NO='S2' EVIL='1'/></rs:data></xml>"},
        {"a text for a number", schema + good + "<z:row SHIP_NO='S2' OUTER_BOX='1; DROP TABLE tQA2_SUMMARY' BOX_ID='B2' QTY='1'/></rs:data></xml>"},
        {"a row the table refuses", schema + good + "<z:row SHIP_NO='S2' OUTER_BOX='1' QTY='1'/></rs:data></xml>"},
        {"no rows section", schema.left(schema.indexOf("<rs:data>")) + "</xml>"},
    };
    const int before = f.count("tQA2_QA2_DETAILS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(transfer::importFile(ctx, "tQA2_QA2_DETAILS"));
        writeFile(transfer::importFile(ctx, "tQA2_QA2_DETAILS"), c.xml.toUtf8());
        // Each case must throw, leave the row count as it was, and leave no transaction open.
        EXPECT_THROW(transfer::importQa2Details(ctx), VeskError);
        EXPECT_EQ(f.count("tQA2_QA2_DETAILS"), before);
        EXPECT_FALSE(f.t.db().inTransaction());
    }
    // The refused row is counted in the message.
    writeFile(transfer::importFile(ctx, "tQA2_QA2_DETAILS"),
              (schema + good + "<z:row SHIP_NO='S2' OUTER_BOX='1' QTY='1'/></rs:data></xml>").toUtf8());
    const QString refusal = qa2ImportRefusal(ctx);
    // The message numbers the refused row by its place in the file, here 2, and ends by saying
    // nothing was imported.
    EXPECT_TRUE(refusal.startsWith("Row 2 of tQA2_QA2_DETAILS.xml was refused")) << refusal.toStdString();
    EXPECT_TRUE(refusal.endsWith("Nothing was imported."));
    // A missing file says so.
    QFile::remove(transfer::importFile(ctx, "tQA2_QA2_DETAILS"));
    // A missing file throws a FileError.
    EXPECT_THROW(transfer::importQa2Details(ctx), FileError);
    // An empty rowset imports nothing and starts no transaction.
    writeFile(transfer::importFile(ctx, "tQA2_QA2_DETAILS"), (schema + "</rs:data></xml>").toUtf8());
    // An empty rowset is a valid file and imports 0 rows.
    EXPECT_EQ(transfer::importQa2Details(ctx), 0);
}

TEST(TransferTool, ALongImportReportsItsProgressAndAFaultAfterItsRowsWritesNothing)
{
    RotationFixture f;
    AppContext& ctx = f.t.ctx();
    db::Database& db = f.t.db();
    db.exec("DELETE FROM tQA2_QA2_DETAILS");
    {
        // 2000 rows in one transaction. For example, i = 1234 gives ship SR-12, outer box 124 and
        // box B1234.
        db::Transaction tx(db);
        for (int i = 0; i < 2000; ++i)
            db.exec("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) VALUES (?, ?, ?, 'L', 1, 'op', ?)",
                    {QStringLiteral("SR-%1").arg(i / 100), i / 10 + 1, QStringLiteral("B%1").arg(i), QDateTime(QDate(2026, 12, 1), QTime(8, 0))});
        tx.commit();
    }
    transfer::saveQa2Details(ctx);
    const QByteArray whole = readAll(transfer::savedFile(ctx, "tQA2_QA2_DETAILS"));
    db.exec("DELETE FROM tQA2_QA2_DETAILS");

    // The whole file: every row in, the progress rising to the file's size.
    QList<qint64> done;
    qint64 total = 0;
    // The import reports the bytes read so far and the total; each call is recorded.
    const auto progress = [&](qint64 d, qint64 t) {
        done << d;
        total = t;
    };
    writeFile(transfer::importFile(ctx, "tQA2_QA2_DETAILS"), whole);
    EXPECT_EQ(transfer::importQa2Details(ctx, progress), 2000);
    EXPECT_EQ(f.count("tQA2_QA2_DETAILS"), 2000);
    // There must be at least three reports, never decreasing, starting below the total and ending
    // at it; the total is the file's size in bytes.
    ASSERT_GE(done.size(), 3);
    EXPECT_EQ(total, whole.size());
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_LT(done.first(), total);
    EXPECT_EQ(done.last(), total);

    // The same rows with a fault that shows only after the last of them.
    struct Case {
        const char* what;
        QByteArray file;
    };
    // The whole file up to its closing </rs:data>, so all 2000 rows are present but the document
    // is not closed.
    const QByteArray lastRow = whole.left(whole.lastIndexOf("</rs:data>"));
    const Case cases[] = {
        {"cut short after its last row", lastRow},
        {"a bad value in its last row", lastRow + "<z:row SHIP_NO='S' OUTER_BOX='x' BOX_ID='B' QTY='1'/></rs:data></xml>"},
        {"a second root after its rows", whole + "<xml/>"},
    };
    // Each fault shows only after all the rows have been read, yet the import is refused as no
    // transfer file, no row is kept and no transaction is left open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.exec("DELETE FROM tQA2_QA2_DETAILS");
        writeFile(transfer::importFile(ctx, "tQA2_QA2_DETAILS"), c.file);
        const QString refusal = qa2ImportRefusal(ctx);
        EXPECT_TRUE(refusal.startsWith("tQA2_QA2_DETAILS.xml is no transfer file")) << refusal.toStdString();
        EXPECT_TRUE(refusal.endsWith("Nothing was imported."));
        EXPECT_EQ(f.count("tQA2_QA2_DETAILS"), 0);
        EXPECT_FALSE(db.inTransaction());
    }
}

TEST(TransferTool, TheImportButtonSaysHowManyRowsWentIn)
{
    RotationFixture f;
    AppContext& ctx = f.t.ctx();
    // Importing the file just saved adds every row a second time; the message gives the number of
    // rows added.
    transfer::saveQa2Details(ctx);
    placeForImport(ctx, "tQA2_QA2_DETAILS");
    const int before = f.count("tQA2_QA2_DETAILS");
    Form2 tool(ctx);
    tool.Command5->click();
    EXPECT_EQ(f.count("tQA2_QA2_DETAILS"), 2 * before);
    EXPECT_EQ(f.t.messages().last(), QStringLiteral("%1 rows of tQA2_QA2_DETAILS.xml were imported.").arg(before));

    // A refusal says only why.
    f.t.messages().clear();
    // After a refusal, one message gives only the reason, ending "Nothing was imported.", and the
    // row count is unchanged.
    writeFile(transfer::importFile(ctx, "tQA2_QA2_DETAILS"), "not a rowset");
    tool.Command5->click();
    ASSERT_EQ(f.t.messages().texts().size(), 1);
    EXPECT_TRUE(f.t.messages().last().endsWith("Nothing was imported.")) << f.t.messages().last().toStdString();
    EXPECT_EQ(f.count("tQA2_QA2_DETAILS"), 2 * before);
}

TEST(TransferTool, AValueLongerThanItsColumnRefusesTheFileByRowAndColumnWithNothingWritten)
{
    RotationFixture f;
    AppContext& ctx = f.t.ctx();
    // A valid first row, so any refusal names row 2.
    const QString good = "<z:row SHIP_NO='S1' OUTER_BOX='1' BOX_ID='B1' LOT_NO='L1' QTY='1' SCAN_BY='op'/>";
    const QString lot40 = QString(40, 'L');
    struct Case {
        const char* what;
        QString row;     // the second row of the file
        QString refusal; // the message; empty: the file goes in
        QString stored;  // the second row's LOT_NO as stored
    };
    // The limits are LOT_NO 40, SHIP_NO 50, BOX_ID 50 and SCAN_BY 20 characters. Forty Ü letters
    // take 80 bytes in UTF-8 but count as 40; forty &amp; references take 200 bytes and store as
    // 40 ampersands; 40 L followed by five blanks is stored as the 40 L.
    const Case cases[] = {
        {"a lot number as long as its column", "LOT_NO='" + lot40 + "'", {}, lot40},
        {"a character more", "LOT_NO='" + lot40 + "9'", "its LOT_NO is longer than the 40 characters its column holds.", {}},
        {"trailing blanks past the column, which the database drops", "LOT_NO='" + lot40 + "     '", {}, lot40},
        {"letters of two bytes, counted as characters", "LOT_NO='" + QString(40, u'Ü') + "'", {}, QString(40, u'Ü')},
        {"references, each one character", "LOT_NO='" + QString("&amp;").repeated(40) + "'", {}, QString(40, '&')},
        {"a ship number too long", "SHIP_NO='" + QString(51, 'S') + "'", "its SHIP_NO is longer than the 50 characters its column holds.", {}},
        {"a box id too long", "BOX_ID='" + QString(51, 'B') + "'", "its BOX_ID is longer than the 50 characters its column holds.", {}},
        {"a scanner's name too long", "SCAN_BY='" + QString(21, 'o') + "'", "its SCAN_BY is longer than the 20 characters its column holds.", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.t.db().exec("DELETE FROM tQA2_QA2_DETAILS");
        // For SHIP_NO and BOX_ID the default attribute is dropped, so the column appears only once
        // in the row.
        QString row = "<z:row SHIP_NO='S2' OUTER_BOX='1' BOX_ID='B2' QTY='1' " + c.row + "/>";
        if (c.row.startsWith("SHIP_NO"))
            row = "<z:row OUTER_BOX='1' BOX_ID='B2' QTY='1' " + c.row + "/>";
        else if (c.row.startsWith("BOX_ID"))
            row = "<z:row SHIP_NO='S2' OUTER_BOX='1' QTY='1' " + c.row + "/>";
        writeFile(transfer::importFile(ctx, "tQA2_QA2_DETAILS"), (qa2Schema() + good + row + "</rs:data></xml>").toUtf8());
        const QString refusal = qa2ImportRefusal(ctx);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(refusal, QString());
            EXPECT_EQ(f.count("tQA2_QA2_DETAILS"), 2);
            EXPECT_EQ(f.t.db().scalar("SELECT LOT_NO FROM tQA2_QA2_DETAILS WHERE BOX_ID = 'B2'").toString(), c.stored);
        } else {
            // The refusal is "Row 2 of … was refused: ", the reason, then CR LF and "Nothing was
            // imported.".
            EXPECT_EQ(refusal, "Row 2 of tQA2_QA2_DETAILS.xml was refused: " + c.refusal + "\r\nNothing was imported.");
            EXPECT_EQ(f.count("tQA2_QA2_DETAILS"), 0);
        }
        EXPECT_FALSE(f.t.db().inTransaction());
    }

    // The view's table, by its own columns.
    const QString mes = "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882' "
                        "xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'><s:Schema id='RowsetSchema'>"
                        "<s:ElementType name='row' content='eltOnly'>";
    QString columns;
    // The view's file declares all thirteen columns as strings.
    for (const char* name : {"SHIP_REQ_ID", "INVOICE_NO", "QEL_LOT_NO", "LINE_ITEM", "CUST_ID", "DEVICE_TYPE", "SALES_ORDER", "SHIP_DATE",
                             "LOT_QTY", "TOTAL_QTY", "USER_ID", "TIMEPRINT", "BOX_ID"})
        columns += QString("<s:AttributeType name='%1'><s:datatype dt:type='string'/></s:AttributeType>").arg(name);
    // CUST_ID has 11 characters against its column's 10, so row 1 is refused.
    writeFile(transfer::importFile(ctx, "vmes_QALE"),
              (mes + columns + "</s:ElementType></s:Schema><rs:data><z:row SHIP_REQ_ID='SR' CUST_ID='KY01234567X'/></rs:data></xml>").toUtf8());
    try {
        transfer::importMesView(ctx);
        FAIL() << "imported a customer id longer than its column";
    } catch (const VeskError& e) {
        EXPECT_EQ(e.text(), "Row 1 of vmes_QALE.xml was refused: its CUST_ID is longer than the 10 characters its column holds.\r\n"
                            "Nothing was imported.");
    }
    EXPECT_EQ(f.t.db().scalar("SELECT COUNT(*) FROM vmes_QALE").toInt(), 0);
}

TEST(TransferTool, AHugeValueOrTextIsRefusedHavingReadLittleOfTheFile)
{
    // Whatever one value or text holds, the reader stops within a piece's
    // worth of it: its memory is that of the file's rows.
    const QByteArray head = qa2Schema().toUtf8();
    // 200,000,000 fill bytes, which MadeFile produces as they are read and never holds whole.
    const qint64 huge = 200'000'000;
    // file.taken() must stay below the head plus one piece and 64 KiB, so the reader stops within
    // one piece of the oversized value.
    const qint64 enough = kMostPieceBytes + 64 * 1024;
    struct Case {
        const char* what;
        QByteArray before, fill, after;
        RowsetXmlReader::Limits limits;
        QString refusal;
    };
    // The limit is keyed "lot_no", yet the expected messages show it applies to the LOT_NO
    // attribute.
    const RowsetXmlReader::Limits lot{{"lot_no", 40}};
    // A limited column fails on its own limit. An unlimited value stops at 8000 characters. A
    // text, comment, run of blanks or long tag stops at 1048576 bytes. An endless name is refused
    // by the XML reader itself.
    const Case cases[] = {
        {"a lot number of 200,000,000 characters in its first row", head + "<z:row SHIP_NO='S1' LOT_NO='", "L", "'/></rs:data></xml>", lot,
         "Row 1 of t.xml was refused: its LOT_NO is longer than the 40 characters its column holds."},
        {"the same in the third row", head + "<z:row SHIP_NO='S1'/><z:row SHIP_NO='S2'/><z:row SHIP_NO='S3' LOT_NO=\"", "&amp;Ü",
         "\"/></rs:data></xml>", lot, "Row 3 of t.xml was refused: its LOT_NO is longer than the 40 characters its column holds."},
        {"a column without a limit", head + "<z:row SHIP_NO='", "S", "'/></rs:data></xml>", lot,
         "t.xml is no transfer file: row 1 holds a value of more than 8000 characters in SHIP_NO."},
        {"a text of 200 MB and no rows", head.left(head.indexOf("<s:Schema")), "text ", "</xml>", {},
         "t.xml is no transfer file: it holds a text or tag of more than 1048576 bytes (line 1)."},
        {"a run of blanks between rows", head + "<z:row SHIP_NO='S1'/>\r\n", " \r\n", "</rs:data></xml>", lot,
         "t.xml is no transfer file: it holds a text or tag of more than 1048576 bytes (line 1)."},
        {"a comment", head + "<!--", "x", "--></rs:data></xml>", lot,
         "t.xml is no transfer file: it holds a text or tag of more than 1048576 bytes (line 1)."},
        {"a row of countless short values", head + "<z:row SHIP_NO='S1' ", "a='' ", "/></rs:data></xml>", lot,
         "t.xml is no transfer file: it holds a text or tag of more than 1048576 bytes (line 1)."},
        // The XML reader refuses a long name by itself.
        {"a name without end", head + "<z:row ", "N", "='1'/></rs:data></xml>", lot, "t.xml is no transfer file: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MadeFile file(c.before, c.fill, huge, c.after);
        QString refusal;
        try {
            // Rows are read until next() returns false or throws; only a FileError is caught.
            RowsetXmlReader reader(&file, "t.xml", c.limits);
            QVector<QVariant> row;
            while (reader.next(row)) {
            }
        } catch (const FileError& e) {
            refusal = e.text();
        }
        // An expected refusal ending in a space is matched as a prefix only.
        if (c.refusal.endsWith(' '))
            EXPECT_TRUE(refusal.startsWith(c.refusal)) << refusal.toStdString();
        else
            EXPECT_EQ(refusal, c.refusal);
        EXPECT_LT(file.taken(), c.before.size() + enough);
    }
}

TEST(TransferTool, AFileWithAValueLargerThanAnyRowIsRefusedByTheImportWithNothingWritten)
{
    RotationFixture f;
    AppContext& ctx = f.t.ctx();
    const int before = f.count("tQA2_QA2_DETAILS");
    // A LOT_NO of three pieces' worth of bytes in row 2; the column limit refuses it, not the
    // piece limit, and nothing is written.
    const QByteArray lot(3 * kMostPieceBytes, 'L');
    writeFile(transfer::importFile(ctx, "tQA2_QA2_DETAILS"),
              (qa2Schema() + "<z:row SHIP_NO='S1' OUTER_BOX='1' BOX_ID='B1' QTY='1' SCAN_BY='op'/>"
                             "<z:row SHIP_NO='S2' OUTER_BOX='1' BOX_ID='B2' QTY='1' LOT_NO='")
                      .toUtf8()
                  + lot + "'/></rs:data></xml>");
    EXPECT_EQ(qa2ImportRefusal(ctx),
              "Row 2 of tQA2_QA2_DETAILS.xml was refused: its LOT_NO is longer than the 40 characters its column holds.\r\n"
              "Nothing was imported.");
    EXPECT_EQ(f.count("tQA2_QA2_DETAILS"), before);
    EXPECT_FALSE(f.t.db().inTransaction());
}
