#pragma once

#include "verification/label_cuts.h"
#include "verification/scan_policy.h"

namespace vesk::verification {

// What the two pack scans share: a customer is chosen first, and the key, the
// lot and the quantity are cut from the labels at that customer's positions
// (tQA2_pack_scan_setting), read again for every cut.
class PackScanPolicy : public ScanPolicy {
public:
    explicit PackScanPolicy(ScanStore& store) : store_(store) {}

    bool needsCustomer() const override { return true; }
    bool hasShipPrefix(const QString& label) const override;
    bool upperBoxPart() const override { return true; }
    QString cutScanKey(const QString& label, const ScanFields& fields) override;
    QString lotOf(const QString& boxId, const ScanFields& fields) override;
    QString cutQuantity(const QString& label, const ScanFields& fields) override;
    bool keepsCustomer() const override { return true; }

    // The customer's positions; nothing when the customer has no setting row.
    std::optional<LabelPositions> positions(const QString& customer);

protected:
    ScanStore& store_;
};

// The B2B pack scan: the order of a ship request in the
// manufacturing-execution view, else of a picking list of that ship id with
// a packing advice by picking list; "Has Pick List" takes the outer boxes,
// the inner-box check, the lot limit and the report from the packing advice
// by picking list instead of the one by ship request.
class B2bPolicy : public PackScanPolicy {
public:
    using PackScanPolicy::PackScanPolicy;

    bool inSequence(int n, int last, bool boxOpen) const override;
    std::optional<ScanOrder> lookupOrder(const QString& key, const ScanFields& fields) override;
    qint64 totalBoxQty(const QString& key, int outerBox, const ScanFields& fields) override;
    qint64 packingAdviceQty(const QString& key, const ScanFields& fields) override;
    QString unfillable(const QString& key, qint64 orderQty, const ScanFields& fields) override;
    Misfits misfits(const QString& key, const ScanRows& rows, const ScanFields& fields) override;
    QString fitsOtherwise(const QString& key, const ScanRows& rows, const ScanFields& fields) override;
    bool isValidBox(const ScanSession& session, const QString& boxId) override;
    QString summaryInvoiceNo(const ScanSession& session) const override;
    db::BoundStatement printQuery(const ScanSession& session) const override;

protected:
    std::optional<QtyRefusal> refuseForItsInnerBox(const ScanSession& session, qint64 qty) override;
    bool quantityTooLarge(const ScanSession& session, qint64 qty) override;
    // A quantity is also limited by the pieces the packing advice puts of its
    // lot into the outer box.
    virtual bool limitsByTheLotsQuantity() const { return true; }

private:
    // The inner-box check: the box is an inner box of the ship id in the
    // view, and the packing advice that the tick names puts its lot (cut at
    // the customer's positions `p`) into the outer box.
    bool boxFits(const QString& key, const QString& boxId, const QString& lot, int outerBox, const LabelPositions& p,
                 const ScanFields& fields);
    // The pieces the packing advice that the tick names puts of the lot into
    // the outer box.
    qint64 lotQtyOfBox(const QString& key, int outerBox, const QString& lot, const ScanFields& fields);
};

// The non-B2B pack scan: the key is an invoice number, the order and its
// outer boxes come from the invoice's picking list and its packing advice by
// picking list. An inner box is checked through its lot against the scanned
// outer-box label; "COMBINE LOT" lets one box id stand up to three times in
// an outer box. The packing advice quantity of the lot limits a quantity, not
// the box balance, and the ship field is locked while an outer box is open.
class NonB2bPolicy : public PackScanPolicy {
public:
    using PackScanPolicy::PackScanPolicy;

    bool remembersLabel() const override { return true; }
    bool inSequence(int n, int last, bool boxOpen) const override;
    std::optional<ScanOrder> lookupOrder(const QString& key, const ScanFields& fields) override;
    qint64 totalBoxQty(const QString& key, int outerBox, const ScanFields& fields) override;
    qint64 packingAdviceQty(const QString& key, const ScanFields& fields) override;
    Misfits misfits(const QString& key, const ScanRows& rows, const ScanFields& fields) override;
    bool isDuplicate(const ScanSession& session, const QString& boxId) const override;
    bool isValidBox(const ScanSession& session, const QString& boxId) override;
    QString invalidBoxMessage() const override;
    bool locksShipField() const override { return true; }
    bool offersCombineLot() const override { return true; }
    QString summaryInvoiceNo(const ScanSession& session) const override;
    db::BoundStatement printQuery(const ScanSession& session) const override;

protected:
    bool quantityTooLarge(const ScanSession& session, qint64 qty) override;
    std::optional<QtyRefusal> refuseShort(const ScanSession& session, qint64 qty) override;

private:
    // The inner-box check of a scan whose outer-box label is no longer
    // known (its journal taken up): some label of the outer box under the
    // key that the check takes. Where it fails, whether the check takes the
    // lot under the label of another box only (the outer box's own label is
    // gone from the order).
    enum class UnderLabel { Yes, NoLot, NoLabel };
    UnderLabel lotUnderALabel(const QString& key, int outerBox, const QString& lot, const ScanFields& fields);
};

} // namespace vesk::verification
