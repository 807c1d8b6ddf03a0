/*
 * Runs a CUPS daemon of the tests' own in a temporary folder and points this program's print
 * clients at it. The constructor writes the daemon's configuration, a backend script and a printer
 * description generator's output, sets the CUPS environment, then starts the daemon and waits
 * until it answers. Printers added with addPrinter send each job to that script, which leaves a
 * PDF and a text file of its details in the out folder; jobs and waitForJobs read those files
 * back, and jobStates asks the daemon itself. OtherPrintServer points the clients, for its
 * lifetime, at a socket that never answers or does not exist.
 */
#include "printing/private_cups.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <cups/cups.h>
#include <csignal>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vesk::test {

namespace {

QString findTool(const QString& name)
{
    // The admin tools and cupsd often live in the sbin folders, outside a user's PATH, so those
    // are searched first and PATH only after.
    QString path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        throw std::runtime_error(QStringLiteral("%1 is not installed (scripts/install-deps installs cups-daemon and cups-client)")
                                     .arg(name)
                                     .toStdString());
    return path;
}

void write(const QString& path, const QString& text, QFileDevice::Permissions permissions = {})
{
    QFile f(path);
    // Truncate makes a second write replace an earlier file instead of leaving its tail behind.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
        throw std::runtime_error(QStringLiteral("cannot write %1").arg(path).toStdString());
    f.close();
    // Empty permissions leave the file as created, so only the backend script is made executable.
    if (permissions)
        f.setPermissions(permissions);
}

// Writes each job's document as the print system's PDF filter hands it on
// and what came with it: the printer, the title, the copies and the
// options.
const char* kBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'file vesk-pdf "VESK" "Virtual PDF printer of the tests"'
  exit 0
fi
out=${DEVICE_URI#vesk-pdf:}
case $out in *'#slowly') exec sleep 60 ;; esac
if [ $# -ge 6 ]; then cat "$6"; else cat; fi > "$out/job-$1.pdf" || exit 1
printf 'printer=%s\ntitle=%s\ncopies=%s\noptions=%s\n' "$PRINTER" "$3" "$4" "$5" > "$out/job-$1.tmp" || exit 1
mv "$out/job-$1.tmp" "$out/job-$1.txt"
)";

// A printer description whose default paper is `paper`: it takes what
// `takes` says, on A4, Letter or Legal, with no margins of its own.
QString ppd(const QString& paper, PrivateCups::Takes takes)
{
    struct Size {
        const char* name;
        int width;
        int height;
    };
    // Sizes are in PostScript points: A4 is 595 by 842.
    const Size sizes[] = {{"A4", 595, 842}, {"Letter", 612, 792}, {"Legal", 612, 1008}};
    QString out = QStringLiteral(
        "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
        "*LanguageEncoding: ISOLatin1\n*PCFileName: \"VESKPDF.PPD\"\n*Manufacturer: \"VESK\"\n*Product: \"(VESK PDF)\"\n"
        "*ModelName: \"VESK PDF\"\n*ShortNickName: \"VESK PDF\"\n*NickName: \"VESK PDF\"\n*PSVersion: \"(3010.000) 0\"\n"
        "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
        "*TTRasterizer: Type42\n*cupsVersion: 2.4\n");
    // PDF comes through the print system's own PDF filter, as to a plant's
    // printers: it applies the job's paper, orientation and page range.
    switch (takes) {
    // With application/vnd.cups-pdf the daemon runs pdftopdf before the backend; the slow variant
    // differs only in its device URI.
    case PrivateCups::Takes::Pdf:
    case PrivateCups::Takes::PdfSlowly: out += QStringLiteral("*cupsFilter: \"application/vnd.cups-pdf 0 -\"\n"); break;
    // The printer takes application/pdf itself, so no filter runs and the backend gets the
    // document as submitted.
    case PrivateCups::Takes::PdfAsSent: out += QStringLiteral("*cupsFilter: \"application/pdf 0 -\"\n"); break;
    // The printer takes only PWG raster, passed on unchanged.
    case PrivateCups::Takes::RasterOnly: out += QStringLiteral("*cupsFilter2: \"image/pwg-raster image/pwg-raster 0 -\"\n"); break;
    }
    // PageSize and PageRegion get the same three choices, both defaulting to `paper`.
    for (const char* keyword : {"PageSize", "PageRegion"}) {
        out += QStringLiteral("*OpenUI *%1: PickOne\n*OrderDependency: 10 AnySetup *%1\n*Default%1: %2\n").arg(keyword, paper);
        for (const Size& s : sizes)
            out += QStringLiteral("*%1 %2: \"<</PageSize[%3 %4]>>setpagedevice\"\n").arg(keyword).arg(s.name).arg(s.width).arg(s.height);
        out += QStringLiteral("*CloseUI: *%1\n").arg(keyword);
    }
    out += QStringLiteral("*DefaultImageableArea: %1\n*DefaultPaperDimension: %1\n").arg(paper);
    for (const Size& s : sizes) {
        // An imageable area of the whole sheet is what gives the printer no margins.
        out += QStringLiteral("*ImageableArea %1: \"0 0 %2 %3\"\n").arg(s.name).arg(s.width).arg(s.height);
        out += QStringLiteral("*PaperDimension %1: \"%2 %3\"\n").arg(s.name).arg(s.width).arg(s.height);
    }
    return out;
}

} // namespace

PrivateCups::PrivateCups()
    : dir_(QDir::tempPath() + QStringLiteral("/vesk-cups-XXXXXX"))
{
    // The folder name's XXXXXX is replaced by a unique suffix; an invalid folder means none could
    // be made.
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder for the print system");
    const QString root = dir_.path();
    // The bin subfolders match ServerBin in cups-files.conf, where the daemon looks for backends,
    // its helper and filters.
    for (const char* sub : {"spool", "tmp", "cache", "state", "log", "bin/backend", "bin/daemon", "bin/filter", "out", "ppd-src"}) {
        if (!QDir(root).mkpath(QString::fromLatin1(sub)))
            throw std::runtime_error("cannot make the print system's folders");
    }
    // The daemon runs its backends through its helper, from its own folder.
    const QString exec = QStringLiteral("/usr/lib/cups/daemon/cups-exec");
    // A link, not a copy, so the installed helper runs from the private ServerBin.
    if (!QFile::exists(exec) || !QFile::link(exec, root + QStringLiteral("/bin/daemon/cups-exec")))
        throw std::runtime_error("cups-exec of cups-daemon is missing (scripts/install-deps installs cups-daemon)");
    const QString pdftopdf = QStringLiteral("/usr/lib/cups/filter/pdftopdf");
    if (!QFile::exists(pdftopdf) || !QFile::link(pdftopdf, root + QStringLiteral("/bin/filter/pdftopdf")))
        throw std::runtime_error("pdftopdf of cups-filters is missing (scripts/install-deps installs cups-filters)");
    // The owner-only execute bit is what lets the daemon run the script as a backend.
    write(root + QStringLiteral("/bin/backend/vesk-pdf"), QString::fromLatin1(kBackend),
          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The daemon listens on this Unix socket only, so it needs no network port and cannot collide
    // with the machine's own daemon.
    socket_ = root + QStringLiteral("/cups.sock");
    write(root + QStringLiteral("/cupsd.conf"),
          QStringLiteral("Listen %1\nLogLevel info\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                         "PreserveJobHistory Yes\nMaxJobs 0\n"
                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                         "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                         // A printer whose jobs only a user the print system knows may print.
                         "<Location /printers/vesk-auth>\n  AuthType Basic\n  Require valid-user\n  Order allow,deny\n"
                         "  Allow all\n</Location>\n"
                         "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
              .arg(socket_));
    // Every path the daemon writes to lies inside the temporary folder.
    write(root + QStringLiteral("/cups-files.conf"),
          QStringLiteral("ServerRoot %1\nServerBin %1/bin\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                         "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                         "PageLog %1/log/page_log\nPrintcap %1/printcap\n")
              .arg(root));

    // Everything of this program that asks the print system asks this one.
    qputenv("CUPS_SERVER", socket_.toLocal8Bit());
    qputenv("CUPS_SERVERROOT", root.toLocal8Bit()); // no client.conf or lpoptions of the machine
    qputenv("HOME", root.toLocal8Bit());            // nor of the user
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    // Without this reset the client library keeps the server it had already looked up.
    cupsSetServer(nullptr); // this thread reads CUPS_SERVER again

    // start throws if the daemon does not come up, so a constructed object always has a daemon
    // that answered.
    start();
}

void PrivateCups::start()
{
    const QString root = dir_.path();
    // -f keeps cupsd in the foreground so QProcess owns it; -c and -s name the two configuration
    // files written by the constructor.
    daemon_ = std::make_unique<QProcess>();
    daemon_->setProcessChannelMode(QProcess::MergedChannels);
    // The daemon ends with the test program, however that ends: a test run
    // that kills it at its timeout leaves no daemon behind.
    daemon_->setChildProcessModifier([parent = ::getpid()] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no signal would ever come, so the child
        // exits instead.
        if (::getppid() != parent)
            ::_exit(1); // it has ended already
    });
    daemon_->start(findTool(QStringLiteral("cupsd")),
                   {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"), QStringLiteral("-s"),
                    root + QStringLiteral("/cups-files.conf")});
    // waitForStarted only shows the program was launched; the loop below waits for the scheduler
    // to answer.
    if (!daemon_->waitForStarted(10000))
        throw std::runtime_error(("cupsd did not start: " + daemon_->errorString()).toStdString());
    // Each pass runs lpstat -r against the socket, waits at most 5 seconds for it, and retries
    // every 50 ms until 60 seconds have gone.
    const QDeadlineTimer deadline(60000);
    while (true) {
        // A daemon that has already exited will never answer, so its output and error log go into
        // the exception at once.
        if (daemon_->state() != QProcess::Running)
            throw std::runtime_error(("cupsd ended at once: " + QString::fromLocal8Bit(daemon_->readAll()) + log()).toStdString());
        QProcess status;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CUPS_SERVER"), socket_);
        status.setProcessEnvironment(environment);
        status.start(findTool(QStringLiteral("lpstat")), {QStringLiteral("-r")});
        if (status.waitForFinished(5000) && status.readAllStandardOutput().contains("scheduler is running"))
            break;
        if (deadline.hasExpired())
            throw std::runtime_error(("cupsd does not answer on its socket: " + log()).toStdString());
        QThread::msleep(50);
    }
}

void PrivateCups::stop()
{
    // Unlike terminate, this waits for the exit and throws if it does not come within 60 seconds.
    daemon_->terminate();
    // On a busy machine it takes its time.
    if (!daemon_->waitForFinished(60000))
        throw std::runtime_error("cupsd did not end on SIGTERM");
}

void PrivateCups::terminate()
{
    // Sends SIGTERM and returns at once; running reports when the daemon has gone.
    daemon_->terminate();
}

bool PrivateCups::running()
{
    // Its end is seen by looking: the daemon may have been started before the
    // application, whose event loop would learn of it.
    return daemon_->state() != QProcess::NotRunning && !daemon_->waitForFinished(0);
}

PrivateCups::~PrivateCups()
{
    // SIGTERM first, SIGKILL only after 5 seconds, then one more wait so the process is reaped.
    if (daemon_ && daemon_->state() == QProcess::Running) {
        daemon_->terminate();
        if (!daemon_->waitForFinished(5000))
            daemon_->kill();
        daemon_->waitForFinished(5000);
    }
}

void PrivateCups::run(const QString& tool, const QStringList& args)
{
    QProcess p;
    // Merged channels put both the tool's output and its errors into the exception text.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // This print system's tools reach it directly, whatever the program's
    // print server.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), socket_);
    p.setProcessEnvironment(environment);
    p.start(findTool(tool), args);
    // A timeout, a crash or a nonzero exit code all throw, with the command line and its output.
    if (!p.waitForFinished(15000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("%1 %2 failed: %3").arg(tool, args.join(u' '), QString::fromLocal8Bit(p.readAll())).toStdString());
}

void PrivateCups::addPrinter(const QString& name, const QString& paper, bool asDefault, Takes takes)
{
    // For main's call, addPrinter("vesk-a4", "A4", true) writes ppd-src/vesk-a4.ppd with A4 as its
    // default paper.
    const QString description = dir_.path() + QStringLiteral("/ppd-src/") + name + QStringLiteral(".ppd");
    write(description, ppd(paper, takes));
    // The backend strips vesk-pdf: to find the out folder; a #slowly suffix makes it sleep 60
    // seconds instead of writing, so the job stays in progress.
    const QString device = QStringLiteral("vesk-pdf:") + dir_.path() + QStringLiteral("/out")
                           + (takes == Takes::PdfSlowly ? QStringLiteral("#slowly") : QString());
    // -E enables the printer and makes it accept jobs.
    run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), device,
                                    QStringLiteral("-P"), description});
    // Setting the default is a second lpadmin call, after the printer exists.
    if (asDefault)
        run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}

void PrivateCups::removePrinter(const QString& name)
{
    run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
}

QList<PrivateCups::Job> PrivateCups::jobs() const
{
    QList<Job> out;
    const QDir folder(dir_.path() + QStringLiteral("/out"));
    // Only the .txt files are listed: the backend writes the PDF first and moves the details file
    // into place last, so a listed job is complete.
    for (const QString& file : folder.entryList({QStringLiteral("job-*.txt")}, QDir::Files)) {
        QFile f(folder.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        Job job;
        // Strips "job-" and ".txt": job-12.txt has size 10, and mid(4, 2) gives "12".
        job.id = file.mid(4, file.size() - 8).toInt();
        job.document = folder.filePath(QStringLiteral("job-%1.pdf").arg(job.id));
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            const QString key = line.section(u'=', 0, 0);
            // Everything after the first '=' is kept, so an options value such as media=A4 stays
            // whole.
            const QString value = line.section(u'=', 1);
            if (key == u"printer")
                job.printer = value;
            else if (key == u"title")
                job.title = value;
            else if (key == u"copies")
                job.copies = value.toInt();
            else if (key == u"options")
                job.options = value;
        }
        out << job;
    }
    // entryList sorts by name, which puts job-10 before job-9, so jobs are sorted again by number.
    std::sort(out.begin(), out.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    return out;
}

bool PrivateCups::waitForJobs(int count, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    // Returns true at once when count jobs are already there.
    while (jobs().size() < count) {
        if (deadline.hasExpired())
            return false;
        // Processing events lets print code of this thread's event loop go on while the test
        // waits.
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}

QMap<int, int> PrivateCups::jobStates() const
{
    QMap<int, int> states;
    // A host that is a socket path makes the client library connect over that Unix socket; the
    // port is then unused.
    http_t* http = httpConnect2(socket_.toLocal8Bit().constData(), ippPort(), nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
    // No connection gives an empty map, the same as a daemon with no jobs.
    if (!http)
        return states;
    cups_job_t* jobs = nullptr;
    // CUPS_WHICHJOBS_ALL includes finished jobs, which PreserveJobHistory in cupsd.conf keeps.
    const int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        states.insert(jobs[i].id, jobs[i].state);
    cupsFreeJobs(count, jobs);
    httpClose(http);
    return states;
}

QString PrivateCups::log() const
{
    QFile f(dir_.path() + QStringLiteral("/log/error_log"));
    // Empty when the daemon has not written its error log yet.
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

OtherPrintServer::OtherPrintServer(bool listening)
    : before_(qgetenv("CUPS_SERVER"))
{
    const QByteArray path = QFile::encodeName(dir_.filePath(QStringLiteral("hung.sock")));
    if (listening) {
        // Connections wait in the backlog: taken by the system, never
        // accepted, never answered.
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        // A socket that failed to be made, bound or made to listen throws, so no half-set server
        // is left in the environment.
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
            || ::listen(socket_, 128) != 0)
            throw std::runtime_error("cannot make the hung print server's socket");
    }
    // With listening false nothing is bound at this path, so clients find no server there at all.
    qputenv("CUPS_SERVER", path);
    cupsSetServer(nullptr); // this thread reads CUPS_SERVER again
}

OtherPrintServer::~OtherPrintServer()
{
    // Restoring the earlier value and resetting the library's cached server sends later clients
    // back to the previous print server.
    qputenv("CUPS_SERVER", before_);
    cupsSetServer(nullptr);
    if (socket_ >= 0)
        ::close(socket_);
}

QList<QSizeF> pdfPageSizes(const QString& path)
{
    QProcess p;
    // pdfinfo prints a size line for each page only when given a page range; 100000 stands for
    // every page.
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("100000"), path});
    QList<QSizeF> sizes;
    // A missing tool, a timeout or a document pdfinfo cannot read all give an empty list.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return sizes;
    static const QRegularExpression page(QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption);
    auto it = page.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Each match gives one page's width and height in points, in page order.
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

} // namespace vesk::test
