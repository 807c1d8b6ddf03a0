#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vesk {

// One scan row: SHIP ID, OUTER BOX, BOX ID, LOT NO, QTY.
using ScanRow = QStringList;
inline constexpr int kScanRowFields = 5;

// The journal file of a scan key: <program folder>/temp/<key>.bin. The temp
// folder is created when missing. A key that would leave the folder throws
// FileError with a clear message.
QString ScanJournalPath(const QString& programFolder, const QString& scanKey);

// Replaces the file by the rows, one comma-separated line each, atomically.
// A field holding a comma or a line break cannot be written back faithfully
// and throws FileError.
void SaveScanFile(const QString& path, const QList<ScanRow>& rows);

// When the file exists, replaces `rows` by its records and returns true;
// lines that do not hold five fields are skipped. Without a file, `rows`
// stays as it is and the result is false.
bool LoadScanFile(const QString& path, QList<ScanRow>& rows);

// Replaces the file by one record followed by an empty line.
void WriteScanRecord(const QString& path, const QString& shipId, const QString& boxId, const QString& lotNo,
                     const QString& qty);

} // namespace vesk
