// A shipment scanned into a scan window and not saved is taken up again,
// whatever ended the window or its grid (a SAVE refused for a quantity
// mismatch included): its first label (or the label of the box it ends on)
// brings back every scan with the order's header and balances, and SAVE
// saves it once. Every scan window of the editions that keeps a
// journal, driven by the reader's keys over the demo data.

#include "demo_folder.h"
#include "editions/program.h"
#include "frame/program.h"
#include "frame/window_registry.h"
#include "platform/widgets/grid.h"
#include "support/mdi_desk.h"
#include "verification/frmQA2Verification.h"
#include "verification/scan_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace vesk;
using verification::ScanWindow;

namespace {

// One outer box of a demo shipment: its label, its inner boxes and the
// quantity label each carries.
struct OuterBox {
    QString label;
    QStringList innerBoxes;
    QString qty;
};

QStringList innerBoxes(const QString& lot, int count)
{
    QStringList ids;
    for (int i = 1; i <= count; ++i)
        ids << QStringLiteral("3S%1%2").arg(lot).arg(i, 3, 10, QLatin1Char('0'));
    return ids;
}

// A scan window of an edition, the customer whose labels it reads (none in
// QA2) and the key of the demo shipment it scans.
struct WindowOfEdition {
    const char* name;
    const Edition& edition;
    QString window;
    QString customer;
    QString key;
};

// A scan window of an edition over the demo folder, in a main window's MDI
// area, as the menu opens it.
struct ScanBench {
    const Edition& edition;
    QString windowName;
    test::DemoFolder demo;
    WindowRegistry registry;
    std::unique_ptr<test::MdiDesk> desk;
    ScanWindow* w = nullptr;

    ScanBench(const Edition& e, const QString& window)
        : edition(e)
        , windowName(window)
        , demo(QStringLiteral("qa2"), {}, e)
    {
        editionSetup(edition).registerWindows(registry);
        open();
    }

    void open()
    {
        desk = std::make_unique<test::MdiDesk>();
        w = qobject_cast<ScanWindow*>(registry.create(windowName, *demo.ctx));
        ASSERT_NE(w, nullptr);
        desk->open(w);
    }
    // CANCEL: the window closes; the menu opens it anew.
    void cancel()
    {
        QPointer<ScanWindow> closed = w;
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closed.isNull());
        open();
    }
    // The program ended (killed: nothing of the window is kept but what it
    // wrote) and started again on the same folder.
    void restart()
    {
        desk.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const AppState state = demo.ctx->state;
        demo.ctx.reset();
        demo.db->close();
        demo.db.reset();
        cINI ini;
        ini.setFileName(QDir(demo.folder).filePath("vesk.ini"));
        demo.db = createDatabase(readSettings(ini), demo.folder);
        plant::installConnectHooks(*demo.db);
        demo.ctx = std::make_unique<AppContext>(AppContext{*demo.db, demo.messages, edition, demo.folder, state});
        open();
    }

    QWidget* focus() const { return QApplication::focusWidget(); }
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    // What a barcode reader does: the characters, then Enter.
    void scan(const QString& text)
    {
        QTest::keyClicks(focus(), text);
        key(Qt::Key_Return);
    }
    void scanInner(const OuterBox& box, int from, int to)
    {
        for (int i = from; i < to; ++i) {
            scan(box.innerBoxes[i]);
            scan(box.qty);
        }
    }
    int savedRows(const QString& key)
    {
        return demo.db->scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ?", {key}).toInt();
    }
    QString said() { return demo.said().join('|'); }
    // SAVE by keys: the approval, no print; the shipment saved once, with
    // these rows and pieces, and the window emptied for the next one.
    void saveByKeys(const QString& shipKey, int rows, qint64 pieces)
    {
        for (int tabs = 0; tabs < 4 && focus() != w->cmdSave; ++tabs)
            key(Qt::Key_Tab);
        ASSERT_EQ(focus(), w->cmdSave);
        demo.messages.answers = {widgets::Answer::No};
        QTimer::singleShot(0, [] {
            auto* approval = qobject_cast<verification::frmQA2Verification*>(QApplication::activeModalWidget());
            ASSERT_NE(approval, nullptr);
            QTest::keyClicks(approval->txtPassword, "qa2");
            QTest::keyClick(approval->txtPassword, Qt::Key_Return);
        });
        key(Qt::Key_Return);
        EXPECT_EQ(said(), "Do you want to print the QA2?");
        EXPECT_EQ(savedRows(shipKey), rows);
        EXPECT_EQ(demo.db->scalar("SELECT SUM(QTY) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ?", {shipKey}).toLongLong(), pieces);
        EXPECT_EQ(w->grid->dataRowCount(), 0);
        EXPECT_EQ(focus(), w->txtShipId);
    }
};

} // namespace

// Every window that keeps a journal, each by its own rule for the label that
// opens a shipment on an empty grid: box 1's label always; the label of the
// box the journal ends on (the open box, or the last box of a complete
// shipment) wherever the window takes a box other than box 1 then.
TEST(ScanTakeUp, AShipmentLeftUnsavedIsTakenUpByItsFirstLabelAndSavedOnce)
{
    const QString q200 = QStringLiteral("Q200"), q490 = QStringLiteral("Q490");
    const QList<OuterBox> qa2 = {{"1SRSR26120000000003-KY/1OF2X", innerBoxes("KY2600001A", 5), q200},
                                 {"1SRSR26120000000003-KY/2OF2X", innerBoxes("KY2600002A", 5), q200}};
    const QList<OuterBox> b2b = {{"1SRSR26120000000004-KX/1OF2X", innerBoxes("KX2600001A", 2), q490},
                                 {"1SRSR26120000000004-KX/2OF2X", innerBoxes("KX2600003C", 1), q490}};
    const QList<OuterBox> nonB2b = {{"1SRINV261200006-KY/1OF2X", innerBoxes("KY2600003A", 5), q200},
                                    {"1SRINV261200006-KY/2OF2X", innerBoxes("KY2600004A", 5), q200}};
    const struct Window {
        WindowOfEdition of;
        QList<OuterBox> boxes;
        qint64 totalQty;
        // On an empty grid the label of the box the journal ends on takes
        // it up too (else box 1's alone).
        bool anyBoxOfTheJournalOpens;
        // SAVE is open while the grid holds scans (the window that locks
        // its ship field), else once BAL ORD QTY is 0.
        bool saveWhileItHoldsScans;
    } windows[] = {
        {{"QA2", editions::quarn_new, "frmQA2", "", "SR26120000000003"}, qa2, 2000, true, false},
        {{"B2B pack scan", editions::quarn_new, "frmPackScan", "KX", "SR26120000000004"}, b2b, 1470, true, false},
        {{"non-B2B pack scan", editions::quarn_new, "frmPackScan2", "KY", "INV261200006"}, nonB2b, 2000, true, true},
        {{"QA2 with returned boxes", editions::vesk10092013, "frmQA2", "", "SR26120000000003"}, qa2, 2000, true, false},
        {{"B2B pack scan, 2012 rules", editions::vesk2, "frmPackScan", "KX", "SR26120000000004"}, b2b, 1470, true, false},
        {{"non-B2B pack scan, 2012 rules", editions::vesk2, "frmPackScan2", "KY", "INV261200006"}, nonB2b, 2000, false, false},
    };
    enum class Left { Complete, BoxTwoOpen };
    enum class Ended { Cancel, Restart, SaveRefused };
    enum class Again { FirstLabel, BoxItEndsOn };

    for (const Window& win : windows) {
        for (const Left left : {Left::Complete, Left::BoxTwoOpen}) {
            for (const Ended ended : {Ended::Cancel, Ended::Restart, Ended::SaveRefused}) {
                // SAVE of an open order is the window's that opens it while
                // the grid holds scans.
                if (ended == Ended::SaveRefused && (left == Left::Complete || !win.saveWhileItHoldsScans))
                    continue;
                for (const Again label : {Again::FirstLabel, Again::BoxItEndsOn}) {
                    SCOPED_TRACE(QStringLiteral("%1; %2; %3; %4")
                                     .arg(QLatin1String(win.of.name),
                                          left == Left::Complete ? "every box scanned" : "box 2 open",
                                          ended == Ended::Cancel    ? "CANCEL"
                                          : ended == Ended::Restart ? "restarted"
                                                                    : "SAVE refused for a mismatch",
                                          label == Again::FirstLabel ? "box 1's label" : "the label of the box it ends on")
                                     .toStdString());
                    const OuterBox& box1 = win.boxes[0];
                    const OuterBox& box2 = win.boxes[1];
                    // Box 2 left open holds its first inner box where it has
                    // more than one; the B2B one has one: its journal ends on
                    // box 1, and box 2's label is the next one due.
                    const int inBox2 = left == Left::Complete ? box2.innerBoxes.size() : box2.innerBoxes.size() > 1 ? 1 : 0;
                    const OuterBox& endsOn = inBox2 > 0 ? box2 : box1;
                    if (label == Again::BoxItEndsOn && &endsOn == &box1)
                        continue; // box 1's label, as above
                    ScanBench b(win.of.edition, win.of.window);
                    auto chooseCustomer = [&] {
                        if (!win.of.customer.isEmpty())
                            b.scan(win.of.customer);
                    };
                    chooseCustomer();
                    b.scan(box1.label);
                    b.scanInner(box1, 0, box1.innerBoxes.size());
                    b.scan(box2.label);
                    b.scanInner(box2, 0, inBox2);
                    const int scanned = b.w->grid->dataRowCount();
                    qint64 pieces = 0;
                    for (int r = 1; r <= scanned; ++r)
                        pieces += b.w->grid->TextMatrix(r, 5).toLongLong();
                    ASSERT_EQ(b.said(), "");
                    ASSERT_EQ(left == Left::Complete, pieces == win.totalQty);

                    if (ended == Ended::Cancel) {
                        b.cancel();
                    } else if (ended == Ended::Restart) {
                        b.restart();
                    } else {
                        QTest::mouseClick(b.w->cmdSave, Qt::LeftButton);
                        EXPECT_EQ(b.said(), "Quantity not match! Please rescan again the whole Ship ID.\nError log created.");
                        EXPECT_EQ(b.w->txtShipId->text(), "");
                        EXPECT_EQ(b.focus(), b.w->txtShipId);
                    }
                    ASSERT_EQ(b.w->grid->dataRowCount(), 0);
                    // The window stayed open with its customer chosen.
                    if (ended != Ended::SaveRefused)
                        chooseCustomer();

                    const OuterBox& again = label == Again::FirstLabel ? box1 : endsOn;
                    const OuterBox* taken = &again;
                    if (taken != &box1 && !win.anyBoxOfTheJournalOpens) {
                        // This window opens a shipment at box 1 alone: the
                        // label is refused and reads nothing.
                        b.scan(again.label);
                        EXPECT_EQ(b.said(), "Please scan your outer box in sequence.");
                        EXPECT_EQ(b.w->grid->dataRowCount(), 0);
                        EXPECT_EQ(b.w->lblTotalOrdQty->text(), "");
                        EXPECT_EQ(b.focus(), b.w->txtShipId);
                        taken = &box1;
                    }
                    b.scan(taken->label);
                    // Every scan is back with the order's header and balances.
                    EXPECT_EQ(b.said(), "");
                    EXPECT_EQ(b.w->grid->dataRowCount(), scanned);
                    EXPECT_EQ(b.w->lblTotalOrdQty->text(), QString::number(win.totalQty));
                    EXPECT_EQ(b.w->lblBalToComplete->text(), QString::number(win.totalQty - pieces));
                    EXPECT_FALSE(b.w->dataLabel("DEVICE_TYPE")->text().isEmpty());
                    EXPECT_EQ(b.w->cmdSave->isEnabled(), left == Left::Complete || win.saveWhileItHoldsScans);
                    if (left == Left::Complete) {
                        EXPECT_EQ(b.w->lblBalToComplete2->text(), "0");
                        EXPECT_EQ(b.focus(), b.w->txtBoxId);
                    } else {
                        if (taken == &box1) {
                            // Box 1 is full: the open box's label is due.
                            EXPECT_EQ(b.w->lblBalToComplete2->text(), "0");
                            EXPECT_EQ(b.focus(), b.w->txtShipId);
                            b.scan(box2.label);
                            EXPECT_EQ(b.said(), "");
                        }
                        EXPECT_EQ(b.focus(), b.w->txtBoxId);
                        b.scanInner(box2, inBox2, box2.innerBoxes.size());
                        EXPECT_EQ(b.said(), "");
                        EXPECT_EQ(b.w->lblBalToComplete->text(), "0");
                        EXPECT_TRUE(b.w->cmdSave->isEnabled());
                    }

                    int all = 0;
                    for (const OuterBox& box : win.boxes)
                        all += box.innerBoxes.size();
                    b.saveByKeys(win.of.key, all, win.totalQty);
                }
            }
        }
    }
}

// A shipment left unsaved whose scans do not fit its order as it stands when
// it is taken up: the order changed since (an inner box taken out, a
// quantity changed), or a journal kept from before the window checked a
// quantity label against its inner box holds one that never matched, which no
// later scan can mend. Box 1's label tells the scans that do not fit, each by
// the window's own checks (the view's inner boxes and quantities, the packing
// advice's lots and boxes, the order's pieces), says that the order changed
// only where each line is a check every scan the window took has passed, sets
// the journal aside under a name that says the same and opens box 1 anew;
// scans that still fit are taken up. The window left open instead, SAVE makes
// the same checks inside its transaction: it tells what does not fit (and
// pieces that no longer meet the order), writes nothing, keeps the journal
// and drops the grid, and box 1's label goes on as after any take-up. Either
// way the operator scans the order as it now stands and saves it once, by
// the reader's keys alone.
TEST(ScanTakeUp, ScansThatDoNotFitTheOrderAsItStandsAreToldAndScannedAgain)
{
    enum class Heading { OrderChanged, OverTheOrder, DoesNotFit };
    // The plant's and the packing advice's changes, or the scans' own
    // faults, and what follows.
    struct Change {
        const char* what;
        QStringList sql; // %1: the manufacturing-execution view
        // The lines told, in order; none: the scans still fit.
        QStringList told;
        Heading heading;
        QStringList scans; // after box 1's label, in order
        int savedRows;
        qint64 savedQty;
        // The scans made before the window ended (none: the whole shipment),
        // and whether it ended with a SAVE refused for the mismatch (else
        // CANCEL or a restart).
        QStringList scannedFirst = {};
        bool endedBySave = false;
        // The scans stand in a journal kept from before: no scan takes them
        // now.
        bool keptFromBefore = false;
    };
    const QString q200 = "Q200", q490 = "Q490";
    auto inner = [](const QString& lot, int from, int to, const QString& qty) {
        QStringList s;
        for (int i = from; i <= to; ++i)
            s << QStringLiteral("3S%1%2").arg(lot).arg(i, 3, 10, QLatin1Char('0')) << qty;
        return s;
    };
    const QString qa2Box2 = "1SRSR26120000000003-KY/2OF2X", b2bBox2 = "1SRSR26120000000004-KX/2OF2X",
                  nonB2bBox2 = "1SRINV261200006-KY/2OF2X";
    const QString qa2Ship = "SR26120000000003", b2bShip = "SR26120000000004";
    // Each shipment whole, after box 1's label.
    const QStringList qa2Whole = inner("KY2600001A", 1, 5, q200) + QStringList{qa2Box2} + inner("KY2600002A", 1, 5, q200);
    const QStringList b2bWhole = inner("KX2600001A", 1, 2, q490) + QStringList{b2bBox2} + inner("KX2600003C", 1, 1, q490);
    const QStringList nonB2bWhole = inner("KY2600003A", 1, 5, q200) + QStringList{nonB2bBox2} + inner("KY2600004A", 1, 5, q200);
    // QA2 and the B2B pack scan read the view's inner boxes and the packing
    // advice by ship request; the non-B2B pack scan the picking list and its
    // packing advice by picking list.
    const QList<Change> qa2 = {
        // Out of the order alone: box 2 of the packing advice still holds
        // 1000, and SAVE opens once the order is complete.
        {"inner box 3SKY2600002A005 taken out",
         {"DELETE FROM %1 WHERE BOX_ID = '3SKY2600002A005'"},
         {"inner box 3SKY2600002A005 of outer box 2 is no longer in the order", "2000 pieces scanned, 1800 in the order"},
         Heading::OrderChanged, inner("KY2600001A", 1, 5, q200) + QStringList{qa2Box2} + inner("KY2600002A", 1, 4, q200), 9, 1800},
        {"inner box 3SKY2600001A003 raised to 400 pieces",
         {"UPDATE %1 SET LOT_QTY = '400' WHERE BOX_ID = '3SKY2600001A003'",
          "UPDATE tQA2_PACKING_ADVICE_DETAILS SET QTY = 1200 WHERE SHIP_NO = 'SR26120000000003' AND OUTER_BOX = 1"},
         {"inner box 3SKY2600001A003 of outer box 1: 200 pieces scanned, 400 in the order"},
         // The window does not check the view's quantity of a scan: the
         // order may not have changed.
         Heading::DoesNotFit,
         inner("KY2600001A", 1, 2, q200) + inner("KY2600001A", 3, 3, "Q400") + inner("KY2600001A", 4, 5, q200) + QStringList{qa2Box2}
             + inner("KY2600002A", 1, 5, q200),
         10, 2200},
        // A quantity label below its inner box's pieces is taken (no more
        // than the box's balance); the order is never complete.
        {"a quantity label of 100 on an inner box of 200",
         {},
         {"inner box 3SKY2600001A005 of outer box 1: 100 pieces scanned, 200 in the order"},
         Heading::DoesNotFit,
         qa2Whole,
         10,
         2000,
         inner("KY2600001A", 1, 4, q200) + inner("KY2600001A", 5, 5, "Q100"),
         false,
         true},
    };
    const QList<Change> b2b = {
        {"inner box 3SKX2600001A002 taken out",
         {"DELETE FROM %1 WHERE BOX_ID = '3SKX2600001A002'",
          "UPDATE tQA2_PACKING_ADVICE_DETAILS SET QTY = 490, TO_INNER_CTNS = '1' WHERE SHIP_NO = 'SR26120000000004' AND OUTER_BOX = 1"},
         {"inner box 3SKX2600001A002 of outer box 1 is no longer in the order", "outer box 1: 980 pieces scanned, 490 in its packing advice",
          "1470 pieces scanned, 980 in the order"},
         Heading::OrderChanged, inner("KX2600001A", 1, 1, q490) + QStringList{b2bBox2} + inner("KX2600003C", 1, 1, q490), 2, 980},
        {"inner box 3SKX2600003C001 lowered to 300 pieces",
         {"UPDATE %1 SET LOT_QTY = '300' WHERE BOX_ID = '3SKX2600003C001'",
          "UPDATE tQA2_PACKING_ADVICE_DETAILS SET QTY = 300 WHERE SHIP_NO = 'SR26120000000004' AND OUTER_BOX = 2"},
         {"inner box 3SKX2600003C001 of outer box 2: 490 pieces scanned, 300 in the order",
          "outer box 2: 490 pieces scanned, 300 in its packing advice", "1470 pieces scanned, 1280 in the order"},
         Heading::DoesNotFit, inner("KX2600001A", 1, 2, q490) + QStringList{b2bBox2} + inner("KX2600003C", 1, 1, "Q300"), 3, 1280},
        {"a quantity label of 400 on an inner box of 490",
         {},
         {"inner box 3SKX2600001A001 of outer box 1: 400 pieces scanned, 490 in the order"},
         Heading::DoesNotFit,
         b2bWhole,
         3,
         1470,
         inner("KX2600001A", 1, 1, "Q400"),
         false,
         true},
    };
    auto nonB2b = [&](bool rules2012) {
        QStringList outLines{"2000 pieces scanned, 1800 in the order"};
        QStringList lowerLines{"2000 pieces scanned, 1900 in the order"};
        if (rules2012) {
            // Its box balance limits a quantity: the outer box is told too,
            // and so the order changed.
            outLines.prepend("outer box 2: 1000 pieces scanned, 800 in its packing advice");
            lowerLines.prepend("outer box 1: 1000 pieces scanned, 900 in its packing advice");
        } else {
            // Its lot limits each inner box alone: the lot's pieces in the
            // box are not checked when scanned.
            outLines.prepend("lot KY2600004A in outer box 2: 1000 pieces scanned, the packing advice puts 800 there");
            lowerLines.prepend("lot KY2600003A in outer box 1: 1000 pieces scanned, the packing advice puts 900 there");
        }
        const Heading changed = rules2012 ? Heading::OrderChanged : Heading::DoesNotFit;
        QList<Change> changes{
            {"an inner box of box 2 taken out",
             {"UPDATE tQA2_PL_MASTER SET total_ship_qty = 1800 WHERE invoice_no = 'INV261200006'",
              "UPDATE tQA2_PACKING_ADVICE_DETAILS2 SET inner_box_qty = 800, total_inner_cartons = 4 WHERE outer_box_carton = 2 "
              "AND ship_lot_no = 'KY2600004A'"},
             outLines, changed, inner("KY2600003A", 1, 5, q200) + QStringList{nonB2bBox2} + inner("KY2600004A", 1, 4, q200), 9, 1800},
            {"an inner box of box 1 lowered to 100 pieces",
             {"UPDATE tQA2_PL_MASTER SET total_ship_qty = 1900 WHERE invoice_no = 'INV261200006'",
              "UPDATE tQA2_PACKING_ADVICE_DETAILS2 SET inner_box_qty = 900 WHERE outer_box_carton = 1 AND ship_lot_no = 'KY2600003A'"},
             lowerLines, changed,
             inner("KY2600003A", 1, 4, q200) + inner("KY2600003A", 5, 5, "Q100") + QStringList{nonB2bBox2} + inner("KY2600004A", 1, 5, q200),
             10, 1900},
            // The scans still fit: taken up, and box 1 takes one inner box more.
            {"box 1 raised by an inner box of 200 pieces",
             {"UPDATE tQA2_PL_MASTER SET total_ship_qty = 2200 WHERE invoice_no = 'INV261200006'",
              "UPDATE tQA2_PACKING_ADVICE_DETAILS2 SET inner_box_qty = 1200, total_inner_cartons = 6 WHERE outer_box_carton = 1 "
              "AND ship_lot_no = 'KY2600003A'"},
             {}, Heading::OrderChanged, inner("KY2600003A", 6, 6, q200), 11, 2200},
            // The picking list alone: more pieces than the order may be the
            // scans' own.
            {"the picking list lowered by an inner box, its packing advice not",
             {"UPDATE tQA2_PL_MASTER SET total_ship_qty = 1800 WHERE invoice_no = 'INV261200006'"},
             {"2000 pieces scanned, 1800 in the order"}, Heading::OverTheOrder,
             inner("KY2600003A", 1, 5, q200) + QStringList{nonB2bBox2} + inner("KY2600004A", 1, 4, q200), 9, 1800},
        };
        if (!rules2012) {
            // Quantity labels that do not match their inner boxes, each
            // under the lot's pieces in the box: box 1 is never complete,
            // and every box id of its lot is a duplicate. Box 1's label
            // tells what no scan can mend.
            changes << Change{"a quantity label of 10 on an inner box of 200",
                              {},
                              {"lot KY2600003A in outer box 1: 5 inner boxes scanned with 810 pieces, the packing advice puts 1000 "
                               "pieces in 5 inner boxes there"},
                              Heading::DoesNotFit,
                              nonB2bWhole,
                              10,
                              2000,
                              inner("KY2600003A", 1, 4, q200) + inner("KY2600003A", 5, 5, "Q10"),
                              false,
                              true}
                    << Change{"two quantity labels of 600 on inner boxes of 200",
                              {},
                              {"lot KY2600003A in outer box 1: 1200 pieces scanned, the packing advice puts 1000 there"},
                              Heading::DoesNotFit,
                              nonB2bWhole,
                              10,
                              2000,
                              inner("KY2600003A", 1, 2, "Q600"),
                              false,
                              true};
        }
        return changes;
    };
    const struct Window {
        WindowOfEdition of;
        QString box1;
        QStringList scanned; // the whole shipment, after box 1's label
        QList<Change> changes;
    } windows[] = {
        {{"QA2", editions::quarn_new, "frmQA2", "", qa2Ship}, "1SRSR26120000000003-KY/1OF2X", qa2Whole, qa2},
        {{"B2B pack scan", editions::quarn_new, "frmPackScan", "KX", b2bShip}, "1SRSR26120000000004-KX/1OF2X", b2bWhole, b2b},
        {{"non-B2B pack scan", editions::quarn_new, "frmPackScan2", "KY", "INV261200006"}, "1SRINV261200006-KY/1OF2X", nonB2bWhole,
         nonB2b(false)},
        {{"QA2 with returned boxes", editions::vesk10092013, "frmQA2", "", qa2Ship}, "1SRSR26120000000003-KY/1OF2X", qa2Whole, qa2},
        {{"B2B pack scan, 2012 rules", editions::vesk2, "frmPackScan", "KX", b2bShip}, "1SRSR26120000000004-KX/1OF2X", b2bWhole, b2b},
        {{"non-B2B pack scan, 2012 rules", editions::vesk2, "frmPackScan2", "KY", "INV261200006"}, "1SRINV261200006-KY/1OF2X",
         nonB2bWhole, nonB2b(true)},
    };

    // The journal a window kept of these scans (box 1's label first).
    auto journalOf = [](const QString& key, const QString& box1, const QStringList& scans) {
        QString text;
        QString outerBox = box1.section('/', 1).section("OF", 0, 0);
        for (int i = 0; i < scans.size(); ++i) {
            if (scans[i].startsWith("1SR")) {
                outerBox = scans[i].section('/', 1).section("OF", 0, 0);
                continue;
            }
            const QString& boxId = scans[i];
            const QString qty = scans[++i].mid(1);
            text += QStringLiteral("%1,%2,%3,%4,%5\r\n").arg(key, outerBox, boxId, boxId.mid(2, 10), qty);
        }
        return text.toLatin1();
    };

    for (const Window& win : windows) {
        for (int c = 0; c < win.changes.size(); ++c) {
          const Change& change = win.changes[c];
          // The whole shipment scanned, the window may stay open for SAVE.
          for (const bool leftOpen : {false, true}) {
            if (leftOpen && (!change.scannedFirst.isEmpty() || change.keptFromBefore))
                continue;
            SCOPED_TRACE(QStringLiteral("%1; %2%3")
                             .arg(QLatin1String(win.of.name), QLatin1String(change.what),
                                  leftOpen ? "; the window left open for SAVE" : "")
                             .toStdString());
            // An assertion that fails ends its own row alone.
            [&] {
                ScanBench b(win.of.edition, win.of.window);
                auto chooseCustomer = [&] {
                    if (!win.of.customer.isEmpty())
                        b.scan(win.of.customer);
                };
                auto scanAll = [&](const QStringList& scans) {
                    for (const QString& s : scans)
                        b.scan(s);
                };
                const QDir temp(QDir(b.demo.folder).filePath("temp"));
                QFile journal(temp.filePath(win.of.key + ".bin"));
                QByteArray scans;
                if (change.keptFromBefore) {
                    scans = journalOf(win.of.key, win.box1, change.scannedFirst);
                    ASSERT_TRUE(temp.mkpath("."));
                    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
                    journal.write(scans);
                    journal.close();
                    b.restart();
                } else {
                    chooseCustomer();
                    b.scan(win.box1);
                    scanAll(change.scannedFirst.isEmpty() ? win.scanned : change.scannedFirst);
                    ASSERT_EQ(b.said(), "");
                    if (change.scannedFirst.isEmpty()) {
                        ASSERT_EQ(b.w->lblBalToComplete->text(), "0");
                    }
                    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
                    scans = journal.readAll();
                    journal.close();
                }

                // Ended before SAVE, and the order changed meanwhile; or ended
                // by SAVE of a shipment short of its order.
                if (change.endedBySave) {
                    QTest::mouseClick(b.w->cmdSave, Qt::LeftButton);
                    ASSERT_EQ(b.said(), "Quantity not match! Please rescan again the whole Ship ID.\nError log created.");
                    ASSERT_EQ(b.w->grid->dataRowCount(), 0);
                } else if (!leftOpen && !change.keptFromBefore) {
                    if (c % 2 == 0)
                        b.cancel();
                    else
                        b.restart();
                }
                for (const QString& sql : change.sql)
                    b.demo.db->exec(sql.arg(b.demo.db->dialect().mesView()));
                if (leftOpen) {
                    // SAVE judges the scans against the order as it stands
                    // now: what the take-up tells, and pieces that no longer
                    // meet the order.
                    qint64 scanned = 0;
                    for (int r = 1; r <= b.w->grid->dataRowCount(); ++r)
                        scanned += b.w->grid->TextMatrix(r, 5).toLongLong();
                    QStringList lines = change.told;
                    const QString orderLine = QStringLiteral("%1 pieces scanned, %2 in the order").arg(scanned).arg(change.savedQty);
                    if (scanned != change.savedQty && !lines.contains(orderLine))
                        lines << orderLine;
                    QString expected = change.heading == Heading::DoesNotFit
                                           ? "The scans of " + win.of.key + " do not fit its order as it stands now:"
                                           : "The order of " + win.of.key + " changed since its scans were made; they no longer fit it:";
                    for (const QString& line : lines)
                        expected += "\n- " + line;
                    expected += "\nNothing was saved. The scans are kept: scan the label of box 1 to go on.";
                    for (int tabs = 0; tabs < 4 && b.focus() != b.w->cmdSave; ++tabs)
                        b.key(Qt::Key_Tab);
                    ASSERT_EQ(b.focus(), b.w->cmdSave);
                    // Were it saved, no report.
                    b.demo.messages.answers = {widgets::Answer::No};
                    QTimer::singleShot(0, [] {
                        auto* approval = qobject_cast<verification::frmQA2Verification*>(QApplication::activeModalWidget());
                        ASSERT_NE(approval, nullptr);
                        QTest::keyClicks(approval->txtPassword, "qa2");
                        QTest::keyClick(approval->txtPassword, Qt::Key_Return);
                    });
                    b.key(Qt::Key_Return);
                    EXPECT_EQ(b.said(), expected);
                    EXPECT_EQ(b.savedRows(win.of.key), 0);
                    EXPECT_EQ(b.w->grid->dataRowCount(), 0);
                    EXPECT_EQ(b.w->txtShipId->text(), "");
                    EXPECT_EQ(b.focus(), b.w->txtShipId);
                    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
                    EXPECT_EQ(journal.readAll(), scans);
                    journal.close();
                } else if (!change.endedBySave) {
                    // The window opened anew has no customer chosen.
                    chooseCustomer();
                }
                b.scan(win.box1);
                const QStringList said = b.demo.said();
                const QStringList aside = temp.entryList({win.of.key + " *"}, QDir::Files);
                if (change.told.isEmpty()) {
                    EXPECT_EQ(said, QStringList{});
                    EXPECT_EQ(aside, QStringList{});
                    EXPECT_EQ(b.w->grid->dataRowCount(), (win.scanned.size() - 1) / 2);
                } else {
                    ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
                    QStringList lines = said[0].split('\n');
                    ASSERT_GE(lines.size(), 3) << said[0].toStdString();
                    // The heading and the name the scans are kept under say
                    // the same.
                    QString heading = "The unsaved scans of " + win.of.key + " do not fit its order as it stands now:";
                    QString name = " not fitting the order 20";
                    if (change.heading == Heading::OrderChanged) {
                        heading = "The order of " + win.of.key + " changed since its unsaved scans were made; they no longer fit it:";
                        name = " order changed 20";
                    } else if (change.heading == Heading::OverTheOrder) {
                        heading = "The unsaved scans of " + win.of.key + " hold more pieces than its order:";
                        name = " over the order 20";
                    }
                    EXPECT_EQ(lines.takeFirst(), heading);
                    EXPECT_EQ(lines.takeLast(), "The shipment starts again at box 1.");
                    const QString where = lines.takeLast();
                    QStringList toldLines;
                    for (const QString& line : change.told)
                        toldLines << "- " + line;
                    EXPECT_EQ(lines, toldLines);
                    // Kept under a name that says why, never deleted.
                    ASSERT_EQ(aside.size(), 1);
                    EXPECT_TRUE(aside[0].startsWith(win.of.key + name)) << aside[0].toStdString();
                    EXPECT_EQ(where, "They are kept for support in temp/" + aside[0] + ".");
                    QFile kept(temp.filePath(aside[0]));
                    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
                    EXPECT_EQ(kept.readAll(), scans);
                    EXPECT_FALSE(temp.exists(win.of.key + ".bin"));
                    // Box 1 is open on an empty grid.
                    EXPECT_EQ(b.w->grid->dataRowCount(), 0);
                    EXPECT_EQ(b.w->lblBalToComplete->text(), QString::number(change.savedQty));
                    EXPECT_FALSE(b.w->cmdSave->isEnabled());
                }
                EXPECT_EQ(b.focus(), b.w->txtBoxId);
                scanAll(change.scans);
                EXPECT_EQ(b.said(), "");
                EXPECT_EQ(b.w->lblBalToComplete->text(), "0");
                ASSERT_TRUE(b.w->cmdSave->isEnabled());

                b.saveByKeys(win.of.key, change.savedRows, change.savedQty);
            }();
          }
        }
    }
}

namespace {

// The demo shipments of the six scan windows: box 1's label and its scans,
// box 2's label.
struct DemoShipment {
    WindowOfEdition of;
    QString box1, box2;
    QStringList box1Scans;
};

QStringList innerScans(const QString& lot, int from, int to, const QString& qty)
{
    QStringList s;
    for (int i = from; i <= to; ++i)
        s << QStringLiteral("3S%1%2").arg(lot).arg(i, 3, 10, QLatin1Char('0')) << qty;
    return s;
}

const QList<DemoShipment>& demoShipments()
{
    static const QList<DemoShipment> shipments = {
        {{"QA2", editions::quarn_new, "frmQA2", "", "SR26120000000003"}, "1SRSR26120000000003-KY/1OF2X",
         "1SRSR26120000000003-KY/2OF2X", innerScans("KY2600001A", 1, 5, "Q200")},
        {{"B2B pack scan", editions::quarn_new, "frmPackScan", "KX", "SR26120000000004"}, "1SRSR26120000000004-KX/1OF2X",
         "1SRSR26120000000004-KX/2OF2X", innerScans("KX2600001A", 1, 2, "Q490")},
        {{"non-B2B pack scan", editions::quarn_new, "frmPackScan2", "KY", "INV261200006"}, "1SRINV261200006-KY/1OF2X",
         "1SRINV261200006-KY/2OF2X", innerScans("KY2600003A", 1, 5, "Q200")},
        {{"QA2 with returned boxes", editions::vesk10092013, "frmQA2", "", "SR26120000000003"}, "1SRSR26120000000003-KY/1OF2X",
         "1SRSR26120000000003-KY/2OF2X", innerScans("KY2600001A", 1, 5, "Q200")},
        {{"B2B pack scan, 2012 rules", editions::vesk2, "frmPackScan", "KX", "SR26120000000004"}, "1SRSR26120000000004-KX/1OF2X",
         "1SRSR26120000000004-KX/2OF2X", innerScans("KX2600001A", 1, 2, "Q490")},
        {{"non-B2B pack scan, 2012 rules", editions::vesk2, "frmPackScan2", "KY", "INV261200006"}, "1SRINV261200006-KY/1OF2X",
         "1SRINV261200006-KY/2OF2X", innerScans("KY2600003A", 1, 5, "Q200")},
    };
    return shipments;
}

bool isPackScan(const DemoShipment& s)
{
    return !s.of.customer.isEmpty();
}

bool isNonB2b(const DemoShipment& s)
{
    return s.of.window == "frmPackScan2";
}

// The shipment's box 1 scanned whole, as the reader does it.
void scanBoxOne(ScanBench& b, const DemoShipment& s)
{
    if (isPackScan(s))
        b.scan(s.of.customer);
    b.scan(s.box1);
    for (const QString& scan : s.box1Scans)
        b.scan(scan);
}

} // namespace

// Where the order gives each inner box its pieces (QA2 and the B2B pack scan
// of both editions), a quantity label that says otherwise is refused when it
// is scanned: told with the box and both quantities, logged, the entry
// fields emptied and the keyboard back in the box field.
TEST(ScanChecks, AQuantityLabelOtherThanItsInnerBoxsPiecesIsRefusedWhenScanned)
{
    for (const DemoShipment& s : demoShipments()) {
        if (isNonB2b(s))
            continue;
        SCOPED_TRACE(s.of.name);
        ScanBench b(s.of.edition, s.of.window);
        if (isPackScan(s))
            b.scan(s.of.customer);
        b.scan(s.box1);
        const QString boxId = s.box1Scans[0];
        const qint64 own = s.box1Scans[1].mid(1).toLongLong();
        const int logged = b.demo.db->scalar("SELECT COUNT(*) FROM tQA2_ERROR_MASTER").toInt();
        b.scan(boxId);
        b.scan("Q" + QString::number(own * 2));
        EXPECT_EQ(b.said(), QStringLiteral("Quantity not match for inner box %1: the label says %2 pieces, the order %3.\n"
                                           "Error log created.")
                                .arg(boxId)
                                .arg(own * 2)
                                .arg(own));
        EXPECT_EQ(b.w->grid->dataRowCount(), 0);
        EXPECT_EQ(b.w->txtBoxId->text(), "");
        EXPECT_EQ(b.w->txtLotNo->text(), "");
        EXPECT_EQ(b.w->txtQty->text(), "");
        EXPECT_EQ(b.focus(), b.w->txtBoxId);
        EXPECT_EQ(b.demo.db->scalar("SELECT COUNT(*) FROM tQA2_ERROR_MASTER").toInt(), logged + 1);
        EXPECT_EQ(b.demo.db->scalar("SELECT ERROR_MSG FROM tQA2_ERROR_MASTER ORDER BY ID DESC").toString(),
                  "Quantity label not matching its inner box.");
        // Its own quantity label is taken.
        b.demo.messages.clear();
        b.scan(boxId);
        b.scan(s.box1Scans[1]);
        EXPECT_EQ(b.said(), "");
        EXPECT_EQ(b.w->grid->dataRowCount(), 1);
    }
}

// An order whose packing advice puts fewer pieces in its outer boxes than
// the order holds could never be ended by scanning: the shipment's first
// label tells so, with both figures and what to correct, opens nothing and
// leaves the shipment's journal as it was. Once the packing advice is
// corrected, the same label takes the journal up and the shipment is
// scanned to its save.
TEST(ScanChecks, AnOrderItsPackingAdviceCannotFillIsToldAtTheFirstLabel)
{
    for (const DemoShipment& s : demoShipments()) {
        SCOPED_TRACE(s.of.name);
        [&] {
            ScanBench b(s.of.edition, s.of.window);
            scanBoxOne(b, s);
            ASSERT_EQ(b.said(), "");
            const int box1Rows = s.box1Scans.size() / 2;
            ASSERT_EQ(b.w->grid->dataRowCount(), box1Rows);
            b.restart();
            const QString mes = b.demo.db->dialect().mesView();
            // The order grows by 200 pieces in box 2, its packing advice not.
            qint64 order = 0;
            QStringList box2;
            QString mend;
            if (isNonB2b(s)) {
                order = 2200;
                b.demo.db->exec("UPDATE tQA2_PL_MASTER SET total_ship_qty = 2200 WHERE invoice_no = 'INV261200006'");
                mend = "UPDATE tQA2_PACKING_ADVICE_DETAILS2 SET inner_box_qty = 1200, total_inner_cartons = 6 "
                       "WHERE outer_box_carton = 2 AND ship_lot_no = 'KY2600004A'";
                box2 = innerScans("KY2600004A", 1, 6, "Q200");
            } else if (isPackScan(s)) {
                order = 1670;
                b.demo.db->exec("UPDATE " + mes + " SET LOT_QTY = '690' WHERE BOX_ID = '3SKX2600003C001'");
                mend = "UPDATE tQA2_PACKING_ADVICE_DETAILS SET QTY = 690 WHERE SHIP_NO = 'SR26120000000004' AND OUTER_BOX = 2";
                box2 = innerScans("KX2600003C", 1, 1, "Q690");
            } else {
                order = 2200;
                b.demo.db->exec("UPDATE " + mes + " SET LOT_QTY = '400' WHERE BOX_ID = '3SKY2600002A005'");
                mend = "UPDATE tQA2_PACKING_ADVICE_DETAILS SET QTY = QTY + 200 WHERE SHIP_NO = 'SR26120000000003' AND OUTER_BOX = 2";
                box2 = innerScans("KY2600002A", 1, 4, "Q200") + innerScans("KY2600002A", 5, 5, "Q400");
            }
            const QDir temp(QDir(b.demo.folder).filePath("temp"));
            QFile journal(temp.filePath(s.of.key + ".bin"));
            ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
            const QByteArray scans = journal.readAll();
            journal.close();

            if (isPackScan(s))
                b.scan(s.of.customer);
            b.scan(s.box1);
            EXPECT_EQ(b.said(), QStringLiteral("The order of %1 holds %2 pieces, but its packing advice puts only %3 in its outer "
                                               "boxes, so no scan can complete it.\nCorrect the packing advice first, then scan the "
                                               "label again.")
                                    .arg(s.of.key)
                                    .arg(order)
                                    .arg(order - 200));
            EXPECT_EQ(b.w->grid->dataRowCount(), 0);
            EXPECT_EQ(b.w->txtShipId->text(), "");
            EXPECT_EQ(b.w->lblTotalOrdQty->text(), "");
            EXPECT_FALSE(b.w->cmdSave->isEnabled());
            EXPECT_EQ(b.focus(), b.w->txtShipId);
            ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
            EXPECT_EQ(journal.readAll(), scans);
            journal.close();
            EXPECT_EQ(temp.entryList({s.of.key + " *"}, QDir::Files), QStringList{});

            b.demo.db->exec(mend);
            b.demo.messages.clear();
            b.scan(s.box1);
            EXPECT_EQ(b.said(), "");
            EXPECT_EQ(b.w->grid->dataRowCount(), box1Rows);
            EXPECT_EQ(b.w->lblTotalOrdQty->text(), QString::number(order));
            EXPECT_EQ(b.focus(), b.w->txtShipId);
            b.scan(s.box2);
            for (const QString& scan : box2)
                b.scan(scan);
            EXPECT_EQ(b.said(), "");
            EXPECT_EQ(b.w->lblBalToComplete->text(), "0");
            b.saveByKeys(s.of.key, box1Rows + box2.size() / 2, order);
        }();
    }
}

// The message that a journal was set aside stands while the ship field
// holds the key cut from the label. Whatever the focus does meanwhile (the
// field regains it as the message closes), the key stays the window's key:
// the next inner box is checked under it and taken.
TEST(ScanChecks, TheKeyStaysTheKeyWhileTheSetAsideMessageStandsWhateverTheFocusDoes)
{
    for (const DemoShipment& s : demoShipments()) {
        SCOPED_TRACE(s.of.name);
        [&] {
            ScanBench b(s.of.edition, s.of.window);
            scanBoxOne(b, s);
            ASSERT_EQ(b.said(), "");
            b.cancel();
            // Box 1's packing advice now holds one inner box fewer, and the
            // order with it: box 1's scans are over it.
            const QString mes = b.demo.db->dialect().mesView();
            if (isNonB2b(s)) {
                b.demo.db->exec("UPDATE tQA2_PL_MASTER SET total_ship_qty = 1800 WHERE invoice_no = 'INV261200006'");
                b.demo.db->exec("UPDATE tQA2_PACKING_ADVICE_DETAILS2 SET inner_box_qty = 800, total_inner_cartons = 4 "
                                "WHERE outer_box_carton = 1 AND ship_lot_no = 'KY2600003A'");
            } else {
                const QString last = s.box1Scans[s.box1Scans.size() - 2];
                const qint64 qty = s.box1Scans.last().mid(1).toLongLong();
                b.demo.db->exec("DELETE FROM " + mes + " WHERE BOX_ID = ?", {last});
                b.demo.db->exec("UPDATE tQA2_PACKING_ADVICE_DETAILS SET QTY = QTY - ? WHERE SHIP_NO = ? AND OUTER_BOX = 1",
                                {qty, s.of.key});
            }
            if (isPackScan(s))
                b.scan(s.of.customer);
            // While the message stands, the focus leaves the ship field and
            // comes back to it.
            int moved = 0;
            b.demo.messages.whenShown = [&](const test::RecordingMessages::Shown& shown) {
                if (!shown.text.contains("kept for support"))
                    return;
                b.w->txtBoxId->setFocus();
                b.w->txtShipId->setFocus();
                ++moved;
            };
            b.scan(s.box1);
            b.demo.messages.whenShown = nullptr;
            ASSERT_EQ(moved, 1) << b.said().toStdString();
            EXPECT_TRUE(b.said().endsWith("The shipment starts again at box 1.")) << b.said().toStdString();
            EXPECT_EQ(b.w->txtShipId->text(), s.of.key);
            EXPECT_EQ(b.w->grid->dataRowCount(), 0);
            EXPECT_EQ(b.focus(), b.w->txtBoxId);
            b.demo.messages.clear();
            b.scan(s.box1Scans[0]);
            b.scan(s.box1Scans[1]);
            EXPECT_EQ(b.said(), "");
            EXPECT_EQ(b.w->grid->dataRowCount(), 1);
            EXPECT_EQ(b.w->grid->TextMatrix(1, 1), s.of.key);
            const int refused = b.demo.db->scalar("SELECT COUNT(*) FROM tQA2_ERROR_MASTER WHERE SHIP_NO = ?", {s.box1}).toInt();
            EXPECT_EQ(refused, 0);
        }();
    }
}
