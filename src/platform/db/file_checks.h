#pragma once

#include "platform/errors.h"

#include <QString>
#include <utility>

// What the checks of the embedded engine's database files find. The checks
// themselves (a file missing, moved or deleted under the connection,
// unreadable, or holding none of the tables it held) are the connection's
// own (Database), in file_checks.cpp.
namespace vesk::db {

// A file named as one of the program's embedded database files that is not
// one: empty (no table of the program), damaged, or another program's.
// `file` is the path as the connection's settings give it. As found, the
// text is the finding alone; while the program runs it also says what that
// meant for the step and what to do.
class ForeignFileError : public DbError {
public:
    enum Kind { NotTheProgramsFile, Damaged };
    // `finding`: what the file is, a sentence without its full stop.
    ForeignFileError(const QString& finding, QString file, Kind kind = NotTheProgramsFile)
        : ForeignFileError(finding + u'.', finding, std::move(file), kind)
    {
    }
    ForeignFileError(const QString& text, QString finding, QString file, Kind kind)
        : DbError(text)
        , finding_(std::move(finding))
        , file_(std::move(file))
        , kind_(kind)
    {
    }
    const QString& finding() const { return finding_; }
    const QString& file() const { return file_; }
    Kind kind() const { return kind_; }
    // Whether the text says more than the finding.
    bool told() const { return text() != finding_ + u'.'; }

private:
    QString finding_;
    QString file_;
    Kind kind_;
};

// What a file holds that has none of the program's tables.
QString holdsNoTableFinding(const QString& file);

} // namespace vesk::db
