// The work order: the job's lines in key order under the firm's and the customer's blocks, to the
// preview, and to the PDF printer (page 1 rendered to a PNG to look at); no PDF printer chosen
// prints nothing and says so.

#include "fixture.h"

#include "common/printing.h"
#include "report/report.h"
#include "support/modal_driver.h"
#include "support/pdf.h"
#include "support/widgets.h"

#include <QFile>
#include <QPrintPreviewDialog>
#include <QToolButton>

using namespace jobstest;
using jobs::JOBLIST;

namespace {

class WorkOrderTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        // The layouts are read from the source tree. The folder is a setting outside the fixture,
        // so TearDown clears it again for the tests that follow.
        report::setLayoutFolder(TARVIK_SOURCE_DIR "/layouts");
        open("TVKPJ").append({{"PROJECTNO", "01"},
                              {"PROJTITLE", "Northfield Drilling Services Ltd"},
                              {"ADDRESS", "Unit 4, Harbour Road\r\nAberdeen AB11 5QN"}});
        open("TVKCUST").append({{"CODE", "ABC"}, {"CUSTNAME", "Caledonian Offshore plc"}});
        addJob(12, "ABC",
               {{"CUSTREF", "PO 4471"}, {"WELL", "Brae A-12"}, {"CFIELD", "Brae"}, {"COMMENTS", "Deliver to quay 3"}});
        // Lines go in against key order, the rental before the sales and 003 before 001, so a work
        // order that followed the records would show it. The quotes, ampersand, angle brackets and
        // line break check that such text reaches the paper unchanged.
        addLine(12, "BRE", "002", 2, 0, {{"DESCRIP", "Mud pump 7\" & hoses"}, {"MOBNOTES", "Crane needed"}});
        addLine(12, "ASA", "003", 4, 1, {{"DESCRIP", "Drill <bit> 8.5\"\r\nsecond line"}});
        addLine(12, "ASA", "001", 5, 5, {{"DESCRIP", "Casing centralisers"}});
        // Job 13 has no lines and serves the empty work order. As the highest number it is also
        // where the register opens, so tests of job 12 have to go there first.
        addJob(13, "ABC");
    }
    void TearDown() override
    {
        report::setLayoutFolder({});
        JobsTest::TearDown();
    }
};

TEST_F(WorkOrderTest, ThePdfListsTheLinesInKeyOrderUnderTheFirmAndTheCustomer)
{
    // Set before the register opens: with a PDF printer named, the PDF button is shown.
    m.ACROBAT = PdfFilePrinter;
    JOBLIST list;
    ASSERT_TRUE(list.goTo(jobNo(12)));
    auto* pdf = support::child<QToolButton>(&list, "PDFJob");
    EXPECT_TRUE(pdf->isVisibleTo(&list));
    world.messages.answer(platform::Answer::Ok);  // where the PDF went
    pdf->click();
    const QString file = acrobatFile("WORKORDER", jobNo(12));
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_EQ(list.currentNumber(), jobNo(12));

    const QString text = support::pdfText(file);
    // Sales come before rentals and 001 before 003, the reverse of how they were added. The drill
    // bit's second line follows its first, so text after a line break is printed too.
    const QStringList order = {
        "Drilling Services Ltd", "WORK ORDER",        "Caledonian",         "Brae A-12",    "Sale Items",
        "Casing centralisers",   "Drill <bit> 8.5\"", "second line",        "Rental Items", "Mud pump 7\" & hoses",
        "Crane needed",          "Deliver to quay 3", "Work carried out by"};
    support::expectInOrder(text, order);
    EXPECT_TRUE(text.contains("Page 1 of 1"));
    EXPECT_FALSE(support::pdfPagePng(file, 1, Pictures, "WORKORDER").isEmpty());
}

TEST_F(WorkOrderTest, DatesWholeTheStatusByItsNameAndTheFirmsNumbers)
{
    // Codes VT and CO under designator 0 hold the firm's VAT and company numbers, as the printed
    // captions below show.
    open("TVKPM").append({{"DESIGNATOR", "0"}, {"CODE", "VT"}, {"DESCRIP", "GB 123 4567 89"}});
    open("TVKPM").append({{"DESIGNATOR", "0"}, {"CODE", "CO"}, {"DESCRIP", "SC654321"}});
    // The days 15, 24 and 30 lie above 12, so a printout with day and month swapped could not
    // pass.
    addJob(14, "ABC", {{"DATERAISED", QDate(2027, 1, 15)}, {"DATEREQD", QDate(2027, 12, 24)}, {"STATUS", "INIT"}});
    addLine(14, "ASA", "001", 1, 0, {{"DATEREQD", QDate(2027, 11, 30)}});
    m.ACROBAT = PdfFilePrinter;
    JOBLIST list;
    ASSERT_TRUE(list.goTo(jobNo(14)));
    list.redraw();
    world.messages.answer(platform::Answer::Ok);
    list.print("ACROBAT");
    const QString text = support::pdfText(acrobatFile("WORKORDER", jobNo(14)));
    for (const char* whole : {"15/01/2027", "24/12/2027", "30/11/2027", "Initiated", "VAT Reg. No. GB 123 4567 89",
                              "Company Reg. No. SC654321"})
        EXPECT_TRUE(text.contains(whole)) << whole << " in:\n" << text.toStdString();
    EXPECT_FALSE(text.contains("INIT\n")) << "the status by its name, not its code";
}

TEST_F(WorkOrderTest, AJobWithoutLinesPrintsNone)
{
    m.ACROBAT = PdfFilePrinter;
    JOBLIST list;
    ASSERT_TRUE(list.goTo(jobNo(13)));
    list.redraw();
    world.messages.answer(platform::Answer::Ok);
    support::child<QToolButton>(&list, "PDFJob")->click();
    const QString text = support::pdfText(acrobatFile("WORKORDER", jobNo(13)));
    // A job without lines prints this sentence, and the heading of the sale lines is left out with
    // them.
    EXPECT_TRUE(text.contains("No items on this work order.")) << text.toStdString();
    EXPECT_FALSE(text.contains("Sale Items"));
}

TEST_F(WorkOrderTest, ThePreviewOpensOnTheJob)
{
    JOBLIST list;
    ASSERT_TRUE(list.goTo(jobNo(12)));
    support::ModalDriver driver;
    // The preview is modal: click() does not return until the callback closes the window, so the
    // callback must be in place first.
    driver.expect<QPrintPreviewDialog>("ReportPreview", [](QPrintPreviewDialog* window) {
        support::grabPng(window, Pictures, "WORKORDER-preview");
        window->reject();
    });
    support::child<QToolButton>(&list, "PreviewJob")->click();
    EXPECT_EQ(list.currentNumber(), jobNo(12));
}

TEST_F(WorkOrderTest, NoPdfPrinterChosenPrintsNothingAndSaysSo)
{
    JOBLIST list;
    ASSERT_TRUE(list.goTo(jobNo(12)));
    world.printers.answer({});  // the printer dialog cancelled
    world.messages.answer(platform::Answer::Ok);
    list.print("ACROBAT");
    EXPECT_EQ(lastMessage(), "Problem: No PDF printer chosen - nothing printed");
    EXPECT_FALSE(QFile::exists(acrobatFile("WORKORDER", jobNo(12))));
    // A cancelled choice must not be stored as the PDF printer.
    EXPECT_TRUE(m.ACROBAT.isEmpty());
}

}  // namespace
