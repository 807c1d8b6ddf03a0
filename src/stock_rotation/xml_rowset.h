#pragma once

#include "platform/db/rowset.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

class QIODevice;

// The persisted-rowset XML layout of the transfer files: the column schema
// (s:Schema) followed by the rows (rs:data, one z:row each); a Null is an
// absent attribute. Files written by the earlier transfer tool read the same.
namespace vesk::stock_rotation {

// The rows as a persisted rowset, UTF-8. Each column's type is taken from
// its values: whole numbers, numbers, dates, dates and times, else text.
QByteArray writeRowsetXml(const db::RowSet& rows);

// Reads a rowset file as a stream, one row at a time, so that a file of any
// size takes no more memory than its largest row. Throws FileError naming
// `fileName` for a file that is not such a rowset: bad XML, a document type
// declaration or entity, a row attribute the schema does not declare, or a
// value its type cannot hold. A file cut short is refused when its end is
// reached, after the rows before the cut.
class RowsetXmlReader {
public:
    // Reads the column schema, up to the first row.
    RowsetXmlReader(QIODevice* device, QString fileName);
    ~RowsetXmlReader();
    RowsetXmlReader(const RowsetXmlReader&) = delete;
    RowsetXmlReader& operator=(const RowsetXmlReader&) = delete;

    const QStringList& columns() const { return columns_; }
    // The column of that name, in any letter case; -1 when there is none.
    int column(const QString& name) const;
    // The next row, its values typed by the file's schema; false after the
    // last row, once the rest of the file has been read and found sound.
    bool next(QVector<QVariant>& row);
    // The rows read so far.
    int rowsRead() const { return rows_; }

private:
    bool advance(QVector<QVariant>& row);

    QXmlStreamReader x_;
    QString fileName_;
    QStringList columns_;
    QList<int> kinds_;
    QHash<QString, int> byAttr_;
    QString pendingAttr_;
    int depth_ = 0;
    int rows_ = 0;
    bool inData_ = false;
    bool schemaDone_ = false;
    bool atEnd_ = false;
};

// The rowset of a file held in memory (RowsetXmlReader over it).
db::RowSet readRowsetXml(const QByteArray& data, const QString& fileName);

} // namespace vesk::stock_rotation
