#include "editions/program.h"

#include "editions/descriptors.h"
#include "frame/edition.h"
#include "master_data/module.h"
#include "packing_advice/module.h"
#include "packing_advice_pl/module.h"
#include "picking_list/module.h"
#include "plant/plant.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/messages.h"
#include "reports/module.h"
#include "reports/shipment_dialogs.h"
#include "reports/summary_dialogs.h"
#include "verification/module.h"
#include "verification/pack_scan_policy.h"
#include "verification/scan_policy.h"

#include <QApplication>

namespace vesk {

namespace {

// The strategies where an edition replaces a behaviour wholesale. Only the
// reference edition is built so far; the others choose here.
verification::ScanPolicies scanPolicies(const Edition&)
{
    using verification::ScanStore;
    return {
        .qa2 = [](ScanStore& store) { return std::make_unique<verification::Qa2Policy>(store); },
        .b2b = [](ScanStore& store) { return std::make_unique<verification::B2bPolicy>(store); },
        .nonB2b = [](ScanStore& store) { return std::make_unique<verification::NonB2bPolicy>(store); },
    };
}

reports::ReportSet reportSet(const Edition&)
{
    using namespace reports;
    return {printPackingAdviceDialog, printQA2Dialog, printPackScanDialog, printFGIPackingAdviceSummaryDialog,
            printFGIQA2Dialog, printPLSummaryDialog, printPASummaryDialog};
}

// The print of a saved picking list: none until the picking list documents
// join the report set; the picking list window then saves without offering
// a print.
picking_list::PrintPickingList pickingListPrint(const Edition&)
{
    return {};
}

// The print of a saved packing advice by picking list: none until its report
// joins the report set; the window then saves without offering a print.
packing_advice_pl::PrintPackingAdvicePL packingAdvicePlPrint(const Edition&)
{
    return {};
}

// The main window's menu bar, item by item in its order.
QStringList menuTable(const Edition&)
{
    return {
        // File
        QStringLiteral("mnuFileMaintenanceUser"), QStringLiteral("mnuFileChangePassword"), QStringLiteral("mnuFileSP2"),
        QStringLiteral("mnuFileMaintainDimension"), QStringLiteral("mnuStdQty"), QStringLiteral("mnuPackScanSetting"),
        QStringLiteral("mnuFileLogout"), QStringLiteral("mnuFileSP1"), QStringLiteral("mnuFileExit"),
        // Transactions
        QStringLiteral("mnuTransactionsPackingAdvice"), QStringLiteral("mnuTransactionsPackingAdvice2"),
        QStringLiteral("mnuTransactionsQA2"), QStringLiteral("mnuInvoice"), QStringLiteral("mnuPickingList"),
        QStringLiteral("mnuPackingAdvicePL"), QStringLiteral("mnuPackScanReport"), QStringLiteral("mnuNonB2BPackScan"),
        QStringLiteral("mnuPAForPLM"),
        // Reports
        QStringLiteral("mnuReportsPackingAdvice"), QStringLiteral("mnuPackingAdvice2"), QStringLiteral("mnuReportsQA2"),
        QStringLiteral("mnuPackScan"), QStringLiteral("mnuReportsFGIPackingAdvice"), QStringLiteral("mnuReportFGIQA2"),
        QStringLiteral("mnuPrintPL"), QStringLiteral("mnuPrintPLSummary"), QStringLiteral("mnuPASummary"),
        // Tools
        QStringLiteral("mnuTools"),
    };
}

} // namespace

AppSetup editionSetup(const Edition& edition)
{
    AppSetup setup;
    setup.modules = {
        frame::module(),
        master_data::module(edition),
        packing_advice::module(edition),
        verification::module(edition, scanPolicies(edition)),
        picking_list::module(edition, pickingListPrint(edition)),
        packing_advice_pl::module(edition, packingAdvicePlPrint(edition)),
        reports::module(edition, reportSet(edition)),
    };
    setup.menuTable = menuTable(edition);
    setup.prepareEmbeddedPlant = [](db::Database& db) { plant::installConnectHooks(db); };
    return setup;
}

void registerAllSchemas(db::SchemaRegistry& registry)
{
    // Every edition shares the one database.
    editionSetup(editions::quarn_new).registerTables(registry);
}

int runProgram(const Edition& edition, int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(edition.name));
    QApplication::setQuitOnLastWindowClosed(false);
    widgets::useDesignedAppearance();
    widgets::QtMessages messages(QString::fromLatin1(edition.applicationTitle));
    std::unique_ptr<Program> program;
    try {
        program = Program::Main(edition, programFolder(), messages, editionSetup(edition));
    } catch (const VeskError& e) {
        messages.show(e.text(), widgets::Icon::Critical);
        return 1;
    } catch (const std::exception& e) {
        messages.show(QString::fromLocal8Bit(e.what()), widgets::Icon::Critical);
        return 1;
    }
    return app.exec();
}

} // namespace vesk
