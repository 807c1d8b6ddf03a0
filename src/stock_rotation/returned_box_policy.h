#pragma once

#include "verification/scan_policy.h"

namespace vesk::stock_rotation {

// The QA2 check of the stock rotation edition: a box taken back from the
// scanned ship id is refused ahead of the duplicate test, and each saved row
// carries the RMA numbers of the notes that hold its box.
class ReturnedBoxQa2Policy : public verification::Qa2Policy {
public:
    using Qa2Policy::Qa2Policy;

    std::optional<QString> refuseBoxFirst(const verification::ScanSession& session, const QString& boxId) override;
    QList<verification::ExtraColumn> rowExtras(const QString& key, const ScanRow& row) override;
};

} // namespace vesk::stock_rotation
