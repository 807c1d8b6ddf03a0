#pragma once

#include <QList>
#include <QMap>
#include <QProcess>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace vesk::test {

// A print system of the tests' own: a CUPS daemon run from a temporary
// folder (its configuration, spool, log and socket), with virtual printers
// that keep each job's document and what came with it, as a printer
// receives them. Started before the application and reached through the
// socket (CUPS_SERVER), so that neither Qt nor the program ever reaches the
// machine's own print system.
class PrivateCups {
public:
    // Starts the daemon and waits (bounded) until it answers. Throws
    // std::runtime_error with the reason when it cannot.
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // What a printer takes.
    enum class Takes {
        Pdf,       // through the print system's own PDF filter, as a plant's printers
        PdfAsSent, // as it came, byte for byte
        RasterOnly, // raster pictures only, which this print system cannot make:
                    // the spooler refuses every job the program sends it
        PdfSlowly,  // as Pdf, on a printer that takes a minute over each job:
                    // a job stays printing (and its printer receives nothing)
    };
    // A printer whose default paper is `paper` ("A4", "Letter"), the default
    // printer when `asDefault`.
    void addPrinter(const QString& name, const QString& paper, bool asDefault = false, Takes takes = Takes::Pdf);
    void removePrinter(const QString& name);
    // The print system's own tools on the private daemon (cupsreject,
    // lpadmin ...); throws std::runtime_error when one fails.
    void run(const QString& tool, const QStringList& args);

    // What a printer received.
    struct Job {
        int id = 0;
        QString printer;
        QString title;
        int copies = 0;
        QString options;
        QString document; // the PDF file
    };
    // Every job the printers have received so far, in the order they came.
    QList<Job> jobs() const;
    // Waits (bounded) until `count` jobs have come; false when they did not.
    bool waitForJobs(int count, int timeoutMs = 60000) const;
    // Every job the print system has had, by number, with its state as the
    // print system says it (IPP job-state: 3 pending ... 7 canceled,
    // 8 aborted, 9 completed), asked of it directly.
    QMap<int, int> jobStates() const;

    QString log() const;

    // Stops the daemon (SIGTERM, as a service manager stops it) and waits
    // until it has ended; start() starts it again, as it was, and waits
    // (bounded) until it answers. Throws std::runtime_error when it cannot.
    void stop();
    void start();
    // Sends the daemon SIGTERM and returns at once; whether it still runs
    // (looked at, not waited for).
    void terminate();
    bool running();

private:
    QTemporaryDir dir_;
    QString socket_;
    std::unique_ptr<QProcess> daemon_;
};

// Points the program at another print server for as long as it lives:
// one that takes connections and never answers (a hung print server), or
// with `listening` off none at all (a stopped scheduler). Everything of this
// thread that asks the print system asks it then, Qt included.
class OtherPrintServer {
public:
    explicit OtherPrintServer(bool listening);
    ~OtherPrintServer();
    OtherPrintServer(const OtherPrintServer&) = delete;
    OtherPrintServer& operator=(const OtherPrintServer&) = delete;

private:
    QTemporaryDir dir_;
    QByteArray before_;
    int socket_ = -1;
};

// The print system of this test program.
PrivateCups& privateCups();

// The size of each page of a PDF file, in points (pdfinfo).
QList<QSizeF> pdfPageSizes(const QString& path);

} // namespace vesk::test
