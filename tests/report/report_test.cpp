#include "report/report.h"
#include "store/failure.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

class Report : public testing::Test {
protected:
    void SetUp() override { report::setLayoutFolder(TARVIK_SOURCE_DIR "/tests/report/data"); }
    void TearDown() override { report::setLayoutFolder({}); }

    // Two lines, and text that HTML would take for markup.
    report::Document note{"TESTNOTE",
                          {{"CODE", "DN004211"}, {"CLIENT", "Smith & Sons <North>"}, {"PAID", true}},
                          {{{"ITEMNO", "0001"}, {"DESCRIPT", "Level staff 5m"}, {"TOTALCOST", "12.50"}},
                           {{"ITEMNO", "0002"}, {"DESCRIPT", "Tripod"}, {"TOTALCOST", "1,250.00"}}}};
};

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(Report, PdfHoldsTheHeaderAndEveryLine)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath("DN004211.pdf");

    report::toPdf(note, pdf);

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        // Without the PDF reader, look at the page text the PDF was painted from.
        const QString html = report::html(note);
        for (const char* expected : {"DN004211", "Smith &amp; Sons &lt;North&gt;", "Level staff 5m", "1,250.00",
                                     "Paid in full"})
            EXPECT_TRUE(html.contains(expected)) << expected;
        return;
    }
    EXPECT_TRUE(run("pdfinfo", {pdf}).contains("(A4)"));
    // Compatibility form: the layout's font sets "ff" as one ligature glyph.
    const QString text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
    for (const char* expected : {"Note DN004211", "Customer: Smith & Sons <North>", "0001", "Level staff 5m", "12.50",
                                 "0002", "Tripod", "1,250.00", "Paid in full"})
        EXPECT_TRUE(text.contains(expected)) << expected << " not in:\n" << text.toStdString();
}

TEST_F(Report, LogicalFalseLeavesItsSectionOut)
{
    note.header["PAID"] = false;
    EXPECT_FALSE(report::html(note).contains("Paid in full"));
}

struct FailureCase {
    const char* name;
    std::function<void(const report::Document&)> print;
    QString layout;
    QString natureStart;
    int number;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class ReportFailure : public Report, public testing::WithParamInterface<FailureCase> {};

TEST_P(ReportFailure, RaisesAFailureTheGeneralPolicyTellsApart)
{
    const FailureCase& c = GetParam();
    note.layout = c.layout;
    try {
        c.print(note);
        ADD_FAILURE() << "no failure raised";
    } catch (const tarvik::Failure& failure) {
        EXPECT_TRUE(failure.nature().startsWith(c.natureStart)) << failure.nature().toStdString();
        EXPECT_EQ(failure.number(), c.number);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportFailure,
    testing::Values(
        FailureCase{"MissingLayout", [](const report::Document& d) { report::toPdf(d, QDir::tempPath() + "/x.pdf"); },
                    "NOSUCHLAYOUT", "File '", tarvik::errors::FileNotFound},
        FailureCase{"BrokenLayout", [](const report::Document& d) { report::html(d); }, "BROKEN", "Layout 'BROKEN'",
                    tarvik::errors::FileNotFound},
        FailureCase{"AbsentPrinter", [](const report::Document& d) { report::toPrinter(d, "No Such Printer 7"); },
                    "TESTNOTE", "Error accessing printer", tarvik::errors::PrinterFailure},
        FailureCase{"PdfThatCannotBeWritten",
                    [](const report::Document& d) { report::toPdf(d, "/nonexistent-folder/TESTNOTE.pdf"); },
                    "TESTNOTE", "Error accessing printer", tarvik::errors::PrinterFailure}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(Report, PreviewOpensMaximisedWithThePagesPainted)
{
    support::ModalDriver driver;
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
        window->reject();
    });

    report::preview(note);

    EXPECT_EQ(driver.pending(), 0u);
}

}  // namespace
