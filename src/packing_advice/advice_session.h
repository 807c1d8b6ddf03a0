#pragma once

#include "packing_advice/advice_types.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <array>
#include <functional>

namespace vesk {
struct AppContext;
}
namespace vesk::db {
class RowSet;
}

namespace vesk::packing_advice {

// The state and behaviour of one packing advice window, without widgets: the
// ship id, the header, the carton slots, the lines and the balance, as the
// window shows them. The window by ship request reads its header from the
// plant's ship request; the manual window's header is typed. Both store the
// same advice the same way.
class AdviceSession {
public:
    AdviceSession(AppContext& ctx, AdviceKind kind);

    AdviceKind kind() const { return kind_; }
    bool isManual() const { return kind_ == AdviceKind::Manual; }
    AppContext& context() { return ctx_; }

    // --- What the window shows ---
    QString shipId;
    // The header by the column each control shows: the ship request's
    // columns (SHIPTO_CUST, ETD as "dd-MMM-yyyy", QTY, TOTAL_AMT...) in the
    // window by ship request, the master's columns (PA_SHIP_TO,
    // PA_TOTAL_ORDER_QTY...) in the manual window.
    QHash<QString, QString> header;
    // The scheduled ship date: the ship request's ETD (null when it has
    // none), or the manual window's date picker.
    QDate shipDate;
    std::array<CartonSlot, kCartonSlots> cartons;
    // The entries of the four carton lists.
    QStringList dimensionItems;
    QString balance;
    // The loaded ship request's customer and label note; they keep their
    // values (first their placeholders) when the window is cleared.
    QString custId = QStringLiteral("lblCustId");
    QString ldNote3 = QStringLiteral("lblLD_NOTE3");
    QList<AdviceLine> lines;
    int currentLine = -1; // index into lines, -1 for none
    bool saveEnabled = true;
    // The saved advice as it stood when the ship id was loaded; a save
    // relies on it being unchanged.
    QByteArray loadedState;

    // Runs the packing instruction of a saved ship number (the window's
    // report preview).
    std::function<void(const QString& shipNo)> printPackingAdvice;
    // Called after a dialog has added a line.
    std::function<void()> linesChanged;

    // The window's load: cleared, the manual date picker at today, the
    // carton lists filled.
    void Load();
    // Empties the ship id, the header, the carton slot texts, the VW texts and
    // the balance; the lines, the date picker and the customer stay.
    void ClearControls();
    // Fills the carton lists (the slot texts stay as they are).
    void FillDimensionLists();

    // The check of the ship id field: loads the ship request (or the manual
    // advice) and the saved lines. False keeps the focus in the field.
    bool ValidateShipId();

    // A carton list entry chosen: its VW; typed texts look nothing up.
    void dimensionChosen(int slot, const QString& item);
    // A slot text changed, by the user or by the program.
    void dimensionTextChanged(int slot, const QString& text);
    static QString GetDimensionName(const QString& item);
    QString GetDimensionVW(const QString& name);

    // Manual window: TOTAL ORDER QTY changed; the balance follows the text.
    void setTotalOrderQty(const QString& text);
    // Manual window: leaving TOTAL ORDER QTY. False keeps the focus there.
    bool TotalOrderQtyLeft();
    QString totalOrderQty() const;

    // NEW OUTER BOX / NEW INNER CTNS: whether a dialog may open, and the
    // outer box it starts with. NEW OUTER BOX makes the last line current.
    bool mayAddLines() const { return !shipId.isEmpty(); }
    int proposeNewOuterBox();
    int proposeInnerOuterBox() const;

    // REMOVE: gives the current line's pieces back to the balance and drops
    // it. False (nothing changed) without a current line or a balance.
    bool RemoveLine();

    enum class SaveStep { Nothing, Refused, Saved };
    // SAVE: checks the lines against the order, saves, clears and offers the
    // print. A database failure throws with nothing changed.
    SaveStep Save();

    // --- What the inner-carton dialogs use ---
    // The pieces of the lines (of one lot); 0 for another ship id.
    qint64 GetTotalQtyByShipId(const QString& shipId) const;
    qint64 GetTotalQtyByShipIdLotNo(const QString& shipId, const QString& lotNo) const;
    // The one COO an outer box may hold under the customer's rule, or "".
    QString GetCOOByShipIdLotNo(const QString& shipId, qint64 outerBox) const;
    // The lot's assembly plant in the finished-goods inventory, or "".
    QString GetFGCOOByShipIdLotNo(const QString& lotNo);
    // The EU country of origin of a lot for customer "KZ", or "".
    QString GetEUCOO(const QString& lotNo);
    qint64 GetShipLotQuantity(const QString& lotNo);
    // Appends a line, makes it current and tells the window.
    void appendLine(const AdviceLine& line);

private:
    void FillHeaderFromRecord(const db::RowSet& rs);
    bool validateShipRequest();
    void validateManual();
    AdviceRecord record() const;

    AppContext& ctx_;
    AdviceKind kind_;
};

// The ship request's total amount as the header shows it: the quantity times
// the unit price rounded (half away from zero) to `scale` places; "" when
// either is missing.
QString totalAmount(const QVariant& qty, const QVariant& unitPrice, int scale);

} // namespace vesk::packing_advice
