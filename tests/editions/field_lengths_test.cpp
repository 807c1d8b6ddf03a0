// Every text a window stores takes no more characters than its column (or
// the plant procedure's parameter) holds: typing and pasting stop there.

#include "editions/descriptors.h"
#include "editions/program.h"
#include "frame/column_limits.h"
#include "packing_advice/advice_session.h"
#include "packing_advice/frmPackingAdviceDetail.h"
#include "packing_advice_pl/advice_pl_session.h"
#include "packing_advice_pl/frmPackingAdviceDetails4.h"
#include "platform/widgets/datepicker.h"
#include "stock_rotation/frmStockRotation.h"
#include "support/test_db.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace vesk;

namespace {

// One text limit: `field` is the box's name as nameOf gives it, and its width comes from the
// schema's `column` of `table`, or from `width` when `table` is nullptr; for table limits `width`
// stays 0 and is never read.
struct Limit {
    const char* field;
    const char* table;  // nullptr: a plant procedure's parameter of `width`
    const char* column;
    int width = 0;
};

// One window under test: `open` builds it from the test database's context and hands it over to be
// owned and deleted by the loop, `limits` lists the boxes checked for width, and `notStored` lists
// boxes that are only excused from the check that every typed box is accounted for.
struct WindowCase {
    const char* name;
    const Edition* edition;
    std::function<QWidget*(AppContext& ctx)> open;
    QList<Limit> limits;
    // Boxes whose text is not stored as typed: numbers, passwords (stored as
    // hashes), search criteria, and scans that are looked up, not stored.
    QStringList notStored;
};

// A fresh registry is filled from ctx.edition on each call, so the case's edition decides which
// window answers to the name.
QWidget* fromRegistry(const char* window, AppContext& ctx)
{
    WindowRegistry registry;
    editionSetup(ctx.edition).registerWindows(registry);
    return registry.create(QLatin1String(window), ctx);
}

// The name a box goes by: its own, or its combo box's.
QString nameOf(QLineEdit* box)
{
    // An editable combo box types into its own QLineEdit child, so that child is reported under
    // the combo's name; this lets limits such as cboDimension(0) or cboCustomer be listed by the
    // combo's name, and a line edit that merely sits inside a combo but is not its lineEdit keeps
    // its own name.
    if (auto* combo = qobject_cast<QComboBox*>(box->parentWidget()); combo && combo->lineEdit() == box)
        return combo->objectName();
    return box->objectName();
}

} // namespace

// For each case: open the window, check that every enabled, visible, writable box is either
// limited or excused, then check each limited box's maxLength against its column width and paste
// an overlong text to see it cut there.
TEST(FieldLengths, EveryStoredTextBoxTakesNoMoreThanItsColumnAndAPasteStopsThere)
{
    using namespace packing_advice;
    using namespace packing_advice_pl;
    // The four carton slots of both packing advice windows.
    const QList<Limit> cartonSlots = {
        {"txtBox(0)", "tQA2_PACKING_ADVICE_MASTER", "BOX_1"},
        {"txtBox(1)", "tQA2_PACKING_ADVICE_MASTER", "BOX_2"},
        {"txtBox(2)", "tQA2_PACKING_ADVICE_MASTER", "BOX_3"},
        {"txtBox(3)", "tQA2_PACKING_ADVICE_MASTER", "BOX_4"},
        {"cboDimension(0)", "tQA2_PACKING_ADVICE_MASTER", "DIMENSION_1"},
        {"cboDimension(1)", "tQA2_PACKING_ADVICE_MASTER", "DIMENSION_2"},
        {"cboDimension(2)", "tQA2_PACKING_ADVICE_MASTER", "DIMENSION_3"},
        {"cboDimension(3)", "tQA2_PACKING_ADVICE_MASTER", "DIMENSION_4"},
    };
    const QList<Limit> innerCartons = {
        {"txtFromInnerCtns", "tQA2_PACKING_ADVICE_DETAILS", "FR_INNER_CTNS"},
        {"txtToInnerCtns", "tQA2_PACKING_ADVICE_DETAILS", "TO_INNER_CTNS"},
        {"txtEmpty", "tQA2_PACKING_ADVICE_DETAILS", "EMPTY"},
    };
    const QList<Limit> pickingListHeader = {
        {"txtPickListNo", "tQA2_PL_MASTER", "pl_no"},         {"txtInvoiceNo", "tQA2_PL_MASTER", "invoice_no"},
        {"txtDeviceType", "tQA2_PL_MASTER", "device_type"},   {"txtCustomerPO", "tQA2_PL_MASTER", "cust_po_no"},
        {"txtCustPartNo", "tQA2_PL_MASTER", "cust_part_no"},  {"txtSalesOrder", "tQA2_PL_MASTER", "sales_order"},
        {"txtShipTo", "tQA2_PL_MASTER", "ship_to"},
    };
    // The sessions of the dialogs outlive them.
    std::unique_ptr<AdviceSession> adviceSession;
    // Declared before `cases` because the dialog lambdas capture them by reference and the dialogs
    // keep a reference to the session; each window is deleted at the end of its iteration, before
    // the next case's lambda resets the same pointer.
    std::unique_ptr<PackingAdvicePlSession> advicePlSession;
    const QList<WindowCase> cases = {
        {"frmUser", &editions::quarn_new, [](AppContext& c) { return fromRegistry("frmUser", c); },
         {{"txtLoginId", "tSYS_USER_LOGIN", "LOGIN_ID"}, {"txtName", "tSYS_USER_LOGIN", "NAME"}},
         {"txtCriteria1", "txtCriteria2", "cboIsActive", "txtPassword", "txtConfirmPassword"}},
        {"frmDimension", &editions::quarn_new, [](AppContext& c) { return fromRegistry("frmDimension", c); },
         {{"txtCode", "tQA2_DIMENSION_MASTER", "code"}, {"txtName", "tQA2_DIMENSION_MASTER", "NAME"},
          {"txtCustCode", "tQA2_DIMENSION_MASTER", "cust_code"}, {"cboPackMethod", "tQA2_DIMENSION_MASTER", "pack_method"}},
         {"txtLength", "txtWidth", "txtHeight", "txtConversion", "txtTotalInner"}},
        {"frmStdQty", &editions::quarn_new, [](AppContext& c) { return fromRegistry("frmStdQty", c); },
         {{"txtCustID", "tQA2_STDQTY_MASTER", "cust_id"}, {"cboPackMethod", "tQA2_STDQTY_MASTER", "pack_method"},
          {"txtPKG", "tQA2_STDQTY_MASTER", "pkg_group"}, {"txtLeadCount", "tQA2_STDQTY_MASTER", "lead_count"}},
         {"txtStdQty"}},
        {"frmPackScanSetting", &editions::quarn_new, [](AppContext& c) { return fromRegistry("frmPackScanSetting", c); },
         {{"cboCustomer", "tQA2_pack_scan_setting", "cust_code"}},
         {"txtShipIdStartIndex", "txtShipIdLength", "txtBoxIdStartIndex", "txtBoxIdLength", "txtLotNoStartIndex",
          "txtLotNoLength", "txtQtyStartIndex"}},
        {"frmPackingAdvice", &editions::quarn_new, [](AppContext& c) { return fromRegistry("frmPackingAdvice", c); },
         QList<Limit>{{"txtShipId", "tQA2_PACKING_ADVICE_MASTER", "SHIP_NO"}} + cartonSlots,
         {}},
        {"frmPackingAdvice2", &editions::quarn_new, [](AppContext& c) { return fromRegistry("frmPackingAdvice2", c); },
         QList<Limit>{{"txtShipId", "tQA2_PACKING_ADVICE_MASTER", "SHIP_NO"}, {"txtShipTo", "tQA2_PACKING_ADVICE_MASTER", "PA_SHIP_TO"},
          {"txtCurrency", "tQA2_PACKING_ADVICE_MASTER", "PA_CURRENCY"},
          {"txtInvoiceNo", "tQA2_PACKING_ADVICE_MASTER", "INVOICE_NO"},
          {"txtSalesOrderNo", "tQA2_PACKING_ADVICE_MASTER", "PA_SO_NO"}, {"txtLine", "tQA2_PACKING_ADVICE_MASTER", "PA_LINE"},
          {"txtDeviceType", "tQA2_PACKING_ADVICE_MASTER", "PA_DEVICE_TYPE"},
          {"txtHTSCode", "tQA2_PACKING_ADVICE_MASTER", "PA_HTS_CODE"}, {"txtECCN", "tQA2_PACKING_ADVICE_MASTER", "PA_ECCN"},
          {"txtLicenNo", "tQA2_PACKING_ADVICE_MASTER", "PA_LICEN_NO"}} + cartonSlots,
         {"txtTotalOrderQty"}},
        {"frmPackingAdviceDetail", &editions::quarn_new,
         [&](AppContext& c) {
             adviceSession = std::make_unique<AdviceSession>(c, AdviceKind::ShipRequest);
             return new frmPackingAdviceDetail(*adviceSession, 1);
         },
         innerCartons + QList<Limit>{{"cboAssemSubLot", "tQA2_PACKING_ADVICE_DETAILS", "LOT_NO"}},
         {"txtQty"}},
        {"frmPackingAdviceDetail2", &editions::quarn_new,
         [&](AppContext& c) {
             adviceSession = std::make_unique<AdviceSession>(c, AdviceKind::Manual);
             return new frmPackingAdviceDetail2(*adviceSession, 1);
         },
         innerCartons + QList<Limit>{{"txtAssemSubLot", "tQA2_PACKING_ADVICE_DETAILS", "LOT_NO"}},
         {"txtQty"}},
        // The invoice goes to the plant's procedures, whose parameters are
        // this wide.
        {"frmInvoice", &editions::quarn_new, [](AppContext& c) { return fromRegistry("frmInvoice", c); },
         {{"cboCustomer", nullptr, nullptr, 10}, {"cboCurrency", nullptr, nullptr, 5}, {"txtSORDN", nullptr, nullptr, 20},
          {"txtLineItem", nullptr, nullptr, 20}, {"txtDeviceType", nullptr, nullptr, 40}},
         {}},
        {"frmPickingList", &editions::quarn_new, [](AppContext& c) { return fromRegistry("frmPickingList", c); },
         pickingListHeader + QList<Limit>{{"TxtRemark", "tQA2_PL_MASTER", "remark"}},
         {"txtTotalShipQty", "txtUnitPrice"}},
        // The remark is typed into the remark list.
        {"frmPickingList of VESK2", &editions::vesk2, [](AppContext& c) { return fromRegistry("frmPickingList", c); },
         pickingListHeader + QList<Limit>{{"cboRemark", "tQA2_PL_MASTER", "remark"}},
         {"txtTotalShipQty", "txtUnitPrice"}},
        {"frmPackingAdvice4", &editions::quarn_new, [](AppContext& c) { return fromRegistry("frmPackingAdvice4", c); },
         {{"txtPLNo", "tQA2_PACKING_ADVICE_MASTER2", "pl_no"}},
         {}},
        {"frmPackingAdviceDetails4", &editions::quarn_new,
         [&](AppContext& c) {
             advicePlSession = std::make_unique<PackingAdvicePlSession>(c);
             return new frmPackingAdviceDetails4(*advicePlSession, 1);
         },
         {{"txtCartonCode", "tQA2_PACKING_ADVICE_DETAILS2", "carton_code"},
          {"txtEmptyBox", "tQA2_PACKING_ADVICE_DETAILS2", "empty_box"},
          {"cboShipLot", "tQA2_PACKING_ADVICE_DETAILS2", "ship_lot_no"}},
         {}},
        {"frmStockRotation", &editions::vesk10092013, [](AppContext& c) { return new stock_rotation::frmStockRotation(c); },
         {{"cboCustomer", "tQA2_STOCK_ROTATION_MASTER", "CUST_ID"}, {"txtRMANo", "tQA2_STOCK_ROTATION_MASTER", "RMA_NO"},
          {"txtShipmentNo", "tQA2_STOCK_ROTATION_MASTER", "SHIPMENT_NO"},
          {"txtInvoiceNo", "tQA2_STOCK_ROTATION_MASTER", "INVOICE_NO"}},
         {"txtBoxId"}},
    };

    // 100000 characters is longer than any column, so after a paste the box must hold exactly its
    // width and no fewer.
    const QString page(100000, u'7');
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own database of the case's edition; `window` is declared after it, so
        // the window is deleted before the database it was opened on.
        test::TestDb t(*c.edition);
        std::unique_ptr<QWidget> window(c.open(t.ctx()));
        ASSERT_TRUE(window);

        // Every box a clerk types into is either limited or named as not
        // stored.
        QStringList boxes;
        for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
            // Date pickers are QLineEdit subclasses with their own input, and read-only, hidden or
            // disabled boxes cannot be typed into, so none of them has to be accounted for.
            if (qobject_cast<widgets::DatePicker*>(box) || box->isReadOnly() || box->isHidden() || !box->isEnabled())
                continue;
            boxes << nameOf(box);
        }
        // removeAll drops every box of that name, so two boxes that share one name are both
        // covered by a single entry.
        for (const Limit& l : c.limits)
            boxes.removeAll(QLatin1String(l.field));
        for (const QString& n : c.notStored)
            boxes.removeAll(n);
        // Any name left over is a box a clerk can type into that neither has a limit nor is
        // excused, and the names are printed to show which.
        EXPECT_TRUE(boxes.isEmpty()) << "boxes neither limited nor named as not stored: "
                                     << boxes.join(", ").toStdString();

        for (const Limit& l : c.limits) {
            SCOPED_TRACE(l.field);
            // Every table of the program, as the editions share it.
            const int width = l.table ? columnLength(registerAllSchemas, l.table, l.column) : l.width;
            // Stops this limit when no positive width is found for the column, since comparing
            // maxLength with zero would say nothing.
            ASSERT_GT(width, 0) << "no text column " << l.column;
            QLineEdit* box = nullptr;
            // If several boxes share the name, the last one findChildren returns is the one
            // checked.
            for (QLineEdit* b : window->findChildren<QLineEdit*>()) {
                if (nameOf(b) == QLatin1String(l.field))
                    box = b;
            }
            ASSERT_NE(box, nullptr);
            // Equality, not at most: a box narrower than its column fails as well as a wider one.
            EXPECT_EQ(box->maxLength(), width);
            QApplication::clipboard()->setText(page);
            // Cleared first so the paste starts from an empty box and the resulting length is the
            // paste's alone.
            box->clear();
            box->paste();
            // The pasted text is cut by maxLength, so a 30-wide column leaves 30 of the 100000
            // characters in the box.
            EXPECT_EQ(box->text().size(), width);
        }
    }
}
