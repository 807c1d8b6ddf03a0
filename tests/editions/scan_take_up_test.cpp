// A shipment scanned into a scan window and not saved is taken up again,
// whatever ended the window: its first label (or the label of the box it
// ends on) brings back every scan with the order's header and balances, and
// SAVE saves it once. Every scan window of the editions that keeps a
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
        const char* name;
        const Edition& edition;
        QString window;
        QString customer;
        QString key;
        QList<OuterBox> boxes;
        qint64 totalQty;
        // On an empty grid the label of the box the journal ends on takes
        // it up too (else box 1's alone).
        bool anyBoxOfTheJournalOpens;
        // SAVE is open while the grid holds scans (the window that locks
        // its ship field), else once BAL ORD QTY is 0.
        bool saveWhileItHoldsScans;
    } windows[] = {
        {"QA2", editions::quarn_new, "frmQA2", "", "SR26120000000003", qa2, 2000, true, false},
        {"B2B pack scan", editions::quarn_new, "frmPackScan", "KX", "SR26120000000004", b2b, 1470, true, false},
        {"non-B2B pack scan", editions::quarn_new, "frmPackScan2", "KY", "INV261200006", nonB2b, 2000, true, true},
        {"QA2 with returned boxes", editions::vesk10092013, "frmQA2", "", "SR26120000000003", qa2, 2000, true, false},
        {"B2B pack scan, 2012 rules", editions::vesk2, "frmPackScan", "KX", "SR26120000000004", b2b, 1470, true, false},
        {"non-B2B pack scan, 2012 rules", editions::vesk2, "frmPackScan2", "KY", "INV261200006", nonB2b, 2000, false, false},
    };
    enum class Left { Complete, BoxTwoOpen };
    enum class Ended { Cancel, Restart };
    enum class Again { FirstLabel, BoxItEndsOn };

    for (const Window& win : windows) {
        for (const Left left : {Left::Complete, Left::BoxTwoOpen}) {
            for (const Ended ended : {Ended::Cancel, Ended::Restart}) {
                for (const Again label : {Again::FirstLabel, Again::BoxItEndsOn}) {
                    SCOPED_TRACE(QStringLiteral("%1; %2; %3; %4")
                                     .arg(QLatin1String(win.name),
                                          left == Left::Complete ? "every box scanned" : "box 2 open",
                                          ended == Ended::Cancel ? "CANCEL" : "restarted",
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
                    ScanBench b(win.edition, win.window);
                    auto chooseCustomer = [&] {
                        if (!win.customer.isEmpty())
                            b.scan(win.customer);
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

                    if (ended == Ended::Cancel)
                        b.cancel();
                    else
                        b.restart();
                    ASSERT_EQ(b.w->grid->dataRowCount(), 0);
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

                    // SAVE by keys: the approval, no print; saved once.
                    for (int tabs = 0; tabs < 4 && b.focus() != b.w->cmdSave; ++tabs)
                        b.key(Qt::Key_Tab);
                    ASSERT_EQ(b.focus(), b.w->cmdSave);
                    b.demo.messages.answers = {widgets::Answer::No};
                    QTimer::singleShot(0, [] {
                        auto* approval = qobject_cast<verification::frmQA2Verification*>(QApplication::activeModalWidget());
                        ASSERT_NE(approval, nullptr);
                        QTest::keyClicks(approval->txtPassword, "qa2");
                        QTest::keyClick(approval->txtPassword, Qt::Key_Return);
                    });
                    b.key(Qt::Key_Return);
                    EXPECT_EQ(b.said(), "Do you want to print the QA2?");
                    int all = 0;
                    for (const OuterBox& box : win.boxes)
                        all += box.innerBoxes.size();
                    EXPECT_EQ(b.savedRows(win.key), all);
                    EXPECT_EQ(b.demo.db->scalar("SELECT SUM(QTY) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ?", {win.key}).toLongLong(),
                              win.totalQty);
                    EXPECT_EQ(b.w->grid->dataRowCount(), 0);
                    EXPECT_EQ(b.focus(), b.w->txtShipId);
                }
            }
        }
    }
}
