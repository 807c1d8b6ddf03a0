#pragma once

#include <QDate>
#include <QString>

// The plant histories of the history benchmarks: databases grown the way a
// plant's grow (other customers and devices, shipped-out lots, many ship
// numbers over many days), each with the same work on top at every size.
namespace vesk::bench {

enum class History {
    // Checked shipments: QA2 rows (the table that grows) with their packing
    // advices, summaries, errors and the manufacturing view's boxes.
    // The work: the checked day's shipments.
    Qa2,
    // The plant's invoiced lots (the table that grows), with the invoices and
    // some of their picking lists. The work: the picking list of 1,000 lots,
    // invoiced.
    InvoicedLots,
    // Ship request lines (the table that grows), their requests, invoices
    // and shipped-out inventory lots. The work: the first listing's 1,000
    // open lots and the invoice window's new ship request.
    ShipRequests,
    // Lots of the first listing's device picked in full (the table that
    // grows), as the program leaves a lot that a picking list shipped out:
    // every piece picked, no status. The work: the first listing's 1,000
    // open lots, and the invoice window's Device Type check of their device.
    PickedLots,
    // Picking list lots (the table that grows), their picking lists,
    // invoices and packing advices. The work: the printed day's picking
    // lists.
    PickingLists,
};

// The day the work was done on; the history lies before it.
inline const QDate kWorkDay{2026, 12, 1};

// Qa2: the shipments checked on the work day, 200 rows each.
inline constexpr int kDayShipments = 18;
inline constexpr int kDayShipmentRows = 200;
QString dayShipNo(int index);

// InvoicedLots: the lots of the printed picking list (its number is
// pickingListNo(kPrintedLots)).
inline constexpr int kPrintedLots = 1000;

// ShipRequests: the lots of the first listing, and the customer and ship
// request that the invoice window is given, with its line and device.
inline constexpr int kListingLots = 1000;
inline const QString kInvoiceCustomer = QStringLiteral("KY");
inline const QString kInvoiceShipNo = QStringLiteral("SR26120000000777");
inline const QString kInvoiceLineItem = QStringLiteral("10");
inline const QString kInvoiceDevice = QStringLiteral("QLT431-SOT23");

// PickedLots: the device of the listing's open lots and of the lots picked
// in full.
inline const QString kPickedDevice = QStringLiteral("QLD100-DIP8");

// PickingLists: the picking lists made on the work day, and how many of
// them have a packing advice.
inline constexpr int kDayPickingLists = 35;
inline constexpr int kDayPackingAdvices = 10;
QString dayPickingListNo(int index);

// The program folder of `kind` with `rows` rows of history and the work on
// top, made on first use in this run and kept; the connection that made it
// is closed. Asking for one kind lets go of the other kinds' folders, so
// that the disk and the page cache hold one kind at a time.
QString historyFolder(History kind, int rows);

// Lets go of every history folder.
void releaseHistories();

} // namespace vesk::bench
