#pragma once

#include <QString>

namespace vesk::test {

// Programs that the printing tests run as children of their own: this test
// program started with --child=NAME, once its print system runs. Each
// writes what the test reads on its standard output.
//
// hold: says "ready" and waits to be killed.
// print-asked-for-password: prints on a print server that asks for a
//   password at every request, and says what the user was told.
// exit-while-cancelling=MS: prints on a print server that stalls the job's
//   document and holds the answer to its cancel MS milliseconds; Esc on the
//   notice, and the program quits once the notice says that it cancels the
//   job. It says what the user was told, how long the application took to
//   end after the quit ("ended after N ms"), and the states of the print
//   system's jobs then.
// exit-while-cancelling-away: the same, on a print server that cuts the
//   document's connection and is away from then on.
int runChild(const QString& name, int argc, char** argv);

} // namespace vesk::test
