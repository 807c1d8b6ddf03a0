#pragma once

namespace vesk::db {
class Database;
}

namespace vesk::stock_rotation {

// Demo data of the stock rotation walk, on top of the plant's demo data:
// ship request SR26120000000011 of customer KY (400 pcs, outer boxes 1 and 2,
// each 2 x 100 of lot KY2611001A) whose outer box 2, inner boxes
// 3SKY2611001A003 and 004, QA2 saved on 12 December 2026; and ship request
// SR26120000000012 of KY (200 pcs, one outer box of 2 x 100 of the same lot)
// that ships those two boxes again once they came back. Both with their
// packing advice and MES inner boxes.
void loadDemoData(db::Database& db);

} // namespace vesk::stock_rotation
