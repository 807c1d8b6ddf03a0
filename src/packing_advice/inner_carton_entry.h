#pragma once

#include <QString>
#include <QStringList>

namespace vesk::packing_advice {

class AdviceSession;

// The state and behaviour of one opening of an inner-carton dialog, without
// widgets: the line being typed for one outer box, its checks, and the lines
// it adds to the window's advice. For a ship request the lot comes from the
// request's lots and carries a country of origin, and the lot's quantity
// limits the line; in the manual dialog the lot is typed freely and a line is
// only checked for numbers.
class InnerCartonEntry {
public:
    InnerCartonEntry(AdviceSession& advice, int outerBox);

    bool isManual() const;

    // --- What the dialog shows ---
    QString outerBox; // fixed for the opening
    QString from;
    QString to;
    QString empty;
    QString lot;
    QString qty;
    QString location;
    QString coo;           // ship request only
    QStringList lotList;   // ship request only: the lots not yet complete

    enum class Focus { Stay, From, Empty, Qty };

    // The opening: the lot list without the complete lots, FROM at "1".
    void Open();
    // Ship request: a lot picked from the list (typing one looks nothing up).
    void LotChosen(const QString& lotNo);
    // Manual: QTY entered; the typed lot's location.
    void QtyEntered();
    // NEXT INNER CTNS: checks the line and adds it to the window's advice.
    // Where the focus goes next.
    Focus NextInnerCtns();
    // Whether the dialog may close now (it says why not).
    bool MayClose();

private:
    Focus nextShipRequestLine();
    Focus nextManualLine();
    void clearLineInputs();

    AdviceSession& advice_;
};

} // namespace vesk::packing_advice
