#pragma once

#include "platform/db/dialect.h"

#include <QString>

namespace vesk::db {
class Database;
}
namespace vesk::widgets {
class Messages;
}

namespace vesk {

struct Edition;

// The process-wide values of the running program.
struct AppState {
    QString connectionString; // gConnectionString; never shown or logged
    QString loginId;          // gLoginId: "" before the first sign-in and after Logout
    QString userRights;       // gUserRights: the signed-in user's rights string
    db::PlantNames plant;     // gZQDatabase, gLinkedServer, gLinkedSchema, gFillLotField1/2
    QString adminPassword = QStringLiteral("chief"); // seed password of the administrator
    // The screen's work area in twips.
    int workAreaLeft = 0;
    int workAreaTop = 0;
    int workAreaWidth = 0;
    int workAreaHeight = 0;
};

// What every window, store and rule of the program reaches: the one database,
// the state, the message boxes, the edition and the program's folder.
struct AppContext {
    db::Database& db;
    widgets::Messages& messages;
    const Edition& edition;
    QString home; // the program's folder
    AppState state;
};

} // namespace vesk
