/*
 * Describes the stock rotation module to the frame: its schema, four windows registered by name,
 * its menu items and its demo data loader. The edition argument is not read.
 */
#include "stock_rotation/module.h"

#include "frame/developer_windows.h"
#include "frame/window_registry.h"
#include "stock_rotation/Form2.h"
#include "stock_rotation/demo_data.h"
#include "stock_rotation/frmPrintStockRotationList.h"
#include "stock_rotation/frmStockRotationList.h"
#include "stock_rotation/schema.h"

namespace vesk::stock_rotation {

Module module(const Edition&)
{
    using M = OpenMode;
    Module m;
    m.name = QStringLiteral("stock_rotation");
    m.tables = registerSchema;
    // Each factory builds its window on demand from the app context; these names are the targets
    // that the menu items below open.
    m.windows = [](WindowRegistry& registry) {
        registry.add(QStringLiteral("frmStockRotationList"), [](AppContext& ctx) { return new frmStockRotationList(ctx); });
        registry.add(QStringLiteral("frmPrintStockRotationList"), [](AppContext& ctx) { return new frmPrintStockRotationList(ctx); });
        registry.add(QStringLiteral("Form2"), [](AppContext& ctx) { return new Form2(ctx); });
        registry.add(QStringLiteral("frmDebug"), [](AppContext& ctx) { return new frmDebug(ctx); });
    };
    // The Tools item opens Form2 in a window of its own.
    MenuItem tools{"&Tools", "Export", "mnuTest", -1, "Form2", M::OwnWindow};
    // The SQL console runs any statement: the administrator's alone.
    tools.alsoOpensForAdmin = QStringLiteral("frmDebug");
    // The listing opens inside the main window, and the print dialog opens modally.
    m.menuItems = {
        {"&Transactions", "Stock Rotation", "mnuStockRotation", -1, "frmStockRotationList", M::MdiChild},
        {"&Reports", "Print Stock Rotation List", "mnuPrintStockRotationList", -1, "frmPrintStockRotationList", M::Modal},
        tools,
    };
    m.demoData = loadDemoData;
    return m;
}

} // namespace vesk::stock_rotation
