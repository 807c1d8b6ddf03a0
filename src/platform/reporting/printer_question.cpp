#include "platform/reporting/printer_question.h"

#include <QPageSize>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSizeF>

namespace vesk::reporting::print_system {

namespace {

QString option(const cups_dest_t& dest, const char* name)
{
    return fromCups(cupsGetOption(name, dest.num_options, dest.options));
}

// The printer's default paper (its destination's options leave it out),
// empty where it has none; none where the print system did not say (`o`
// says why: it refused, or did not answer).
std::optional<QString> defaultMedia(Connection& c, const QString& uri, PrintOutcome& o)
{
    if (uri.isEmpty())
        return QString();
    Ipp request(ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.toUtf8().constData());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "media-default");
    const Reply r = c.ask(std::move(request), "/");
    if (!r.yes()) {
        o.printer = r.came;
        o.reason = r.reason;
        return std::nullopt;
    }
    ipp_attribute_t* attr = r.find("media-default", IPP_TAG_ZERO);
    return attr ? fromCups(ippGetString(attr, 0, nullptr)) : QString();
}

// Why libcups found no such printer (the default printer where `name` is
// empty), asked again and read from the print system's own answer.
Reply whyNoPrinter(Connection& c, const Server& where, const QByteArray& name)
{
    Ipp request = name.isEmpty() ? Ipp(ippNewRequest(IPP_OP_CUPS_GET_DEFAULT))
                                 : printerRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, where, name);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    return c.ask(std::move(request), "/");
}

// The printer libcups finds on the connection (the default printer where
// `name` is null: the workstation's own, else the print system's), or why
// there is none, read from the print system's own answer: libcups's own
// exchange that ended without one (its question about the workstation's
// default printer included) is told as such; one that was answered is asked
// again.
cups_dest_t* findPrinter(Connection& c, const Server& where, const QByteArray& name, const QByteArray& instance, PrintOutcome& o)
{
    const auto lookUp = [&] {
        cups_dest_t* dest = nullptr;
        c.exchange([&] {
            dest = cupsGetNamedDest(c.http(), name.isEmpty() ? nullptr : name.constData(),
                                    instance.isEmpty() ? nullptr : instance.constData());
            return dest || httpGetStatus(c.http()) == HTTP_STATUS_OK;
        });
        return dest;
    };
    const auto notFound = [&] {
        // libcups's last exchange ended in an IPP answer, or without one.
        if (httpGetStatus(c.http()) == HTTP_STATUS_OK)
            return false;
        const Reply r = withoutAnswer(c.http());
        o.printer = r.came;
        o.reason = r.reason;
        return true;
    };
    if (cups_dest_t* dest = lookUp())
        return dest;
    if (notFound())
        return nullptr;
    const Reply why = whyNoPrinter(c, where, name);
    if (!why.yes()) {
        o.printer = why.came;
        o.reason = why.reason;
        o.noDefault = name.isEmpty() && why.came == Came::No && why.status == IPP_STATUS_ERROR_NOT_FOUND;
        return nullptr;
    }
    // There after all: an answer of the first look-up was lost.
    if (cups_dest_t* dest = lookUp())
        return dest;
    if (!notFound()) {
        o.printer = Came::No;
        o.reason = QStringLiteral("it is not set up.");
    }
    return nullptr;
}

// The printer's name, default paper and orientation, and whether it takes
// jobs; `name` null for the default printer.
void readDestination(Connection& c, const Server& where, const QByteArray& name, const QByteArray& instance, PrinterAnswer& a)
{
    PrintOutcome& o = a.outcome;
    cups_dest_t* dest = findPrinter(c, where, name, instance, o);
    if (!dest)
        return;
    const auto freeDest = qScopeGuard([dest] { cupsFreeDests(1, dest); });
    // Named from now on, whatever the answers.
    a.printer.name = fromCups(dest->name);
    if (dest->instance)
        a.printer.name += u'/' + fromCups(dest->instance);
    const std::optional<QString> media = defaultMedia(c, option(*dest, "printer-uri-supported"), o);
    if (!media)
        return;
    o.printer = Came::Yes;
    // IPP orientation-requested: 4 across, 5 across the other way round.
    const QString orientation = option(*dest, "orientation-requested");
    a.printer.reverseAcross = orientation == u"5";
    if (const auto paper = paperOfMedia(*media)) {
        PrinterPaper p;
        p.paper = *paper;
        p.orientation = orientation == u"4" || orientation == u"5" ? QPageLayout::Landscape : QPageLayout::Portrait;
        a.printer.paper = p;
    }
    a.printer.accepting = option(*dest, "printer-is-accepting-jobs") != u"false";
}

} // namespace

PrinterAnswer askAboutPrinter(const Server& where, Progress& progress, Reach& reach, const QByteArray& name,
                              const QByteArray& instance)
{
    PrinterAnswer asked;
    const bool reached = askUntilReached(where, progress, reach, Late::Ends, [&](Connection& c) {
        asked = {};
        readDestination(c, where, name, instance, asked);
        // One that closed before any answer is asked again.
        return asked.outcome.printer == Came::Unanswered && !c.heardAnything() ? Try::Missed : Try::Reached;
    });
    if (!reached)
        asked.outcome.printer = reach.unreachable() ? Came::Unreached : Came::Unanswered;
    return asked;
}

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

} // namespace vesk::reporting::print_system
