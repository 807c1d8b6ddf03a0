#include "verification/scan_journal.h"

#include "platform/db/sqlite_support.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace vesk {

QString ScanJournalKey(const QString& scanKey)
{
    return db::keyText(scanKey);
}

namespace {

// Keys hold ASCII letters only (isSafeFileKey): the letters fold as the
// database's case-blind collation folds them, nothing more.
char16_t asciiLower(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
}

bool sameAsciiName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

const QString kJournalExtension = QStringLiteral(".bin");

// The folder of the journals, and the key's name checked for it.
QString journalFolder(const QString& programFolder, const QString& key)
{
    if (!isSafeFileKey(key))
        throw FileError(QStringLiteral("\"%1\" cannot be used as a file name: only letters, digits, '-', '_' and '.' are allowed.").arg(key));
    return ensureFolder(programFolder, QStringLiteral("temp"));
}

// The names of the folder's files that name the key's journal in any case.
QStringList journalNames(const QString& folder, const QString& key)
{
    const QString wanted = key + kJournalExtension;
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (sameAsciiName(name, wanted))
            names << name;
    }
    names.sort();
    return names;
}

} // namespace

bool SameScanKey(const QString& a, const QString& b)
{
    return sameAsciiName(ScanJournalKey(a), ScanJournalKey(b));
}

QString ScanJournalPath(const QString& programFolder, const QString& scanKey)
{
    const QString key = ScanJournalKey(scanKey);
    const QString folder = journalFolder(programFolder, key);
    const QStringList names = journalNames(folder, key);
    if (names.size() > 1) {
        throw FileError(QStringLiteral("The scans of %1 are kept in more than one file of the folder %2: %3. Keep the file "
                                       "to go on with and move the others out of the folder, then scan the label again.")
                            .arg(key, QDir::toNativeSeparators(folder), names.join(QLatin1String(", "))));
    }
    return QDir(folder).filePath(names.isEmpty() ? key + kJournalExtension : names.front());
}

void RemoveScanFiles(const QString& programFolder, const QString& scanKey)
{
    const QString key = ScanJournalKey(scanKey);
    const QString folder = journalFolder(programFolder, key);
    for (const QString& name : journalNames(folder, key))
        QFile::remove(QDir(folder).filePath(name));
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
