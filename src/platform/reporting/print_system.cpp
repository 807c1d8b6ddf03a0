#include "platform/reporting/print_system.h"

#include "platform/errors.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <cups/cups.h>

#include <atomic>
#include <functional>
#include <memory>

namespace vesk::reporting::print_system {

namespace {

// What one question brought back. The asking thread reads it only once the
// thread that asked the print system has ended.
struct Answer {
    int cancel = 0;                   // httpConnect2 gives up when set
    std::atomic<bool> timedOut{false}; // the print system did not answer in time
    std::atomic<bool> abandoned{false}; // the window was told that it did not
    bool reached = false;
    bool found = false;
    ipp_status_t status = IPP_STATUS_OK;
    QString error;
    Printer printer;
    bool accepting = true;
    int job = 0;
};

using Question = std::function<void(http_t*, Answer&)>;

int giveUp(http_t*, void* answer)
{
    static_cast<Answer*>(answer)->timedOut = true;
    return 0;
}

// Drops what is typed or clicked while the program waits for the print
// system, so that no key acts on another control once the wait is over.
class DropInput : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
        }
    }
};

// Whether Qt's questions on this (the window's) thread go nowhere.
thread_local bool redirected = false;
thread_local bool lastAnswered = true;
// A print system that did not answer is not asked again for a while: one
// action (the paper for the layout, then the print) waits for it once.
thread_local QDeadlineTimer quiet;
thread_local QByteArray quietServer;
constexpr int kQuietMs = 10000;

void noteAnswered(bool yes)
{
    lastAnswered = yes;
    if (yes == !redirected)
        return;
    // A path that cannot be a socket: libcups fails at once on it.
    cupsSetServer(yes ? nullptr : "/dev/null/no-print-system");
    redirected = !yes;
}

QString fromCups(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

[[noreturn]] void cannotReach()
{
    throw FileError(QStringLiteral("The print system cannot be reached.\nNothing was printed."));
}

[[noreturn]] void noAnswer()
{
    throw FileError(QStringLiteral("The print system did not answer within %1 seconds.\nNothing was printed.")
                        .arg(kAnswerLimitMs / 1000));
}

[[noreturn]] void refused(const QString& printer, const QString& reason)
{
    throw FileError(QStringLiteral("The printer %1 did not take the print: %2\nNothing was printed.").arg(printer, reason));
}

// Asks the print system on a thread of its own, over a connection of its
// own that gives up after the limit. The window waits at most the limit,
// drawn, with the busy cursor, its input dropped; a thread that is still
// waiting then is left to end on its own. Throws FileError when the print
// system cannot be reached or does not answer.
std::shared_ptr<Answer> ask(Question question)
{
    if (redirected) {
        cupsSetServer(nullptr);
        redirected = false;
    }
    const QByteArray server = QByteArray(cupsServer()); // the server this thread would ask
    if (!quiet.hasExpired() && server == quietServer) {
        noteAnswered(false);
        noAnswer();
    }
    auto answer = std::make_shared<Answer>();
    const int port = ippPort();
    QThread* worker = QThread::create([answer, question, server, port] {
        http_t* http = httpConnect2(server.constData(), port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                    kAnswerLimitMs, &answer->cancel);
        if (!http)
            return;
        answer->reached = true;
        httpSetTimeout(http, kAnswerLimitMs / 1000.0, giveUp, answer.get());
        question(http, *answer);
        if (answer->status == IPP_STATUS_OK)
            answer->status = cupsLastError();
        if (answer->error.isEmpty())
            answer->error = fromCups(cupsLastErrorString());
        httpClose(http);
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    // Most answers come at once; only a slow one shows the busy cursor and
    // keeps the window drawn meanwhile.
    bool done = worker->wait(QDeadlineTimer(300));
    if (!done && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QEventLoop loop;
        QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(kAnswerLimitMs - 300);
        DropInput drop;
        QCoreApplication::instance()->installEventFilter(&drop);
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        if (!worker->isFinished())
            loop.exec();
        QGuiApplication::restoreOverrideCursor();
        QCoreApplication::instance()->removeEventFilter(&drop);
        done = worker->isFinished();
    } else if (!done) {
        done = worker->wait(QDeadlineTimer(kAnswerLimitMs - 300));
    }
    if (!done || answer->timedOut) {
        answer->cancel = 1;
        answer->abandoned = true;
        noteAnswered(false);
        quiet.setRemainingTime(kQuietMs);
        quietServer = server;
        noAnswer();
    }
    if (!answer->reached) {
        noteAnswered(false);
        cannotReach();
    }
    noteAnswered(true);
    return answer;
}

QString option(const cups_dest_t& dest, const char* name)
{
    return fromCups(cupsGetOption(name, dest.num_options, dest.options));
}

// The printer's default paper (its destination's options leave it out).
QString defaultMedia(http_t* http, const QString& uri)
{
    if (uri.isEmpty())
        return {};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "media-default");
    ipp_t* response = cupsDoRequest(http, request, "/");
    QString media;
    if (ipp_attribute_t* attr = ippFindAttribute(response, "media-default", IPP_TAG_ZERO))
        media = fromCups(ippGetString(attr, 0, nullptr));
    ippDelete(response);
    return media;
}

// The printer's name, default paper and orientation, and whether it takes
// jobs; `name` null for the default printer.
void readDestination(http_t* http, const QByteArray& name, const QByteArray& instance, Answer& a)
{
    cups_dest_t* dest = cupsGetNamedDest(http, name.isEmpty() ? nullptr : name.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return;
    a.found = true;
    a.printer.name = fromCups(dest->name);
    if (dest->instance)
        a.printer.name += u'/' + fromCups(dest->instance);
    if (const auto paper = paperOfMedia(defaultMedia(http, option(*dest, "printer-uri-supported")))) {
        PrinterPaper p;
        p.paper = *paper;
        // IPP orientation-requested: 4 and 5 are across.
        const QString orientation = option(*dest, "orientation-requested");
        p.orientation = orientation == u"4" || orientation == u"5" ? QPageLayout::Landscape : QPageLayout::Portrait;
        a.printer.paper = p;
    }
    a.accepting = option(*dest, "printer-is-accepting-jobs") != u"false";
    cupsFreeDests(1, dest);
}

QPair<QByteArray, QByteArray> nameAndInstance(const QString& printer)
{
    const qsizetype slash = printer.indexOf(u'/');
    return {printer.left(slash).toLocal8Bit(), slash >= 0 ? printer.mid(slash + 1).toLocal8Bit() : QByteArray()};
}

} // namespace

std::optional<QPageSize::PageSizeId> paperOfMedia(const QString& media)
{
    // A self-describing name ends in its size: iso_a4_210x297mm, na_letter_8.5x11in.
    static const QRegularExpression sized(QStringLiteral("_([0-9.]+)x([0-9.]+)(mm|in)$"));
    QPageSize::PageSizeId id = QPageSize::Custom;
    if (const QRegularExpressionMatch m = sized.match(media); m.hasMatch()) {
        const QSizeF size(m.captured(1).toDouble(), m.captured(2).toDouble());
        id = QPageSize::id(size, m.captured(3) == u"mm" ? QPageSize::Millimeter : QPageSize::Inch, QPageSize::FuzzyMatch);
    } else {
        for (int i = 0; i < QPageSize::LastPageSize && !media.isEmpty(); ++i) {
            const auto candidate = static_cast<QPageSize::PageSizeId>(i);
            if (QPageSize::key(candidate).compare(media, Qt::CaseInsensitive) == 0) {
                id = candidate;
                break;
            }
        }
    }
    if (id == QPageSize::Custom)
        return std::nullopt;
    return id;
}

Printer defaultPrinter()
{
    const auto a = ask([](http_t* http, Answer& a) { readDestination(http, {}, {}, a); });
    if (!a->found)
        throw FileError(QStringLiteral("No default printer is set up."));
    return a->printer;
}

Printer printerTakingJobs(const QString& name)
{
    const auto [printer, instance] = nameAndInstance(name);
    const auto a = ask([printer, instance](http_t* http, Answer& a) { readDestination(http, printer, instance, a); });
    if (!a->found)
        refused(name, a->error);
    if (!a->accepting)
        refused(name, QStringLiteral("it does not accept jobs now."));
    return a->printer;
}

bool answered()
{
    return lastAnswered;
}

void submit(const QString& printer, const QString& pdfFile, const QString& title,
            const QList<QPair<QByteArray, QByteArray>>& options)
{
    const QByteArray name = nameAndInstance(printer).first;
    const QByteArray file = QFile::encodeName(pdfFile);
    const QByteArray job = title.toUtf8();
    std::shared_ptr<Answer> a;
    try {
        a = ask([name, file, job, options](http_t* http, Answer& a) {
            int count = 0;
            cups_option_t* list = nullptr;
            for (const auto& [key, value] : options)
                count = cupsAddOption(key.constData(), value.constData(), count, &list);
            a.job = cupsPrintFile2(http, name.constData(), file.constData(), job.constData(), count, list);
            cupsFreeOptions(count, list);
            // Taken after the window said that nothing was printed: nothing is.
            if (a.job > 0 && a.abandoned)
                cupsCancelJob2(http, name.constData(), a.job, 0);
            QFile::remove(QFile::decodeName(file));
        });
    } catch (...) {
        QFile::remove(pdfFile);
        throw;
    }
    if (a->job <= 0 || a->status > IPP_STATUS_OK_CONFLICTING)
        refused(printer, a->error);
}

} // namespace vesk::reporting::print_system
