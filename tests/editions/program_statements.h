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
// alone and by all of them. A method that stops on an empty answer has still
// sent what came before. `home` is the program folder of the transfer tool's
// files.
QList<StatementSource> programStatementSources(db::Database& db, const db::PlantNames& plant,
                                               RecordingMessages& messages, const QString& home);

// The names a production vesk.ini gives.
db::PlantNames productionPlantNames();

} // namespace vesk::test
