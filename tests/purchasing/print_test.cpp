// Printing an order as PURCHASEORDER from the register and from one job's orders: what the PDF
// holds (the firm, the supplier, the delivery address, the documents asked for, the items in the
// order's currency with their serial numbers, the total, raised and approved by), fields printed as
// typed, the raiser's and approver's copies, and a long order over pages. Page 1 is rendered to PNG.

#include "fixture.h"

#include "common/files.h"
#include "common/printing.h"
#include "jobs/jobrules.h"
#include "report/report.h"
#include "support/pdf.h"
#include "support/pictures.h"

#include <QFileInfo>
#include <QStandardPaths>

using namespace purchasingtest;
using purchasing::JOBPURCHASEORDERS;
using purchasing::ORDERS;

namespace {

// The text as read back, the font's ligatures each read as their letters.
QString pdfText(const QString& file, int page = 0)
{
    // Page 0 reads the whole document: the long order's test finds the page 2 footer in it. Other
    // numbers read that page alone.
    return support::pdfText(file, page)
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"));
}

// Sets up one full order in euros and prints it through either list, so that the tests compare
// what the PDF says with rows they know. The order has a raiser but no approver, and two of its
// documents are asked for, which lets the tests check what is left out as well as what is printed.
class PrintTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        // The skip leaves SetUp at once and the test body isn't run, but TearDown still is, so the
        // resets there must work without the set-up below.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the PDF";
        support::printToPdfFiles(folder(), TARVIK_SOURCE_DIR "/layouts");

        append("TVKPJ", {{"PROJECTNO", "RIG7"},
                         {"PROJTITLE", "North Sea Well Services Ltd"},
                         {"ADDRESS", "Unit 4, Harbour Road\r\nAberdeen AB11 5QN"},
                         {"LOGO", support::picture("NSWS", {240, 80}, QColor(36, 63, 43))}});
        // The raiser has a password on purpose: printing copies this row to a temporary table, and
        // the first test checks that the password stays behind.
        append("TVKUSER", {{"NAMEREF", "JB"},
                           {"PASSWORD", "SECRET"},
                           {"FORENAME", "Jane"},
                           {"SURNAME", "Bloggs"},
                           {"POSITION", "Buyer"},
                           {"SIGNATURE", support::picture("J Bloggs", {200, 60}, QColor(36, 63, 43))}});
        append("TVKUSER", {{"NAMEREF", "AS"},
                           {"FORENAME", "Alan"},
                           {"SURNAME", "Signer"},
                           {"POSITION", "Operations Manager"},
                           {"SIGNATURE", support::picture("A Signer", {200, 60}, QColor(36, 63, 43))}});
        // The angle brackets, ampersand and quotes would vanish or spoil the page if the name were
        // read as markup. The supplier's reference and the gauge's description test the same.
        append("TVKSUPP", {{"CODE", "PUMPS"}, {"SUPPNAME", "Pumps <&> \"Sons\""}});
        append("TVKCONT", {{"CTYPE", "SU"}, {"REFNO", "PUMPS"}, {"CODE", "JIM"}, {"CONTACT", "Jim Reid"}});
        addJob(7);
        addOrder(1, "PUMPS",
                 {{"CONTACT", "JIM"},
                  {"JOBNO", orderNo(7)},
                  {"SUPPREF", "Q-<884>"},
                  {"ADDRESS", "2 Dock Street\r\nDundee"},
                  {"DELADDRESS", "Yard 3\r\nMontrose Base"},
                  {"TRANSPORT", "Their lorry"},
                  {"RAISEDBY", "JB"},
                  {"DATERAISED", QDate(2024, 3, 1)},
                  {"DATEREQD", QDate(2024, 3, 20)},
                  {"CURRENCY", "EUR"},
                  {"RATE", dec("1.250")},
                  {"QACERT", true},
                  {"MATLCERT", true},
                  {"COMMENTS", "QA certificates with the goods"}});
        // Item 002 is added before 001, so the printed order can't come right merely from the
        // order of entry.
        line("002", "Gauge <1/4\">", "GAUGE", "4", "10.00", false, "SN1001         \r\nSN1002         \r\n");
        line("001", "Hydraulic pump\r\n10 000 psi", "PUMP", "2", "250.00", false);
    }
    void TearDown() override
    {
        // The layout folder and current printer are set outside the fixture's own members, so they
        // are put back before the base class clears up, or later tests would print with them.
        report::setLayoutFolder({});
        makePrinterCurrent({});
        OrdersTest::TearDown();
    }
    void line(const QString& itemNo, const QString& description, const QString& product, const char* qty,
              const char* unit, bool totalPrice, const QString& serials = {})
    {
        const store::Decimal quantity = dec(qty), unitCost = dec(unit);
        // The quantity goes in as a field, so the two plain numbers stay 0. The costs are stored
        // before conversion: 4 at 10.00 gives a total of 40.00, which prints as 50.00 at the rate
        // of 1.250. With a total price the unit cost is the total.
        addItem(1, itemNo, 0, 0,
                {{"DESCRIP", description},
                 {"PRODUCTNO", product},
                 {"QTY", quantity},
                 {"UNITCOST", unitCost},
                 {"FIXEDPRICE", totalPrice},
                 {"TOTALCOST", totalPrice ? unitCost : unitCost * quantity},
                 {"CURRENCY", "EUR"},
                 {"RATE", dec("1.250")},
                 {"SERIALNOS", serials}});
    }
    // The name depends on the document and the order number alone, so both lists print to the same
    // path.
    QString pdf() const { return acrobatFile("PURCHASEORDER", orderNo(1)); }
    // Takes the base class of both lists, so the register and the job's list go through the same
    // steps. The order has to be found first, because the button prints the current one.
    QString printed(DocumentRegister& list)
    {
        EXPECT_TRUE(list.goTo(orderNo(1)));
        // The answer is queued before the click, as the message comes up while the click is still
        // running.
        world.messages.answer(platform::Answer::Ok);  // where the PDF went
        support::clickButton(&list, "PDFOrder");
        // Printing must leave the list on the order it started from.
        EXPECT_EQ(list.currentNumber(), orderNo(1));
        EXPECT_TRUE(QFileInfo::exists(pdf()));
        return pdfText(pdf());
    }
};

TEST_F(PrintTest, ThePdfHoldsTheOrderAsTheSupplierReadsIt)
{
    ORDERS list;
    const QString text = printed(list);
    // The amounts are converted at 1.250: 250.00 becomes 312.50 and two make 625.00, 10.00 becomes
    // 12.50 and four make 50.00, and together they come to EUR 675.00. Dates are expected day
    // first.
    for (const char* expected : {"North Sea Well Services Ltd",
                                 "Harbour Road",
                                 "PURCHASE ORDER",
                                 "00000001",
                                 "Pumps <&> \"Sons\"",
                                 "Jim Reid",
                                 "Dundee",
                                 "Q-<884>",
                                 "01/03/2024",
                                 "20/03/2024",
                                 "00000007",
                                 "Euro (EUR)",
                                 "Montrose Base",
                                 "Their lorry",
                                 "QA Certification",
                                 "Material Certification",
                                 "Hydraulic pump",
                                 "10 000 psi",
                                 "312.50",
                                 "625.00",
                                 "Gauge <1/4\">",
                                 "SN1001",
                                 "SN1002",
                                 "12.50",
                                 "50.00",
                                 "EUR 675.00",
                                 "QA certificates with the goods",
                                 "Jane Bloggs",
                                 "Buyer",
                                 "Not yet approved",
                                 "Page 1 of 1"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in:\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Certificate of Conformity")) << "only the documents asked for";
    EXPECT_LT(text.indexOf("Hydraulic pump"), text.indexOf("Gauge")) << "in item order";
    // An order without an approver still gets the approver's table, but with no row in it.
    EXPECT_EQ(store::Table::open(localPath(m.TEMPDIR), "TMPAPPROVED").recordCount(), 0);
    store::Table raiser = store::Table::open(localPath(m.TEMPDIR), "TMPRAISEDBY");
    ASSERT_EQ(raiser.recordCount(), 1);
    raiser.top();
    EXPECT_EQ(raiser.text("PASSWORD").trimmed(), "") << "no password leaves the users table";

    // The picture is an extra: without pdftoppm the test still passes on the text alone.
    if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
        // The folder is made first, because pdftoppm writes into it but doesn't create it.
        QDir().mkpath(Pictures);
        QProcess render;
        render.start("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", pdf(),
                                  QDir(Pictures).filePath("PURCHASEORDER-page1")});
        ASSERT_TRUE(render.waitForFinished(30000));
        EXPECT_TRUE(QFileInfo::exists(QDir(Pictures).filePath("PURCHASEORDER-page1.png")));
    }
}

TEST_F(PrintTest, TheJobsListPrintsTheSameWithItsApprover)
{
    {
        // The block closes this handle before the tables are opened for the list. The approver is
        // set in the stored order, so the printing has to look up the name and position from the
        // user's code.
        store::Table orders = open("TVKORDR");
        orders.top();
        orders.put("APPROVED", "AS");
    }
    // No register is open here to hold these tables, so the test opens them itself, stands on job
    // 7 and prepares its orders before the list is built.
    for (const char* name : {"TVKORDR", "TVKJOBS"})
        store::tables().open(m.DATALOCATION, name);
    store::tables().get("TVKJOBS").top();
    for (const jobs::JobDocumentKind& kind : jobs::jobDocumentKinds())
        if (kind.headers == "TVKORDR")
            jobs::prepareJobDocuments(kind, orderNo(7));
    JOBPURCHASEORDERS list;
    const QString text = printed(list);
    EXPECT_TRUE(text.contains("Alan Signer")) << text.toStdString();
    EXPECT_TRUE(text.contains("Operations Manager"));
    EXPECT_FALSE(text.contains("Not yet approved"));
    // With an approver set, both copies hold one user each.
    EXPECT_EQ(store::Table::open(localPath(m.TEMPDIR), "TMPAPPROVED").recordCount(), 1);
    EXPECT_EQ(store::Table::open(localPath(m.TEMPDIR), "TMPRAISEDBY").recordCount(), 1);
}

TEST_F(PrintTest, ALongOrderRepeatsItsHeadingsAndNumbersItsPages)
{
    // Items 003 to 045 are 43 lines, each with a two-line description, which is enough to run past
    // the first page.
    for (int n = 3; n <= 45; ++n)
        line(QString::number(n).rightJustified(3, u'0'), QString("Spare seal %1\r\nfor the pump").arg(n), "SEAL", "1",
             "4.00", false);
    ORDERS list;
    const QString text = printed(list);
    // Page 2 is read by itself, because the headings found in the whole text could be those of
    // page 1.
    const QString second = pdfText(pdf(), 2);
    EXPECT_TRUE(text.contains("Page 2 of")) << text.toStdString();
    EXPECT_TRUE(second.contains("Description")) << "column headings again on page 2:\n" << second.toStdString();
    EXPECT_TRUE(second.contains("Purchase Order 00000001 - North Sea Well Services Ltd")) << "whose page it is";
    // Each seal costs 4.00 x 1.250 = 5.00, so 43 add 215.00 to the 675.00 of the first two items.
    // The total therefore covers all the pages.
    EXPECT_TRUE(text.contains("EUR 890.00")) << "675.00 and 43 seals at 5.00";
    if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
        QProcess render;
        render.start("pdftoppm", {"-png", "-r", "60", "-f", "2", "-l", "2", "-singlefile", pdf(),
                                  QDir(Pictures).filePath("PURCHASEORDER-page2")});
        // The wait keeps the process from being destroyed while it is still drawing. Its result
        // isn't checked, since the picture is there to be looked at.
        render.waitForFinished(30000);
    }
}

}  // namespace
