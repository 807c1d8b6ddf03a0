#pragma once

// Every statement the program's stores, report queries and plant objects
// send, as calls that a test runs against a database that records instead
// of running: the same set for every engine's checks.

#include "platform/db/dialect.h"

#include <QList>
#include <QString>
#include <functional>

namespace vesk::db {
class Database;
}

namespace vesk::test {

class RecordingMessages;

// One thing the program does, named for the messages of a check, and the
// calls that send its statements.
struct StatementSource {
    QString name;
    std::function<void()> send;
};

// The program's every store method with plain arguments, every report query,
// and every print dialog's statement without criteria, by each criterion
// alone and by all of them. A call that is refused, or that answers without
// doing its work, throws VeskError: what it sent before is still sent.
// `home` is the program folder of the transfer tool's files.
QList<StatementSource> programStatementSources(db::Database& db, const db::PlantNames& plant,
                                               RecordingMessages& messages, const QString& home);

// Rows that let every call of the sources run to its end on the program's
// own schema: lots to pick, a picking list to pack, boxes a customer can send
// back. A call that finds what it needs sends each statement of its way.
void addStatementSourceRows(db::Database& db);

// The names a production vesk.ini gives.
db::PlantNames productionPlantNames();

} // namespace vesk::test
