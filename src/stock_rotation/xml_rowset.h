#pragma once

#include "platform/db/rowset.h"

#include <QByteArray>
#include <QString>

// The persisted-rowset XML layout of the transfer files: the column schema
// (s:Schema) followed by the rows (rs:data, one z:row each); a Null is an
// absent attribute. Files written by the earlier transfer tool read the same.
namespace vesk::stock_rotation {

// The rows as a persisted rowset, UTF-8. Each column's type is taken from
// its values: whole numbers, numbers, dates, dates and times, else text.
QByteArray writeRowsetXml(const db::RowSet& rows);

// The rowset of a file, with its values typed by the file's schema. Throws
// FileError naming `fileName` for a file that is not such a rowset: bad XML,
// a document type declaration or entity, a row attribute the schema does not
// declare, or a value its type cannot hold.
db::RowSet readRowsetXml(const QByteArray& data, const QString& fileName);

} // namespace vesk::stock_rotation
