#pragma once

#include "stock_rotation/note_session.h"
#include "stock_rotation/rotation_store.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

namespace vesk::test {

// Ship requests of two customers and QA2 rows of their boxes:
//   SR-A1 (KY): boxes A1, A2 and X; SR-B1 (KZ): box B1.
struct RotationFixture {
    TestDb t{editions::vesk10092013};
    stock_rotation::StockRotationStore store{t.db()};

    RotationFixture()
    {
        t.signInAs(QStringLiteral("clerk"));
        shipRequest("SR-A1", "KY");
        shipRequest("SR-A2", "KY");
        shipRequest("SR-B1", "KZ");
        for (const char* box : {"A1", "A2", "X"})
            qa2Row("SR-A1", box);
        qa2Row("SR-B1", "B1");
    }

    void shipRequest(const QString& shipNo, const QString& custId, const QDateTime& created = QDateTime(QDate(2026, 12, 1), QTime(9, 0)))
    {
        t.db().exec(QStringLiteral("INSERT INTO %1 (SHIP_NO, CUST_ID, DATE_CREATE) VALUES (?, ?, ?)")
                        .arg(t.db().dialect().zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST"))),
                    {shipNo, custId, created});
    }
    void qa2Row(const QString& shipNo, const QString& boxId, const QString& lot = QStringLiteral("LOT1"))
    {
        t.db().exec(QStringLiteral("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) "
                                   "VALUES (?, 1, ?, ?, 100, 'qa2', ?)"),
                    {shipNo, boxId, lot, QDateTime(QDate(2026, 12, 2), QTime(10, 0))});
    }
    // The IS_RETURN of every QA2 row of the box, in row order.
    QList<int> marks(const QString& boxId)
    {
        QList<int> out;
        const db::RowSet rs = t.db().query(QStringLiteral("SELECT IS_RETURN FROM tQA2_QA2_DETAILS WHERE BOX_ID = ? ORDER BY ID"), {boxId});
        for (int i = 0; i < rs.size(); ++i)
            out << int(rs.integer(i, QStringLiteral("IS_RETURN"), -1));
        return out;
    }
    // A new note of the customer with these boxes, saved; its id.
    qint64 note(const QString& custId, const QString& rmaNo, const QStringList& boxes)
    {
        stock_rotation::NoteSession s(t.ctx());
        s.load(-1);
        s.header.custId = custId;
        s.header.rmaNo = rmaNo;
        for (const QString& b : boxes)
            EXPECT_EQ(s.scanBox(b), stock_rotation::NoteSession::Scan::Added) << b.toStdString();
        EXPECT_EQ(s.save(), stock_rotation::NoteSession::Save::Saved);
        return s.id;
    }
    int count(const QString& table) { return t.db().scalar("SELECT COUNT(*) FROM " + table).toInt(); }
};

} // namespace vesk::test
