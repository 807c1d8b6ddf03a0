#pragma once

#include "frame/program.h"

namespace vesk {

struct Edition;

// The composition root: the modules of every subsystem, each handed the
// edition and the strategies chosen for it (scan policies, report set), the
// menu table, and the plant objects of the embedded engine.
AppSetup editionSetup(const Edition& edition);

// Every table of the program's own database, as the editions share it.
void registerAllSchemas(db::SchemaRegistry& registry);

// Starts the deliverable: start-up, then the event loop. Returns the exit
// status (1 when start-up fails).
int runProgram(const Edition& edition, int argc, char** argv);

} // namespace vesk
