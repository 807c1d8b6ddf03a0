// The save of a packing advice by picking list of 1,000 and of 10,000 rows
// (target below 200 ms at 10,000), the two sizes run in turn: OK answered
// Yes, the rows written in one transaction with the checks that the picking
// list is still as loaded, and the saved advice read back as the loaded one.
#include "bench_support.h"
#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "packing_advice_pl/advice_pl_session.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

using namespace vesk;
using namespace vesk::packing_advice_pl;

namespace {

const QString kPlNo = QStringLiteral("INV26120000P261200001");

// A saved picking list of `rows` x 100 pieces loaded into the window, and a
// packing advice of `rows` rows in outer boxes of ten lots each, not saved.
struct AdviceToOk {
    QTemporaryDir dir;
    bench::SilentMessages messages{widgets::Answer::Yes};
    std::unique_ptr<db::Database> db;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<PackingAdvicePlSession> session;

    explicit AdviceToOk(int rows)
    {
        db = bench::emptyDatabase(dir.path());
        ctx.reset(new AppContext{*db, messages, editions::quarn_new, dir.path(), {}});
        ctx->state.loginId = "clerk";
        db->exec("INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no, cust_id, cust_pl_no, device_type, total_ship_qty, std_qty, "
                 "created_by, date_created) VALUES (?, 'INV26120000', 'KW', 'SR-BENCH', 'QLD100-DIP8', ?, 50, 'CLERK', ?)",
                 {kPlNo, rows * 100, QDateTime(QDate(2026, 12, 14), QTime(9, 0))});
        session = std::make_unique<PackingAdvicePlSession>(*ctx);
        session->plNo = kPlNo;
        session->PLNoLeft();
        if (!session->hasPickingList())
            throw std::runtime_error("the picking list did not load");
        for (int i = 0; i < rows; ++i) {
            const QString lot = QStringLiteral("KW%1A").arg(i, 7, 10, QLatin1Char('0'));
            session->rows.append({QStringLiteral("KW-S"), QString::number(i / 10 + 1), QStringLiteral("2"), QString(), lot,
                                  QStringLiteral("C%1").arg(i), QStringLiteral("100"), QStringLiteral("55"),
                                  QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("4.58")});
        }
        session->UpdateBalance();
    }
};

} // namespace

static void BM_PackingAdvicePlSave(benchmark::State& state)
{
    bench::growthBenchmark(state, QStringLiteral("pa_pl_save"), 1000, 10000, 7, [](int rows) {
        AdviceToOk advice(rows);
        QElapsedTimer t;
        t.start();
        if (!advice.session->Ok())
            throw std::runtime_error("the save was refused");
        const double ms = t.nsecsElapsed() / 1e6;
        if (advice.db->scalar("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_DETAILS2").toInt() != rows)
            throw std::runtime_error("not every row was saved");
        return ms;
    });
}
BENCHMARK(BM_PackingAdvicePlSave)->Iterations(1)->Unit(benchmark::kMillisecond);
