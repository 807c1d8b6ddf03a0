#pragma once

#include "verification/pack_scan_policy.h"

namespace vesk::verification {

// The B2B pack scan by the 2012 rules: a quantity is limited by the open
// quantity of the outer box alone, not by the lot's packing advice quantity
// (and, as everywhere the view gives an inner box its pieces, it is those).
class B2bPolicy2012 : public B2bPolicy {
public:
    using B2bPolicy::B2bPolicy;

protected:
    bool limitsByTheLotsQuantity() const override { return false; }
};

// The non-B2B pack scan by the 2012 rules: no combined lots, only the next
// outer box (box 1 on a grid without scans, whatever its journal holds),
// an inner box refused only as a duplicate (its lot is cut and not looked
// up), a quantity limited by the open quantity of the outer box, a box not
// left short with every inner box its packing advice puts there, and the
// ship field never locked.
class NonB2bPolicy2012 : public NonB2bPolicy {
public:
    using NonB2bPolicy::NonB2bPolicy;

    bool remembersLabel() const override { return false; }
    bool inSequence(int n, int last, bool boxOpen) const override;
    bool inSequenceAfterReload(int n, int last, bool boxOpen) const override;
    bool takesUpAtTheJournalsBoxes() const override { return false; }
    Misfits misfits(const QString& key, const ScanRows& rows, const ScanFields& fields) override;
    bool isDuplicate(const ScanSession& session, const QString& boxId) const override;
    bool isValidBox(const ScanSession& session, const QString& boxId) override;
    bool locksShipField() const override { return false; }
    bool offersCombineLot() const override { return false; }

protected:
    bool quantityTooLarge(const ScanSession& session, qint64 qty) override;
    std::optional<QtyRefusal> refuseShort(const ScanSession& session, qint64 qty) override;
};

} // namespace vesk::verification
