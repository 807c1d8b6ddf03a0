#pragma once

#include <QList>
#include <QString>

namespace vesk::db {
class Database;
class Dialect;
struct Column;
} // namespace vesk::db

namespace vesk::plant {

// The [FillLot] columns of the embedded inventory: the lot key and the
// storage location that the lot lookup returns. The inventory also has
// SHELF_NO, which the demo data keeps equal to STORAGE_LOCATION, so Field2 =
// SHELF_NO shows the same places.
inline constexpr const char* kDemoFillLotField1 = "SHIP_LOT_NO";
inline constexpr const char* kDemoFillLotField2 = "STORAGE_LOCATION";

// The pseudo lot of a ship request line that leaves the choice of lots to
// the warehouse (first in, first out from the inventory).
inline constexpr const char* kEngQualLot = "ENG/QUAL LOT";

// The plant system's objects on the embedded engine: the ZQ tables, the
// dbzq country-of-origin reference and the manufacturing-execution view,
// each in its attached file. Missing tables are created; nothing is dropped.
void createEmbeddedObjects(db::Database& db);

// The thirteen columns of the manufacturing-execution view vmes_QALE, in the
// order of the transfer tool's import, all of them nullable. LOT_QTY is the
// text of a whole number, as the manufacturing system delivers it.
QList<db::Column> mesViewColumns();

// Adds the steps that every new embedded connection needs: the plant tables
// (created when missing), the ZQ scalar functions and the program's temporary
// views over ZQ (vqa2_zq_*). Does nothing on SQL Server, where these objects
// exist already.
void installConnectHooks(db::Database& db);

// The program's own views over ZQ, as (view name, SELECT statement) with the
// ZQ objects named by the dialect. On SQL Server a DBA creates them from
// schema/sqlserver/plant_views.sql; the statements there are these ones.
struct OwnView {
    QString name;
    QString select;
};
QList<OwnView> ownViews(const db::Dialect& dialect);

// The inventory lots that may still be listed: pieces left, not closed. The
// lot listing selects them with these terms, `prefix` ("a.") naming its
// inventory; the index of open lots holds the rows they select, so that the
// listing reads through it.
QString openLotTerms(const QString& prefix);

// The statement of vqa2_zq_ship_req, lots named by ship requests, one row per
// request and lot (the storage location rows of a lot add up to its
// ship_transfer_qty), with `where` (a WHERE clause on r, the request, or
// empty) inside its grouping.
QString shipRequestLots(const db::Dialect& dialect, const QString& where);
// The same for one request only, by its number bound to the one '?': what a
// statement reads in place of the view when it names one ship request, so
// that it groups that request's lots rather than every request's.
QString oneShipRequestLots(const db::Dialect& dialect);

// Fills the plant objects with the deterministic demo data set (demo_data.cpp)
// in one transaction. Returns false and changes nothing when the ZQ ship
// requests already hold rows (a demo database that is in use).
bool loadDemoData(db::Database& db);

} // namespace vesk::plant
