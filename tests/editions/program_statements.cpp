/*
 * Builds the named statement sources that a recording-database test runs, plus the seed rows and
 * plant names those sources rely on. programStatementSources gathers one lambda per store, report
 * query, plant object or dialog form, and returns them for the caller to run later. addPrintDialog
 * expands one print dialog descriptor into several criteria forms. Outcomes lets a source make all
 * of its calls before it reports which results were wrong. The shipment and picking list numbers
 * shared by addStatementSourceRows and the sources tie the seeded rows to the lookups.
 */
#include "program_statements.h"

#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "frame/shared_procedures.h"
#include "frame/user_store.h"
#include "master_data/dimension_store.h"
#include "master_data/stdqty_store.h"
#include "master_data/user_maintenance.h"
#include "platform/errors.h"
#include "packing_advice/packing_advice_store.h"
#include "packing_advice/ship_request_store.h"
#include "packing_advice_pl/advice_pl_store.h"
#include "picking_list/fg_inventory_store.h"
#include "picking_list/invoice_store.h"
#include "picking_list/picking_list_no.h"
#include "picking_list/picking_list_store.h"
#include "plant/plant.h"
#include "plant/plant_gateway.h"
#include "platform/db/database.h"
#include "reports/packing_advice2_report.h"
#include "reports/picking_list_reports.h"
#include "reports/print_packing_advice.h"
#include "reports/qa2_report.h"
#include "reports/reports_2012.h"
#include "reports/shipment_dialogs.h"
#include "reports/summary_dialogs.h"
#include "stock_rotation/rotation_store.h"
#include "stock_rotation/transfer_tool.h"
#include "support/recording_messages.h"
#include "verification/pack_scan_setting_store.h"
#include "verification/scan_store.h"

namespace vesk::test {

namespace {

// A print dialog's statement with no criterion, with each box alone, with
// the date range alone and with everything: one source each.
void addPrintDialog(QList<StatementSource>& out, db::Database& db, const reports::PrintDialogDescriptor& d)
{
    // A fixed window from 1 to 14 December 2026, so each range form sends the same parameters on
    // every run.
    const QDate from(2026, 12, 1);
    const QDate to(2026, 12, 14);
    // Appends one source named after the window and the form, e.g. the window followed by "
    // without criteria". The descriptor and criteria are copied into the call because the caller's
    // descriptors are temporaries of its loops, and the call runs after this function returns.
    // Only the database is held by reference, so it must outlive the list.
    const auto add = [&](const QString& form, const reports::Criteria& c) {
        out << StatementSource{d.window + u' ' + form, [&db, d, c] {
                                   const db::BoundStatement q = reports::composeQuery(d, c, db.dialect());
                                   db.query(q.sql, q.params);
                               }};
    };
    // none holds one empty entry per box and all holds one filled entry per box: with three boxes,
    // none is three empty strings and all is X1, X2, X3.
    QStringList none;
    QStringList all;
    for (int i = 0; i < d.boxes.size(); ++i) {
        none << QString();
        all << QStringLiteral("X%1").arg(i + 1);
    }
    // Here the flag is false and the dates are empty; only the range forms below set it true with
    // from and to.
    add(QStringLiteral("without criteria"), {none, false, {}, {}});
    // Each form copies none and fills only box i, so three boxes add three sources, each captioned
    // by its own box.
    for (int i = 0; i < d.boxes.size(); ++i) {
        QStringList one = none;
        one[i] = all[i];
        add(QStringLiteral("by ") + d.boxes[i].caption, {one, false, {}, {}});
    }
    // Both range forms depend on a range column, and a dialog without one gets neither. Such a
    // dialog yields 1 + boxes sources, while three boxes and a range yield six.
    if (!d.rangeColumn.isEmpty()) {
        add(QStringLiteral("by ") + d.rangeCaption + QStringLiteral(" range"), {none, true, from, to});
        add(QStringLiteral("by every criterion"), {all, true, from, to});
    }
}

// What a source's calls must have done: one that answered without doing its
// work skipped statements. Told once every call of the source was made, so
// that a database that only records statements is still sent all of them.
class Outcomes {
public:
    // Records the label only when done is false; a true result leaves nothing to report.
    void expect(bool done, const char* what)
    {
        if (!done)
            missed_ << QLatin1String(what);
    }
    // Throws once, listing every missed label in the order expected, so two misses read "Not done:
    // a; b". With nothing missed it returns quietly.
    void check() const
    {
        if (!missed_.isEmpty())
            throw VeskError(QStringLiteral("Not done: ") + missed_.join(QStringLiteral("; ")));
    }

private:
    QStringList missed_;
};

// Shared by the seeded rows and the sources, so the picking list and the returned shipment that
// the calls look up are the ones addStatementSourceRows inserts.
const QString packedPickingList = QStringLiteral("INV1P261200001");
const QString returnedShipment = QStringLiteral("SR26120000000002");

} // namespace

void addStatementSourceRows(db::Database& db)
{
    const db::Dialect& d = db.dialect();
    // zqObject qualifies the table name through the dialect. The lot holds 100 with 20 already
    // picked, for the customer KX and lot LOT that the FgInventoryStore calls use.
    db.exec("INSERT INTO " + d.zqObject("tZQ_FG_INVENTORY") + " (cust_id, SHIP_LOT_NO, fgi_original_qty, fgi_pick_qty) "
            "VALUES ('KX', 'LOT', 100, 20)");
    // A picking list master under packedPickingList, the one PackingAdvicePlStore loads, saves and
    // deletes.
    db.exec(QStringLiteral("INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no, cust_id, total_ship_qty) VALUES (?, 'INV1', 'KX', 10)"),
            {packedPickingList});
    // The ship request of returnedShipment belongs to KY, the customer that the stock rotation
    // calls use.
    db.exec("INSERT INTO " + d.zqObject("tZQ_CUSTOMER_SHIP_REQUEST") + " (SHIP_NO, CUST_ID) VALUES (?, 'KY')", {returnedShipment});
    // Three boxes on that shipment, carrying the same box ids the stock rotation source puts on
    // its notes.
    for (const char* box : {"3SLOT", "3SLOT2", "3SLOT3"})
        db.exec(QStringLiteral("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY) VALUES (?, 1, ?, 'LOT', 1)"),
                {returnedShipment, QString::fromLatin1(box)});
}

// The five names are given positionally, in the order db::PlantNames declares its fields.
db::PlantNames productionPlantNames()
{
    return {"ZQ", "MESDB", "dbo.", "SHIP_LOT_NO", "STORAGE_LOCATION"};
}

QList<StatementSource> programStatementSources(db::Database& db, const db::PlantNames& plant,
                                               RecordingMessages& messages, const QString& home)
{
    // A fixed clock and shipment number, copied into the calls that need them; as locals, they
    // would be gone by the time a source runs if taken by reference.
    const QDateTime now(QDate(2026, 12, 14), QTime(9, 0));
    const QString s = QStringLiteral("SR26120000000001");

    // Each entry pairs a name with a lambda. db and messages are captured by reference, so both
    // must live as long as the returned list is used.
    QList<StatementSource> calls = {
        {"shared procedures", [&db, now, s] {
             // The error log write gets the fixed clock and s, so it sends the same values on
             // every run.
             WriteErrorLog(db, now, s, "1", "Overpack!", "QA2");
             CustomerIds(db);
             GetCustomerInfo(db, "KZ");
             GetServerDate(db);
         }},
        {"picking list number", [&db] { picking_list::NewPickingListNo(db, QDate(2026, 12, 14)); }},
        {"FgInventoryStore", [&db, s] {
             // The store is rebuilt for each edition, so every edition's form of the same calls is
             // sent.
             for (const Edition* edition : editions::all) {
                 picking_list::FgInventoryStore i(db, *edition);
                 i.GetStdQtyOptions("KX", "QX");
                 i.HasEngQualLot("KX", s, "QX");
                 // Both values of the last argument are passed, here and for OpenFGInventoryLots,
                 // so both forms of each query go out.
                 i.GetShipRequestLots("KX", s, "QX", 1);
                 i.GetShipRequestLots("KX", s, "QX", 0);
                 i.OpenFGInventoryLots("KX", "QX", 1);
                 i.OpenFGInventoryLots("KW", "QX", 0);
                 // The same 10 are added and then subtracted on the seeded lot, sending both
                 // update statements.
                 i.AddFGPickQty("KX", "LOT", 10);
                 i.SubtractFGPickQty("KX", "LOT", 10);
             }
         }},
        {"PickingListStore", [&db] {
             // Most calls use the quarn_new edition; only the invoice lookup is repeated with
             // vesk2.
             picking_list::PickingListStore p(db, editions::quarn_new);
             p.GetPickingListMaster("INV1P261200001");
             p.GetPickingListDetails(1);
             p.GetInvoiceForPickingList("INV1");
             picking_list::PickingListStore(db, editions::vesk2).GetInvoiceForPickingList("INV1");
             // A one-line picking list on the seeded lot LOT, moving 10, for SavePickingList to
             // insert.
             picking_list::NewPickingList l;
             l.invoiceNo = "INV261200001";
             l.custId = "KX";
             l.split = {"LOT", "100", "30", "70"};
             picking_list::PickingListDetail lot;
             lot.shipLotNo = "LOT";
             lot.shipTransferQty = 10;
             l.details.append(lot);
             const picking_list::SavedPickingList saved = p.SavePickingList(l);
             Outcomes o;
             // The cancel gets the id SavePickingList returned, so it targets the list just saved;
             // a result other than Cancelled is reported only afterwards, by check.
             o.expect(p.CancelPickingList(saved.id) == picking_list::CancelOutcome::Cancelled, "the cancel of the saved picking list");
             o.check();
         }},
        {"picking list remarks", [&db] { picking_list::PickingListStore(db, editions::quarn_new).GetPickingListRemarks(); }},
        {"invoice find dialog", [&db] {
             // The find statement is only built by the store, so the source sends it itself with
             // its parameters.
             const db::BoundStatement find = picking_list::PickingListStore::invoiceFindStatement(db.dialect());
             db.query(find.sql, find.params);
         }},
        {"picking list find dialog", [&db] {
             const db::BoundStatement find = picking_list::PickingListStore::pickingListFindStatement(db.dialect());
             db.query(find.sql, find.params);
         }},
        {"InvoiceStore", [&db, s] {
             picking_list::InvoiceStore i(db);
             i.GetShipRequestLine("KZ", s);
             i.IsShipNoAndLineItemExist(s, "10", "KZ");
             i.IsShipNoAndLineItemExist(s, "10");
             i.GetInvoiceHeader("INV261200001");
             i.IsDeviceTypeInInventory("QX");
         }},
        {"UserStore", [&db] {
             UserStore u(db);
             u.UserExists("chief");
             u.SeedSystemUser("chief");
             u.findLogin("chief");
             u.GetUserRights("chief");
             u.setPassword("clerk", "pw");
         }},
        {"UserMaintenanceStore", [&db] {
             UserMaintenanceStore u(db);
             u.SearchUsers({"a", "b", "YES"});
             u.GetUser("clerk");
             u.UserExists("clerk");
             // A new user, then changed with and without a new password.
             Outcomes o;
             // The order matters: the first save must add bob for the next two to count as
             // updates, and DeleteUser then removes the user these saves made.
             o.expect(u.SaveUser({"bob", "Bob", "pw", "pw", true, {}}) == SaveUserResult::Added, "the save of a new user");
             o.expect(u.SaveUser({"bob", "Bob", "pw2", "pw2", true, {}}) == SaveUserResult::Updated, "a new password");
             // Empty password fields give the form of update that keeps the password unchanged.
             o.expect(u.SaveUser({"bob", "Bobby", "", "", true, {}}) == SaveUserResult::Updated, "a change without a password");
             u.DeleteUser("bob");
             o.check();
         }},
        {"DimensionStore", [&db] {
             DimensionStore d(db);
             d.LoadDimensionList();
             d.GetDimension("KZ-S");
             d.DimensionNameExists("B12");
             // The saved dimension, KZ-S, is the one GetDimension reads and DeleteDimension
             // removes.
             d.SaveDimension({"KZ-S", "B12", "KZ", "40", "30", "20", "6000", "TNR", "4"});
             d.DeleteDimension("KZ-S");
             // cartonSearch only builds the statement, so the source sends it directly.
             const db::BoundStatement search = DimensionStore::cartonSearch("TNR", "KZ");
             db.query(search.sql, search.params);
         }},
        {"StdQtyStore", [&db] {
             StdQtyStore q(db);
             q.LoadStdQtyList();
             q.GetStdQty("1");
             // A new quantity, changed, then deleted.
             Outcomes o;
             // id receives the new quantity's key from the first save. If that save fails it stays
             // 0, and the change and the delete still go out with "0".
             qint64 id = 0;
             o.expect(q.SaveStdQty({"", "KZ", "TNR", "SOIC", "8", "250"}, &id) == SaveStdQtyResult::Added, "the save of a new quantity");
             o.expect(q.SaveStdQty({QString::number(id), "KZ", "TNR", "SOIC", "8", "300"}) == SaveStdQtyResult::Updated,
                      "the change of a quantity");
             q.DeleteStdQty(QString::number(id));
             o.check();
         }},
        {"PackScanSettingStore", [&db] {
             verification::PackScanSettingStore p(db);
             p.LoadSettingList();
             p.GetSetting("KX");
             p.SaveSetting({"KX", "4", "16", "1", "20", "3", "10", "2"});
             p.DeleteSetting("KX");
         }},
        {"ScanStore", [&db, now, s] {
             verification::ScanStore v(db);
             // Every lookup uses shipment s, outer box 1 and the seeded lot name LOT; each
             // box-place check passes 3 and 10 alike.
             v.IsOuterBoxScanned(s, 1);
             v.GetTotalQtyByShipId(s);
             v.GetTotalQtyByShipIdOuterBox(s, 1);
             v.GetTotalQtyByShipIdOuterBoxLOTNO(s, 1, "LOT");
             v.GetDBQA2QtyByShipId(s);
             v.lookupOrder(s);
             v.IsValidBoxId("3SLOT", s, 1, 3, 10, "LOT");
             v.validBoxPlaces(s, 3, 10);
             v.GetLotQtyByBoxId("3SLOT", s);
             v.lotQtyByBoxIds(s);
             v.GetTotalQtyByShipIdPackingAdvice(s);
             v.lookupPickListOrderByShipId(s);
             v.lookupPickListOrderByInvoice("INV1");
             v.GetPickListQtyByShipIdOuterBox(s, 1);
             v.GetPickListQtyByShipIdOuterBoxLOTNO(s, 1, "LOT");
             v.GetPickListQtyByShipId(s);
             v.GetTotalQtyByInvoiceOuterBox("INV1", 1);
             v.GetTotalQtyByInvoice("INV1");
             v.GetTotalPackingAdviceByLotId("LOT", "INV1", 1);
             v.lotOfOuterBoxByInvoice("LOT", "INV1", 1);
             v.outerBoxByInvoice("INV1", 1);
             v.IsValidBoxIdByPickList("3SLOT", s, 1, 3, 10, "LOT");
             v.validBoxPlacesByPickList(s, 3, 10);
             v.IsValidBoxIdByInvoice("1SRINV1-KY/1OF2X", "INV1", 1, "LOT");
             v.outerBoxLabelsByInvoice("INV1", 1, "LOT");
             v.Save(s, {{s, "1", "3SLOT", "LOT", "10"}}, "INV1", "QA2", now);
         }},
        {"StockRotationStore", [&db] {
             stock_rotation::StockRotationStore r(db);
             r.IsBoxIdReturnable("3SLOT", "KY");
             r.GetLotNoFromBoxId("KY", "3SLOT");
             r.loadHeader(1);
             r.loadBoxes(1);
             r.savedState(1);
             // A new note of two boxes; then one of them kept, the other
             // taken off and a third added; then the note deleted.
             const stock_rotation::NoteHeader header{"KY", "RMA1", QDate(2026, 12, 14)};
             Outcomes o;
             // Saved with id -1 and two boxes; the returned id, boxes and state feed the second
             // save.
             const stock_rotation::SavedNote first = r.saveNote({-1, header, {{0, "3SLOT", "LOT"}, {0, "3SLOT2", "LOT"}}, {}}, "clerk");
             o.expect(first.boxes.size() == 2, "the save of a new note");
             // value(0) and value(1) give default boxes instead of failing if the first save
             // returned fewer than two. The kept box goes in the third field and the removed one
             // in the fourth, with first.state passed back.
             const stock_rotation::SavedNote second = r.saveNote(
                 {first.id, header, {first.boxes.value(0), {0, "3SLOT3", "LOT"}}, {first.boxes.value(1)}, first.state}, "clerk");
             o.expect(second.boxes.size() == 2, "the save of a changed note");
             r.IsBoxIdScanned(returnedShipment, "3SLOT");
             r.rmaNumbersOf("3SLOT");
             // The note report is built for the first note's id and sent before deleteNote removes
             // that note.
             const db::BoundStatement q = stock_rotation::noteReportQuery(first.id);
             db.query(q.sql, q.params);
             r.deleteNote(first.id);
             o.check();
         }},
        {"PackingAdviceStore", [&db, now, s] {
             packing_advice::PackingAdviceStore p(db);
             // A new advice, then the same advice changed.
             packing_advice::AdviceRecord r;
             // Only the shipment number is set; the other advice fields keep their defaults.
             r.shipNo = s;
             const QList<packing_advice::AdviceLine> lines = {{"1", "1", "2", "", "LOT", "10", "A-1", "MY"}};
             Outcomes o;
             // SavedState is read anew as an argument before each save, so the second save gets
             // the state left by the first.
             o.expect(p.SavePackingAdvice(r, lines, now, p.SavedState(s)) == packing_advice::SaveResult::Saved,
                      "the save of a new packing advice");
             o.expect(p.SavePackingAdvice(r, lines, now, p.SavedState(s)) == packing_advice::SaveResult::Saved,
                      "the save of a changed packing advice");
             p.LoadPackingAdviceDetails(s);
             p.LoadPackingAdviceMaster(s);
             p.IsPackingAdviceSaved(s);
             p.IsQA2Started(s);
             p.IsPickListInPackingAdvice2("INV1P261200001");
             // Both the customer-bound form and the unbound form of the dimension list are sent.
             p.DimensionListItems(QString("KZ"));
             p.DimensionListItems(std::nullopt);
             p.GetDimensionVW("B12");
             o.check();
         }},
        {"packing advice find dialog", [&db] {
             const db::BoundStatement find = packing_advice::PackingAdviceStore::findStatement();
             db.query(find.sql, find.params);
         }},
        {"PackingAdvicePlStore", [&db] {
             packing_advice_pl::PackingAdvicePlStore p(db);
             p.LoadPackingAdviceDetails(packedPickingList);
             p.GetCartonDimension("KW-S", "KW");
             p.GetDimensionList("KW", "TUBE");
             // A new advice, the same advice changed, then deleted.
             const QList<packing_advice_pl::AdviceRow> rows = {{"KW-S", "1", "2", "", "LOT", "C", "100", "55", "20", "25", "4.58"}};
             // The second save passes the state the first one returned rather than reading it
             // again; the delete then removes the advice under the seeded picking list.
             const packing_advice_pl::SavedAdvice first
                 = p.SavePackingAdvice({packedPickingList, rows, "CLERK", QDate(2026, 12, 14), p.SavedState(packedPickingList)});
             p.SavePackingAdvice({packedPickingList, rows, "CLERK", QDate(2026, 12, 14), first.state});
             p.DeletePackingAdvice(packedPickingList);
         }},
        {"ShipRequestStore", [&db, &messages, plant, s] {
             // Each edition's versions of the queries.
             for (const Edition* edition : editions::all) {
                 // One context per edition, with the plant names given to programStatementSources
                 // set on its state before the store is built.
                 AppContext editionCtx{db, messages, *edition, QString(), {}};
                 editionCtx.state.plant = plant;
                 packing_advice::ShipRequestStore r(editionCtx);
                 r.ShipRequestHeader(s);
                 r.GetShipLotQuantity(s, "LOT");
                 r.ShipLots(s);
                 r.GetLotLocation("LOT");
                 r.ShipLotCoo(s, "LOT");
                 r.TwoLetterCoo("MYS");
                 r.AssemblyPlant("LOT");
                 r.IsEuCountry("DE");
                 r.LotMooNum("LOT");
             }
         }},
        {"plant gateway", [&db, s] {
             auto g = plant::makePlantGateway(db);
             g->GenerateInvoiceNo("KZ", QDate(2026, 12, 14), "EUR", "CLERK");
             g->UpdateInvoiceMaster("KZ", "INV1", "QX", "10", s);
         }},
        {"report queries", [&db, s] {
             {
                 const db::BoundStatement q = reports::qa2ReportQuery(db.dialect(), s);
                 db.query(q.sql, q.params);
             }
             // Both keys of the picking list QA2 query, each sent for shipment s.
             for (const auto key : {reports::PickListKey::CustPlNo, reports::PickListKey::InvoiceNo}) {
                 const db::BoundStatement q = reports::pickListQa2Query(db.dialect(), key, s);
                 db.query(q.sql, q.params);
             }
             // The statements that take a shipment get s; cartonUsedQuery takes only the id 1.
             for (const db::BoundStatement& q :
                  {reports::packingAdviceQuery(db.dialect(), s), reports::pickingListQuery(db.dialect(), s),
                   reports::packingAdvice2Query(db.dialect(), s), reports::cartonUsedQuery(1),
                   reports::pickingListQuery2012(db.dialect(), s), reports::packingAdvice2Query2012(db.dialect(), s)})
                 db.query(q.sql, q.params);
             // The error log builds its record source after selectShipment and is sent with its
             // own parameters.
             reports::ErrorLog log;
             log.selectShipment(s);
             db.query(log.recordSource(), log.parameters());
         }},
        {"the plant's own views", [&db] {
             // Each of the plant's own views is sent as a select without parameters.
             for (const plant::OwnView& v : plant::ownViews(db.dialect()))
                 db.query(v.select);
         }},
        {"transfer tool export", [&db, &messages, home] {
             // The transfer tool runs under the vesk10092013 edition, with home as its folder.
             AppContext ctx{db, messages, editions::vesk10092013, home, {}};
             stock_rotation::transfer::saveCustomers(ctx);
             stock_rotation::transfer::saveQa2Details(ctx);
             stock_rotation::transfer::saveMesView(ctx);
         }},
    };

    // The stock rotation notes and their list, searched by each criterion
    // alone and without any.
    const QDate day(2026, 12, 14);
    // Six forms: none at all, then each of the five NoteCriteria fields alone.
    const QList<QPair<QString, stock_rotation::NoteCriteria>> notes = {
        {"without criteria", {}},
        {"by customer", {"KY", {}, {}, {}, {}}},
        {"by RMA number", {{}, "RMA1", {}, {}, {}}},
        {"by shipment", {{}, {}, "S1", {}, {}}},
        {"by invoice", {{}, {}, {}, "I1", {}}},
        {"by date received", {{}, {}, {}, {}, day}},
    };
    // The init-capture copies each criteria into its call, keeping the call valid after the local
    // list is gone.
    for (const auto& [form, criteria] : notes)
        calls << StatementSource{QStringLiteral("stock rotation notes ") + form,
                                 [&db, c = criteria] { stock_rotation::StockRotationStore(db).searchNotes(c); }};
    const QList<QPair<QString, stock_rotation::ListCriteria>> lists = {
        {"without criteria", {}},
        {"by customer", {"KY", {}, {}, {}}},
        {"by lot", {{}, "LOT", {}, {}}},
        {"by dates", {{}, {}, QDate(2026, 12, 1), day}},
        {"by every criterion", {"KY", "LOT", QDate(2026, 12, 1), day}},
    };
    // listReportQuery gets the dialect-qualified ship request table name, so the list query
    // follows db's dialect like the other statements.
    for (const auto& [form, criteria] : lists)
        calls << StatementSource{QStringLiteral("stock rotation list ") + form, [&db, c = criteria] {
                                     const db::BoundStatement q = stock_rotation::listReportQuery(
                                         c, db.dialect().zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST")));
                                     db.query(q.sql, q.params);
                                 }};

    // Nine reference dialogs, each expanded by addPrintDialog into its criteria forms.
    for (const reports::PrintDialogDescriptor& d :
         {reports::printQA2Dialog(), reports::printPackScanDialog(), reports::printPackingAdviceDialog(),
          reports::printPickingListDialog(), reports::printPackingAdvice2Dialog(), reports::printPLSummaryDialog(),
          reports::printPASummaryDialog(), reports::printFGIPackingAdviceSummaryDialog(), reports::printFGIQA2Dialog()})
        addPrintDialog(calls, db, d);
    // The 2012 report set, named apart from the reference dialogs of the
    // same windows.
    for (reports::PrintDialogDescriptor d :
         {reports::printQA2Dialog2012(), reports::printPackScanDialog2012(), reports::printPLSummaryDialog2012(),
          reports::printPickingListDialog2012(), reports::printPackingAdvice2Dialog2012()}) {
        // d is a copy, so the window can be renamed here without touching the descriptor the
        // dialog function returned.
        d.window += QStringLiteral(" (2012)");
        addPrintDialog(calls, db, d);
    }
    return calls;
}

} // namespace vesk::test
