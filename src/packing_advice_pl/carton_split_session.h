#pragma once

#include "packing_advice_pl/advice_pl_session.h"
#include "packing_advice_pl/advice_rules.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace vesk {
struct AppContext;
}

namespace vesk::packing_advice_pl {

namespace texts {
inline const QString noCartonFits
    = QStringLiteral("No carton fits: customer %1 has no carton for pack method %2 that holds inner cartons.");
} // namespace texts

// What the automatic carton split window holds and does, without widgets:
// a picking list, the split of its inner cartons into outer cartons
// computed at each load, and the save and delete of that packing advice.
class CartonSplitSession {
public:
    explicit CartonSplitSession(AppContext& ctx);

    QString plNo; // "PickList No"
    PickListHeader header;
    QString id; // the saved master row's id, set by OK
    QList<AdviceRow> rows;

    // Prints a saved packing advice; empty until the report exists.
    std::function<void(const QString& plNo)> printPackingAdvice;

    // The picking list loaded, -1 for none.
    qint64 pickListId() const { return plId_; }

    void ClearForm();
    // PickList No left: empty clears the window; a picking list number
    // loads its header and splits its inner cartons anew.
    void PLNoLeft();
    // The split of the loaded picking list into the rows.
    void GenerateCartons(const QString& custId);

    // OK: asks, saves the rows in one transaction, then offers the print.
    bool Ok();
    // "Cancel": deletes the saved packing advice of PickList No.
    void Delete();

private:
    AppContext& ctx_;
    qint64 plId_ = -1;
    QString loaded_;
    QByteArray loadedState_;
};

} // namespace vesk::packing_advice_pl
