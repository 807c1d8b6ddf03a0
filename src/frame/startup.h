#pragma once

#include "platform/db/database.h"

#include <QString>
#include <memory>

namespace vesk {

class cINI;
struct AppState;

// What start-up reads from vesk.ini.
struct StartupSettings {
    QString engine;   // [Database] Engine: "SQLite" selects the embedded database
    QString hostName; // [Database] HostName
    QString database; // [Database] Database: catalog on SQL Server, file on SQLite
    QString user;     // [Database] User
    QString password; // [Database] Password
    QString driver;   // [Database] Driver: the ODBC driver of SQL Server
    db::PlantNames plant;
    QString adminPassword; // [Security] AdminPassword
};

StartupSettings readSettings(const cINI& ini);

bool usesEmbeddedEngine(const StartupSettings& s);

// The ODBC driver used when vesk.ini names none.
QString defaultOdbcDriver();

// The ODBC connection string of SQL Server. Values that hold ';', braces or
// outer blanks are braced, so a password cannot add connection attributes.
QString composeConnectionString(const StartupSettings& s);

// How to connect: the embedded files (relative paths against the program's
// folder) or SQL Server through ODBC. Throws SettingsError for bad names.
db::ConnectionConfig connectionConfig(const StartupSettings& s, const QString& programFolder);

// The database of the settings. Its files must exist unless
// `createMissingFiles` (the set-ups that make a database): a missing one
// throws SettingsError naming the file and the setting that names it.
std::unique_ptr<db::Database> createDatabase(const StartupSettings& s, const QString& programFolder,
                                             bool createMissingFiles = false);

// A database file of the settings that is not the program's (empty,
// damaged, another program's), told as a missing one is: the file, the
// setting that names it and what to do.
QString foreignDatabaseFileText(const StartupSettings& s, const QString& programFolder, const db::ForeignFileError& e);

// The settings file of the program's folder; SettingsError when it is not
// there.
QString settingsFile(const QString& programFolder);

// Fills the state's settings-driven values (connection string, plant names,
// administrator seed password).
void applySettings(const StartupSettings& s, AppState& state);

// What the start-up notice says while this workstation prepares the
// database for this version.
QString preparingNoticeText();
// What it says while this workstation waits for another that does, named
// as its mark names it (empty: unknown).
QString waitingNoticeText(const QString& preparer);

// The screen's work area in twips (gWorkAreaLeft/Top/Width/Height).
void GetWorkArea(AppState& state);

} // namespace vesk
