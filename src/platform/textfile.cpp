#include "platform/textfile.h"

#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vesk {

QStringList readLatin1Lines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot read the file %1: %2").arg(QFileInfo(path).fileName(), f.errorString()));
    const QByteArray data = f.readAll();
    QStringList lines = QString::fromLatin1(data).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString& l : lines) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    return lines;
}

void writeLatin1Lines(const QString& path, const QStringList& lines)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot write the file %1: %2").arg(QFileInfo(path).fileName(), f.errorString()));
    QByteArray out;
    for (const QString& l : lines) {
        out += l.toLatin1();
        out += "\r\n";
    }
    if (f.write(out) != out.size() || !f.commit())
        throw FileError(QStringLiteral("Cannot write the file %1: %2").arg(QFileInfo(path).fileName(), f.errorString()));
}

} // namespace vesk
