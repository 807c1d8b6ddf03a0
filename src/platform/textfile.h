#pragma once

#include <QString>
#include <QStringList>

namespace vesk {

// Settings and journal files are Latin-1 text with CR LF line ends.
// Reading accepts LF alone too; a last line without an end is kept.
QStringList readLatin1Lines(const QString& path);

// The lines as the file holds them: Latin-1, each ended by CR LF.
QByteArray latin1Lines(const QStringList& lines);

// Replaces the file atomically: the old content stays until the new one is
// complete and on the disk. Throws FileError.
void writeLatin1Lines(const QString& path, const QStringList& lines);

} // namespace vesk
