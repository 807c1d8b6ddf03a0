#pragma once

#include "platform/reporting/ipp_connection.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <mutex>

// The work of one print on the thread that a window waits for: the job
// created only while the window still waits, its document sent, and the
// job cancelled once the window has given up on it or where the print
// system did not take its document; and the record of what it came to,
// which the window reads, also while the work goes on.
namespace vesk::reporting::print_system {

// What a print has come to so far, shared by its work and the window: the
// work sets each fact where the print system's answer or count shows it.
class PrintRecord {
public:
    void publish(const PrintOutcome& o)
    {
        std::lock_guard lock(mutex_);
        outcome_ = o;
    }
    PrintOutcome read() const
    {
        std::lock_guard lock(mutex_);
        PrintOutcome o = outcome_;
        o.whole = whole;
        return o;
    }

    Reach reach;
    // The print system has the whole document: it took its last byte while
    // its connection lived (a local socket's count), or said so of the job;
    // where it says that the job holds none, it has not.
    std::atomic<bool> whole{false};
    // The document's connection lives: what was handed to it may still go.
    std::atomic<bool> documentOpen{false};

private:
    mutable std::mutex mutex_;
    PrintOutcome outcome_;
};

// Prints the PDF file `file` (removed at once, the work holding it open) on
// `printer` as a job named `title`, with `options` (name and value).
void printJob(const Server& where, Progress& progress, PrintRecord& record, const QByteArray& printer, const QByteArray& title,
              const QString& file, const QList<QPair<QByteArray, QByteArray>>& options);

} // namespace vesk::reporting::print_system
