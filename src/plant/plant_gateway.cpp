/*
 * Carries out invoice numbering and invoice registration in one of two ways chosen by engine.
 * ProcedureGateway calls the plant's stored procedures on SQL Server; EmbeddedGateway does the
 * same work itself over tZQ_FGI_MASTER, each call in its own transaction. GenerateInvoiceNo must
 * come first, since it inserts the invoice row with an empty ship_authorize, and
 * UpdateInvoiceMaster then fills that row's line. It refuses numbers with no row or with a line
 * already set.
 */
#include "plant/plant_gateway.h"

#include "platform/db/database.h"
#include "platform/errors.h"

namespace vesk::plant {

// The case-insensitive match of three fixed words; these ship numbers skip the
// one-invoice-per-line check in check().
bool isTransactionShipNo(const QString& shipNo)
{
    const QString s = shipNo.toUpper();
    return s == QLatin1String("SCRAP") || s == QLatin1String("INT YO") || s == QLatin1String("SHIPBACK");
}

namespace {

// The plant's own procedures, one call each.
class ProcedureGateway final : public PlantGateway {
public:
    explicit ProcedureGateway(db::Database& db) : db_(db) {}

    QString GenerateInvoiceNo(const QString& custId, const QDate& invoiceDate, const QString& currencyCode,
                              const QString& userId) override
    {
        using P = db::ProcedureParam;
        const db::ProcedureResult r = db_.callProcedure(
            db_.dialect().zqObject(QStringLiteral("spZQ_GENERATE_FGI_INVOICE_NO")),
            {P{QStringLiteral("@CUST_ID"), custId}, P{QStringLiteral("@INVOICE_DATE"), invoiceDate},
             P{QStringLiteral("@CURRENCY_CODE"), currencyCode}, P{QStringLiteral("@USER_ID"), userId},
             P{QStringLiteral("@INVOICE_NO"), QVariant(), P::Out, 12}},
            false);
        // Index 4 is the place of the output @INVOICE_NO in the parameter list.
        return r.values.value(4).toString();
    }

    Registration UpdateInvoiceMaster(const QString& custId, const QString& invoiceNo, const QString& deviceType,
                                     const QString& custLineNo, const QString& shipNo) override
    {
        using P = db::ProcedureParam;
        const db::ProcedureResult r = db_.callProcedure(
            db_.dialect().zqObject(QStringLiteral("spZQ_UPDATE_FGI_INVOICE_MASTER")),
            {P{QStringLiteral("@CUST_ID"), custId}, P{QStringLiteral("@INVOICE_NO"), invoiceNo},
             P{QStringLiteral("@DEVICE_TYPE"), deviceType}, P{QStringLiteral("@CUST_LINE_NO"), custLineNo},
             P{QStringLiteral("@SHIP_NO"), shipNo}, P{QStringLiteral("@RETURN_MESSAGE"), QVariant(), P::Out, 255}},
            true);
        // The procedure's return value with @RETURN_MESSAGE, the sixth parameter, at index 5.
        return {r.returnValue.toInt(), r.values.value(5).toString()};
    }

private:
    db::Database& db_;
};

// The embedded engine's stand-ins over the ZQ invoice table. Each call is one
// transaction, so two workstations never share a number nor invoice one
// ship request line twice.
class EmbeddedGateway final : public PlantGateway {
public:
    explicit EmbeddedGateway(db::Database& db) : db_(db) {}

    // "INV", yyMM of the invoice date and the next five-digit sequence of
    // that month; the invoice row is made with its header.
    QString GenerateInvoiceNo(const QString& custId, const QDate& invoiceDate, const QString& currencyCode,
                              const QString& userId) override
    {
        // Refused before the transaction opens, so nothing is written.
        if (!invoiceDate.isValid())
            throw DbError(QStringLiteral("spZQ_GENERATE_FGI_INVOICE_NO: the invoice date is missing."));
        const QString invoices = db_.dialect().zqObject(QStringLiteral("tZQ_FGI_MASTER"));
        // An invoice date of 14 March 2026 gives the prefix "INV2603".
        const QString prefix = QStringLiteral("INV") + invoiceDate.toString(QStringLiteral("yyMM"));
        db::Transaction tx(db_);
        // The sequence is characters 8 to 12 of a 12-character number. Only numbers whose last
        // five characters are digits count, so an odd-shaped number of the month cannot spoil the
        // MAX. For example, "INV260300042" counts as 42.
        const QVariant highest = db_.scalar(
            QStringLiteral("SELECT MAX(CAST(substr(invoice_no, 8, 5) AS INTEGER)) FROM %1 "
                           "WHERE invoice_no LIKE ? AND length(invoice_no) = 12 "
                           "AND substr(invoice_no, 8, 5) GLOB '[0-9][0-9][0-9][0-9][0-9]'")
                .arg(invoices),
            {prefix + u'%'});
        // A month with no invoice yet starts at 1. After 42 comes 43, which is formatted as
        // "INV260300043".
        const qint64 next = highest.isNull() ? 1 : highest.toLongLong() + 1;
        // The sequence has only five digits, so the month runs out after 99999.
        if (next > 99999)
            throw DbError(texts::monthFull.arg(invoiceDate.toString(QStringLiteral("MM/yyyy"))));
        const QString invoiceNo = prefix + QStringLiteral("%1").arg(next, 5, 10, QLatin1Char('0'));
        // The insert happens in the same transaction as the MAX read, so the number is reserved
        // before another call can read it. ship_authorize stays empty, which check() takes as not
        // yet registered.
        db_.exec(QStringLiteral("INSERT INTO %1 (invoice_no, invoice_date, cust_id, currency_code, created_by, date_created) "
                                "VALUES (?, ?, ?, ?, ?, %2)")
                     .arg(invoices, db_.dialect().now()),
                 {invoiceNo, invoiceDate, custId, currencyCode, userId});
        tx.commit();
        return invoiceNo;
    }

    // The generated invoice takes the ship request's line. Refused: a number
    // that was never generated, an invoice registered already, and a line of
    // a ship request that another invoice of the customer has.
    Registration UpdateInvoiceMaster(const QString& custId, const QString& invoiceNo, const QString& deviceType,
                                     const QString& custLineNo, const QString& shipNo) override
    {
        const QString invoices = db_.dialect().zqObject(QStringLiteral("tZQ_FGI_MASTER"));
        db::Transaction tx(db_);
        // The check runs inside the transaction, so its reads and the update below see the same
        // rows.
        const Registration r = check(invoices, custId, invoiceNo, custLineNo, shipNo);
        if (r.returnValue == 0) {
            db_.exec(QStringLiteral("UPDATE %1 SET cust_id = ?, device_type = ?, cust_line_no = ?, ship_authorize = ? "
                                    "WHERE invoice_no = ?")
                         .arg(invoices),
                     {custId, deviceType, custLineNo, shipNo, invoiceNo});
        }
        // A refusal wrote nothing; committing it keeps a caller's own
        // transaction alive.
        tx.commit();
        return r;
    }

private:
    Registration check(const QString& invoices, const QString& custId, const QString& invoiceNo, const QString& custLineNo,
                       const QString& shipNo)
    {
        const db::RowSet invoice
            = db_.query(QStringLiteral("SELECT ship_authorize FROM %1 WHERE invoice_no = ?").arg(invoices), {invoiceNo});
        // No row means the number never came from GenerateInvoiceNo.
        if (invoice.isEmpty())
            return {1, texts::invoiceNotGenerated.arg(invoiceNo)};
        const QString registered = invoice.text(0, 0);
        if (!registered.isEmpty())
            return {1, texts::invoiceRegistered.arg(invoiceNo, registered)};
        // Transaction ship numbers may appear on any number of invoices.
        if (isTransactionShipNo(shipNo))
            return {};
        // This looks for another invoice of the same customer that already carries this line; MIN
        // picks one of several so the message stays the same on each call.
        const QVariant other = db_.scalar(
            QStringLiteral("SELECT MIN(invoice_no) FROM %1 WHERE ship_authorize = ? AND cust_line_no = ? AND cust_id = ? "
                           "AND invoice_no <> ?")
                .arg(invoices),
            {shipNo, custLineNo, custId, invoiceNo});
        if (!other.isNull())
            return {1, texts::lineInvoiced.arg(shipNo, custLineNo, custId, other.toString())};
        return {};
    }

    db::Database& db_;
};

} // namespace

std::unique_ptr<PlantGateway> makePlantGateway(db::Database& db)
{
    // Only SQL Server runs the plant's procedures; every other engine gets the embedded gateway.
    if (db.engine() == db::Engine::SqlServer)
        return std::make_unique<ProcedureGateway>(db);
    return std::make_unique<EmbeddedGateway>(db);
}

} // namespace vesk::plant
