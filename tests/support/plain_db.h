#pragma once

#include "platform/db/database.h"
#include "support/recording_messages.h"

#include <QTemporaryDir>
#include <memory>

namespace vesk::test {

// An empty embedded database in a temporary folder, and recorded message
// boxes: for the tests of the platform, which know no tables of the program.
class PlainDb {
public:
    PlainDb()
    {
        db::ConnectionConfig c;
        c.driver = db::Driver::Sqlite;
        c.sqliteFile = dir_.filePath(QStringLiteral("plain.sqlite"));
        c.createMissingFiles = true;
        db_ = std::make_unique<db::Database>(c, db::makeSqliteDialect({}));
    }
    ~PlainDb() { db_->close(); }

    db::Database& db() { return *db_; }
    RecordingMessages& messages() { return messages_; }

private:
    QTemporaryDir dir_;
    RecordingMessages messages_;
    std::unique_ptr<db::Database> db_;
};

} // namespace vesk::test
