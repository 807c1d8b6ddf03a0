#pragma once

#include <QString>
#include <stdexcept>

namespace vesk {

// A failure that an action guard catches, shows and survives.
class VeskError : public std::runtime_error {
public:
    explicit VeskError(const QString& text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

class DbError : public VeskError {
public:
    using VeskError::VeskError;
};

class FileError : public VeskError {
public:
    using VeskError::VeskError;
};

class SettingsError : public VeskError {
public:
    using VeskError::VeskError;
};

} // namespace vesk
