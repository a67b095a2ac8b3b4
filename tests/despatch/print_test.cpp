// DESPATCHNOTE: the firm's block, the customer's invoice address beside the delivery address,
// lines in item order with their serial numbers one to a line, the data set's despatch narrative
// and, for goods in free circulation, its notes, the receiver's signature block; every field
// escaped; never another note's lines; the same document from the job's list; a long note over
// several pages with its headings again. Page 1 and page 2 go to PNGs to look at.

#include "fixture.h"

#include "common/printing.h"
#include "jobs/jobs.h"
#include "support/modal_driver.h"
#include "support/pdf.h"

#include <QFile>
#include <QToolButton>

using namespace despatchtest;
using despatch::DESPATCHES;
using despatch::JOBDESPATCHES;

namespace {

const QString Pictures = QStringLiteral("/tmp/tarvik-despatch");

class DespatchPrint : public DespatchTest {
protected:
    void SetUp() override
    {
        DespatchTest::SetUp();
        // With this printer chosen, the PDF button leaves a file that printed() can read back.
        m.ACROBAT = PdfFilePrinter;
        append("TVKPJ", {{"PROJECTNO", "01"},
                         {"PROJTITLE", "Northfield Drilling Services Ltd"},
                         {"ADDRESS", "Unit 4, Harbour Road\r\nAberdeen AB11 5QN"}});
        append("TVKPM", {{"DESIGNATOR", "0"}, {"CODE", "VT"}, {"DESCRIP", "GB 123 4567 89"}});
        append("TVKCUST", {{"CODE", "ABC"},
                           {"CUSTNAME", "Caledonian Offshore plc"},
                           {"INVADDRESS", "Accounts Dept\r\n9 Union Street\r\nGlasgow"}});
        // The password is there to be looked for later: the raiser's row is copied to a temporary
        // table for the print, and the password must not go with it.
        append("TVKUSER", {{"NAMEREF", "TESTER"}, {"FORENAME", "Tess"}, {"SURNAME", "Ter"}, {"PASSWORD", "SECRET"}});
        append("TVKPM", {{"DESIGNATOR", "0"}, {"CODE", "DE"}, {"PARAMTEXT1", "Check all items on arrival"}});
        // The ampersand and the angle brackets would be taken for markup if the field were not
        // escaped, and <T2L> would vanish from the page as an unknown tag.
        append("TVKPM", {{"DESIGNATOR", "0"}, {"CODE", "FC"}, {"PARAMTEXT1", "EU goods & <T2L> held"}});
        addJob(7, {{"CUSTOMER", "ABC"}});
        addNote(4, {{"JOBNO", documentNumber(7)},
                    {"CUSTOMER", "ABC"},
                    {"CUSTREF", "PO 4471"},
                    {"DATERAISED", QDate(2024, 3, 28)},
                    {"RAISEDBY", "TESTER"},
                    {"ADDRESS", "Quay 3\r\nPeterhead"},
                    {"WELL", "NORTH 3"},
                    {"CFIELD", "FORTIES"},
                    {"COMMENTS", "Deliver before noon"},
                    {"FREECIRC", true}});
        const store::Values served{{"JOBNO", documentNumber(7)}, {"JOBITEMNO", "001"}};
        // The lines are added out of order, rental first and sale 002 before sale 001, so the
        // printed order has to come from the item type and number. The serial numbers carry
        // trailing blanks and a final line break, as padded text would.
        addNoteLine(4, RentalItems, "001",
                    {{"PRODUCTNO", "GEN20"},
                     {"DESCRIP", "Generator <20kVA>"},
                     {"QTY", n(2)},
                     {"SERIALNOS", "GEN-0001       \r\nGEN-0002       \r\n"}});
        addNoteLine(4, SaleItems, "002", {{"PRODUCTNO", "HOSE"}, {"DESCRIP", "Hose 7\" & clamps"}, {"QTY", n(3)}});
        addNoteLine(4, SaleItems, "001",
                    {{"PRODUCTNO", "PUMP"}, {"DESCRIP", "Mud pump"}, {"COMMENTS", "Spare seals inside"}});
        // Same job, same customer and the same item number as a line of note 4, so only the
        // despatch number keeps this line off the other note's print.
        addNote(5, {{"JOBNO", documentNumber(7)}, {"CUSTOMER", "ABC"}});
        addNoteLine(5, SaleItems, "001", {{"PRODUCTNO", "OTHERNOTE"}, {"DESCRIP", "Not on note 4"}});
    }

    // The current note's PDF, from the list's PDF button.
    static QString printed(QWidget* list, bool keep = false)
    {
        // The list must already stand on note 4, whose file name is read below, and the caller
        // must have queued the answer to the closing message, which appears during this click. The
        // file is removed after reading unless `keep` is set, so a later call cannot pick up an
        // old print by mistake.
        support::child<QToolButton>(list, "PDFDespatch")->click();
        const QString file = acrobatFile("DESPATCHNOTE", documentNumber(4));
        const QString text = support::pdfText(file);
        if (!keep)
            QFile::remove(file);
        return text;
    }
};

TEST_F(DespatchPrint, TheNoteListsWhatGoesOutUnderTheFirmAndTheCustomer)
{
    QString fromRegister;
    {
        DESPATCHES list;
        ASSERT_TRUE(list.goTo(documentNumber(4)));
        world.messages.answer(platform::Answer::Ok);  // where the PDF went
        // Kept, because the page picture below is made from the same file.
        fromRegister = printed(&list, true);
        EXPECT_FALSE(
            support::pdfPagePng(acrobatFile("DESPATCHNOTE", documentNumber(4)), 1, Pictures, "DESPATCHNOTE").isEmpty());
    }
    // The order is that of the page from top to bottom. Some entries are derived: the user code
    // TESTER prints as "Tess Ter", the date as 28/03/2024, and sale item 001 (PUMP) comes before
    // 002 (HOSE) although it was added later.
    const QStringList order = {"Drilling Services Ltd",
                               "DESPATCH NOTE",
                               "00000004",
                               "28/03/2024",
                               "PO 4471",
                               "Tess Ter",
                               "Caledonian",
                               "Peterhead",
                               "NORTH 3",
                               "Sale Items",
                               "PUMP",
                               "Spare seals inside",
                               "HOSE",
                               "Hose 7\" & clamps",
                               "Rental Items",
                               "Generator <20kVA>",
                               "GEN-0001",
                               "GEN-0002",
                               "Deliver before noon",
                               "Check all items on arrival",
                               "Goods in Free Circulation",
                               "EU goods & <T2L> held",
                               "Received in good order",
                               "Signature"};
    support::expectInOrder(fromRegister, order);
    EXPECT_TRUE(fromRegister.contains("VAT No. GB 123 4567 89"));
    EXPECT_TRUE(fromRegister.contains("9 Union Street")) << "the invoice address beside the delivery address";
    EXPECT_FALSE(fromRegister.contains("Not on note 4")) << "never another note's lines";
    EXPECT_TRUE(fromRegister.contains("Page 1 of 1"));
    {
        // The temporary table is still there after the list has closed, so what the print left
        // behind can be read.
        store::Table raiser = store::Table::open(m.TEMPDIR, "TMPRAISEDBY");
        raiser.top();
        EXPECT_EQ(raiser.text("NAMEREF").trimmed(), "TESTER");
        EXPECT_EQ(raiser.text("PASSWORD").trimmed(), "") << "no password in the temporary folder";
    }

    // Not in free circulation: neither the caption nor its notes.
    store::Table notes = open("TVKDESP");
    notes.setOrder("TVKDESP1");
    ASSERT_TRUE(notes.seek(documentNumber(4)));
    // Changed in the table before a new list is opened, so the second print reads the new value.
    // The general narrative has to stay; only the free circulation part goes.
    notes.put("FREECIRC", false);
    {
        DESPATCHES list;
        ASSERT_TRUE(list.goTo(documentNumber(4)));
        world.messages.answer(platform::Answer::Ok);
        const QString shown = printed(&list);
        EXPECT_FALSE(shown.contains("Free Circulation"));
        EXPECT_FALSE(shown.contains("T2L"));
        EXPECT_TRUE(shown.contains("Check all items on arrival"));
    }
    // Put back, because the print from the job's list is compared with the first one word for
    // word.
    notes.put("FREECIRC", true);

    // The job's list prints the same document.
    datasets::makeWorkTables(jobs::JOBLIST::workTables());
    jobs::jobDocumentLists().JOBDESPATCHES = [] { JOBDESPATCHES().exec(); };
    jobs::JOBLIST jobList;
    ASSERT_TRUE(jobList.goTo(documentNumber(7)));
    jobList.redraw();
    QString fromJob;
    support::ModalDriver driver;
    // Capturing by reference is sound here: the handler runs inside the click below, while these
    // locals are alive. `fromJob` is filled before the click returns.
    driver.expect<QDialog>("JOBDESPATCHES", [&](QDialog* list) {
        auto* despatches = static_cast<JOBDESPATCHES*>(list);
        EXPECT_TRUE(despatches->goTo(documentNumber(4)));
        world.messages.answer(platform::Answer::Ok);
        fromJob = printed(list);
        list->reject();
    });
    EXPECT_TRUE(support::clickButton(&jobList, "DespatchNotes"));
    jobs::jobDocumentLists() = {};
    // The whole text is compared, so any difference in lines, order or page count between the two
    // routes shows up.
    EXPECT_EQ(fromJob, fromRegister);
}

TEST_F(DespatchPrint, ALongNoteRepeatsItsHeadingsAndKeepsTheSignatureBlockWhole)
{
    // Adds 58 sale lines to the two already there. The numbers are padded to three digits (3
    // becomes "003") because item numbers are text: unpadded, "10" would sort before "3".
    for (int item = 3; item <= 60; ++item)
        addNoteLine(4, SaleItems, QString::number(item).rightJustified(3, u'0'),
                    {{"DESCRIP", QString("Drill collar %1").arg(item)}, {"SERIALNOS", QString("DC-%1").arg(item)}});
    DESPATCHES list;
    ASSERT_TRUE(list.goTo(documentNumber(4)));
    world.messages.answer(platform::Answer::Ok);
    const QString text = printed(&list, true);
    // The extracted text has a form feed between pages. Empty parts are skipped so that a feed
    // after the last page does not count as a page of its own.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    // An assertion that stops the test, because the second page is indexed next.
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages.at(1).contains("Product No.")) << "the headings again";
    EXPECT_TRUE(text.contains(QString("Page 2 of %1").arg(pages.size())));
    const QString last = pages.last();
    // Finding both ends of the block on one page shows that no page break fell between them.
    EXPECT_TRUE(last.contains("Received in good order") && last.contains("Signature"))
        << "the block whole on the last page";
    EXPECT_FALSE(support::pdfPagePng(acrobatFile("DESPATCHNOTE", documentNumber(4)), 2, Pictures, "DESPATCHNOTE-page2")
                     .isEmpty());
}

}  // namespace
