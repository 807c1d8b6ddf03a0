#pragma once

#include "editions/demo.h"
#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "frame/startup.h"
#include "plant/plant.h"
#include "platform/inifile.h"
#include "support/recording_messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace vesk::test {

// The demo folder as scripts/run prepares it, opened as the program opens it
// and signed in as `login`. `sub` names a folder inside the temporary one,
// for walks whose commands name the folder ("demo"). Every edition shares
// the folder; `edition` is the one that opens it.
struct DemoFolder {
    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<db::Database> db;
    RecordingMessages messages;
    std::unique_ptr<AppContext> ctx;

    explicit DemoFolder(const QString& login = QStringLiteral("clerk"), const QString& sub = {},
                        const Edition& edition = editions::quarn_new)
        : folder(sub.isEmpty() ? dir.path() : QDir(dir.path()).filePath(sub))
    {
        EXPECT_TRUE(prepareDemoFolder(folder, false));
        cINI ini;
        ini.setFileName(QDir(folder).filePath("vesk.ini"));
        const StartupSettings settings = readSettings(ini);
        db = createDatabase(settings, folder);
        plant::installConnectHooks(*db);
        ctx = std::make_unique<AppContext>(AppContext{*db, messages, edition, folder, {}});
        ctx->state.plant = settings.plant;
        ctx->state.loginId = login;
    }

    // What the program said since the last call.
    QStringList said()
    {
        QStringList t = messages.texts();
        messages.clear();
        return t;
    }
};

inline QString readme()
{
    QFile f(QStringLiteral(VESK_SOURCE_DIR "/README.md"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace vesk::test
