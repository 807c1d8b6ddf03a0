#pragma once

#include <QDate>
#include <QString>
#include <memory>

namespace vesk::db {
class Database;
}

namespace vesk::plant {

// The plant system's stored procedures, as the program calls them. On SQL
// Server they are the plant's own objects; on the embedded engine this
// program stands in for them.
class PlantGateway {
public:
    virtual ~PlantGateway() = default;

    // spZQ_GENERATE_FGI_INVOICE_NO: a new invoice number for the customer,
    // dated `invoiceDate`, in its currency, made by `userId`. The texts go as
    // the caller gives them (upper case by the invoice window).
    virtual QString GenerateInvoiceNo(const QString& custId, const QDate& invoiceDate, const QString& currencyCode,
                                      const QString& userId) = 0;

    // spZQ_UPDATE_FGI_INVOICE_MASTER: registers the invoice for one line of a
    // ship request. A return value of 1 is a refusal, told by the message.
    struct Registration {
        int returnValue = 0;
        QString message;
    };
    virtual Registration UpdateInvoiceMaster(const QString& custId, const QString& invoiceNo, const QString& deviceType,
                                             const QString& custLineNo, const QString& shipNo) = 0;
};

// The gateway of the connection's engine: the procedures on SQL Server, the
// program's stand-ins on the embedded engine. The database outlives it.
std::unique_ptr<PlantGateway> makePlantGateway(db::Database& db);

} // namespace vesk::plant
