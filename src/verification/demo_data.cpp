#include "verification/demo_data.h"

#include "verification/pack_scan_setting_store.h"

namespace vesk::verification {

void loadDemoData(db::Database& db)
{
    // KX labels: the ship id at 4 for 16, the lot at 3 for 10, the quantity
    // from 2 on.
    PackScanSettingStore(db).SaveSetting({"KX", "4", "16", "1", "20", "3", "10", "2"});
}

} // namespace vesk::verification
