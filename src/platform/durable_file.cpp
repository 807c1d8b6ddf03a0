#include "platform/durable_file.h"

#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void cannotWrite(const QString& path, int error)
{
    throw FileError(QStringLiteral("Cannot write the file %1: %2").arg(QDir::toNativeSeparators(path), systemText(error)));
}

// Writes all of `size` bytes at `offset`; the errno of a failure, else 0. A
// write that stops short without an error (no room) counts as no space.
int writeAll(int fd, const char* data, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, static_cast<size_t>(size - done), static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        done += n;
    }
    return 0;
}

int closeError(int fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

// The new entry of a folder survives a crash of the machine only once the
// folder itself is synced. Nothing is lost when that fails: the file is in
// place and whole.
void syncFolder(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void replaceFile(const QString& path, const QByteArray& data)
{
    FileReplacement file(path);
    file.write(data);
    file.commit();
}

FileReplacement::FileReplacement(const QString& path)
    : path_(path)
{
    QByteArray name = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        cannotWrite(path, errno);
    temp_ = QFile::decodeName(name);
    // The new file takes the old one's permissions, or the usual ones.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(path).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);
    QIODevice::open(QIODevice::WriteOnly);
}

FileReplacement::~FileReplacement()
{
    discard();
}

void FileReplacement::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(QFile::encodeName(temp_).constData());
        temp_.clear();
    }
    if (isOpen())
        QIODevice::close();
}

qint64 FileReplacement::readData(char*, qint64)
{
    return -1;
}

qint64 FileReplacement::writeData(const char* data, qint64 size)
{
    if (fd_ < 0 || error_ != 0)
        return -1;
    const qint64 at = pos();
    error_ = writeAll(fd_, data, size, at);
    if (error_ != 0) {
        setErrorString(systemText(error_));
        return -1;
    }
    size_ = std::max(size_, at + size);
    return size;
}

void FileReplacement::commit()
{
    if (fd_ < 0)
        throw FileError(QStringLiteral("Cannot write the file %1.").arg(QDir::toNativeSeparators(path_)));
    int error = error_;
    if (error == 0 && ::fsync(fd_) != 0)
        error = errno;
    const int closed = closeError(fd_);
    fd_ = -1;
    if (error == 0)
        error = closed;
    if (error == 0 && ::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(path_).constData()) != 0)
        error = errno;
    if (error != 0) {
        discard();
        cannotWrite(path_, error);
    }
    temp_.clear();
    QIODevice::close();
    syncFolder(path_);
}

AppendedFile appendedFileAt(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {static_cast<qint64>(st.st_size), static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

bool appendToFile(const QString& path, AppendedFile& known, const QByteArray& data)
{
    if (!known.isKnown())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<quint64>(st.st_dev) != known.device
        || static_cast<quint64>(st.st_ino) != known.inode || static_cast<qint64>(st.st_size) != known.size) {
        ::close(fd);
        return false;
    }
    int error = writeAll(fd, data.constData(), data.size(), known.size);
    if (error == 0 && ::fdatasync(fd) != 0)
        error = errno;
    if (error != 0) {
        // Whatever part of the record reached the file goes again, so the
        // records before it read as they did.
        if (::ftruncate(fd, static_cast<off_t>(known.size)) == 0)
            ::fdatasync(fd);
        ::close(fd);
        cannotWrite(path, error);
    }
    // Synced: the record is on the disk whatever closing says.
    ::close(fd);
    known.size += data.size();
    return true;
}

} // namespace vesk
