#pragma once

#include "packing_advice_pl/advice_rules.h"
#include "platform/db/database.h"
#include "platform/errors.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace vesk::packing_advice_pl {

namespace texts {
inline const QString noPickingList = QStringLiteral("There is no picking list with PickList No %1. Nothing was saved.");
inline const QString changedElsewhere
    = QStringLiteral("PickList No %1 or its Packing Advice was changed at another workstation after it was loaded. "
                     "Nothing was saved. Please load the PickList No again.");
inline const QString notWhole = QStringLiteral("The %1 \"%2\" of a row is not a whole number. Nothing was saved.");
} // namespace texts

// A save that the state of the database does not allow; nothing was written.
class SaveRefused : public VeskError {
public:
    using VeskError::VeskError;
};

// A carton of the carton master as the outer box dialog takes it.
struct CartonDimension {
    QString code;
    QString name;
    QString length; // as stored
    QString width;
    QString height;
    QString packMethod;
    qint64 totalInner = 0;
};

// A packing advice by picking list to be saved, every text as it is to be
// stored.
struct AdviceToSave {
    QString plNo;
    QList<AdviceRow> rows;
    QString user;
    QDate today; // the workstation's date
    // SavedState of the picking list when the window loaded it.
    QByteArray loadedState;
};

// What a save wrote: the master row's id, and the SavedState of the picking
// list as the save left it, read inside the save's transaction, so that no
// other workstation's later save can pass for it.
struct SavedAdvice {
    qint64 id = 0;
    QByteArray state;
};

// The packing advice by picking list (tQA2_PACKING_ADVICE_MASTER2,
// tQA2_PACKING_ADVICE_DETAILS2) and its reads of the carton master.
class PackingAdvicePlStore {
public:
    explicit PackingAdvicePlStore(db::Database& db) : db_(db) {}

    // The saved rows of a picking list's packing advice, in the order they
    // were saved.
    QList<AdviceRow> LoadPackingAdviceDetails(const QString& plNo);

    // The picking list and its packing advice as one value: the picking
    // list's id, the master row and the rows. A save relies on it being
    // what the window loaded.
    QByteArray SavedState(const QString& plNo);

    // Writes the master row (added, or its modification stamp set) and
    // replaces every row, in one transaction. Refused (SaveRefused, nothing
    // written) when no picking list has the number, or when the picking list
    // or its packing advice is no longer what was loaded.
    SavedAdvice SavePackingAdvice(const AdviceToSave& advice);

    // Deletes the packing advice of a picking list number, rows and master,
    // in one transaction; a number without one deletes nothing.
    void DeletePackingAdvice(const QString& plNo);

    // The carton of a code (and of the customer, when one is given).
    std::optional<CartonDimension> GetCartonDimension(const QString& code, const QString& custCode);
    // The carton types of a customer and pack method, from the smallest
    // number of inner cartons to the largest.
    QList<CartonType> GetDimensionList(const QString& custCode, const QString& packMethod);

private:
    db::Database& db_;
};

} // namespace vesk::packing_advice_pl
