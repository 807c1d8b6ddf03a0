#include "verification/scan_journal.h"

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>

namespace vesk {

QString ScanJournalPath(const QString& programFolder, const QString& scanKey)
{
    if (!isSafeFileKey(scanKey))
        throw FileError(QStringLiteral("\"%1\" cannot be used as a file name: only letters, digits, '-', '_' and '.' are allowed.").arg(scanKey));
    return fileInFolder(ensureFolder(programFolder, QStringLiteral("temp")), scanKey, QStringLiteral(".bin"));
}

namespace {

QString recordLine(const ScanRow& row)
{
    QStringList fields;
    for (int i = 0; i < kScanRowFields; ++i) {
        const QString f = i < row.size() ? row[i] : QString();
        if (f.contains(u',') || f.contains(u'\r') || f.contains(u'\n'))
            throw FileError(QStringLiteral("The scan journal cannot hold the value \"%1\".").arg(f));
        fields << f;
    }
    return fields.join(u',');
}

} // namespace

void SaveScanFile(const QString& path, const QList<ScanRow>& rows, AppendedFile* written)
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const ScanRow& row : rows)
        lines << recordLine(row);
    const QByteArray data = latin1Lines(lines);
    replaceFile(path, data);
    if (written) {
        *written = appendedFileAt(path);
        // Another writer got in between: the next record rewrites the file.
        if (written->size != data.size())
            *written = AppendedFile{};
    }
}

bool AppendScanRecord(const QString& path, AppendedFile& known, const ScanRow& row)
{
    return appendToFile(path, known, latin1Lines({recordLine(row)}));
}

bool LoadScanFile(const QString& path, QList<ScanRow>& rows, AppendedFile* read)
{
    QFile f(path);
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot read the file %1: %2").arg(QFileInfo(path).fileName(), f.errorString()));
    const QByteArray data = f.readAll();
    // Records end with their line end; text after the last one is a record
    // that a crash cut short.
    const qsizetype whole = data.lastIndexOf('\n') + 1;
    QList<ScanRow> loaded;
    for (QString line : QString::fromLatin1(data.constData(), whole).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringList fields = line.split(u',');
        if (fields.size() == kScanRowFields)
            loaded << fields;
    }
    rows = loaded;
    if (read) {
        *read = appendedFileAt(path);
        if (read->size != data.size())
            *read = AppendedFile{};
        else
            read->size = whole;
    }
    return true;
}

void WriteScanRecord(const QString& path, const QString& shipId, const QString& boxId, const QString& lotNo,
                     const QString& qty)
{
    writeLatin1Lines(path, {QStringList{shipId, boxId, lotNo, qty}.join(u','), QString()});
}

} // namespace vesk
