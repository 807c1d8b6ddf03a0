#pragma once

// Every window and dialog of an edition, one after another: each registered
// window, the main window, and the dialogs that work windows open.

#include "editions/descriptors.h"
#include "editions/program.h"
#include "frame/developer_windows.h"
#include "frame/frmFind.h"
#include "frame/frmLogin.h"
#include "frame/frmMain.h"
#include "frame/program.h"
#include "frame/window_registry.h"
#include "master_data/frmSelectStdQty.h"
#include "packing_advice/advice_session.h"
#include "packing_advice/frmPackingAdviceDetail.h"
#include "packing_advice_pl/advice_pl_session.h"
#include "packing_advice_pl/frmPackingAdvice3.h"
#include "packing_advice_pl/frmPackingAdviceDetails4.h"
#include "stock_rotation/frmStockRotation.h"
#include "support/test_db.h"
#include "verification/frmQA2Verification.h"
#include "verification/scan_policy.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace vesk::test {

// Calls `visit` with each window of `edition`, created afresh and not shown;
// the walk deletes it after the visit. Returns how many were visited.
inline int forEveryWindow(const Edition& edition, TestDb& t, const std::function<void(QWidget*)>& visit)
{
    WindowRegistry registry;
    const AppSetup setup = editionSetup(edition);
    setup.registerWindows(registry);
    int visited = 0;
    auto walk = [&](QWidget* w) {
        std::unique_ptr<QWidget> owned(w);
        visit(w);
        ++visited;
    };
    for (const QString& name : registry.names())
        walk(registry.create(name, t.ctx()));
    walk(new frmMain(t.ctx(), registry, setup.menuBar()));
    walk(new frmLogin(t.ctx()));
    walk(new frmFind(t.ctx()));
    walk(new frmSelectStdQty);
    walk(new frmPrintProgress);
    packing_advice::AdviceSession byRequest(t.ctx(), packing_advice::AdviceKind::ShipRequest);
    walk(new packing_advice::frmPackingAdviceDetail(byRequest, 1));
    packing_advice::AdviceSession manual(t.ctx(), packing_advice::AdviceKind::Manual);
    walk(new packing_advice::frmPackingAdviceDetail2(manual, 1));
    verification::ScanStore store(t.db());
    verification::Qa2Policy policy(store);
    verification::ScanSession session(t.ctx(), policy);
    walk(new verification::frmQA2Verification(t.ctx(), session));
    walk(new verification::frmPackScanVerification(t.ctx(), session));
    walk(new verification::frmPackScanVerification2(t.ctx(), session));
    packing_advice_pl::PackingAdvicePlSession byPickList(t.ctx());
    walk(new packing_advice_pl::frmPackingAdviceDetails4(byPickList, 1));
    walk(new packing_advice_pl::frmPackingAdvice3(t.ctx()));
    if (edition.stockRotation)
        walk(new stock_rotation::frmStockRotation(t.ctx()));
    return visited;
}

// Runs `check` for every edition on a fresh database, signed in as the
// administrator (who may open every window).
inline void forEveryEdition(const std::function<void(const Edition&, TestDb&)>& check)
{
    for (const Edition* edition : editions::all) {
        SCOPED_TRACE(edition->name);
        TestDb t(*edition);
        t.signInAs("chief", "True,True,True,True,True,True,True");
        check(*edition, t);
    }
}

} // namespace vesk::test
