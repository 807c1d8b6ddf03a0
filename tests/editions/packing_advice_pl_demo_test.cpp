// The README's walk of the packing advice by picking list: the picking list
// of the picking list walk packed in the outer box dialog and saved, its
// outer-box labels recorded with the README's sqlite3 command, and the
// shipment scanned with the README's labels in the non-B2B pack scan.
#include "demo_folder.h"
#include "editions/demo.h"
#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "frame/startup.h"
#include "packing_advice_pl/advice_pl_session.h"
#include "packing_advice_pl/outer_box_composition.h"
#include "picking_list/picking_list_session.h"
#include "picking_list/picking_list_store.h"
#include "plant/plant.h"
#include "reports/dialog_driver.h"
#include "reports/packing_advice2_report.h"
#include "reports/picking_list_reports.h"
#include "platform/inifile.h"
#include "support/recording_messages.h"
#include "verification/pack_scan_policy.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::packing_advice_pl;

namespace {

using test::readme;

// The demo folder in a folder "demo", as the README's commands name it.
struct Demo : test::DemoFolder {
    Demo() : DemoFolder(QStringLiteral("clerk"), QStringLiteral("demo")) {}
};

struct Scan {
    QString box;
    QString qty;
};

// Builds one scan per inner box for numbers from..to inclusive, with the label "3S", the lot and
// the number padded to three digits: scans("KW2600001A", 1, 8, "Q50") gives 3SKW2600001A001 to
// 3SKW2600001A008, each with Q50. When from is greater than to, the list is empty.
QList<Scan> scans(const QString& lot, int from, int to, const QString& qty)
{
    QList<Scan> out;
    for (int i = from; i <= to; ++i)
        out << Scan{QStringLiteral("3S%1%2").arg(lot).arg(i, 3, 10, QLatin1Char('0')), qty};
    return out;
}

} // namespace

TEST(PackingAdvicePlDemo, TheReadmesWalkPacksSavesAndScansThePickingListOfThePickingListWalk)
{
    const QString text = readme();
    Demo d;

    // The picking list walk's picking list.
    picking_list::PickingListSession pl(*d.ctx);
    // The list is cleared before the invoice is typed, so the lots that InvoiceNoLeft loads start
    // with no ticks. Ticking row 3 (KW2600006A) brings the transfer to 800, as the picking list
    // walk shows, so Ok saves.
    pl.ClearPickingList();
    pl.header.invoiceNo = "INV261200005";
    pl.InvoiceNoLeft();
    pl.TickChanged(3, true);
    pl.Ok();
    const QString plNo = pl.header.plNo;
    // An empty number means nothing was saved; the failure shows what the session said.
    ASSERT_FALSE(plNo.isEmpty()) << d.said().join('|').toStdString();
    // Reads off the save question so the later checks for no messages see only what came after.
    d.said();

    PackingAdvicePlSession s(*d.ctx);
    s.ClearForm();
    s.plNo = plNo;
    s.PLNoLeft();
    EXPECT_EQ(s.header.totalShipQty, "800");
    EXPECT_EQ(s.header.stdQty, "50");
    // Before any box is packed, the whole 800 is still to complete.
    EXPECT_EQ(s.balToComplete, "800");

    // The README's table, box by box.
    struct Box {
        QString carton;
        QString empty;
        QStringList lots;
        QStringList pieces;
    };
    // Pieces at stdQty 50 make the inner boxes: box 1 has 400 = 8, box 2 has 30+50+20+250 =
    // 1+1+1+5 = 8, and box 3 has 50 = 1. That gives 17 inner boxes and 800 pieces, which the
    // report and the scans below expect.
    const QList<Box> boxes = {
        {"KW-L", "", {"KW2600001A"}, {"400"}},
        {"KW-L", "", {"KW2600001A", "KW2600003A", "KW2600003A", "KW2600006A"}, {"30", "50", "20", "250"}},
        {"KW-S", "3", {"KW2600006A"}, {"50"}},
    };
    // A single composition serves all three outer boxes; LoadShipLots fills shipLots once, and
    // each Ok takes the packed pieces out of them.
    OuterBoxComposition b(s, s.nextOuterBox());
    b.PackMethod = s.GetPackMethod();
    b.LoadShipLots();
    for (const Box& box : boxes) {
        EXPECT_TRUE(text.contains("`" + box.carton + "`")) << box.carton.toStdString();
        b.cartonCode = box.carton;
        ASSERT_TRUE(b.CartonCodeLeft());
        b.emptyBox = box.empty;
        ASSERT_TRUE(b.EmptyBoxLeft());
        for (int i = 0; i < box.lots.size(); ++i) {
            EXPECT_TRUE(text.contains("`" + box.lots[i] + "`"));
            b.shipLot = box.lots[i];
            ASSERT_EQ(b.ShipLotLeft(), OuterBoxComposition::LotCheck::Pass);
            // After a lot passes, the dialog proposes the pieces to pack, which must match the
            // table.
            EXPECT_EQ(b.innerBoxQty, box.pieces[i]) << box.lots[i].toStdString();
            const auto added = b.Ok();
            // Ok moves on to the next outer box only after that box's last lot.
            EXPECT_EQ(added, i + 1 == box.lots.size() ? OuterBoxComposition::Added::NextBox
                                                      : OuterBoxComposition::Added::SameBox);
        }
    }
    EXPECT_EQ(d.said(), QStringList{});
    EXPECT_EQ(s.balToComplete, "0");
    // All 800 pieces are packed, so no ship lot is left to offer.
    EXPECT_TRUE(b.shipLots.isEmpty());
    ASSERT_TRUE(s.Ok());
    d.said();

    // The README's prints: from the windows and from the Reports menu.
    test::RecordingOutput output;
    reporting::setReportOutput(&output);
    EXPECT_TRUE(reports::PrintPickingList(*d.ctx, nullptr, plNo));
    EXPECT_TRUE(reports::PrintPackingAdvice2(*d.ctx, nullptr, plNo));
    for (const auto& descriptor : {reports::printPickingListDialog(), reports::printPackingAdvice2Dialog()}) {
        reports::PrintDialog dialog(*d.ctx, descriptor);
        test::enterCriteria(dialog, {plNo});
        dialog.cmdPrint_Click(0);
    }
    reporting::setReportOutput(nullptr);
    EXPECT_EQ(d.said(), QStringList{});
    // The previews come in print order: picking list and packing advice from the windows, then the
    // same two from the dialogs. So 0 and 2 are picking lists, and 1 and 3 are packing advices.
    ASSERT_EQ(output.previews.size(), 4);
    for (int i : {0, 2}) {
        const QString printed = output.previews[i].text();
        EXPECT_TRUE(printed.contains("PickList No " + plNo)) << printed.toStdString();
        for (const char* lot : {"KW2600001A", "KW2600003A", "KW2600006A"})
            EXPECT_TRUE(printed.contains(QString::fromLatin1(lot))) << lot;
        // The 800 total must stand alone on its own line.
        EXPECT_TRUE(printed.contains("\n800\n")) << printed.toStdString();
    }
    for (int i : {1, 3}) {
        const QStringList lines = output.previews[i].pages.value(0).lines();
        EXPECT_TRUE(lines.contains("Total Inner Boxes: 17 Total Qty: 800")) << lines.join('\n').toStdString();
        EXPECT_TRUE(text.contains("Total Inner Boxes 17 and Total Qty 800"));
        // The cartons used: boxes 1 and 2 of KW-L, box 3 of KW-S.
        EXPECT_TRUE(lines.contains("KW-L 2 60 x 25 x 40 10.00")) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.contains("KW-S 1 55 x 20 x 25 4.58")) << lines.join('\n').toStdString();
    }

    // The README's sqlite3 command records the outer-box labels.
    const QRegularExpression command(QStringLiteral("\n    sqlite3 (demo/MES\\.sqlite) \"([^\"]+)\"\n"));
    const QRegularExpressionMatch m = command.match(text);
    ASSERT_TRUE(m.hasMatch());
    // The test's connection is closed before the sqlite3 shell writes to the same file.
    d.db->close();
    QProcess shell;
    shell.setWorkingDirectory(d.dir.path());
    // With -bail, the shell stops at the first failing statement, so a bad statement gives a
    // nonzero exit code.
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), m.captured(1), m.captured(2)});
    // waitForStarted fails when the sqlite3 program cannot be started.
    ASSERT_TRUE(shell.waitForStarted()) << "the sqlite3 shell is not installed";
    shell.waitForFinished();
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();

    // The README's labels scan the shipment and save it.
    verification::ScanStore store(*d.db);
    verification::NonB2bPolicy policy(store);
    verification::ScanSession scan(*d.ctx, policy);
    using verification::Focus;
    EXPECT_TRUE(text.contains("`KW`"));
    scan.fields.customer = "KW";
    // The labels mirror the packing table: 8, 1+1+1+5 and 1 inner boxes, 17 in all.
    const QList<QPair<QString, QList<Scan>>> outerBoxes = {
        {"1SRINV261200005-KW/1OF3X", scans("KW2600001A", 1, 8, "Q50")},
        {"1SRINV261200005-KW/2OF3X", scans("KW2600001A", 9, 9, "Q30") + scans("KW2600003A", 1, 1, "Q50")
                                         + scans("KW2600003A", 2, 2, "Q20") + scans("KW2600006A", 1, 5, "Q50")},
        {"1SRINV261200005-KW/3OF3X", scans("KW2600006A", 6, 6, "Q50")},
    };
    for (const auto& [label, inner] : outerBoxes) {
        EXPECT_TRUE(text.contains("`" + label + "`")) << label.toStdString();
        // Each outer box starts with shipFieldEntered before its label is typed.
        scan.shipFieldEntered();
        scan.fields.ship = label;
        ASSERT_EQ(scan.validateShipField(), Focus::MoveOn) << label.toStdString() << d.said().join('|').toStdString();
        for (const Scan& i : inner) {
            // The README may show a box label in full or only its first twelve characters, e.g.
            // 3SKW2600001A.
            EXPECT_TRUE(text.contains("`" + i.box + "`") || text.contains("`" + i.box.left(12))) << i.box.toStdString();
            EXPECT_TRUE(text.contains("`" + i.qty + "`")) << i.qty.toStdString();
            scan.fields.box = i.box;
            ASSERT_EQ(scan.validateBoxField(), Focus::QtyField) << i.box.toStdString() << d.said().join('|').toStdString();
            scan.fields.qty = i.qty;
            // Validating and then leaving the quantity field records each inner box.
            scan.validateQtyField();
            scan.leaveQtyField();
        }
    }
    EXPECT_EQ(d.said(), QStringList{});
    // All 800 ordered pieces are scanned, so nothing is left on the order.
    EXPECT_EQ(scan.balOrdQty, 0);
    ASSERT_EQ(scan.requestSave(), verification::ScanSession::SaveStep::Approve);
    // The queued No answers the question that Save asks.
    d.messages.answers = {widgets::Answer::No};
    scan.Save();
    // The saved details for the shipment add up to the 800 pieces.
    EXPECT_EQ(d.db->scalar("SELECT SUM(QTY) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = 'INV261200005'").toInt(), 800);
}
