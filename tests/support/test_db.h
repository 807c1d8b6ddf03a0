#pragma once

#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "frame/startup.h"
#include "platform/db/database.h"
#include "support/recording_messages.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace vesk::test {

// A fresh embedded database in a temporary program folder: the program's
// file, the ZQ, dbzq and MES files, every own table and the plant objects
// (empty: each test adds its own small fixture), copied from the files the
// build made once.
class TestDb {
public:
    explicit TestDb(const Edition& edition = editions::quarn_new);
    ~TestDb();

    db::Database& db() { return *db_; }
    AppContext& ctx() { return *ctx_; }
    RecordingMessages& messages() { return messages_; }
    QString folder() const { return dir_.path(); }
    const StartupSettings& settings() const { return settings_; }

    // Signs the context in as this user (state only, no window).
    void signInAs(const QString& loginId, const QString& rights = QString());

    // Runs `meanwhile` once, right after this workstation's next commit and
    // before the code that committed goes on: another workstation's turn
    // between a save and what follows it.
    void afterNextCommit(std::function<void()> meanwhile);

    // The settings the tests use.
    static StartupSettings defaultSettings();

private:
    QTemporaryDir dir_;
    StartupSettings settings_;
    RecordingMessages messages_;
    std::unique_ptr<db::Database> db_;
    std::unique_ptr<AppContext> ctx_;
};

// Another workstation on the same database files: a connection, a context
// and a program folder (its scan journals) of its own, signed in as
// `loginId`.
class OtherWorkstation {
public:
    OtherWorkstation(TestDb& first, const QString& loginId);
    ~OtherWorkstation();

    db::Database& db() { return *db_; }
    AppContext& ctx() { return *ctx_; }
    RecordingMessages& messages() { return messages_; }

private:
    QTemporaryDir home_;
    RecordingMessages messages_;
    std::unique_ptr<db::Database> db_;
    std::unique_ptr<AppContext> ctx_;
};

} // namespace vesk::test
