#pragma once

#include <QString>

namespace vesk {

// Reader of the settings file with the rules of Windows profile files:
// section and key names compare without regard to case, the first matching
// key of the first matching section wins, a value is cut to 99 characters,
// and anything missing reads as "".
class cINI {
public:
    static constexpr int kMaxValueLength = 99;

    QString FileName() const { return fileName_; }
    void setFileName(const QString& path) { fileName_ = path; }

    QString GetValue(const QString& Section, const QString& KeyName) const;
    // Writes Value under KeyName in Section; the file is rewritten atomically.
    void SetValue(const QString& Section, const QString& KeyName, const QString& Value);

private:
    QString fileName_;
};

} // namespace vesk
