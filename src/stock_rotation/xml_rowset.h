#pragma once

#include "platform/db/rowset.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QXmlStreamReader>
#include <memory>

class QIODevice;

// The persisted-rowset XML layout of the transfer files: the column schema
// (s:Schema) followed by the rows (rs:data, one z:row each); a Null is an
// absent attribute. Files written by the earlier transfer tool read the same.
namespace vesk::stock_rotation {

// The rows as a persisted rowset, UTF-8. Each column's type is taken from
// its values: whole numbers, numbers, dates, dates and times, else text.
QByteArray writeRowsetXml(const db::RowSet& rows);

// The longest value a rowset file may hold, in characters: the widest text
// column of SQL Server that is not of unlimited length.
inline constexpr int kMostValueChars = 8000;
// The longest run of text, tag, comment or other piece of markup a rowset
// file may hold, in bytes; a row of the widest values fits many times.
inline constexpr int kMostPieceBytes = 1 << 20;

// Reads a rowset file as a stream, one row at a time, so that a file of any
// size takes no more memory than its largest row, and no row more than a
// few pieces of kMostPieceBytes: the reader stops at a value longer than
// kMostValueChars or a longer piece. Throws FileError naming `fileName` for
// a file that is not such a rowset: bad XML, a document type declaration or
// entity, a row attribute the schema does not declare, a value its type
// cannot hold, or such a long value or piece. A file cut short is refused
// when its end is reached, after the rows before the cut.
class RowsetXmlReader {
public:
    // The characters each column's values may have at most, by column name
    // in any letter case; trailing blanks do not count, as the database
    // keeps a text without them.
    using Limits = QHash<QString, int>;

    // Reads the column schema, up to the first row. A row whose value is
    // longer than its column's limit is refused, naming the row and the
    // column.
    RowsetXmlReader(QIODevice* device, QString fileName, const Limits& limits = {});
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
    // A value longer than its column (`limit`; 0: none known), or than any row holds.
    [[noreturn]] void refuseLongValue(int row, const QString& column, int limit) const;
    // Why the reader had no further bytes, when it stopped them itself.
    void refuseAtStop() const;

    class PieceGuard;
    std::unique_ptr<PieceGuard> guard_;
    QXmlStreamReader x_;
    QString fileName_;
    QStringList columns_;
    QList<int> kinds_;
    QList<int> limits_; // by column; 0: none
    QHash<QString, int> limitByName_;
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
