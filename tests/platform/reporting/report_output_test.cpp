// The report output: which pages a print takes, a print on a printer that
// makes no copies of its own, and the preview window's cost.
#include "platform/errors.h"
#include "platform/reporting/output.h"
#include "platform/reporting/render.h"
#include "support/memory_kept.h"
#include "support/recording_messages.h"
#include "support/report_files.h"

#include <QApplication>
#include <QCursor>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>


using namespace vesk;
using namespace vesk::reporting;

namespace {

// `count` pages, each with its number.
Document numberedPages(int count)
{
    Document doc;
    doc.title = QStringLiteral("Numbered");
    for (int n = 1; n <= count; ++n) {
        PageItem number;
        number.text = QStringLiteral("PAGE %1 OF %2").arg(n).arg(count);
        number.x = number.y = 1440;
        number.width = 4000;
        number.height = 300;
        doc.pages << Page{{number}};
    }
    return doc;
}

QPageRanges ranges(std::initializer_list<std::pair<int, int>> list)
{
    QPageRanges r;
    for (auto [from, to] : list)
        r.addRange(from, to);
    return r;
}

TEST(ReportOutput, ThePagesAPrintTakes)
{
    struct Case {
        const char* name;
        int pageCount;
        PrintChoice choice;
        QList<int> pages;
    };
    auto choice = [](QPrinter::PrintRange range, QPageRanges pages = {}, int copies = 1, bool collate = true, int current = 1) {
        PrintChoice c;
        c.range = range;
        c.pages = pages;
        c.copies = copies;
        c.collate = collate;
        c.currentPage = current;
        return c;
    };
    const QList<Case> cases{
        {"all", 3, choice(QPrinter::AllPages), {0, 1, 2}},
        {"one page of the middle", 3, choice(QPrinter::PageRange, ranges({{2, 2}})), {1}},
        {"first and last pages", 5, choice(QPrinter::PageRange, ranges({{1, 1}, {5, 5}})), {0, 4}},
        {"a range past the end", 3, choice(QPrinter::PageRange, ranges({{2, 9}})), {1, 2}},
        {"a range wholly past the end", 3, choice(QPrinter::PageRange, ranges({{4, 9}})), {}},
        {"a range without pages is all", 2, choice(QPrinter::PageRange), {0, 1}},
        {"the page on show", 3, choice(QPrinter::CurrentPage, {}, 1, true, 3), {2}},
        {"copies collated", 3, choice(QPrinter::PageRange, ranges({{2, 3}}), 2, true), {1, 2, 1, 2}},
        {"copies page by page", 3, choice(QPrinter::PageRange, ranges({{2, 3}}), 2, false), {1, 1, 2, 2}},
        {"no document", 0, choice(QPrinter::AllPages, {}, 2), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pagesToPrint(c.pageCount, c.choice), c.pages) << c.name;
}

// A printer that makes no copies of its own (a PDF file): the program
// prints each copy of the pages asked for, under the busy cursor, and names
// the document by its title.
TEST(ReportOutput, AFilePrinterGetsThePagesAndCopiesAskedFor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    printer.setCopyCount(2);
    printer.setCollateCopies(true);
    const PrintChoice choice = PrintChoice::of(printer, 1);
    EXPECT_EQ(choice.copies, 2);
    printOn(printer, numberedPages(4), choice);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    EXPECT_EQ(test::pdfPageCount(path), 4);
    const QStringList pages = test::pdfText(path).split(u'\f', Qt::SkipEmptyParts);
    QStringList numbers;
    for (const QString& p : pages)
        numbers << p.trimmed();
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("PAGE 2 OF 4"), QStringLiteral("PAGE 3 OF 4"), QStringLiteral("PAGE 2 OF 4"),
                                    QStringLiteral("PAGE 3 OF 4")}));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QByteArray meta = info.readAllStandardOutput();
    EXPECT_TRUE(QString::fromUtf8(meta).contains(QRegularExpression(QStringLiteral("^Title:\\s+Numbered$"), QRegularExpression::MultilineOption)))
        << meta.toStdString();

    printer.setFromTo(7, 8);
    EXPECT_THROW(printOn(printer, numberedPages(4), PrintChoice::of(printer, 1)), FileError);
}

// Each preview lets go of what it drew when it closes: a hundred previews in
// a row leave the program's memory where the first ten left it, within the
// allocator's noise (each preview kept some 50 kB in the program's pixmap
// cache: the icons of its tool bar, loaded and drawn anew).
TEST(ReportOutput, PreviewsInARowKeepNoMemory)
{
    test::RecordingMessages messages;
    // Pages as full as a report's: what a preview draws of them weighs kB.
    Document doc = numberedPages(2);
    for (Page& page : doc.pages) {
        for (int row = 0; row < 60; ++row) {
            PageItem cell = page.items.first();
            cell.y = static_cast<qint16>(1800 + row * 240);
            cell.text = QStringLiteral("ROW %1 LOT%2 BOX%3").arg(row).arg(row * 7, 6, 10, QLatin1Char('0')).arg(row % 9);
            page.items << cell;
        }
    }
    auto previewOnce = [&] {
        QTimer::singleShot(0, [] {
            QWidget* dialog = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())); }));
            QTest::qWait(20); // shown and drawn
            dialog->close();
        });
        QtReportOutput(messages).preview(doc, nullptr);
    };
    const long kept = test::bytesKeptPerCall(previewOnce);
    EXPECT_LT(kept, 1024) << kept << " bytes kept by each of 100 previews";
}

} // namespace
