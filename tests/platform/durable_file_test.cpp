/*
 * Checks that a file replaced through replaceFile or FileReplacement changes only once its new
 * content is written whole and, for FileReplacement, committed, with no stray file left in the
 * folder. It also checks that appendToFile adds to a file only while that file still matches the
 * AppendedFile record the caller holds, and that the size in that record moves only on success.
 * Inside its scope, test::FileSizeLimit caps how large a file may grow, which forces short writes.
 * The helpers read a file back and list the folder so that leftovers show up.
 */
#include "platform/durable_file.h"
#include "platform/errors.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

QStringList entries(const QTemporaryDir& dir)
{
    // Hidden files are listed too, so a temporary file left behind by a replacement would still be
    // counted.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

TEST(DurableFile, AReplacementThatCannotBeWrittenWholeLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.bin");
    replaceFile(path, "old\r\n");
    {
        // Room for a part of the new content only: the write stops short.
        test::FileSizeLimit limit(16);
        // With room for only 16 bytes, writing 100 must throw a FileError whose text names the
        // file.
        try {
            replaceFile(path, QByteArray(100, 'x'));
            FAIL() << "a write past the limit was taken";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.text().startsWith("Cannot write the file ")) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains("journal.bin")) << e.text().toStdString();
        }
    }
    // After the failed write the old bytes are intact and the folder holds only the target file.
    EXPECT_EQ(bytes(path), "old\r\n");
    EXPECT_EQ(entries(dir), QStringList{"journal.bin"});
    replaceFile(path, "new\r\n");
    EXPECT_EQ(bytes(path), "new\r\n");
}

TEST(DurableFile, AReplacementNotCommittedLeavesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    {
        // Destroyed without commit, so nothing is created, even though write reported all 7 bytes
        // taken.
        FileReplacement f(path);
        EXPECT_EQ(f.write("partial"), 7);
    }
    EXPECT_TRUE(entries(dir).isEmpty());
    {
        FileReplacement f(path);
        f.write("whole");
        f.commit();
    }
    EXPECT_EQ(bytes(path), "whole");
    EXPECT_EQ(entries(dir), QStringList{"report.pdf"});
}

TEST(DurableFile, AnAppendThatFailsIsCutBackAndOnlyTheKnownFileIsAppendedTo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.bin");
    replaceFile(path, "a\r\n");
    // The record holds the size the file has now, 3 for "a\r\n". Each successful append moves it,
    // here to 3 + 3 = 6.
    AppendedFile known = appendedFileAt(path);
    ASSERT_EQ(known.size, 3);
    ASSERT_TRUE(appendToFile(path, known, "b\r\n"));
    EXPECT_EQ(known.size, 6);
    {
        // Two bytes of the record reach the file before it is full.
        test::FileSizeLimit limit(8);
        EXPECT_THROW(appendToFile(path, known, "cccc\r\n"), FileError);
    }
    EXPECT_EQ(bytes(path), "a\r\nb\r\n");
    EXPECT_EQ(known.size, 6);
    ASSERT_TRUE(appendToFile(path, known, "c\r\n"));
    EXPECT_EQ(bytes(path), "a\r\nb\r\nc\r\n");

    // Another writer's file is never appended to: not a longer one, not a
    // new file in its place, not a missing one.
    AppendedFile stale = known;
    ASSERT_TRUE(appendToFile(path, known, "d\r\n"));
    // The stale record still says 9 while the file now holds 12, so nothing is appended.
    EXPECT_FALSE(appendToFile(path, stale, "e\r\n"));
    replaceFile(path, "a\r\nb\r\nc\r\nd\r\n");
    // The file is written anew with the same 12 bytes and still refused, so the size alone does
    // not let an append through.
    EXPECT_FALSE(appendToFile(path, known, "e\r\n"));
    EXPECT_EQ(bytes(path), "a\r\nb\r\nc\r\nd\r\n");
    QFile::remove(path);
    EXPECT_FALSE(appendToFile(path, known, "e\r\n"));
    EXPECT_FALSE(QFile::exists(path));
    AppendedFile none;
    // A default record matches no file, so nothing is appended and no file is created.
    EXPECT_FALSE(appendToFile(path, none, "e\r\n"));
}
