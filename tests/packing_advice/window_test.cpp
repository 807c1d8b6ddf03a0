#include "pa_fixture.h"

#include "packing_advice/frmPackingAdvice.h"
#include "packing_advice/frmPackingAdviceDetail.h"
#include "packing_advice/packing_advice_store.h"
#include "platform/reporting/output.h"
#include "platform/widgets/grid.h"
#include "support/held_lock.h"
#include "support/real_message_box.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::packing_advice;
using test::PaFixture;

namespace {

struct RecordedOutput : reporting::ReportOutput {
    QStringList previews;
    void preview(const reporting::Document& d, QWidget*) override { previews << d.text(); }
    void print(const reporting::Document&) override {}
};

const QString S = QStringLiteral("SR26120000000301");

// The window by ship request inside a main window's MDI area, as the menu
// opens it, over a KX ship request of 300 pieces: LOT-A 200, LOT-B 100.
struct WindowFixture : PaFixture {
    QMainWindow main;
    QMdiArea* area = new QMdiArea(&main);
    frmPackingAdvice* w = nullptr;
    RecordedOutput output;

    explicit WindowFixture(const Edition& edition = editions::quarn_new)
        : PaFixture(edition)
    {
        Request r;
        r.shipNo = S;
        r.qty = 300;
        request(r);
        requestLot(S, "LOT-A", 200, "FG-1", "MYS");
        requestLot(S, "LOT-B", 100, "FG-2", "MYS");
        inventory("LOT-A", "SHELF-A", "MY");
        inventory("LOT-B", "SHELF-B", "MY");
        cooReference("MYS", "MY");
        invoice("INV-301", S);
        carton("KX-S", "B12", "KX", "40.5", "30", "20");
        carton("KX-L", "B24", "KX", "60", "40", "30");

        reporting::setReportOutput(&output);
        w = new frmPackingAdvice(t.ctx());
        main.setCentralWidget(area);
        main.resize(1000, 700);
        area->addSubWindow(w)->show();
        main.show();
        activateMain();
    }
    ~WindowFixture() { reporting::setReportOutput(nullptr); }

    void activateMain()
    {
        QApplication::setActiveWindow(&main);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    }

    static void type(QWidget* field, const QString& text)
    {
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        QTest::keyClicks(field, text);
    }

    // Clicks `opener` and runs `drive` on the inner-carton dialog it opens.
    void withDialog(QPushButton* opener, const std::function<void(InnerCartonDialog*)>& drive)
    {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->done(0);
        });
        watchdog.start(10000);
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<InnerCartonDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            QApplication::setActiveWindow(d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            ran = true;
            drive(d);
        });
        QTest::mouseClick(opener, Qt::LeftButton);
        EXPECT_TRUE(ran);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The desktop gives the activation back to the main window.
        activateMain();
    }

    // Picks a lot from the dialog's list with the arrow keys.
    static void pickLot(InnerCartonDialog* d, const QString& lot)
    {
        QComboBox* c = d->cboAssemSubLot;
        c->setFocus();
        const int target = c->findText(lot);
        ASSERT_GE(target, 0) << lot.toStdString();
        while (c->currentIndex() < target)
            QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > target)
            QTest::keyClick(c, Qt::Key_Up);
    }

    QStringList gridRows() const
    {
        QStringList out;
        for (int r = 1; r < w->grid->Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < w->grid->Cols(); ++c)
                cells << w->grid->TextMatrix(r, c);
            out << cells.join(' ');
        }
        return out;
    }
};

} // namespace

TEST(PackingAdviceWindow, AClerkBuildsAndSavesACompleteAdviceAndPreviewsItsPackingInstruction)
{
    WindowFixture f;
    frmPackingAdvice* w = f.w;
    EXPECT_EQ(w->windowTitle(), "QEL VESK - PACKING ADVICE");
    EXPECT_EQ(w->grid->Cols(), 9);
    EXPECT_EQ(w->grid->TextMatrix(0, 8), "COO");
    EXPECT_EQ(w->lblCustId->text(), "lblCustId");
    EXPECT_EQ(w->cboDimension[0]->count(), 0);

    // The ship id, then Enter.
    f.type(w->txtShipId, S);
    QTest::keyClick(w->txtShipId, Qt::Key_Return);
    EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join('|').toStdString();
    EXPECT_EQ(w->lblShipTo->text(), "SHIP TO KX");
    EXPECT_EQ(w->lblShipDate->text(), "20-Dec-2026");
    EXPECT_EQ(w->lblInvoiceNo->text(), "INV-301");
    EXPECT_EQ(w->lblTotalOrderQty->text(), "300");
    EXPECT_EQ(w->lblBalanceToComplete->text(), "300");
    EXPECT_EQ(w->lblShiptoCountry->text(), "SG");
    EXPECT_EQ(w->lblTotalAmt->text(), "150");
    EXPECT_EQ(w->lblCustId->text(), "KX");
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_NE(QApplication::focusWidget(), w->txtShipId);

    // Outer box 1: lot A in two ranges.
    f.withDialog(w->cmdOuterBox, [&](InnerCartonDialog* d) {
        EXPECT_EQ(d->windowTitle(), "QEL VESK - Packing Advice");
        EXPECT_EQ(d->lblOuterBox->text(), "1");
        EXPECT_EQ(d->txtFromInnerCtns->text(), "1");
        EXPECT_EQ(d->cboAssemSubLot->count(), 2);
        // Typing a lot looks nothing up; picking it from the list does.
        WindowFixture::type(d->cboAssemSubLot, "LOT-B");
        QTest::keyClick(d->cboAssemSubLot, Qt::Key_Tab);
        EXPECT_EQ(d->lblLocation->text(), "");
        EXPECT_EQ(d->lblCOOBox->text(), "");
        d->cboAssemSubLot->setEditText("");
        WindowFixture::pickLot(d, "LOT-A");
        EXPECT_EQ(d->cboAssemSubLot->currentText(), "LOT-A") << f.t.messages().texts().join('|').toStdString();
        EXPECT_EQ(d->lblLocation->text(), "SHELF-A");
        EXPECT_EQ(d->lblCOOBox->text(), "MY");
        WindowFixture::type(d->txtToInnerCtns, "3");
        WindowFixture::type(d->txtQty, "150");
        QTest::mouseClick(d->cmdNextInnerCtns, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), d->txtFromInnerCtns);
        EXPECT_EQ(d->cboAssemSubLot->currentText(), "");
        EXPECT_EQ(w->lblBalanceToComplete->text(), "150");
        EXPECT_EQ(w->grid->Rows(), 2); // the window shows the line at once

        WindowFixture::type(d->txtFromInnerCtns, "4");
        WindowFixture::type(d->txtToInnerCtns, "4");
        WindowFixture::pickLot(d, "LOT-A");
        WindowFixture::type(d->txtQty, "50");
        // By keyboard: Enter after QTY reaches NEXT INNER CTNS, and Enter
        // there presses it.
        QTest::keyClick(d->txtQty, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), d->cmdNextInnerCtns);
        QTest::keyClick(d->cmdNextInnerCtns, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->txtFromInnerCtns);
        EXPECT_EQ(d->cboAssemSubLot->count(), 1); // lot A is complete
        EXPECT_EQ(d->cboAssemSubLot->currentText(), "LOT-A");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(f.gridRows(), (QStringList{"1 1 3  LOT-A 150 SHELF-A MY", "1 4 4  LOT-A 50 SHELF-A MY"}));
    EXPECT_EQ(w->grid->Row(), 2);
    EXPECT_EQ(w->grid->mergedRange(1, 1), qMakePair(1, 2));

    // Outer box 2: lot B; closing with a lot that does not add up is refused.
    f.withDialog(w->cmdOuterBox, [&](InnerCartonDialog* d) {
        EXPECT_EQ(d->lblOuterBox->text(), "2");
        EXPECT_EQ(d->cboAssemSubLot->count(), 1);
        WindowFixture::pickLot(d, "LOT-B");
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(f.t.messages().last(), "LOT QUANTITY NOT MATCH! PLEASE TRY AGAIN!");
        EXPECT_EQ(QApplication::focusWidget(), d->txtFromInnerCtns);
        WindowFixture::type(d->txtToInnerCtns, "2");
        WindowFixture::type(d->txtQty, "100");
        QTest::mouseClick(d->cmdNextInnerCtns, Qt::LeftButton);
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(w->grid->Rows(), 4);
    EXPECT_EQ(w->lblBalanceToComplete->text(), "0");

    // Back in the window, the carton lists hold the customer's cartons.
    ASSERT_EQ(w->cboDimension[0]->count(), 2);
    w->cboDimension[0]->setFocus();
    QTest::keyClick(w->cboDimension[0], Qt::Key_Down);
    EXPECT_EQ(w->cboDimension[0]->currentText(), "B12 - 40.5 X 30 X 20");
    EXPECT_EQ(w->lblVW[0]->text(), "4.05");
    f.type(w->txtBox[0], "2");

    f.t.messages().clear();
    f.t.messages().answers = {widgets::Answer::Yes};
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Do you want to print the Packing Advice?"});
    ASSERT_EQ(f.output.previews.size(), 1);
    EXPECT_TRUE(f.output.previews[0].contains(S));
    EXPECT_TRUE(f.output.previews[0].contains("LOT-B"));

    // The window is empty again; the advice is saved.
    EXPECT_EQ(w->txtShipId->text(), "");
    EXPECT_EQ(w->lblTotalOrderQty->text(), "");
    EXPECT_EQ(w->cboDimension[0]->currentText(), "");
    EXPECT_EQ(w->lblVW[0]->text(), "");
    EXPECT_EQ(w->grid->Rows(), 1);
    db::RowSet m = PackingAdviceStore(f.db()).LoadPackingAdviceMaster(S);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m.text(0, "DIMENSION_1"), "B12 - 40.5 X 30 X 20");
    EXPECT_EQ(m.text(0, "BOX_1"), "2");
    EXPECT_EQ(m.text(0, "VW_1"), "4.05");
    EXPECT_EQ(PackingAdviceStore(f.db()).LoadPackingAdviceDetails(S).size(), 3);

    // Loading it again shows the saved advice with a balance of 0.
    f.type(w->txtShipId, S);
    QTest::keyClick(w->txtShipId, Qt::Key_Return);
    EXPECT_EQ(f.gridRows(), (QStringList{"1 1 3  LOT-A 150 SHELF-A MY", "1 4 4  LOT-A 50 SHELF-A MY",
                                         "2 1 2  LOT-B 100 SHELF-B MY"}));
    EXPECT_EQ(w->lblBalanceToComplete->text(), "0");
    EXPECT_EQ(w->cboDimension[0]->currentText(), "B12 - 40.5 X 30 X 20");
    EXPECT_EQ(w->txtBox[0]->text(), "2");
    EXPECT_EQ(w->lblVW[0]->text(), "4.05");
}

TEST(PackingAdviceWindow, RemoveAndTheButtonsThatWaitForAShipId)
{
    WindowFixture f;
    frmPackingAdvice* w = f.w;
    // Without a ship id the buttons do nothing.
    QTest::mouseClick(w->cmdOuterBox, Qt::LeftButton);
    QTest::mouseClick(w->cmdNewInnerCtns, Qt::LeftButton);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(f.t.messages().shown.isEmpty());

    PackingAdviceStore(f.db()).SavePackingAdvice(
        [] {
            AdviceRecord r;
            r.shipNo = S;
            r.totalOrderQty = 300;
            return r;
        }(),
        {{"1", "1", "1", "", "LOT-A", "200", "SHELF-A", "MY"}, {"2", "1", "1", "", "LOT-B", "75", "SHELF-B", "MY"},
         {"2", "2", "2", "", "LOT-B", "25", "SHELF-B", "MY"}},
        QDateTime::currentDateTime(), {});
    f.type(w->txtShipId, S);
    QTest::keyClick(w->txtShipId, Qt::Key_Return);
    EXPECT_EQ(w->lblBalanceToComplete->text(), "0");
    EXPECT_EQ(w->grid->Rows(), 4);

    // The line of 25, then REMOVE.
    w->grid->setRow(3);
    QTest::mouseClick(w->cmdRemove, Qt::LeftButton);
    EXPECT_EQ(w->lblBalanceToComplete->text(), "25");
    EXPECT_EQ(w->grid->Rows(), 3);
    EXPECT_TRUE(f.t.messages().shown.isEmpty());

    // NEW INNER CTNS on the current line's box.
    w->grid->setRow(1);
    f.withDialog(w->cmdNewInnerCtns, [](InnerCartonDialog* d) {
        EXPECT_EQ(d->lblOuterBox->text(), "1");
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    // The lines no longer add up.
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"LOT QUANTITY NOT MATCH! PLEASE TRY AGAIN!"});

    // An unknown ship id: refused, emptied, the focus stays.
    f.t.messages().clear();
    f.type(w->txtShipId, "SR-NOWHERE");
    QTest::keyClick(w->txtShipId, Qt::Key_Return);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Invalid Ship Id! Please try again."});
    EXPECT_EQ(w->txtShipId->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), w->txtShipId);
    EXPECT_EQ(w->lblTotalOrderQty->text(), "");
}

TEST(PackingAdviceWindow, SaveIsDisabledOnceQA2HasBegun)
{
    WindowFixture f;
    f.qa2Scan(S);
    f.type(f.w->txtShipId, S);
    QTest::keyClick(f.w->txtShipId, Qt::Key_Return);
    EXPECT_EQ(f.w->lblTotalOrderQty->text(), "300");
    EXPECT_FALSE(f.w->cmdSave->isEnabled());
}

// The edition that keeps its carton lists: right after the ship id they offer
// the customer's cartons, each once however often the window is activated,
// and the saved cartons keep their VW through every fill.
TEST(PackingAdviceWindow, TheKeptCartonListsOfferEachCartonOnceAndKeepTheSavedVW)
{
    WindowFixture f(editions::quarn_27jan);
    frmPackingAdvice* w = f.w;
    PackingAdviceStore(f.db()).SavePackingAdvice(
        [] {
            AdviceRecord r;
            r.shipNo = S;
            r.totalOrderQty = 300;
            r.cartons[0] = {"B24 - 60 X 40 X 30", "2", "12.00"};
            r.cartons[1] = {"OLD - 1 X 1 X 1", "1", "0.50"};
            return r;
        }(),
        {}, QDateTime::currentDateTime(), {});
    EXPECT_EQ(w->cboDimension[0]->count(), 0); // customer "lblCustId" at load

    f.type(w->txtShipId, S);
    QTest::keyClick(w->txtShipId, Qt::Key_Return);
    auto items = [w](int slot) {
        QStringList out;
        for (int i = 0; i < w->cboDimension[slot]->count(); ++i)
            out << w->cboDimension[slot]->itemText(i);
        return out;
    };
    const QStringList kx{"B12 - 40.5 X 30 X 20", "B24 - 60 X 40 X 30"};
    for (int slot = 0; slot < kCartonSlots; ++slot)
        EXPECT_EQ(items(slot), kx) << slot;
    for (int i = 0; i < 2; ++i) {
        QApplication::setActiveWindow(nullptr);
        f.activateMain();
    }
    for (int slot = 0; slot < kCartonSlots; ++slot)
        EXPECT_EQ(items(slot), kx) << slot;
    EXPECT_EQ(w->cboDimension[0]->currentText(), "B24 - 60 X 40 X 30");
    EXPECT_EQ(w->lblVW[0]->text(), "12.00");
    EXPECT_EQ(w->cboDimension[1]->currentText(), "OLD - 1 X 1 X 1");
    EXPECT_EQ(w->lblVW[1]->text(), "0.50");
    EXPECT_EQ(w->txtBox[1]->text(), "1");
}

// A ship id whose look-up could not finish (the database file held by another
// program) is told once: the window, active again when the message closes,
// reads no carton list, which would meet the held file again, and tells
// nothing more; the keyboard stays in the ship id. Coming back from another
// window reads the lists as ever, and tells once that it could not.
TEST(PackingAdviceWindow, ALookUpThatCouldNotFinishIsToldOnce)
{
    WindowFixture f;
    frmPackingAdvice* w = f.w;
    test::RecordingMessages& messages = f.t.messages();
    messages.whenShown = test::standAsRealBoxes();
    f.db().setBusyTimeout(50);
    test::HeldLock other(f.t.folder(), "vesk.sqlite");
    ASSERT_TRUE(other.held());

    f.type(w->txtShipId, S);
    QTest::keyClick(w->txtShipId, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.main));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, widgets::Icon::Critical);
    EXPECT_EQ(QApplication::focusWidget(), w->txtShipId);

    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    f.main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.main));
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), w->txtShipId);
}
