#pragma once

#include "bench_support.h"
#include "frame/app_state.h"
#include "platform/db/database.h"
#include "verification/scan_policy.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace vesk::bench {

inline constexpr int kInnerPerBox = 10;

// The shipment that the scan and save benchmarks check.
QString scanShipNo();
// The lot of an outer box, and the id of its i-th inner box.
QString scanLot(int box);
QString innerBoxId(int box, int i);

// A shipment whose grid holds `rows` scans (outer boxes of ten inner boxes,
// brought back from the journal as after a restart), and one more outer box
// of `extraInner` inner boxes, open for the scans that follow. Its order and
// packing advice go into `history` when given (a database of earlier
// shipments, which it leaves open), else into an empty database of its own.
struct LargeShipment {
    QTemporaryDir dir; // the program's folder: the scan journal
    SilentMessages messages{widgets::Answer::No};
    std::unique_ptr<db::Database> ownDb;
    db::Database* db = nullptr;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<verification::ScanStore> store;
    std::unique_ptr<verification::Qa2Policy> policy;
    std::unique_ptr<verification::ScanSession> session;
    int openBox = 0;

    LargeShipment(int rows, int extraInner, db::Database* history = nullptr);

    // One accepted inner box of the open outer box, quantity label included.
    void scanInner(const QString& boxId);
    // Takes the shipment out of the database again (its order, packing
    // advice and whatever a save wrote), so that the history is as before.
    void forget();
};

} // namespace vesk::bench
