#include "verification/scan_journal.h"

#include "platform/db/sqlite_support.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

namespace vesk {

QString ScanJournalKey(const QString& scanKey)
{
    return db::keyText(scanKey);
}

namespace {

// Keys hold ASCII letters only (isSafeFileKey): the letters fold as the
// database's case-blind collation folds them, nothing more.
char16_t asciiUpper(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u;
}

QString asciiUpper(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        folded[i] = asciiUpper(text[i]);
    return folded;
}

const QString kJournalExtension = QStringLiteral(".bin");

// The folder of the journals, and the key's name checked for it.
QString journalFolder(const QString& programFolder, const QString& key)
{
    if (!isSafeFileKey(key))
        throw FileError(QStringLiteral("\"%1\" cannot be used as a file name: only letters, digits, '-', '_' and '.' are allowed.").arg(key));
    return ensureFolder(programFolder, QStringLiteral("temp"));
}

// The journals that earlier versions left in a folder under a name that is
// not the key in capitals, by the key in capitals. The folder holds a journal
// for every shipment ever scanned, so it is read once in the program's life:
// this version names every journal it starts in capitals, and earlier ones
// no longer write there.
const QHash<QString, QStringList>& namesLeftByEarlierVersions(const QString& folder)
{
    static std::mutex mutex;
    static QHash<QString, QHash<QString, QStringList>> byFolder;
    const std::lock_guard lock(mutex);
    const QString where = QFileInfo(folder).absoluteFilePath();
    auto found = byFolder.constFind(where);
    if (found != byFolder.constEnd())
        return *found;
    QHash<QString, QStringList> names;
    QDirIterator it(where, {QStringLiteral("*") + kJournalExtension}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        const QString key = name.chopped(kJournalExtension.size());
        if (key != asciiUpper(key))
            names[asciiUpper(key)] << name;
    }
    return *byFolder.insert(where, names);
}

// The names of the folder's files that hold the key's journal, in whatever
// letter case: one file under several names (a file system blind to case)
// counts once.
QStringList journalNames(const QString& folder, const QString& key)
{
    const QDir dir(folder);
    const QString upper = asciiUpper(key);
    QStringList candidates{upper + kJournalExtension, key + kJournalExtension};
    candidates += namesLeftByEarlierVersions(folder).value(upper);
    QStringList names;
    std::vector<std::filesystem::path> files;
    for (const QString& name : candidates) {
        const std::filesystem::path file = QFile::encodeName(dir.filePath(name)).toStdString();
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error))
            continue;
        const bool known = std::any_of(files.begin(), files.end(), [&](const std::filesystem::path& other) {
            std::error_code e;
            return std::filesystem::equivalent(file, other, e);
        });
        if (!known) {
            files.push_back(file);
            names << name;
        }
    }
    names.sort();
    return names;
}

} // namespace

QString FoldedScanKey(const QString& scanKey)
{
    return asciiUpper(ScanJournalKey(scanKey));
}

bool SameScanKey(const QString& a, const QString& b)
{
    return FoldedScanKey(a) == FoldedScanKey(b);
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
    return QDir(folder).filePath(names.isEmpty() ? asciiUpper(key) + kJournalExtension : names.front());
}

QString SetScanFileAside(const QString& path, const QString& reason, const QDateTime& when)
{
    const QFileInfo file(path);
    const QString stem = QStringLiteral("%1 %2 %3").arg(file.completeBaseName(), reason,
                                                         when.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")));
    const QDir folder = file.dir();
    for (int n = 1;; ++n) {
        const QString name = (n == 1 ? stem : QStringLiteral("%1 (%2)").arg(stem).arg(n)) + kJournalExtension;
        const QString target = folder.filePath(name);
        // Never over another file: a name that is taken is refused.
        QFile f(path);
        if (f.rename(target))
            return target;
        if (!QFileInfo::exists(target) || n >= 100) {
            throw FileError(QStringLiteral("The scans in %1 could not be set aside as \"%2\": %3")
                                .arg(QDir::toNativeSeparators(path), name, f.errorString()));
        }
    }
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
