// Printing a receipt note from the register as RECEIPTNOTE: the firm, the supplier, the order and
// job it receives against, each item with what was ordered, received and its serial numbers, every
// field printed as typed; a note over several pages. Page 1 is rendered to PNG beside the form
// pictures.

#include "receiptfixture.h"

#include "common/files.h"
#include "common/printing.h"
#include "purchasing/receipts.h"
#include "report/report.h"
#include "support/pdf.h"

#include <QFileInfo>
#include <QStandardPaths>

using namespace receipttest;
using purchasing::RECEIPTS;

namespace {

// Every test here prints note 4, set up with two items; a test that needs more adds them before it
// calls printed().
class ReceiptPrint : public ReceiptsTest {
protected:
    void SetUp() override
    {
        ReceiptsTest::SetUp();
        // The PDF is checked through its text, so without the tool there is nothing to compare.
        // The skip leaves SetUp at once and the test body does not run, but TearDown still does.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the PDF";
        support::printToPdfFiles(folder(), TARVIK_SOURCE_DIR "/layouts");
        // The note holds only codes. The printed names come from these rows: RAISEDBY JB becomes
        // Jane Bloggs, and CONTACT AL becomes the contact's full text.
        append("TVKPJ", {{"PROJECTNO", "RIG7"},
                         {"PROJTITLE", "North Sea Well Services Ltd"},
                         {"ADDRESS", "Unit 4, Harbour Road\r\nAberdeen AB11 5QN"}});
        append("TVKUSER", {{"NAMEREF", "JB"}, {"FORENAME", "Jane"}, {"SURNAME", "Bloggs"}});
        // The angle brackets and the ampersand would be lost or changed if the report took field
        // text as markup.
        append("TVKCONT", {{"CTYPE", "SU"}, {"REFNO", "PUMPS"}, {"CODE", "AL"}, {"CONTACT", "Al <Stores> & Co"}});
        addOrder(5, {{"CUSTOMER", "ACME"}, {"JOBNO", number(3)}});
        // Ordered 10 and received 6: two different figures, so the printed 10.00 and 6.00 can each
        // be told apart.
        addOrderItem(5, "001", 10, 6, {{"PRODUCTNO", "GAUGE"}});
        addOrderItem(5, "002", 1, 1, {{"PRODUCTNO", "PUMP-77"}});
        addReceipt(4, 5,
                   {{"CONTACT", "AL"},
                    {"JOBNO", number(3)},
                    {"CUSTOMER", "ACME"},
                    {"RAISEDBY", "JB"},
                    {"SUPPREF", "DN 5521"},
                    {"ADDRESS", "1 Dock Road\r\nHull"}});
        // DESCRIP and SERIALNOS hold several lines each, and the test looks for every line of them
        // by itself.
        addReceiptItem(4, "001", 5, "001", 6,
                       {{"PRODUCTNO", "GAUGE"},
                        {"DESCRIP", "Pressure gauge\r\n0-10 000 psi"},
                        {"SERIALNOS", serials({"SN1001", "SN1002"})},
                        {"COMMENTS", "Invoice Received : 12/03/2024"}});
        addReceiptItem(4, "002", 5, "002", 1, {{"PRODUCTNO", "PUMP-77"}, {"DESCRIP", "Hand pump"}});
    }
    void TearDown() override
    {
        // The layout folder and the current printer are set through free functions and outlive the
        // fixture, so both are put back before the next test.
        report::setLayoutFolder({});
        makePrinterCurrent({});
        ReceiptsTest::TearDown();
    }
    // The file is named from the form and the note's number, which lets the tests find it without
    // asking the register.
    QString pdf() const { return acrobatFile("RECEIPTNOTE", number(4)); }
    // Prints note 4 through the register's own button and returns the text of the PDF. Call it
    // after all rows are added, since the register is opened here and reads what is there.
    QString printed()
    {
        RECEIPTS list;
        EXPECT_TRUE(list.goTo(number(4)));
        // The answer is queued before the click, because the message comes up while the click is
        // still being handled.
        world.messages.answer(platform::Answer::Ok);  // where the PDF went
        EXPECT_TRUE(support::clickButton(&list, "PDFReceipt"));
        EXPECT_EQ(list.currentNumber(), number(4)) << "the printed note stays current";
        EXPECT_TRUE(QFileInfo::exists(pdf()));
        return support::pdfText(pdf());
    }
};

TEST_F(ReceiptPrint, ThePdfHoldsTheNoteItsSupplierAndItsItems)
{
    const QString text = printed();
    // Numbers print at their full eight digits: note 4 as 00000004, order 5 as 00000005 and job 3
    // as 00000003.
    for (const char* expected : {"North Sea Well Services Ltd",
                                 "GOODS RECEIVED NOTE",
                                 "00000004",
                                 "10/03/2024",
                                 "00000005",
                                 "00000003",
                                 "Jane Bloggs",
                                 "Pump Supplies",
                                 "Al <Stores> & Co",
                                 "Hull",
                                 "DN 5521",
                                 "Acme Drilling",
                                 "GAUGE",
                                 "Pressure gauge",
                                 "0-10 000 psi",
                                 "SN1001",
                                 "SN1002",
                                 "10.00",
                                 "6.00",
                                 "Invoice Received : 12/03/2024",
                                 "Hand pump",
                                 "Page 1 of 1"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in:\n" << text.toStdString();
    // Both texts are known to be present by now, so comparing their positions shows that item 001
    // prints before item 002.
    EXPECT_LT(text.indexOf("Pressure gauge"), text.indexOf("Hand pump"));

    // The picture is an extra: without pdftoppm the text checks still count.
    if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
        EXPECT_FALSE(support::pdfPagePng(pdf(), 1, Pictures, "RECEIPTNOTE-page1").isEmpty());
    }
}

TEST_F(ReceiptPrint, ALongNoteRunsOverPagesWithItsHeadings)
{
    // Items 003 to 060 join the two from SetUp, 60 in all. Their order item is blank, so they
    // print without an ordered line behind them.
    for (int i = 3; i <= 60; ++i)
        addReceiptItem(4, QString::number(i).rightJustified(3, u'0'), 5, "", 1,
                       {{"DESCRIP", "Spare part " + QString::number(i)}});
    const QString text = printed();
    EXPECT_TRUE(text.contains("Page 1 of ")) << text.toStdString();
    // This matches any total that begins with 1, so the item count has to keep the note below ten
    // pages.
    EXPECT_FALSE(text.contains("Page 1 of 1"));
    EXPECT_TRUE(text.contains("Spare part 60"));
    // The heading text occurs once for each time the headings are printed, so more than one means
    // they were repeated.
    EXPECT_GT(text.count("Product No."), 1) << "the headings on each page";
    if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
        EXPECT_FALSE(support::pdfPagePng(pdf(), 2, Pictures, "RECEIPTNOTE-page2").isEmpty());
    }
}

}  // namespace
