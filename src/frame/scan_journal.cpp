/*
 * Keeps a scan journal as Latin-1 text lines of comma-separated fields in the "temp" subfolder of
 * the program folder. Saving writes exactly kScanRowFields fields for each row. Loading keeps only
 * the lines that split into exactly that many fields.
 */
#include "frame/scan_journal.h"

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QFile>

namespace vesk {

QString ScanJournalPath(const QString& programFolder, const QString& scanKey)
{
    // The key is checked before any folder or path is built from it.
    if (!isSafeFileKey(scanKey))
        throw FileError(QStringLiteral("\"%1\" cannot be used as a file name: only letters, digits, '-', '_' and '.' are allowed.").arg(scanKey));
    return fileInFolder(ensureFolder(programFolder, QStringLiteral("temp")), scanKey, QStringLiteral(".bin"));
}

void SaveScanFile(const QString& path, const QList<ScanRow>& rows)
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const ScanRow& row : rows) {
        QStringList fields;
        for (int i = 0; i < kScanRowFields; ++i) {
            // A short row is padded with empty fields, and fields beyond kScanRowFields are
            // dropped.
            const QString f = i < row.size() ? row[i] : QString();
            // A comma or a line break would split the value on loading. Because the throw comes
            // before the write, the file stays as it was.
            if (f.contains(u',') || f.contains(u'\r') || f.contains(u'\n'))
                throw FileError(QStringLiteral("The scan journal cannot hold the value \"%1\".").arg(f));
            fields << f;
        }
        lines << fields.join(u',');
    }
    writeLatin1Lines(path, lines);
}

bool LoadScanFile(const QString& path, QList<ScanRow>& rows)
{
    // A missing file returns false and leaves `rows` as it was. An existing file replaces `rows`
    // even when none of its lines is valid.
    if (!QFile::exists(path))
        return false;
    const QStringList lines = readLatin1Lines(path);
    QList<ScanRow> loaded;
    for (const QString& line : lines) {
        const QStringList fields = line.split(u',');
        if (fields.size() == kScanRowFields)
            loaded << fields;
    }
    rows = loaded;
    return true;
}

void WriteScanRecord(const QString& path, const QString& shipId, const QString& boxId, const QString& lotNo,
                     const QString& qty)
{
    // Writes one four-field line, then an empty line. The empty line splits into a single field,
    // so LoadScanFile drops it unless kScanRowFields is 1.
    writeLatin1Lines(path, {QStringList{shipId, boxId, lotNo, qty}.join(u','), QString()});
}

} // namespace vesk
