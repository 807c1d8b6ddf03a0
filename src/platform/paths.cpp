/*
 * Works out the program's folders and the file paths inside them. A key that could leave its
 * folder is refused with a FileError rather than being joined into a path.
 */
#include "platform/paths.h"

#include "platform/errors.h"

#include <QCoreApplication>
#include <QDir>

namespace vesk {

QString programFolder()
{
    // A non-empty VESK_HOME wins, even when relative; it is made absolute against the current
    // folder.
    const QString home = qEnvironmentVariable("VESK_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString ensureFolder(const QString& base, const QString& name)
{
    QDir dir(base);
    // mkpath also creates missing parent folders. The path is returned whether the folder was just
    // made or already there.
    if (!dir.exists(name) && !dir.mkpath(name))
        throw FileError(QStringLiteral("Cannot create the folder %1.").arg(dir.filePath(name)));
    return dir.filePath(name);
}

bool isSafeFileKey(const QString& key)
{
    if (key.isEmpty() || key == u"." || key == u"..")
        return false;
    // Only ASCII letters, digits, '-', '_' and '.' pass. A slash, backslash, colon or space
    // therefore fails, so the key cannot point outside the folder.
    for (QChar c : key) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || c == u'-' || c == u'_' || c == u'.';
        if (!ok)
            return false;
    }
    return true;
}

QString fileInFolder(const QString& folder, const QString& key, const QString& extension)
{
    if (!isSafeFileKey(key))
        throw FileError(QStringLiteral("\"%1\" cannot be used as a file name: only letters, digits, '-', '_' and '.' are allowed.").arg(key));
    return QDir(folder).filePath(key + extension);
}

} // namespace vesk
