/*
 * Reads and writes Latin-1 line files: reading splits on LF and strips one trailing CR from each
 * line, while writing ends every line with CR LF and passes the bytes to replaceFile.
 */
#include "platform/textfile.h"

#include "platform/durable_file.h"
#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>

namespace vesk {

QStringList readLatin1Lines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot read the file %1: %2").arg(QFileInfo(path).fileName(), f.errorString()));
    const QByteArray data = f.readAll();
    QStringList lines = QString::fromLatin1(data).split(u'\n');
    // A file ending in LF splits into a trailing empty entry, so dropping it reads "a\r\n" as the
    // single line "a", not two.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString& l : lines) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    return lines;
}

QByteArray latin1Lines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines) {
        out += l.toLatin1();
        out += "\r\n";
    }
    return out;
}

void writeLatin1Lines(const QString& path, const QStringList& lines)
{
    replaceFile(path, latin1Lines(lines));
}

} // namespace vesk
