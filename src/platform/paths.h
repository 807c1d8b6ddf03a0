#pragma once

#include <QString>

namespace vesk {

// The program's folder: VESK_HOME when set, otherwise the executable's folder.
QString programFolder();

// The folder `name` inside `base`, created when missing. Throws FileError.
QString ensureFolder(const QString& base, const QString& name);

// True when `key` may name a file inside a folder: letters, digits, '-', '_'
// and '.', not empty, and not "." or "..".
bool isSafeFileKey(const QString& key);

// `folder` + "/" + key + extension, or FileError with a clear message when
// the key would leave the folder.
QString fileInFolder(const QString& folder, const QString& key, const QString& extension);

} // namespace vesk
