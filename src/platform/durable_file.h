#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace vesk {

// Replaces the file at `path` by `data`. The bytes go to a new file beside
// it and are synced to the disk before that file takes the old one's place,
// so a failed write (disk full, file-size limit, I/O error) leaves the old
// file as it was and throws FileError.
void replaceFile(const QString& path, const QByteArray& data);

// A replacement of `path` written piece by piece, for writers that stream
// into a device (the PDF writer). Nothing changes at `path` until commit().
// The first failed write is kept and makes every later write and commit()
// fail; commit() then throws FileError. Without a commit, the destructor
// removes what was written.
class FileReplacement : public QIODevice {
public:
    // Creates the new file beside `path`; throws FileError.
    explicit FileReplacement(const QString& path);
    ~FileReplacement() override;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Syncs the new file and puts it in place of the old one. Throws
    // FileError (and removes the new file) when any write failed.
    void commit();

    qint64 size() const override { return size_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void discard();

    QString path_;
    QString temp_;
    int fd_ = -1;
    int error_ = 0; // errno of the first failed write
    qint64 size_ = 0;
};

// What the disk holds of a file that is only ever appended to.
struct AppendedFile {
    qint64 size = -1; // bytes known to be in the file; -1 for none
    quint64 device = 0;
    quint64 inode = 0;
    bool isKnown() const { return size >= 0; }
};

// The size and identity of the file at `path` as it is now; not known when
// there is no file.
AppendedFile appendedFileAt(const QString& path);

// Appends `data` to the file at `path` and syncs it, when the file is still
// the one `known` describes (same file, same size); returns false, writing
// nothing, when it is not. A failed write is cut back to the known size, so
// the earlier content stays readable, and throws FileError. On success
// `known` describes the longer file.
bool appendToFile(const QString& path, AppendedFile& known, const QByteArray& data);

} // namespace vesk
