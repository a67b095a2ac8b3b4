/*
 * Renders small documents through the report functions as HTML, PDF, printer output and preview,
 * and checks what comes out. A fixture points the layout folder at the test data and holds a
 * two-line note that tests alter before rendering it. PDFs are read back with command-line tools;
 * where the text reader is not installed, one test looks at the HTML instead and another is
 * skipped. Failures run as a table of cases, where a callable prints the note under the case's
 * layout name and the caught failure is compared by number and by the start of its text.
 */
#include "report/report.h"
#include "store/failure.h"
#include "support/modal_driver.h"
#include "support/pdf.h"
#include "support/widgets.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// gtest builds a new fixture object for each test, so a test may change note freely without the
// next one seeing it.
class Report : public testing::Test {
protected:
    // TARVIK_SOURCE_DIR has to be a string literal, since it is joined to the path by placing the
    // two side by side.
    void SetUp() override { report::setLayoutFolder(TARVIK_SOURCE_DIR "/tests/report/data"); }
    // The layout folder is held outside the fixture object, so without this reset it would still
    // be set for whatever test runs next in the same program.
    void TearDown() override { report::setLayoutFolder({}); }

    // Two lines, and text that HTML would take for markup.
    report::Document note{"TESTNOTE",
                          {{"CODE", "DN004211"}, {"CLIENT", "Smith & Sons <North>"}, {"PAID", true}},
                          {{{"ITEMNO", "0001"}, {"DESCRIPT", "Level staff 5m"}, {"TOTALCOST", "12.50"}},
                           {{"ITEMNO", "0002"}, {"DESCRIPT", "Tripod"}, {"TOTALCOST", "1,250.00"}}}};
};

TEST_F(Report, PdfHoldsTheHeaderAndEveryLine)
{
    // The folder and its PDF are deleted when this object goes out of scope. It is declared before
    // the QFile, so the file is closed first.
    QTemporaryDir folder;
    const QString pdf = folder.filePath("DN004211.pdf");

    report::toPdf(note, pdf);

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        // Without the PDF reader, look at the page text the PDF was painted from.
        const QString html = report::html(note);
        // These are the escaped forms: the customer's "&" must stand in the page text as "&amp;"
        // and "<North>" as "&lt;North&gt;".
        for (const char* expected :
             {"DN004211", "Smith &amp; Sons &lt;North&gt;", "Level staff 5m", "1,250.00", "Paid in full"})
            EXPECT_TRUE(html.contains(expected)) << expected;
        return;
    }
    EXPECT_TRUE(support::runTool("pdfinfo", {pdf}).contains("(A4)"));
    // Compatibility form: the layout's font sets "ff" as one ligature glyph.
    const QString text = support::pdfText(pdf).normalized(QString::NormalizationForm_KC);
    // In the painted PDF the same customer reads as plain characters again. "Paid in full" is
    // expected because PAID is true in the note.
    for (const char* expected : {"Note DN004211", "Customer: Smith & Sons <North>", "0001", "Level staff 5m", "12.50",
                                 "0002", "Tripod", "1,250.00", "Paid in full"})
        EXPECT_TRUE(text.contains(expected)) << expected << " not in:\n" << text.toStdString();
}

TEST_F(Report, LogicalFalseLeavesItsSectionOut)
{
    // The PDF test finds "Paid in full" with PAID true, so its absence here comes from this one
    // flag.
    note.header["PAID"] = false;
    EXPECT_FALSE(report::html(note).contains("Paid in full"));
}

TEST_F(Report, RowsOfTheHeaderAreASectionOfTheirOwn)
{
    // A header value may itself be a list of maps, and the layout's section is then repeated for
    // each map: the S row gives "Tax S: 17.50". The second band contains markup characters to show
    // that fields inside such rows are escaped too.
    note.header["TAXES"] =
        QVariantList{QVariantMap{{"BAND", "S"}, {"AMOUNT", "17.50"}}, QVariantMap{{"BAND", "<Z>"}, {"AMOUNT", "0.00"}}};
    const QString html = report::html(note);
    EXPECT_TRUE(html.contains("Tax S: 17.50"));
    EXPECT_TRUE(html.contains("Tax &lt;Z&gt;: 0.00")) << "escaped like every field";
}

struct FailureCase {
    const char* name;
    std::function<void(const report::Document&)> print;
    QString layout;
    // Just the beginning is compared, so the rest of the message may hold details such as a file
    // name.
    QString natureStart;
    int number;
};

// gtest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it the parameter would be shown as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// Report is already a testing::Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class ReportFailure : public Report, public testing::WithParamInterface<FailureCase> {};

TEST_P(ReportFailure, RaisesAFailureTheGeneralPolicyTellsApart)
{
    const FailureCase& c = GetParam();
    note.layout = c.layout;
    try {
        c.print(note);
        // Reached when print returns normally. An exception of another type is not caught here,
        // and gtest reports it as a failure of the test.
        ADD_FAILURE() << "no failure raised";
    } catch (const tarvik::Failure& failure) {
        EXPECT_TRUE(failure.nature().startsWith(c.natureStart)) << failure.nature().toStdString();
        EXPECT_EQ(failure.number(), c.number);
    }
}

// The two layout cases share the number FileNotFound, so the start of the nature is what separates
// a missing layout from a broken one. A PDF that cannot be written is expected to look the same as
// an absent printer, in both number and nature.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportFailure,
    testing::Values(FailureCase{"MissingLayout",
                                [](const report::Document& d) { report::toPdf(d, QDir::tempPath() + "/x.pdf"); },
                                "NOSUCHLAYOUT", "File '", tarvik::errors::FileNotFound},
                    FailureCase{"BrokenLayout", [](const report::Document& d) { report::html(d); }, "BROKEN",
                                "Layout 'BROKEN'", tarvik::errors::FileNotFound},
                    FailureCase{"AbsentPrinter",
                                [](const report::Document& d) { report::toPrinter(d, "No Such Printer 7"); },
                                "TESTNOTE", "Error accessing printer", tarvik::errors::PrinterFailure},
                    FailureCase{"PdfThatCannotBeWritten",
                                [](const report::Document& d) { report::toPdf(d, "/nonexistent-folder/TESTNOTE.pdf"); },
                                "TESTNOTE", "Error accessing printer", tarvik::errors::PrinterFailure}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The text of each page of a PDF, through the PDF reader.
QStringList pdfPages(const QString& pdf, int count)
{
    // The PDF reader counts pages from 1, while the returned list is indexed from 0.
    QStringList pages;
    for (int page = 1; page <= count; ++page)
        pages.append(support::pdfText(pdf, page));
    return pages;
}

report::Document longNote(int lines)
{
    report::Document note{"LONGNOTE", {{"CODE", "DN000001"}}, {}, {}};
    for (int i = 1; i <= lines; ++i)
        note.lines.append(
            {{"ITEMNO", QString::number(i).rightJustified(3, u'0')}, {"DESCRIPT", "Line " + QString::number(i)}});
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    QByteArray png;
    // The buffer writes straight into png, so after save that array holds a complete encoded PNG,
    // which is the form stored under "LOGO".
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    note.pictures.insert("LOGO", png);
    return note;
}

// A document of several pages: headings on every page, numbered pages, each page after the first
// headed by the layout's title, and the totals never cut.
TEST_F(Report, LongDocumentsRepeatHeadingsNumberPagesAndKeepTheTotalsWhole)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "no PDF reader";
    QTemporaryDir folder;
    // Line counts around a page's end, so that the totals fall across a break for one of them.
    for (int lines = 50; lines <= 80; lines += 2) {
        SCOPED_TRACE(lines);
        const report::Document note = longNote(lines);
        const QString pdf = folder.filePath(QString("LONG%1.pdf").arg(lines));
        report::toPdf(note, pdf);
        // The count decides how many pages are read back and what "Page 1 of n" must say, so it
        // has to agree with the PDF. At least two pages are required, or no break would be tested.
        const int count = report::pageCount(note);
        ASSERT_GE(count, 2);
        const QStringList pages = pdfPages(pdf, count);
        // -1 stands for not found; it can never equal count - 1 below, so missing totals fail as
        // well as misplaced ones.
        int totalsFirst = -1, totalsLast = -1;
        for (int page = 0; page < count; ++page) {
            EXPECT_TRUE(pages[page].contains(QString("Page %1 of %2").arg(page + 1).arg(count))) << page;
            // Headings are demanded just where lines are printed, because the last page may hold
            // nothing but the totals.
            if (pages[page].contains("Line "))
                EXPECT_TRUE(pages[page].contains("Description")) << "headings on page " << page + 1;
            // Comparing two truth values checks both directions: the title must be on later pages
            // and must not be on the first.
            EXPECT_EQ(pages[page].contains("Continued: Note DN000001"), page > 0) << "page " << page + 1;
            if (pages[page].contains("Totals open here"))
                totalsFirst = page;
            if (pages[page].contains("Totals end here"))
                totalsLast = page;
        }
        // With both the opening and the closing text on the last page, the block has not been cut
        // by a page break.
        EXPECT_EQ(totalsFirst, count - 1);
        EXPECT_EQ(totalsLast, count - 1);
        EXPECT_TRUE(pages.join("").contains(QString("Line %1").arg(lines)));
    }
    // pdftoppm takes this as a prefix and adds the page number, hence "long-1.png" in the copy
    // below.
    const QString png = folder.filePath("long");
    support::runTool("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", folder.filePath("LONG80.pdf"), png});
    QFile::copy(png + "-1.png", QDir::tempPath() + "/tarvik-forms/LONGNOTE-page1.png");
}

TEST_F(Report, PreviewOpensMaximisedWithThePagesPainted)
{
    support::ModalDriver driver;
    // The preview blocks until its window closes, so these checks are registered beforehand and
    // run while it is open.
    driver.expect<QPrintPreviewDialog>("ReportPreview", [](QPrintPreviewDialog* window) {
        EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
        // The platform applies the state a moment after the window shows.
        EXPECT_TRUE(QTest::qWaitFor(
            [window] { return window->width() > window->screen()->availableGeometry().width() * 9 / 10; }));
        auto* pages = support::child<QPrintPreviewWidget>(window, {});
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->pageCount(), 1);
        const QString picture = support::grabPng(window, QDir::tempPath() + "/tarvik-forms", "report-preview");
        EXPECT_FALSE(QImage(picture).isNull());
        // Closes the window, which lets the preview call below return.
        window->reject();
    });

    report::preview(note);

    // Shows that the handler really ran; otherwise its checks would be skipped unnoticed.
    EXPECT_EQ(driver.pending(), 0u);
}

}  // namespace
