// Printing a quotation from the register as QUOTATION: to the PDF printer, the printer and the
// preview; what the PDF holds (sale items, then rental items, totals, validity, raised and approved
// by), fields printed as typed, Hide Totals, a long quotation over pages, and PDF output without a
// PDF printer. Page 1 is rendered to PNG beside the form pictures.

#include "fixture.h"

#include "common/files.h"
#include "common/printing.h"
#include "quotations/quoteprint.h"
#include "report/report.h"
#include "support/modal_driver.h"
#include "support/pdf.h"
#include "support/pictures.h"
#include "support/widgets.h"

#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>

using namespace quotationstest;
using quotations::QUOTATIONS;
using store::Decimal;

namespace {

// Takes the amount as text, so that a rate such as "1.500" reaches the decimal type without
// passing through binary floating point.
Decimal money(const char* amount) { return Decimal::fromString(QString(amount)); }

// The tests share one set of data: quotation 1, priced in USD at a rate of 1.500, and quotation 2
// without items. SetUp fills the tables and directs PDF output to files, a test may then change
// quotation 1 through its own table, and printed() opens the register, clicks a button and reads
// the PDF back as text. Such changes have to come before printed(), which opens the register and
// prints in one go.
class PrintTest : public QuotationsTest {
protected:
    void SetUp() override
    {
        QuotationsTest::SetUp();
        // The skip returns from SetUp, so none of the data below is written and the test body does
        // not run. TearDown still runs, which is why the base SetUp has to come before this check.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the PDF";
        support::printToPdfFiles(folder(), TARVIK_SOURCE_DIR "/layouts");

        open("TVKPJ").append({{"PROJECTNO", "RIG7"},
                              {"PROJTITLE", "North Sea Well Services Ltd"},
                              {"ADDRESS", "Unit 4, Harbour Road\r\nAberdeen AB11 5QN\r\nTel 01224 000000"},
                              {"LOGO", support::picture("NSWS", {240, 80}, QColor(31, 59, 92))}});
        store::Table users = open("TVKUSER");
        users.append({{"NAMEREF", "JB"},
                      {"PASSWORD", "SECRET"},
                      {"FORENAME", "Jane"},
                      {"SURNAME", "Bloggs"},
                      {"POSITION", "Sales Engineer"},
                      {"SIGNATURE", support::picture("J Bloggs", {200, 60}, Qt::darkBlue)}});
        users.append({{"NAMEREF", "AS"},
                      {"FORENAME", "Alan"},
                      {"SURNAME", "Signer"},
                      {"POSITION", "Operations Manager"},
                      {"SIGNATURE", support::picture("A Signer", {200, 60}, Qt::darkGreen)}});
        // The name consists of markup characters. If the print took fields as rich text, the tag
        // would vanish and the search for the name as typed would fail.
        open("TVKCUST").append({{"CODE", "ABC"}, {"CUSTNAME", "<b>&\""}});
        open("TVKPM").append({{"DESIGNATOR", "0"}, {"CODE", "VT"}, {"DESCRIP", "GB 123 4567 89"}});
        open("TVKPM").append({{"DESIGNATOR", "0"}, {"CODE", "CO"}, {"DESCRIP", "SC654321"}});
        open("TVKCONT").append({{"CTYPE", "CU"}, {"REFNO", "ABC"}, {"CODE", "JIM"}, {"CONTACT", "Jim Reid"}});

        // VALIDTO is stored as well as VALIDDAYS and has to agree with it: 1 March plus 30 days is
        // 31 March, and the validity sentence is expected to show both.
        addQuote(1, "ABC",
                 {{"CONTACT", "JIM"},
                  {"CUSTREF", "PO 4471"},
                  {"ADDRESS", "1 Quay\r\nMontrose"},
                  {"WELL", "NS-14"},
                  {"CFIELD", "Forties"},
                  {"RAISEDBY", "JB"},
                  {"DATERAISED", QDate(2024, 3, 1)},
                  {"VALIDDAYS", Decimal(30)},
                  {"VALIDTO", QDate(2024, 3, 31)},
                  {"CURRENCY", "USD"},
                  {"RATE", money("1.500")},
                  {"COMMENTS", "Prices exclude VAT"}});
        // Written out of order: the print takes them in item order, sale items first.
        item(1, "BRE", "001", "Pressure gauge hire", "150.00", "4", false,
             {{"MOBCOST", money("40.00")}, {"MOBNOTES", "'Per Day'\r\nDelivery"}, {"RENTNOTES", "Minimum 3 days"}});
        item(1, "ASA", "002", "Calibration report", "100.00", "1", true);
        item(1, "ASA", "001", "Hydraulic pump\r\n10 000 psi", "250.00", "4", false);
        // The register opens on the highest number, so this quotation makes printed() go to number
        // 1 explicitly and gives the preview test one to open on.
        addQuote(2, "ABC");
    }
    void TearDown() override
    {
        // The layout folder and the current printer are not members of the fixture, so they are
        // put back here rather than left for the next test.
        report::setLayoutFolder({});
        makePrinterCurrent({});
        QuotationsTest::TearDown();
    }

    // With `totalPrice` the unit cost is already the price of the whole line and the quantity is
    // not multiplied in. Without it 250.00 times 4 is stored as a TOTALCOST of 1000.00. Both are
    // amounts before the rate is applied. `more` is a copy, so adding the standard fields leaves
    // the caller's values alone.
    void item(int quote, const QString& type, const QString& itemNo, const QString& description, const char* unitCost,
              const char* quantity, bool totalPrice, store::Values more = {})
    {
        const Decimal unit = money(unitCost), qty = money(quantity);
        more.insert({{"UNITCOST", unit},
                     {"QTY", qty},
                     {"FIXEDPRICE", totalPrice},
                     {"TOTALCOST", totalPrice ? unit : unit * qty},
                     {"CURRENCY", "USD"},
                     {"RATE", money("1.500")},
                     {"PRODUCTNO", type == "ASA" ? "PUMP-" + itemNo : "GAUGE-" + itemNo},
                     {"DELIVERY", "12 WEEKS"}});
        addItem(quote, type, itemNo, description, more);
    }
    // Relies on quotation 1 being the top record: SetUp adds it first and it also has the lowest
    // number. The table is closed on return, before the register opens.
    void approve(const QString& user)
    {
        store::Table quotes = open("TVKQUOT");
        quotes.top();
        quotes.put("APPROVED", user);
    }
    QString pdf() const { return acrobatFile("QUOTATION", quoteNo(1)); }

    // Prints quotation 1 from the register with `button`, and answers the text of the PDF.
    QString printed(const char* button = "PDFQuote")
    {
        QUOTATIONS list;
        EXPECT_TRUE(list.goTo(quoteNo(1)));
        // The answer is queued before the click, because the message is shown while the click is
        // still being handled.
        world.messages.answer(platform::Answer::Ok);  // where the PDF went
        support::clickButton(&list, button);
        // The checks in this method are EXPECT, not ASSERT, because a fatal assertion can only be
        // used in a function that returns void.
        EXPECT_EQ(list.currentNumber(), quoteNo(1)) << "the printed quotation stays current";
        EXPECT_TRUE(QFileInfo::exists(pdf()));
        return support::pdfText(pdf());
    }
};

TEST_F(PrintTest, ThePdfHoldsTheQuotationSaleItemsFirst)
{
    const QString text = printed();
    // Printed amounts are costs times 1.500. The pump goes from 250.00 to 375.00, and 4 of them
    // make 1500.00; the report goes from 100.00 to 150.00; together 1650.00 for sales. The gauge
    // goes from 150.00 to 225.00, and 4 make 900.00 per day. Its MOBCOST of 40.00 becomes 60.00,
    // totalled apart from the rental.
    for (const char* expected : {"North Sea Well Services Ltd",
                                 "Harbour Road",
                                 "QUOTATION",
                                 "00000001",
                                 "<b>&\"",
                                 "Jim Reid",
                                 "Montrose",
                                 "PO 4471",
                                 "NS-14",
                                 "Forties",
                                 "01/03/2024",
                                 "US Dollar (USD)",
                                 "Hydraulic pump",
                                 "10 000 psi",
                                 "375.00",
                                 "1500.00",
                                 "Calibration report",
                                 "150.00",
                                 "Pressure gauge hire",
                                 "Minimum 3 days",
                                 "225.00",
                                 "900.00",
                                 "60.00",
                                 "'Per Day'",
                                 "Total of sale items",
                                 "USD 1650.00",
                                 "Rental per day",
                                 "USD 900.00",
                                 "Other charges",
                                 "USD 60.00",
                                 "valid for 30 days, until 31/03/2024",
                                 "Prices exclude VAT",
                                 "Jane Bloggs",
                                 "Sales Engineer",
                                 "VAT Reg. No. GB 123 4567 89",
                                 "Company Reg. No. SC654321",
                                 "Page 1 of 1"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in:\n" << text.toStdString();
    {
        SCOPED_TRACE("sale items, then rental items");
        // The searches above say nothing about position. SetUp writes the gauge first and sale
        // item 002 before 001, so this order can only come from sorting.
        support::expectInOrder(text, {"Hydraulic pump", "Calibration report", "Pressure gauge hire"});
    }

    // Unapproved: an empty approver, and an empty copy for the layout.
    EXPECT_FALSE(text.contains("Alan Signer"));
    // The layout reads the approver from this temporary table, so it has to exist even with no
    // approver. Opening it here checks that, and the count checks that it is empty.
    EXPECT_EQ(store::Table::open(localPath(m.TEMPDIR), "TMPAPPROVED").recordCount(), 0);
    EXPECT_EQ(store::Table::open(localPath(m.TEMPDIR), "TMPRAISEDBY").recordCount(), 1);

    // Page 1 as the customer sees it.
    if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
        // The picture is an extra: without pdftoppm the test still stands on the text checks
        // above.
        QDir().mkpath(Pictures);
        QProcess render;
        // With -singlefile pdftoppm adds no page number to the name, only ".png", which is why the
        // path is given without an extension.
        render.start("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", pdf(),
                                  QDir(Pictures).filePath("QUOTATION-page1")});
        ASSERT_TRUE(render.waitForFinished(30000));
        EXPECT_TRUE(QFileInfo::exists(QDir(Pictures).filePath("QUOTATION-page1.png")));
    }
}

TEST_F(PrintTest, AnApprovedQuotationShowsItsApproverAndHideTotalsLeavesTheTotalsOut)
{
    approve("AS");
    {
        store::Table quotes = open("TVKQUOT");
        quotes.top();
        quotes.put("HIDETOTALS", true);
    }
    // PrintQuote prints to the current printer, so making the PDF file printer current lets
    // printed() read this output in the same way as that of PDFQuote.
    makePrinterCurrent(PdfFilePrinter);
    const QString text = printed("PrintQuote");
    EXPECT_TRUE(text.contains("Alan Signer")) << text.toStdString();
    EXPECT_TRUE(text.contains("Operations Manager"));
    EXPECT_EQ(store::Table::open(localPath(m.TEMPDIR), "TMPAPPROVED").recordCount(), 1);
    for (const char* hidden : {"Total of sale items", "USD 1650.00", "Rental per day"})
        EXPECT_FALSE(text.contains(hidden)) << hidden;
    EXPECT_TRUE(text.contains("1500.00")) << "the items keep their prices";
}

TEST_F(PrintTest, ALongQuotationRepeatsItsHeadingsAndNumbersItsPages)
{
    // Numbering goes on from the two sale items of SetUp, so 3 to 45 adds 43 parts. Each costs
    // 10.00, which is 15.00 at the rate: 43 times 15.00 is 645.00, and with 1650.00 that makes
    // 2295.00.
    for (int n = 3; n <= 45; ++n)
        item(1, "ASA", QString::number(n).rightJustified(3, u'0'), QString("Spare part %1\r\nfor the pump").arg(n),
             "10.00", "1", false);
    const QString text = printed();
    // Page 2 is read alone, since the headings and the quotation number are also on page 1 and
    // would be found in the full text whether or not they are repeated.
    const QString second = support::pdfText(pdf(), 2);
    EXPECT_TRUE(text.contains("Page 2 of")) << text.toStdString();
    EXPECT_TRUE(second.contains("Description")) << "column headings again on page 2:\n" << second.toStdString();
    EXPECT_TRUE(second.contains("Quotation 00000001 - North Sea Well Services Ltd"))
        << "page 2 says whose quotation it is:\n"
        << second.toStdString();
    EXPECT_TRUE(text.contains("USD 2295.00")) << "1650.00 and 43 parts at 15.00";
}

TEST_F(PrintTest, PreviewAndPdfOutputWithoutAPdfPrinter)
{
    {
        QUOTATIONS list;
        support::ModalDriver driver;
        // The preview is modal and holds up the click until it closes, so what to do with it is
        // set beforehand. A pending count of zero afterwards proves that it appeared.
        driver.expect<QPrintPreviewDialog>("ReportPreview", [](QPrintPreviewDialog* window) { window->reject(); });
        support::clickButton(&list, "PreviewQuote");
        EXPECT_EQ(driver.pending(), 0u);
        EXPECT_EQ(list.currentNumber(), quoteNo(2));
    }

    // Cleared before the second register is built, because the PDF button is shown or hidden when
    // the form opens.
    m.ACROBAT.clear();
    QUOTATIONS list;
    EXPECT_TRUE(support::child<QToolButton>(&list, "PDFQuote")->isHidden()) << "no PDF printer when it opened";
    ASSERT_TRUE(list.goTo(quoteNo(1)));
    world.printers.answer("");  // no PDF printer chosen when asked
    world.messages.answer(platform::Answer::Ok);
    // Called directly because the button is hidden. The empty printer choice is used up first,
    // then the Ok for the message that nothing was printed.
    list.print("ACROBAT");
    EXPECT_EQ(messages(), QStringList{"Problem: No PDF printer chosen - nothing printed"});
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

}  // namespace
