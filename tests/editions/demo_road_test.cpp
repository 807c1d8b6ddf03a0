/*
 * Builds the demo folder in a temporary directory, opens its database as the program does and,
 * signed in as qa2, drives a ScanSession under Qa2Policy through two shipping labels of five box
 * labels each. A clean walk shows no message, leaves no balance and enables saving.
 */
#include "editions/demo.h"
#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "frame/startup.h"
#include "plant/plant.h"
#include "platform/inifile.h"
#include "support/recording_messages.h"
#include "verification/scan_policy.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::verification;

// The labels the README gives for the QA2 walk scan the whole demo shipment.
TEST(DemoRoad, TheReadmesQa2LabelsScanTheDemoShipment)
{
    QTemporaryDir dir;
    ASSERT_TRUE(prepareDemoFolder(dir.path(), false));
    // A folder that already holds the demo is left alone, and the call reports false.
    EXPECT_FALSE(prepareDemoFolder(dir.path(), false)); // kept on a second run
    cINI ini;
    ini.setFileName(QDir(dir.path()).filePath("vesk.ini"));
    auto db = createDatabase(readSettings(ini), dir.path());
    plant::installConnectHooks(*db);
    test::RecordingMessages messages;
    AppContext ctx{*db, messages, editions::quarn_new, dir.path(), {}};
    ctx.state.loginId = "qa2";
    ScanStore store(*db);
    Qa2Policy policy(store);
    ScanSession s(ctx, policy);

    for (int box = 1; box <= 2; ++box) {
        s.fields.ship = QStringLiteral("1SRSR26120000000003-KY/%1OF2X").arg(box);
        ASSERT_EQ(s.validateShipField(), Focus::MoveOn) << messages.texts().join("|").toStdString();
        for (int i = 1; i <= 5; ++i) {
            // The box number fills %1 and the label index, zero-padded to three digits, fills %2:
            // box 2, label 5 gives "3SKY2600002A005".
            s.fields.box = QStringLiteral("3SKY260000%1A%2").arg(box).arg(i, 3, 10, QLatin1Char('0'));
            ASSERT_EQ(s.validateBoxField(), Focus::QtyField) << s.fields.box.toStdString();
            s.fields.qty = QStringLiteral("Q200");
            s.validateQtyField();
            s.leaveQtyField();
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join("|").toStdString();
    // Ten labels of 200 pieces each bring the balance to zero.
    EXPECT_EQ(s.balOrdQty, 0);
    EXPECT_TRUE(s.saveEnabled);
}
