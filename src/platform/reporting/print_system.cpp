#include "platform/reporting/print_system.h"

#include "platform/errors.h"

#include <QPageSize>
#include <QPrinterInfo>

#include <cups/cups.h>

#include <memory>

namespace vesk::reporting::print_system {

namespace {

// A printer's name as the print system knows it, and its instance.
struct Destination {
    QByteArray name;
    QByteArray instance;

    explicit Destination(const QString& printer)
    {
        const qsizetype slash = printer.indexOf(u'/');
        name = printer.left(slash).toLocal8Bit();
        if (slash >= 0)
            instance = printer.mid(slash + 1).toLocal8Bit();
    }

    // The destination with its options as the print system reports them now;
    // null when it does not know it or cannot be asked.
    std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)> lookUp() const
    {
        return {cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData()),
                [](cups_dest_t* d) { cupsFreeDests(1, d); }};
    }
};

QString option(const cups_dest_t& dest, const char* name)
{
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

[[noreturn]] void refused(const QString& printer, const QString& reason)
{
    throw FileError(QStringLiteral("The printer %1 did not take the print: %2\nNothing was printed.").arg(printer, reason));
}

} // namespace

std::optional<PrinterPaper> defaultPaper()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return std::nullopt;
    const QPageSize size = info.defaultPageSize();
    QPageSize::PageSizeId id = size.id();
    if (id == QPageSize::Custom && size.isValid())
        id = QPageSize::id(size.size(QPageSize::Point), QPageSize::Point, QPageSize::FuzzyMatch);
    if (id == QPageSize::Custom)
        return std::nullopt;
    PrinterPaper paper;
    paper.paper = id;
    // Qt's printer starts portrait whatever the printer's default; the
    // print system knows it (IPP orientation-requested: 4 and 5 are across).
    if (const auto dest = Destination(info.printerName()).lookUp()) {
        const QString orientation = option(*dest, "orientation-requested");
        if (orientation == u"4" || orientation == u"5")
            paper.orientation = QPageLayout::Landscape;
    }
    return paper;
}

void checkTakesJobs(const QString& printer)
{
    const auto dest = Destination(printer).lookUp();
    if (!dest)
        refused(printer, QString::fromUtf8(cupsLastErrorString()));
    if (option(*dest, "printer-is-accepting-jobs") == u"false")
        refused(printer, QStringLiteral("it does not accept jobs now."));
}

void checkJobTaken(const QString& printer)
{
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        refused(printer, QString::fromUtf8(cupsLastErrorString()));
}

} // namespace vesk::reporting::print_system
