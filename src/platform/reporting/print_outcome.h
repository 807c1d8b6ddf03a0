#pragma once

#include <QString>
#include <optional>

// What a print came to, from each exchange with the print system to how the
// window's waits ended, and the one place that chooses the words it ends
// with. Nothing here asks anything: a table of outcomes walks it.
namespace vesk::reporting::print_system {

// What one exchange with the print system came to.
enum class Came {
    NotAsked,   // it did not take place
    Yes,        // the print system said yes
    No,         // it said no (the outcome's reason says why)
    Unanswered, // it ended without the print system's answer: the wait for it
                // ended, or it closed once the print system may have taken it
    Unreached,  // no try reached the print system: none was taken, or each
                // closed before the print system took what was asked
    Password,   // the print system asked for a password, which the program does not give
};

// What a print came to: the one thing the message it ends with is chosen
// from. The question about the printer goes first, then the job.
struct PrintOutcome {
    // How the window's waits ended.
    enum class Wait {
        Done,               // the work ended while the window waited
        GaveUpBeforeJob,    // the window gave up before the job was asked for
        GaveUpBeforeNumber, // on silence, before the job's number came
        GaveUpCancelEnded,  // and then waited until the job's cancel ended
        GaveUpCancelLeft,   // and then stopped waiting for the job's cancel
    };
    // Whether the printer had begun printing a job when it was cancelled.
    enum class Begun {
        No,
        Maybe, // it had the whole document, and the print system did not say
        Yes,
    };
    // What the print system said of a job whose cancel it refused.
    enum class JobAfter {
        Unknown,
        Cancelled, // it was cancelled after all
        Aborted,   // it stopped the job itself
        Printed,   // it had printed, or was printing past cancel
    };

    // The question about the printer (the default printer where the print
    // names none): its name, its paper, whether it takes jobs.
    Came printer = Came::NotAsked;
    bool noDefault = false; // it answered that no default printer is set up
    // The program could not read its own document (why): where the job was
    // not created yet, it never was.
    std::optional<QString> unread;
    Came created = Came::NotAsked;
    int job = 0; // the job's number, where the print system gave one
    Came document = Came::NotAsked;
    // The print system took the last byte of the document while its
    // connection lived (a local socket's own count, or a connection it
    // closed once it had read all), or said that the job holds it; never
    // where its last word was that the job holds none: before that, the job
    // cannot print. Where the window stopped waiting for the work, also the
    // last of it handed to a connection that still lives, which the print
    // system may yet take.
    bool whole = false;
    Came cancel = Came::NotAsked;
    JobAfter after = JobAfter::Unknown;
    // The job had begun printing when it was cancelled, or may have (with
    // its whole document, where the print system did not say): pages may be
    // out.
    Begun started = Begun::No;
    QString reason;       // why the printer, the job or its document was refused
    QString cancelReason; // why the cancel was refused
    Wait wait = Wait::Done;
    bool silent = false;      // the window gave up on silence, not on the user's Cancel
    bool unreachable = false; // and no try of it was ever taken: no print system listens
};

// What the user is told at the end of a print on `printer` (empty: the
// default printer, before its name was known); none where it printed.
std::optional<QString> toldOfPrint(const QString& printer, const PrintOutcome& outcome);

} // namespace vesk::reporting::print_system
