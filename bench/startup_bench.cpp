// Start-up to the sign-in window, and one bound query on the embedded database.
#include "bench_support.h"
#include "editions/demo.h"
#include "editions/descriptors.h"
#include "editions/program.h"
#include "frame/program.h"
#include "frame/startup.h"
#include "plant/plant.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/inifile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace vesk;

// From Main to the sign-in window shown, on an existing demo database.
static void BM_MainToSignInWindow(benchmark::State& state)
{
    QTemporaryDir dir;
    prepareDemoFolder(dir.path(), false);
    bench::SilentMessages messages;
    for (auto _ : state) {
        auto program = Program::Main(editions::quarn_new, dir.path(), messages, editionSetup(editions::quarn_new));
        if (!QTest::qWaitForWindowExposed(program->shell().login()))
            state.SkipWithError("sign-in window not shown");
        state.PauseTiming();
        program.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainToSignInWindow)->Unit(benchmark::kMillisecond);

// One bound SELECT through the database layer on an open embedded connection.
static void BM_BoundQueryRoundTrip(benchmark::State& state)
{
    QTemporaryDir dir;
    prepareDemoFolder(dir.path(), false);
    cINI ini;
    ini.setFileName(QDir(dir.path()).filePath("vesk.ini"));
    auto db = createDatabase(readSettings(ini), dir.path());
    plant::installConnectHooks(*db);
    db->open();
    for (auto _ : state) {
        const db::RowSet rs = db->query("SELECT LOGIN_ID, PASSWORD, IS_ACTIVE FROM tSYS_USER_LOGIN WHERE LOGIN_ID = ?",
                                        {QStringLiteral("clerk")});
        benchmark::DoNotOptimize(rs.size());
    }
}
BENCHMARK(BM_BoundQueryRoundTrip)->Unit(benchmark::kMicrosecond);
