#pragma once

#include "frame/edition.h"
#include "qa2_fixture.h"
#include "verification/pack_scan_policy.h"
#include "verification/scan_policy_2012.h"
#include "verification/pack_scan_setting_store.h"


namespace vesk::test {

// The pack scans on the QA2 fixture's ship request (MES inner boxes and a
// packing advice by ship request: box 1 = 2 x 100 of LOT0000001, box 2 =
// 100 + 50 of LOT0000002), with customer settings and picking lists with
// their packing advice by picking list.
//   KX: ship id at 4 for 16, lot at 3 for 10, quantity from 2 (B2B labels).
//   KY: invoice number at 4 for 12, lot at 3 for 10, quantity from 2.
struct PackScanFixture : Qa2Fixture {
    enum class Kind { B2b, NonB2b };

    static inline const QString kInvoice = QStringLiteral("INV261200042");
    static inline const QString kPickList = QStringLiteral("INV261200P261200001");

    std::unique_ptr<verification::ScanPolicy> packPolicy;

    // The pack scan by the reference rules or by the 2012 rules.
    explicit PackScanFixture(Kind kind, Rules rules = Rules::Reference)
    {
        setting({"KX", "4", "16", "1", "20", "3", "10", "2"});
        setting({"KY", "4", "12", "1", "20", "3", "10", "2"});
        packPolicy = makePolicy(kind, rules, store);
        newSession();
        session->fields.customer = kind == Kind::B2b ? QStringLiteral("KX") : QStringLiteral("KY");
    }

    static std::unique_ptr<verification::ScanPolicy> makePolicy(Kind kind, Rules rules, verification::ScanStore& store)
    {
        using namespace verification;
        if (kind == Kind::B2b)
            return rules == Rules::Reference ? std::unique_ptr<ScanPolicy>(std::make_unique<B2bPolicy>(store))
                                             : std::make_unique<B2bPolicy2012>(store);
        return rules == Rules::Reference ? std::unique_ptr<ScanPolicy>(std::make_unique<NonB2bPolicy>(store))
                                         : std::make_unique<NonB2bPolicy2012>(store);
    }

    void newSession()
    {
        const QString customer = session ? session->fields.customer : QString();
        session = std::make_unique<verification::ScanSession>(t.ctx(), *packPolicy);
        session->printReport = [this](const QString& sql, const db::Params& p) { printed.append({sql, p}); };
        session->fields.customer = customer;
    }

    void setting(const verification::PackScanSettingEntry& e) { verification::PackScanSettingStore(t.db()).SaveSetting(e); }

    struct Line {
        int outerBox;
        QString lot;
        int qty;
    };

    // A picking list with the header a pack scan shows, and unless `packed`
    // is false its packing advice by picking list.
    void addPickList(const QString& plNo, const QString& invoiceNo, const QString& custPlNo, int totalQty,
                     const QList<Line>& lines, bool packed = true)
    {
        t.db().exec("INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no, line_item, device_type, cust_po_no, cust_part_no, currency, "
                    "date_order_receive, cust_id, cust_pl_no, ship_to, ship_date, total_ship_qty, sales_order) "
                    "VALUES (?, ?, '20', 'DEV-PL', 'PO-PL-7', 'PART-PL', 'USD', ?, 'KY', ?, 'SHIP TO PL', ?, ?, 'SO-PL')",
                    {plNo, invoiceNo, QDate(2026, 12, 1), custPlNo, QDate(2026, 12, 21), totalQty});
        if (!packed)
            return;
        const qint64 id = t.db().insert("INSERT INTO tQA2_PACKING_ADVICE_MASTER2 (pl_no, created_by) VALUES (?, 'CLERK')", {plNo});
        for (const Line& l : lines)
            t.db().exec("INSERT INTO tQA2_PACKING_ADVICE_DETAILS2 (pa_id, outer_box_carton, ship_lot_no, inner_box_qty) "
                        "VALUES (?, ?, ?, ?)",
                        {id, l.outerBox, l.lot, l.qty});
    }

    // The MES row of an outer-box label of a picking list's invoice.
    void addOuterBoxRow(const QString& plNo, const QString& invoiceNo, const QString& outerLabel)
    {
        t.db().exec("INSERT INTO " + t.db().dialect().mesView()
                        + " (SHIP_REQ_ID, BOX_ID, LOT_QTY, INVOICE_NO, CUST_ID) VALUES (?, ?, '0', ?, 'KY')",
                    {plNo, outerLabel, invoiceNo});
    }

    // The non-B2B shipment: invoice kInvoice, picking list kPickList of 350
    // pieces, box 1 = 200 of LOT0000001, box 2 = 100 of LOT0000002 and 50 of
    // LOT0000003, and the MES rows of both outer-box labels.
    void addInvoiceShipment()
    {
        addPickList(kPickList, kInvoice, "SR26120000000077", 350,
                    {{1, "LOT0000001", 200}, {2, "LOT0000002", 100}, {2, "LOT0000003", 50}});
        addOuterBoxRow(kPickList, kInvoice, label(kInvoice, 1, 2));
        addOuterBoxRow(kPickList, kInvoice, label(kInvoice, 2, 2));
    }

    int detailRows(const QString& shipNo)
    {
        return t.db().scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ?", {shipNo}).toInt();
    }
    QString journalOf(const QString& key) const
    {
        QFile f(session->journalPath(key));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<none>");
    }
};

} // namespace vesk::test
