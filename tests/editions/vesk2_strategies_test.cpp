// The strategies the composition root chooses for the 2012 edition: its pack
// scans, its report set and the prints of the picking list documents.
#include "editions/descriptors.h"
#include "editions/program.h"
#include "frame/window_registry.h"
#include "reports/print_dialog.h"
#include "support/test_db.h"
#include "verification/pack_scan_policy.h"
#include "verification/scan_policy_2012.h"
#include "verification/scan_window.h"

#include <QCheckBox>
#include <gtest/gtest.h>
#include <memory>

using namespace vesk;

TEST(Vesk2Strategies, TheVesk2DeliverableScansAndPrintsByThe2012Rules)
{
    // Each check compares against is2012, so vesk2 must get the 2012 strategies and every other
    // edition must not.
    for (const Edition* edition : editions::all) {
        SCOPED_TRACE(edition->name);
        const bool is2012 = edition == &editions::vesk2;
        // Each edition gets its own database and registry, filled by that edition's setup.
        test::TestDb t(*edition);
        WindowRegistry registry;
        editionSetup(*edition).registerWindows(registry);

        // frmPackScan2 is the non-B2B scan; under 2012 it lacks ChkCombine and its session uses
        // NonB2bPolicy2012.
        std::unique_ptr<QWidget> nonB2b(registry.create(QStringLiteral("frmPackScan2"), t.ctx()));
        auto* scan2 = qobject_cast<verification::ScanWindow*>(nonB2b.get());
        ASSERT_NE(scan2, nullptr);
        EXPECT_EQ(scan2->ChkCombine == nullptr, is2012);
        EXPECT_EQ(dynamic_cast<verification::NonB2bPolicy2012*>(&scan2->session().policy()) != nullptr, is2012);
        // frmPackScan must carry B2bPolicy2012 only under 2012.
        std::unique_ptr<QWidget> b2b(registry.create(QStringLiteral("frmPackScan"), t.ctx()));
        auto* scan = qobject_cast<verification::ScanWindow*>(b2b.get());
        ASSERT_NE(scan, nullptr);
        EXPECT_EQ(dynamic_cast<verification::B2bPolicy2012*>(&scan->session().policy()) != nullptr, is2012);

        // The report set: a statement or a report of its own where 2012 differs.
        const auto dialog = [&](const char* name) {
            // When the window is not a PrintDialog, a default descriptor is returned, so the
            // checks that follow fail rather than dereference null.
            std::unique_ptr<QWidget> w(registry.create(QString::fromLatin1(name), t.ctx()));
            auto* d = dynamic_cast<reports::PrintDialog*>(w.get());
            EXPECT_NE(d, nullptr) << name;
            return d ? d->descriptor() : reports::PrintDialogDescriptor();
        };
        const auto selectOf = [&](const char* name) {
            const reports::PrintDialogDescriptor d = dialog(name);
            // Builds the select with no criteria in the test database's dialect; only the SQL text
            // is inspected.
            return d.select(d, {}, t.db().dialect()).sql;
        };
        // Three reports drop a column under 2012, while the pack-scan print selects cust_po_no as
        // sales_order only under 2012.
        EXPECT_EQ(selectOf("frmPrintPLSummary").contains(QStringLiteral("cust_po_no")), !is2012);
        EXPECT_EQ(selectOf("frmPrintPickingList").contains(QStringLiteral("LOTID_ON_LABEL")), !is2012);
        EXPECT_EQ(selectOf("frmPrintPackingAdvice2").contains(QStringLiteral("trace_code")), !is2012);
        EXPECT_EQ(selectOf("frmPrintPackScan").contains(QStringLiteral("a.cust_po_no as sales_order")), is2012);
        // The reference pieces stay.
        EXPECT_EQ(dialog("frmPrintPLSummary").exportBase, QStringLiteral("PLSummary"));
        EXPECT_EQ(dialog("frmPrintPASummary").exportBase, QStringLiteral("PASummary"));
    }
}
