// RETURNNOTE: a note's lines in item order with their serial numbers and condition notes under the
// firm's and the customer's blocks, the receiver's signature block, the raiser's record copied
// without its password; the same document from the job's list; a long note over several pages.
// Page 1 and page 2 go to PNGs to look at.

#include "return_fixture.h"

#include "common/printing.h"
#include "jobs/jobs.h"
#include "report/report.h"
#include "support/modal_driver.h"
#include "support/pdf.h"

#include <QFile>
#include <QToolButton>

using namespace returnstest;
using despatch::JOBRENTALRETURNS;
using despatch::RENTALRETURNS;

namespace {

// Every test here prints note 4 of job 7, which has two lines. The layouts, the printer and the
// records behind the blocks on the page are set up together, since the note draws on all of them.
class ReturnPrint : public ReturnsTest {
protected:
    void SetUp() override
    {
        ReturnsTest::SetUp();
        // The layouts are read from the source tree, and TearDown puts the folder back to empty.
        report::setLayoutFolder(TARVIK_SOURCE_DIR "/layouts");
        // PDFReturn needs a PDF printer to be named; without one the register hides the button.
        m.ACROBAT = PdfFilePrinter;
        append("TVKPJ", {{"PROJECTNO", "01"},
                         {"PROJTITLE", "Northfield Drilling Services Ltd"},
                         {"ADDRESS", "Unit 4, Harbour Road\r\nAberdeen AB11 5QN"}});
        append("TVKCUST", {{"CODE", "ABC"}, {"CUSTNAME", "Caledonian Offshore plc"}});
        // The password is filled in so that the blank one expected in the temporary copy shows
        // that it was taken out.
        append("TVKUSER", {{"NAMEREF", "TESTER"}, {"FORENAME", "Tess"}, {"SURNAME", "Ter"}, {"PASSWORD", "SECRET"}});
        addJob(7);
        addReturn(4, 7, "ABC",
                  {{"CUSTREF", "PO 4471"},
                   {"DATERAISED", QDate(2024, 3, 28)},
                   {"RAISEDBY", "TESTER"},
                   {"ADDRESS", "Quay 3\r\nPeterhead"},
                   {"COMMENTS", "Collected by our driver"}});
        // Item 002 is added before 001, so the printed order has to come from the item number. The
        // quote, the ampersand and the angle brackets of the next line must reach the page as they
        // are.
        addReturnLine(4, "002", 7, "002", 1, {{"DESCRIP", "Mud pump 7\" & hoses"}, {"COMMENTS", "Seal worn"}});
        // The serials are padded to 15 characters and end with a line break, and each is expected
        // on the page after its item.
        addReturnLine(4, "001", 7, "001", 2,
                      {{"DESCRIP", "Generator <20kVA>"}, {"SERIALNOS", "GEN-0001       \r\nGEN-0002       \r\n"}});
    }
    void TearDown() override
    {
        report::setLayoutFolder({});
        ReturnsTest::TearDown();
    }
};

TEST_F(ReturnPrint, TheNoteListsWhatCameBackUnderTheFirmAndTheCustomer)
{
    // Declared outside the block so that the text outlives the register and can be compared with
    // the second print.
    QString fromRegister;
    {
        RENTALRETURNS list;
        ASSERT_TRUE(list.goTo(documentNumber(4)));
        // The answer is put ready before the click because the print ends with a message.
        world.messages.answer(platform::Answer::Ok);  // where the PDF went
        support::child<QToolButton>(&list, "PDFReturn")->click();
        const QString file = acrobatFile("RETURNNOTE", documentNumber(4));
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        fromRegister = support::pdfText(file);
        EXPECT_FALSE(support::pdfPagePng(file, 1, Pictures, "RETURNNOTE").isEmpty());
        // Both prints go to the same file name, made from the document and the number. With this
        // one removed, the text read at the end can only come from the second print.
        QFile::remove(file);
    }
    // The strings have to follow one another in this order. The total of 3.00 is the 2 generators
    // plus the 1 pump.
    const QStringList order = {"Drilling Services Ltd",
                               "RETURN NOTE",
                               "00000004",
                               "28/03/2024",
                               "Tess Ter",
                               "Caledonian",
                               "Peterhead",
                               "Generator <20kVA>",
                               "GEN-0001",
                               "GEN-0002",
                               "Mud pump 7\" & hoses",
                               "Condition: Seal worn",
                               "Total items returned",
                               "3.00",
                               "Collected by our driver",
                               "Received by",
                               "Signature"};
    support::expectInOrder(fromRegister, order);
    EXPECT_TRUE(fromRegister.contains("Page 1 of 1"));
    {
        // The print leaves the raiser's record in the temporary folder. The block closes this
        // table again before the second print.
        store::Table raiser = store::Table::open(m.TEMPDIR, "TMPRAISEDBY");
        raiser.top();
        EXPECT_EQ(raiser.text("NAMEREF").trimmed(), "TESTER");
        EXPECT_EQ(raiser.text("PASSWORD").trimmed(), "") << "no password in the temporary folder";
    }

    // The job's list prints the same document.
    datasets::makeWorkTables(jobs::JOBLIST::workTables());
    // This fixture's TearDown does not clear the function, so the test does it itself below.
    jobs::jobDocumentLists().JOBRENTALRETURNS = [] { JOBRENTALRETURNS().exec(); };
    jobs::JOBLIST jobList;
    ASSERT_TRUE(jobList.goTo(documentNumber(7)));
    jobList.redraw();
    support::ModalDriver driver;
    driver.expect<QDialog>("JOBRENTALRETURNS", [this](QDialog* list) {
        // Asked for inside the open list, just before the click that needs it; the reject then
        // closes the list so that the outer click can return.
        world.messages.answer(platform::Answer::Ok);
        support::child<QToolButton>(list, "PDFReturn")->click();
        list->reject();
    });
    EXPECT_TRUE(support::clickButton(&jobList, "RentalReturnNotes"));
    jobs::jobDocumentLists() = {};
    EXPECT_EQ(support::pdfText(acrobatFile("RETURNNOTE", documentNumber(4))), fromRegister);
}

TEST_F(ReturnPrint, ALongNoteRepeatsItsHeadingsAndKeepsTheSignatureBlockWhole)
{
    // Adds items 003 to 060, which makes 60 lines with the two from SetUp. The numbers are padded
    // to three digits to match the stored form.
    for (int item = 3; item <= 60; ++item)
        addReturnLine(4, QString::number(item).rightJustified(3, u'0'), 7, "001", 1,
                      {{"DESCRIP", QString("Drill collar %1").arg(item)}, {"SERIALNOS", QString("DC-%1").arg(item)}});
    RENTALRETURNS list;
    ASSERT_TRUE(list.goTo(documentNumber(4)));
    world.messages.answer(platform::Answer::Ok);
    support::child<QToolButton>(&list, "PDFReturn")->click();
    const QString file = acrobatFile("RETURNNOTE", documentNumber(4));
    const QString text = support::pdfText(file);
    // The pages in the text are split by form feeds. Skipping empty parts drops what a closing one
    // would leave, so the size of the list is the number of pages.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    // This has to stop the test, because page 2 is read by its index on the next line.
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages.at(1).contains("Product No.")) << "the headings again";
    // The total in the footer must agree with the pages counted.
    EXPECT_TRUE(text.contains(QString("Page 2 of %1").arg(pages.size())));
    const QString last = pages.last();
    EXPECT_TRUE(last.contains("Received by") && last.contains("Signature")) << "the block whole on the last page";
    EXPECT_FALSE(support::pdfPagePng(file, 2, Pictures, "RETURNNOTE-page2").isEmpty());
}

}  // namespace
