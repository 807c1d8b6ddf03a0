#pragma once

#include "platform/db/bound_statement.h"
#include "packing_advice/advice_types.h"
#include "platform/db/database.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <optional>

namespace vesk::packing_advice {

enum class SaveResult { Saved, QA2Started, ChangedElsewhere };

// The only place with SQL on the packing advice tables
// (tQA2_PACKING_ADVICE_MASTER, tQA2_PACKING_ADVICE_DETAILS) and the packing
// advice's reads of the carton master.
class PackingAdviceStore {
public:
    explicit PackingAdviceStore(db::Database& db) : db_(db) {}

    // Writes the master row (added with `now` as PA_DATE and CREATE_DATE, or
    // changed in place) and replaces every line of the ship number, in one
    // transaction. Refused, writing nothing, once QA2 has saved boxes under
    // the ship number, or when the saved advice is no longer `loadedState`
    // (SavedState as the window read it before loading the advice): another
    // workstation saved it meanwhile. A failure throws and writes nothing.
    SaveResult SavePackingAdvice(const AdviceRecord& record, const QList<AdviceLine>& lines, const QDateTime& now,
                                 const QByteArray& loadedState);

    // The saved advice of a ship number as one value: its master row and its
    // lines (each with its identity, which every save renews). Empty when
    // nothing is saved.
    QByteArray SavedState(const QString& shipNo);

    // The saved lines of a ship number by outer box, in saved order within
    // a box.
    QList<AdviceLine> LoadPackingAdviceDetails(const QString& shipNo);
    // The master row of a ship number (every column), empty when not saved.
    db::RowSet LoadPackingAdviceMaster(const QString& shipNo);

    bool IsPackingAdviceSaved(const QString& shipNo);
    // Whether QA2 or a pack scan has saved rows under the ship number.
    bool IsQA2Started(const QString& shipNo);

    // The carton list items ("NAME - LENGTH X WIDTH X HEIGHT") by name: the
    // cartons of one customer, or every carton.
    QStringList DimensionListItems(const std::optional<QString>& custCode);
    // The VW of the carton of that name as "0.00"; empty when there is no
    // such carton or it has no VW.
    QString GetDimensionVW(const QString& name);

    // Every saved packing advice for the find dialog: SHIP_NO, INVOICE_NO,
    // SHIP_TO, by ship number.
    static db::BoundStatement findStatement();

    // Whether the picking list has a packing advice by picking list.
    bool IsPickListInPackingAdvice2(const QString& plNo);

private:
    db::Database& db_;
};

} // namespace vesk::packing_advice
