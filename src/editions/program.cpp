/*
 * Builds each edition's application setup and starts the program. Small factory helpers turn the
 * edition's `Rules` fields and its stockRotation flag into the strategies each module receives:
 * scan policies, report dialogs, the picking list window and the print functions. editionSetup
 * hands those to the modules, adds the stock rotation module and the menu entries only when the
 * flag is set, and attaches the plant connect hooks. runProgram creates the Qt application, the
 * appearance and the message boxes, and then calls Program::Main with that setup. If start-up
 * throws, it reports the error and returns 1; otherwise it runs the event loop.
 */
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
#include "platform/widgets/program_rules.h"
#include "reports/module.h"
#include "reports/packing_advice2_report.h"
#include "reports/picking_list_reports.h"
#include "reports/reports_2012.h"
#include "reports/shipment_dialogs.h"
#include "reports/summary_dialogs.h"
#include "stock_rotation/module.h"
#include "stock_rotation/returned_box_policy.h"
#include "stock_rotation/schema.h"
#include "verification/module.h"
#include "verification/pack_scan_policy.h"
#include "verification/scan_policy.h"
#include "verification/scan_policy_2012.h"

#include <QApplication>
#include <cstdio>

namespace vesk {

namespace {

// The strategies where an edition replaces a behaviour wholesale. An
// edition whose own version is not built yet stands on the reference one.
using verification::ScanStore;
using PolicyFactory = verification::ScanWindow::PolicyFactory;

// Only the stockRotation flag chooses this policy; no `Rules` field takes part. Each call of the
// returned factory builds a new policy on the store it is given.
PolicyFactory qa2Policy(const Edition& edition)
{
    // The QA2 check with returned boxes refuses a returned box and keeps its
    // RMA numbers.
    if (edition.stockRotation)
        return [](ScanStore& store) { return std::make_unique<stock_rotation::ReturnedBoxQa2Policy>(store); };
    return [](ScanStore& store) { return std::make_unique<verification::Qa2Policy>(store); };
}

PolicyFactory b2bPolicy(Rules rules)
{
    // Reference breaks out to the return below the switch, so the reference policy also answers
    // any value outside the listed enumerators. With no default label, a compiler can still warn
    // about an enumerator the switch does not handle.
    switch (rules) {
    case Rules::Reference:
        break;
    case Rules::Rules2012:
        return [](ScanStore& store) { return std::make_unique<verification::B2bPolicy2012>(store); };
    }
    return [](ScanStore& store) { return std::make_unique<verification::B2bPolicy>(store); };
}

PolicyFactory nonB2bPolicy(Rules rules)
{
    // Same pattern as the B2B choice, but keyed on nonB2bPackScanRules, so an edition may pair
    // 2012 non-B2B rules with reference B2B rules.
    switch (rules) {
    case Rules::Reference:
        break;
    case Rules::Rules2012:
        return [](ScanStore& store) { return std::make_unique<verification::NonB2bPolicy2012>(store); };
    }
    return [](ScanStore& store) { return std::make_unique<verification::NonB2bPolicy>(store); };
}

verification::ScanPolicies scanPolicies(const Edition& edition)
{
    // Each policy follows its own edition field. For the reference report set, qa2Report is a
    // default-constructed, empty ReportFactory.
    return {
        .qa2 = qa2Policy(edition),
        .b2b = b2bPolicy(edition.b2bPackScanRules),
        .nonB2b = nonB2bPolicy(edition.nonB2bPackScanRules),
        // Every print of the QA2 report shows the report set's.
        .qa2Report = edition.reportSet == Rules::Rules2012 ? verification::ScanWindow::ReportFactory(reports::qa2Report2012)
                                                           : verification::ScanWindow::ReportFactory(),
    };
}

reports::ReportSet reportSet(const Edition& edition)
{
    using namespace reports;
    switch (edition.reportSet) {
    case Rules::Reference:
        break;
    case Rules::Rules2012:
        // The nine dialogs are positional and must follow ReportSet's member order. Five differ
        // from the reference set (QA2, pack scan, PL summary, picking list and packing advice 2),
        // and the other four are shared.
        return {printPackingAdviceDialog, printQA2Dialog2012, printPackScanDialog2012, printFGIPackingAdviceSummaryDialog,
                printFGIQA2Dialog, printPLSummaryDialog2012, printPASummaryDialog, printPickingListDialog2012,
                printPackingAdvice2Dialog2012};
    }
    return {printPackingAdviceDialog, printQA2Dialog, printPackScanDialog, printFGIPackingAdviceSummaryDialog,
            printFGIQA2Dialog, printPLSummaryDialog, printPASummaryDialog, printPickingListDialog,
            printPackingAdvice2Dialog};
}

picking_list::PickingListWindow pickingListWindow(Rules rules)
{
    // The window is keyed on pickingListRules, but its print (below) is keyed on reportSet, so an
    // edition can combine a 2012 window with the reference print.
    switch (rules) {
    case Rules::Reference:
        break;
    case Rules::Rules2012:
        return picking_list::pickingListWindow2012();
    }
    return picking_list::referencePickingListWindow();
}

// The print of a saved picking list: the login's picking list layout.
picking_list::PrintPickingList pickingListPrint(const Edition& edition)
{
    if (edition.reportSet == Rules::Rules2012)
        return [](AppContext& ctx, QWidget* parent, const QString& plNo) { reports::PrintPickingList2012(ctx, parent, plNo); };
    return [](AppContext& ctx, QWidget* parent, const QString& plNo) { reports::PrintPickingList(ctx, parent, plNo); };
}

// The print of a saved packing advice by picking list.
packing_advice_pl::PrintPackingAdvicePL packingAdvicePlPrint(const Edition& edition)
{
    if (edition.reportSet == Rules::Rules2012)
        return [](AppContext& ctx, QWidget* parent, const QString& plNo) { reports::PrintPackingAdvice2_2012(ctx, parent, plNo); };
    return [](AppContext& ctx, QWidget* parent, const QString& plNo) { reports::PrintPackingAdvice2(ctx, parent, plNo); };
}

// The main window's menu bar, item by item in its order. An item that no
// module provides is left out.
QStringList menuTable(const Edition& edition)
{
    // The final list is file, then transactions, then reports, then tools. That gives 9+9+9+1 = 28
    // names, or 30 with stock rotation, which appends one entry each to transactions and reports.
    const QStringList file{
        QStringLiteral("mnuFileMaintenanceUser"), QStringLiteral("mnuFileChangePassword"), QStringLiteral("mnuFileSP2"),
        QStringLiteral("mnuFileMaintainDimension"), QStringLiteral("mnuStdQty"), QStringLiteral("mnuPackScanSetting"),
        QStringLiteral("mnuFileLogout"), QStringLiteral("mnuFileSP1"), QStringLiteral("mnuFileExit"),
    };
    QStringList transactions{
        QStringLiteral("mnuTransactionsPackingAdvice"), QStringLiteral("mnuTransactionsPackingAdvice2"),
        QStringLiteral("mnuTransactionsQA2"), QStringLiteral("mnuInvoice"), QStringLiteral("mnuPickingList"),
        QStringLiteral("mnuPackingAdvicePL"), QStringLiteral("mnuPackScanReport"), QStringLiteral("mnuNonB2BPackScan"),
        QStringLiteral("mnuPAForPLM"),
    };
    QStringList reports{
        QStringLiteral("mnuReportsPackingAdvice"), QStringLiteral("mnuPackingAdvice2"), QStringLiteral("mnuReportsQA2"),
        QStringLiteral("mnuPackScan"), QStringLiteral("mnuReportsFGIPackingAdvice"), QStringLiteral("mnuReportFGIQA2"),
        QStringLiteral("mnuPrintPL"), QStringLiteral("mnuPrintPLSummary"), QStringLiteral("mnuPASummary"),
    };
    // A command that opens Form1.
    QStringList tools{QStringLiteral("mnuTools")};
    // Stock rotation appends its items at the end of their menus, after mnuPAForPLM and
    // mnuPASummary, and replaces the tools entry rather than adding to it.
    if (edition.stockRotation) {
        transactions << QStringLiteral("mnuStockRotation");
        reports << QStringLiteral("mnuPrintStockRotationList");
        // A menu that holds the transfer tool; no item opens Form1.
        tools = {QStringLiteral("mnuTest")};
    }
    return file + transactions + reports + tools;
}

} // namespace

AppSetup editionSetup(const Edition& edition)
{
    AppSetup setup;
    // The modules are listed in a fixed order, and the stock rotation module, when present, is
    // always appended last.
    setup.modules = {
        frame::module(),
        master_data::module(edition),
        packing_advice::module(edition),
        verification::module(edition, scanPolicies(edition)),
        picking_list::module(edition, pickingListWindow(edition.pickingListRules), pickingListPrint(edition)),
        packing_advice_pl::module(edition, packingAdvicePlPrint(edition)),
        reports::module(edition, reportSet(edition)),
    };
    if (edition.stockRotation)
        setup.modules << stock_rotation::module(edition);
    setup.menuTable = menuTable(edition);
    // The hook is stored, not run here; it installs the plant's connect hooks on whichever
    // database it is later given.
    setup.prepareEmbeddedPlant = [](db::Database& db) { plant::installConnectHooks(db); };
    return setup;
}

void registerAllSchemas(db::SchemaRegistry& registry)
{
    // Every edition shares the one database.
    editionSetup(editions::quarn_new).registerTables(registry);
    // The stock rotation tables are registered by their own call, so they are included whether or
    // not the quarn_new setup holds the stock rotation module.
    stock_rotation::registerSchema(registry);
}

int runProgram(const Edition& edition, int argc, char** argv)
{
    // The QApplication must exist before any widget or message box is created below.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(edition.name));
    // The event loop keeps running when every window is closed, so quitting is left to the
    // program's own code.
    QApplication::setQuitOnLastWindowClosed(false);
    widgets::useDesignedAppearance();
    widgets::installProgramRules();
    // The message boxes are built before start-up so a start-up failure can be shown under the
    // edition's title.
    widgets::QtMessages messages(QString::fromLatin1(edition.applicationTitle));
    std::unique_ptr<Program> program;
    try {
        // The unique_ptr keeps the program alive for the whole of app.exec() below.
        program = Program::Main(edition, programFolder(), messages, editionSetup(edition));
    } catch (const VeskError& e) {
        // Also in the program's output, for a log that support reads.
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        messages.show(e.text(), widgets::Icon::Critical);
        return 1;
    } catch (const std::exception& e) {
        // Any other standard exception is reported the same way; its what() text is decoded as
        // local 8-bit for the message box.
        std::fprintf(stderr, "%s\n", e.what());
        messages.show(QString::fromLocal8Bit(e.what()), widgets::Icon::Critical);
        return 1;
    }
    // The event loop's result becomes the process exit status.
    return app.exec();
}

} // namespace vesk
