#include "verification/scan_journal.h"

#include "frame/developer_windows.h"
#include "platform/errors.h"
#include "platform/durable_file.h"
#include "platform/widgets/grid.h"
#include "support/test_db.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(ScanJournal, RoundTripKeepsTheRowsInOrderAsCrLfLines)
{
    QTemporaryDir home;
    const QString path = ScanJournalPath(home.path(), "SR26120000000001");
    EXPECT_EQ(path, QDir(home.path()).filePath("temp/SR26120000000001.bin")); // the missing temp folder is made
    const QList<ScanRow> rows = {
        {"SR26120000000001", "1", "ABLOT000011", "LOT0000011", "100"},
        {"SR26120000000001", "1", "ABLOT000012", "LOT0000012", "50"},
    };
    SaveScanFile(path, rows);
    EXPECT_EQ(fileBytes(path), "SR26120000000001,1,ABLOT000011,LOT0000011,100\r\n"
                               "SR26120000000001,1,ABLOT000012,LOT0000012,50\r\n");

    QList<ScanRow> grid = {{"old", "row", "that", "goes", "away"}};
    EXPECT_TRUE(LoadScanFile(path, grid));
    EXPECT_EQ(grid, rows);

    // Saving again replaces the file whole.
    SaveScanFile(path, {rows[1]});
    EXPECT_TRUE(LoadScanFile(path, grid));
    EXPECT_EQ(grid, QList<ScanRow>{rows[1]});
}

TEST(ScanJournal, NoFileLeavesTheGridAndAnEmptyGridLeavesAnEmptyFile)
{
    QTemporaryDir home;
    const QString path = ScanJournalPath(home.path(), "NOFILE");
    QList<ScanRow> grid = {{"a", "b", "c", "d", "e"}};
    EXPECT_FALSE(LoadScanFile(path, grid));
    EXPECT_EQ(grid.size(), 1);

    SaveScanFile(path, {});
    EXPECT_EQ(fileBytes(path), QByteArray());
    EXPECT_TRUE(LoadScanFile(path, grid));
    EXPECT_TRUE(grid.isEmpty());
}

TEST(ScanJournal, KeysThatWouldLeaveTheFolderAreRefused)
{
    QTemporaryDir home;
    for (const char* key : {"..", ".", "", "../x", "a/b", "a\\b", "x:y", "SR 01", "a*"})
        EXPECT_THROW(ScanJournalPath(home.path(), key), FileError) << key;
    for (const char* key : {"SR26120000000001", "INV-001_A.b", "..x"})
        EXPECT_NO_THROW(ScanJournalPath(home.path(), key)) << key;
}

// A key is one key in every letter case and without its trailing blanks, as
// the database compares keys: the file an earlier version left under another
// case is the key's file. Of two files that differ only in case neither is
// taken.
TEST(ScanJournal, AKeysFileIsFoundInEveryLetterCaseAndNeverGuessedBetweenTwo)
{
    // Journals as an earlier version left them, named as their keys were typed.
    QTemporaryDir home;
    const QDir temp(QDir(home.path()).filePath("temp"));
    ASSERT_TRUE(temp.mkpath("."));
    const QString older = temp.filePath("Sr26120000000004.bin");
    SaveScanFile(older, {{"Sr26120000000004", "1", "B1", "L1", "10"}});
    const QString twice = temp.filePath("SR26120000000007.bin");
    const QString twiceLower = temp.filePath("sr26120000000007.bin");
    SaveScanFile(twice, {{"SR26120000000007", "1", "B2", "L1", "10"}});
    SaveScanFile(twiceLower, {{"sr26120000000007", "1", "B3", "L1", "10"}});
    // What an interrupted replacement leaves beside it is no journal.
    QFile left(older + ".a1B2c3");
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();

    for (const char* key : {"sr26120000000004", "SR26120000000004  ", "Sr26120000000004"})
        EXPECT_EQ(ScanJournalPath(home.path(), key), older) << key;
    // A key without a file names it in capitals, without its trailing blanks.
    EXPECT_EQ(ScanJournalPath(home.path(), "sr26120000000005 "), temp.filePath("SR26120000000005.bin"));
    EXPECT_TRUE(SameScanKey("SR26120000000004", "sr26120000000004 "));
    EXPECT_FALSE(SameScanKey("SR26120000000004", " SR26120000000004"));
    EXPECT_FALSE(SameScanKey("SR26120000000004", "SR26120000000004X"));

    for (const char* key : {"SR26120000000007", "sr26120000000007", "sR26120000000007"}) {
        try {
            ScanJournalPath(home.path(), key);
            ADD_FAILURE() << "two files, one taken: " << key;
        } catch (const FileError& e) {
            EXPECT_TRUE(e.text().contains("SR26120000000007.bin, sr26120000000007.bin")) << e.text().toStdString();
        }
    }
    EXPECT_EQ(fileBytes(twice), "SR26120000000007,1,B2,L1,10\r\n");
    EXPECT_EQ(fileBytes(twiceLower), "sr26120000000007,1,B3,L1,10\r\n");
}

// A journal set aside keeps its bytes under a name that says why and when,
// which no key names (a key holds no blank); the key's next scans start a
// file of their own. A name taken already is never written over.
TEST(ScanJournal, AJournalSetAsideKeepsItsScansUnderANameOfItsOwn)
{
    QTemporaryDir home;
    const QDir temp(QDir(home.path()).filePath("temp"));
    ASSERT_TRUE(temp.mkpath("."));
    const QDateTime when(QDate(2026, 12, 20), QTime(10, 15, 2));
    // An earlier version's name, in its own letter case.
    const QString older = temp.filePath("Sr26120000000004.bin");
    SaveScanFile(older, {{"Sr26120000000004", "1", "B1", "L1", "10"}});
    ASSERT_EQ(ScanJournalPath(home.path(), "SR26120000000004"), older);
    const QString aside = SetScanFileAside(older, "order changed", when);
    EXPECT_EQ(aside, temp.filePath("Sr26120000000004 order changed 2026-12-20 10-15-02.bin"));
    EXPECT_EQ(fileBytes(aside), "Sr26120000000004,1,B1,L1,10\r\n");
    EXPECT_EQ(ScanJournalPath(home.path(), "SR26120000000004"), temp.filePath("SR26120000000004.bin"));

    const QString again = ScanJournalPath(home.path(), "Sr26120000000004");
    for (const char* qty : {"20", "30"}) {
        SaveScanFile(again, {{"SR26120000000004", "1", "B2", "L1", qty}});
        SetScanFileAside(again, "order changed", when);
    }
    EXPECT_EQ(fileBytes(aside), "Sr26120000000004,1,B1,L1,10\r\n");
    EXPECT_EQ(fileBytes(temp.filePath("SR26120000000004 order changed 2026-12-20 10-15-02.bin")), "SR26120000000004,1,B2,L1,20\r\n");
    EXPECT_EQ(fileBytes(temp.filePath("SR26120000000004 order changed 2026-12-20 10-15-02 (2).bin")),
              "SR26120000000004,1,B2,L1,30\r\n");
    EXPECT_EQ(temp.entryList(QDir::Files).size(), 3);
    try {
        SetScanFileAside(again, "order changed", when);
        ADD_FAILURE() << "a file that is gone was set aside";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.text().contains("SR26120000000004.bin")) << e.text().toStdString();
    }
}

TEST(ScanJournal, MalformedLinesAreSkippedAndUnwritableValuesRefused)
{
    QTemporaryDir home;
    const QString path = ScanJournalPath(home.path(), "K");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("S,1,B1,L1,10\r\nbroken line\r\nS,1,B2,L2,20,extra\r\nS,2,B3,L3,30\n");
    f.close();
    QList<ScanRow> grid;
    EXPECT_TRUE(LoadScanFile(path, grid));
    EXPECT_EQ(grid, (QList<ScanRow>{{"S", "1", "B1", "L1", "10"}, {"S", "2", "B3", "L3", "30"}}));

    // A comma would split the value on reload: refused, and the file stays.
    EXPECT_THROW(SaveScanFile(path, {{"S", "1", "B,1", "L1", "10"}}), FileError);
    EXPECT_TRUE(LoadScanFile(path, grid));
    EXPECT_EQ(grid.size(), 2);
}

TEST(ScanJournal, RecordsAppendedOneByOneReadAsTheFileWrittenWhole)
{
    QTemporaryDir home;
    const QString appended = ScanJournalPath(home.path(), "APPENDED");
    const QString whole = ScanJournalPath(home.path(), "WHOLE");
    const QList<ScanRow> rows = {
        {"SR26120000000001", "1", "3SLOT0000001N1", "LOT0000001", "100"},
        {"SR26120000000001", "1", "3SLOT0000001N2", "LOT0000001", "100"},
        {"SR26120000000001", "2", "3SLOT0000002N3", "LOT0000002", "50"},
    };
    AppendedFile known;
    SaveScanFile(appended, {rows[0]}, &known);
    EXPECT_TRUE(AppendScanRecord(appended, known, rows[1]));
    EXPECT_TRUE(AppendScanRecord(appended, known, rows[2]));
    SaveScanFile(whole, rows);
    EXPECT_EQ(fileBytes(appended), fileBytes(whole));
    EXPECT_EQ(known.size, fileBytes(whole).size());

    // A value that cannot be read back is refused before anything is written.
    EXPECT_THROW(AppendScanRecord(appended, known, {"S", "1", "B,1", "L", "1"}), FileError);
    EXPECT_EQ(fileBytes(appended), fileBytes(whole));
}

TEST(ScanJournal, ARecordTornByACrashIsIgnoredAndTheNextRecordRewritesTheFile)
{
    QTemporaryDir home;
    const QString path = ScanJournalPath(home.path(), "K");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("S,1,B1,L1,10\r\nS,1,B2,L2,2"); // the second record lost its "0\r\n"
    f.close();
    QList<ScanRow> grid;
    AppendedFile read;
    EXPECT_TRUE(LoadScanFile(path, grid, &read));
    EXPECT_EQ(grid, (QList<ScanRow>{{"S", "1", "B1", "L1", "10"}}));
    EXPECT_EQ(read.size, 14);
    // The file is longer than its whole records: no record goes behind the
    // torn one.
    EXPECT_FALSE(AppendScanRecord(path, read, {"S", "1", "B3", "L3", "30"}));
    EXPECT_EQ(fileBytes(path), "S,1,B1,L1,10\r\nS,1,B2,L2,2");
}

TEST(ScanJournal, WriteScanRecordLeavesOneLineAndAnEmptyOne)
{
    QTemporaryDir home;
    const QString path = ScanJournalPath(home.path(), "K");
    WriteScanRecord(path, "S", "B", "L", "5");
    EXPECT_EQ(fileBytes(path), "S,B,L,5\r\n\r\n");
}

TEST(DeveloperWindows, Form1WritesThenReadsItsTestFile)
{
    test::TestDb t;
    Form1 w(t.ctx());
    w.txtShipId->setText("TESTFILE");
    w.Read(); // no file yet: nothing changes
    EXPECT_EQ(w.fg->dataRowCount(), 0);
    w.Write();
    w.Read();
    ASSERT_EQ(w.fg->dataRowCount(), 2);
    EXPECT_EQ(w.fg->TextMatrix(1, 1) + w.fg->TextMatrix(1, 2) + w.fg->TextMatrix(1, 3), "123");
    EXPECT_EQ(w.fg->TextMatrix(2, 1) + w.fg->TextMatrix(2, 2) + w.fg->TextMatrix(2, 3), "456");
    EXPECT_EQ(w.fg->Row(), 2); // the last row read is current

    // Through the button the failure is shown, not thrown.
    w.txtShipId->setText("../outside");
    w.Command2->click();
    EXPECT_EQ(t.messages().shown.size(), 1);
    EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath("../outside.bin")));
}
