#pragma once

#include "platform/durable_file.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vesk {

// One scan row: SHIP ID, OUTER BOX, BOX ID, LOT NO, QTY.
using ScanRow = QStringList;
inline constexpr int kScanRowFields = 5;

// A scan key as the database compares it: without its trailing blanks, and
// one key in every letter case.
QString ScanJournalKey(const QString& scanKey);
// The key as one text for all its spellings: without trailing blanks, in
// capitals. A box id or lot of a scan row compares the same way.
QString FoldedScanKey(const QString& scanKey);
bool SameScanKey(const QString& a, const QString& b);

// The journal file of a scan key: <program folder>/temp/<key>.bin, the key
// without its trailing blanks. The file of the key under another letter case
// (as an earlier version left it) is the key's file; without one, the name is
// the key in capitals. Two files whose names differ only in case throw
// FileError naming both: which of them holds the scans is not guessed. The
// temp folder is created when missing. A key that would leave the folder
// throws FileError with a clear message.
QString ScanJournalPath(const QString& programFolder, const QString& scanKey);

// Moves the journal file at `path` aside in its folder, for support to read:
// its name becomes "<name> <reason> <date> <time>.bin" (with a number when
// that name is taken), which no key names, since a key holds no blank.
// Returns the new path. Throws FileError when the file cannot be moved.
QString SetScanFileAside(const QString& path, const QString& reason, const QDateTime& when);

// Replaces the file by the rows, one comma-separated line each, atomically:
// a failed write leaves the old file whole. A field holding a comma or a line
// break cannot be written back faithfully and throws FileError. `written`,
// when given, then describes the file for AppendScanRecord.
void SaveScanFile(const QString& path, const QList<ScanRow>& rows, AppendedFile* written = nullptr);

// Adds one record at the end of the file that `known` describes, synced to
// the disk before it returns; the file then reads as if SaveScanFile had
// written it with the row added. False, writing nothing, when the file is no
// longer the one `known` describes. A failed write leaves the earlier records
// as they were and throws FileError.
bool AppendScanRecord(const QString& path, AppendedFile& known, const ScanRow& row);

// When the file exists, replaces `rows` by its records and returns true;
// lines that do not hold five fields are skipped, and so is a last line
// without its line end (a record torn by a crash). Without a file, `rows`
// stays as it is and the result is false. `read`, when given, then describes
// the records read for AppendScanRecord.
bool LoadScanFile(const QString& path, QList<ScanRow>& rows, AppendedFile* read = nullptr);

// Replaces the file by one record followed by an empty line.
void WriteScanRecord(const QString& path, const QString& shipId, const QString& boxId, const QString& lotNo,
                     const QString& qty);

} // namespace vesk
