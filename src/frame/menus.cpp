#include "frame/menus.h"

namespace vesk {

const QList<MenuItem>& mainMenuItems()
{
    using M = OpenMode;
    static const QList<MenuItem> items = {
        {"&File", "Maintain User", "mnuFileMaintenanceUser", -1, "frmUser", M::MdiChild, true, false},
        {"&File", "Change Password", "mnuFileChangePassword", -1, "frmChangePassword", M::Modal},
        {"&File", "-", "mnuFileSP2"},
        {"&File", "Maintain Dimension", "mnuFileMaintainDimension", 5, "frmDimension", M::MdiChild},
        {"&File", "Maintain Std Qty", "mnuStdQty", 5, "frmStdQty", M::MdiChild},
        {"&File", "Pack Scan Setting", "mnuPackScanSetting", 6, "frmPackScanSetting", M::MdiChild},
        {"&File", "Logout", "mnuFileLogout"},
        {"&File", "-", "mnuFileSP1"},
        {"&File", "E&xit", "mnuFileExit"},
        {"&Transactions", "&Packing Advice", "mnuTransactionsPackingAdvice", 0, "frmPackingAdvice", M::MdiChild},
        {"&Transactions", "Packing Advice (Manual)", "mnuTransactionsPackingAdvice2", 1, "frmPackingAdvice2", M::MdiChild},
        {"&Transactions", "&QA2", "mnuTransactionsQA2", 2, "frmQA2", M::MdiChild},
        {"&Transactions", "Invoice", "mnuInvoice", -1, "frmInvoice", M::OwnWindow},
        {"&Transactions", "Picking List", "mnuPickingList", -1, "frmPickingList", M::OwnWindow},
        {"&Transactions", "PA2", "mnuPackingAdvicePL", -1, "frmPackingAdvice4", M::OwnWindow},
        {"&Transactions", "Pack Scan", "mnuPackScanReport", -1, "frmPackScan", M::MdiChild},
        {"&Transactions", "Non B2B Pack Scan", "mnuNonB2BPackScan", -1, "frmPackScan2", M::MdiChild},
        {"&Transactions", "Packing Advice for PL (Manual)", "mnuPAForPLM", -1, "frmPackingAdvice4", M::OwnWindow, false, true},
        {"&Reports", "Packing Advice", "mnuReportsPackingAdvice", 3, "frmPrintPackingAdvice", M::Modal},
        {"&Reports", "Packing Advice2", "mnuPackingAdvice2", 3, "frmPrintPackingAdvice2", M::Modal},
        {"&Reports", "QA2", "mnuReportsQA2", 4, "frmPrintQA2", M::Modal},
        {"&Reports", "Pack Scan", "mnuPackScan", -1, "frmPrintPackScan", M::OwnWindow},
        {"&Reports", "FGI Packing Advice Summary", "mnuReportsFGIPackingAdvice", 3, "frmPrintFGIPackingAdviceSummary", M::Modal},
        {"&Reports", "FGI QA2 Summary", "mnuReportFGIQA2", 3, "frmPrintFGIQA2", M::Modal},
        {"&Reports", "Print Picking List", "mnuPrintPL", -1, "frmPrintPickingList", M::Modal},
        {"&Reports", "Print Pick List Summary", "mnuPrintPLSummary", -1, "frmPrintPLSummary", M::Modal},
        {"&Reports", "Print Packing Advice Summary", "mnuPASummary", -1, "frmPrintPASummary", M::OwnWindow},
        {"&Tools", "&Tools", "mnuTools", -1, "Form1", M::OwnWindow},
    };
    return items;
}

const MenuItem* findMenuItemByWindow(const QString& window)
{
    for (const MenuItem& item : mainMenuItems()) {
        if (item.window == window && !item.neverVisible)
            return &item;
    }
    return nullptr;
}

} // namespace vesk
