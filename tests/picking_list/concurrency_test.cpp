// Workstations saving picking lists at the same moment, each on its own
// connection to the same database files.
#include "pl_fixture.h"

#include "picking_list/picking_list_store.h"

#include <latch>
#include <thread>

using namespace vesk;
using namespace vesk::picking_list;
using test::PlFixture;

namespace {

struct Outcome {
    bool saved = false;
    QString plNo;
    QStringList said;
};

} // namespace

TEST(PickingListConcurrency, SavesAtOnceShareNeitherNumbersNorPieces)
{
    PlFixture f;
    f.stdQty(100);
    // Two invoices that both want 600 of the one lot L1 (1000 open), and a
    // third on a device of its own.
    for (const char* n : {"A", "B"}) {
        f.request({QString("SR-") + n, "KW", "DEV-W", 600});
        f.invoice(QString("INV26129900") + n, QString("SR-") + n);
    }
    f.stdQty(100, "KW", "TUBE", "DIP", "16");
    f.request({"SR-C", "KW", "DEV-C", 300});
    f.invoice("INV26129900C", "SR-C", "KW", "DEV-C");
    f.lot({"L1", 1000});
    f.lot({"L9", 300, 0, "2540", "T1", "N", QVariant(), "C-9", "KW", "DEV-C", "DIP", "16"});
    f.db().close();

    // Invoice numbers of full length: the three numbers share their first
    // nine characters, so only the sequence tells them apart.
    const QStringList invoices{"INV26129900A", "INV26129900B", "INV26129900C"};
    QList<Outcome> outcomes(invoices.size());
    std::latch ready(invoices.size());
    std::vector<std::thread> clerks;
    for (int i = 0; i < invoices.size(); ++i) {
        clerks.emplace_back([&, i] {
            // Each workstation's connection lives in its own thread.
            test::OtherWorkstation ws(f.t, QStringLiteral("clerk%1").arg(i));
            PickingListSession s(ws.ctx());
            s.ClearPickingList();
            s.header.invoiceNo = invoices[i];
            s.InvoiceNoLeft();
            ready.arrive_and_wait();
            s.Ok();
            outcomes[i] = {!s.okEnabled, s.header.plNo, ws.messages().texts()};
        });
    }
    for (std::thread& t : clerks)
        t.join();

    // One of A and B had the pieces; C saved beside them.
    const int savedAB = int(outcomes[0].saved) + int(outcomes[1].saved);
    EXPECT_EQ(savedAB, 1);
    EXPECT_TRUE(outcomes[2].saved) << outcomes[2].said.join('|').toStdString();
    const Outcome& refused = outcomes[0].saved ? outcomes[1] : outcomes[0];
    EXPECT_EQ(refused.said.value(1), texts::lotNotReserved.arg("L1").arg(600));
    EXPECT_EQ(f.picked("L1"), 600);
    EXPECT_EQ(f.picked("L9"), 300);

    const db::RowSet numbers = f.db().query("SELECT pl_no FROM tQA2_PL_MASTER ORDER BY pl_no");
    ASSERT_EQ(numbers.size(), 2);
    const QString month = "INV261299P" + QDate::currentDate().toString("yyMM");
    EXPECT_EQ(numbers.text(0, 0), month + "00001");
    EXPECT_EQ(numbers.text(1, 0), month + "00002");
}
