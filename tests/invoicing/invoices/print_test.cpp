// Printing an invoice from the register as INVOICE: the firm's block with its VAT registration, the
// customer's block, invoice and tax point dates, the lines in item order (hire periods and day rates
// on a rental invoice), the VAT of each band, the totals in the invoice's currency, the payment
// terms, every field printed as typed; a long invoice numbers its pages. Page 1 goes to PNG.

#include "fixture.h"

#include "common/files.h"
#include "common/printing.h"
#include "invoicing/invoiceprint.h"
#include "report/report.h"
#include "support/pdf.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace invoicestest;

namespace {

const QString Pictures = QDir::tempPath() + "/tarvik-invoices";

class PrintTest : public InvoicesTest {
protected:
    // Two invoices serve all the tests: 1 is a sales invoice in NOK at rate 10, and 2 a rental one
    // in GBP. The angle brackets and the ampersand in the names and terms would be lost or changed
    // if the report read its fields as markup.
    void SetUp() override
    {
        InvoicesTest::SetUp();
        // Skipping in SetUp keeps the test body from running, but TearDown still runs, so the base
        // class must be set up before this check.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the PDF";
        support::printToPdfFiles(folder(), LAYOUTS);
        append("TVKPJ", {{"PROJECTNO", "RIG7"},
                         {"PROJTITLE", "North Sea Well Services Ltd"},
                         {"ADDRESS", "Unit 4, Harbour Road\r\nAberdeen AB11 5QN"}});
        // Both parameters share designator 0 and are told apart by their code: the DESCRIP of VT
        // prints after "VAT Reg. No.", and the PARAMTEXT1 of PT prints as the payment terms.
        append("TVKPM", {{"DESIGNATOR", "0"}, {"CODE", "VT"}, {"DESCRIP", "GB 123 4567 89"}});
        append("TVKPM", {{"DESIGNATOR", "0"}, {"CODE", "PT"}, {"PARAMTEXT1", "Strictly 30 days net <cash>"}});
        store::Table customers = open("TVKCUST");
        customers.setOrder("TVKCUST1");
        // A failed ASSERT leaves SetUp at once and the test body is not run, so no other
        // customer's name can be overwritten.
        ASSERT_TRUE(customers.seek("ABC"));
        customers.put("CUSTNAME", "Abc & <Sons>");
        // The lines' costs are stored before the rate is applied: with RATE 10 a UNITCOST of 250
        // prints as 2500.00.
        addInvoice(1, {{"CUSTREF", "PO 4471"},
                       {"ADDRESS", "1 Quay\r\nMontrose"},
                       {"DATERAISED", QDate(2024, 3, 31)},
                       {"JOBNO", documentNumber(7)},
                       {"CURRENCY", "NOK"},
                       {"RATE", money("10")}});
        // Written out of order: the print takes them in item order.
        addInvoiceLine(1, "ASA", "002",
                       {{"PRODUCTNO", "CAL"},
                        {"DESCRIP", "Calibration <report>"},
                        {"UNITCOST", Decimal(100)},
                        {"TOTALCOST", Decimal(100)},
                        {"VATBAND", "Z"},
                        {"VATRATE", Decimal(0)}});
        addInvoiceLine(1, "ASA", "001",
                       {{"PRODUCTNO", "PUMP"},
                        {"DESCRIP", "Hydraulic pump"},
                        {"QTY", Decimal(2)},
                        {"UNITCOST", Decimal(250)},
                        {"TOTALCOST", Decimal(500)},
                        {"VATBAND", "S"},
                        {"VATRATE", money("17.5")}});
        addInvoice(2, {{"INVTYPE", "BRE"}, {"DATERAISED", QDate(2024, 3, 31)}, {"CURRENCY", "GBP"}});
        // The day rate, the MOBCOST and the TOTALCOST are separate fields, and each is looked for
        // on the print. The total due of 822.50 is the stored 700 plus 17.5% of it, 122.50.
        addInvoiceLine(2, "BRE", "001",
                       {{"PRODUCTNO", "GAUGE"},
                        {"DESCRIP", "Pressure gauge hire"},
                        {"QTY", Decimal(2)},
                        {"UNITCOST", Decimal(10)},
                        {"MOBCOST", Decimal(50)},
                        {"MOBNOTES", "First Day"},
                        {"STARTDT", QDate(2024, 3, 1)},
                        {"ENDDT", QDate(2024, 3, 31)},
                        {"TOTALCOST", Decimal(700)},
                        {"VATBAND", "S"},
                        {"VATRATE", money("17.5")}});
    }
    void TearDown() override
    {
        // The layout folder and the current printer are set outside the fixture object, so they
        // are cleared here, or the next test in the same process would inherit them.
        report::setLayoutFolder({});
        makePrinterCurrent({});
        InvoicesTest::TearDown();
    }
    // Prints the invoice to the PDF printer from the register; the PDF's text.
    QString printed(int invoice)
    {
        invoicing::INVOICELIST list;
        EXPECT_TRUE(list.goTo(documentNumber(invoice)));
        list.redraw();
        // The answer has to be waiting before the click, because the message comes up while the
        // click is still being handled.
        world.messages.answer(platform::Answer::Ok);  // where the PDF went
        support::clickButton(&list, "PDFInvoice");
        // Printing must leave the register on the invoice it was on.
        EXPECT_EQ(list.currentNumber(), documentNumber(invoice));
        const QString pdf = acrobatFile("INVOICE", documentNumber(invoice));
        EXPECT_TRUE(QFileInfo::exists(pdf));
        support::pdfPagePng(pdf, 1, Pictures, QString("INVOICE-%1-page1").arg(invoice));
        // Simplifying turns each run of spaces, line ends and page breaks into one space, so a
        // whole printed row can be matched as a single string, whatever the column gaps.
        return support::pdfText(pdf).simplified();
    }
};

TEST_F(PrintTest, ASalesInvoiceAsTheCustomerReadsIt)
{
    // Traced at rate 10: the pump is 2 x 2500.00 = 5000.00 with 17.5% VAT of 875.00, the
    // calibration 1000.00 at zero rate. Net is 6000.00, and with the VAT 6875.00 is due.
    const QString text = printed(1);
    for (const char* expected : {"North Sea Well Services Ltd",
                                 "VAT Reg. No. GB 123 4567 89",
                                 "INVOICE",
                                 "Invoice No.",
                                 "00000001",
                                 "Invoice Date",
                                 "Tax Point 31/03/2024",
                                 "Abc & <Sons>",
                                 "Montrose",
                                 "PO 4471",
                                 "Krone (NOK)",
                                 "001 PUMP Hydraulic pump 2.00 2500.00 S 5000.00",
                                 "002 CAL Calibration <report> 1.00 1000.00 Z 1000.00",
                                 "S 17.50% 5000.00 875.00",
                                 "Z 0.00% 1000.00 0.00",
                                 "Total net NOK 6000.00",
                                 "Total VAT NOK 875.00",
                                 "Total due NOK 6875.00",
                                 "Strictly 30 days net <cash>",
                                 "Page 1 of 1"})
        EXPECT_TRUE(text.contains(expected)) << expected << " not in:\n" << text.toStdString();
    // A missing text would give index -1 and could pass as the smaller one; the loop above has
    // already reported that case.
    EXPECT_LT(text.indexOf("Hydraulic pump"), text.indexOf("Calibration")) << "in item order";
}

TEST_F(PrintTest, ARentalInvoiceShowsEachLinesPeriodAndDayRate)
{
    // The hire period counts both its ends, so 1 March to 31 March is 31 days.
    const QString text = printed(2);
    for (const char* expected : {"RENTAL INVOICE", "01/03/2024 to", "31/03/2024", "31 days", "10.00", "50.00",
                                 "First Day", "700.00", "Total due", "822.50"})
        EXPECT_TRUE(text.contains(expected)) << expected << " not in:\n" << text.toStdString();
}

TEST_F(PrintTest, ALongInvoiceNumbersItsPages)
{
    // Adds 58 lines to the two from SetUp, enough to run past one page. Item numbers are padded to
    // three digits, as in 003, so that they sort as text in number order.
    for (int i = 3; i <= 60; ++i)
        addInvoiceLine(1, "ASA", QString::number(i).rightJustified(3, u'0'),
                       {{"PRODUCTNO", "P" + QString::number(i)},
                        {"DESCRIP", "Spare part"},
                        {"UNITCOST", Decimal(1)},
                        {"TOTALCOST", Decimal(1)},
                        {"VATBAND", "S"},
                        {"VATRATE", money("17.5")}});
    const QString text = printed(1);
    QStringList pages;
    for (const QRegularExpressionMatch& page : QRegularExpression("Page (\\d+) of (\\d+)").globalMatch(text))
        pages << page.captured(0);
    // Stops here when fewer than two page numbers are found, since the loop below would pass on an
    // empty list.
    ASSERT_GE(pages.size(), 2) << text.toStdString();
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages.at(i), QString("Page %1 of %2").arg(i + 1).arg(pages.size()));
    EXPECT_GE(text.count("Unit Price"), 2) << "the headings again on the next page";
    // The totals belong to the invoice and not to the page, so they may appear once only, unlike
    // the headings.
    EXPECT_EQ(text.count("Total due"), 1);
    // The helper printed() pictures page 1 only, so the second page is taken here from the same
    // PDF.
    support::pdfPagePng(acrobatFile("INVOICE", documentNumber(1)), 2, Pictures, "INVOICE-long-page2");
}

}  // namespace
