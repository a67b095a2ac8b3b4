// The pro forma of a despatch note: the note's lines priced from their job lines for the note's
// own quantity, lines added or changed since priced at the next press, the ticks written at once,
// one line re-priced in EDITPROFORMA, NETCOST stored from the ticked lines on Quit and before a
// print, only ticked lines printed, and totals that do not fit refused before anything is written.

#include "fixture.h"

#include "common/printing.h"
#include "despatch/proforma.h"
#include "despatch/proformarules.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/pdf.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QPushButton>

using namespace despatchtest;
using despatch::DESPATCHES;
using despatch::EDITPROFORMA;
using despatch::PROFORMA;

namespace {

constexpr int job = 7;

class ProformaTest : public DespatchTest {
protected:
    void SetUp() override
    {
        DespatchTest::SetUp();
        // A blank currency on the job, so the note has to fall back to the home currency at a rate
        // of 1.
        addJob(job, {{"CURRENCY", ""}});
        addJobLine(job, SaleItems, "001", n(10), n(0),
                   {{"UNITCOST", money("5.00")},
                    {"TOTALCOST", money("50.00")},
                    {"CURRENCY", "USD"},
                    {"RATE", money("1.200")}});
        // A fixed price: 7.50 is the price of the whole line, whatever the quantity, so the total
        // is 7.50 and not 15.00.
        addJobLine(job, RentalItems, "001", n(2), n(0),
                   {{"UNITCOST", money("7.50")}, {"TOTALCOST", money("7.50")}, {"FIXEDPRICE", true}});
        addNote(1, {{"JOBNO", documentNumber(job)}, {"RAISEDBY", "TESTER"}});
        // Used for sale and rental lines alike. Item 001 exists in both types, so it is the type
        // of the note's line that decides which job line gives the price.
        const store::Values served{{"JOBNO", documentNumber(job)}, {"JOBITEMNO", "001"}};
        addLine(SaleItems, "001", served, n(3));
        addLine(SaleItems, "002", served, n(10));
        addLine(SaleItems, "003", served, n(0));
        addLine(SaleItems, "004", {{"JOBITEMNO", "009"}}, n(2));  // its job line has gone
        addLine(RentalItems, "001", served, n(2));
    }
    void addLine(const QString& type, const QString& itemNo, store::Values more, const Decimal& quantity) const
    {
        // `more` is a copy, so adding the quantity leaves the shared `served` values as they were
        // for the next line.
        more.insert("QTY", quantity);
        addNoteLine(1, type, itemNo, more);
    }
    // "ITEM ticked total currency rate" of note 1's lines.
    QStringList priced() const
    {
        QStringList found;
        store::Table rows = open("TVKDDT");
        rows.setOrder("TVKDDT1");
        // Walks the table in key order, where the item type comes before the number, so sale lines
        // (ASA) precede rental lines (BRE). Returning true carries on to the next row.
        rows.forEach([&](const store::Row& row) {
            found << row.text("ITEMTYPE") + row.text("ITEMNO") + (row.logical("PROFORMA") ? " x " : " - ")
                         + row.number("TOTALCOST").toString(2) + " " + row.text("CURRENCY") + " "
                         + row.number("RATE").toString(3);
            return true;
        });
        return found;
    }
    // Reads the figure stored in the note itself, not one shown on a form, so a test can tell when
    // it was written.
    Decimal netCost() const { return note(1).value("NETCOST").number(); }
};

TEST_F(ProformaTest, TheFirstPressPricesEachLineForTheNotesOwnQuantity)
{
    DESPATCHES list;
    EXPECT_EQ(despatch::priceProforma(), "");
    EXPECT_EQ(priced(), (QStringList{"ASA001 x 15.00 USD 1.200", "ASA002 x 50.00 USD 1.200", "ASA003 - 0.00 USD 1.200",
                                     "ASA004 x 0.00 GBP 1.000", "BRE001 x 7.50 GBP 1.000"}))
        << "3 of a job line's 10 at 5.00 is 15.00; a quantity of 0 unticked; on the 'Total Price' basis its unit cost";
    // A quantity of 0 takes away the tick but not the price: the line still receives its unit
    // cost, ready for a later quantity.
    EXPECT_EQ(noteLine(1, SaleItems, "003").value("UNITCOST").number(), money("5.00")) << "prices copied, unticked";
    EXPECT_TRUE(noteLine(1, RentalItems, "001").value("FIXEDPRICE").logical());
    const store::Values header = note(1);
    EXPECT_TRUE(header.value("PROFORMA").logical());
    EXPECT_EQ(header.value("CURRENCY").text(), "GBP") << "the job's blank currency";
    EXPECT_EQ(header.value("RATE").number(), n(1));
    // 15.00 + 50.00 + 0.00 + 0.00 + 7.50. The USD rate of the sale lines plays no part in this
    // sum.
    EXPECT_EQ(netCost(), money("72.50"));
    // The button's star is looked at only after a redraw, once the note has been marked as having
    // a pro forma.
    list.redraw();
    EXPECT_EQ(list.proformaButton()->text(), "*Pro Forma");
}

TEST_F(ProformaTest, LinesAddedOrChangedSinceArePricedAtTheNextPress)
{
    DESPATCHES list;
    ASSERT_EQ(despatch::priceProforma(), "");
    // Added after the first pricing, so it has no price yet: 4 at 5.00 will make 20.00.
    addLine(SaleItems, "005", {{"JOBNO", documentNumber(job)}, {"JOBITEMNO", "001"}}, n(4));
    store::Table lines = open("TVKDDT");
    lines.setOrder("TVKDDT1");
    // The key is the despatch number, the item type and the item number run together, here type
    // ASA and item 002.
    ASSERT_TRUE(lines.seek(documentNumber(1) + "ASA002"));
    // Two changes at once: 6 at 5.00 has to become 30.00, while the tick taken off must survive
    // the new pricing.
    lines.gather({{"QTY", n(6)}, {"PROFORMA", false}});
    EXPECT_EQ(despatch::priceProforma(), "");
    EXPECT_EQ(priced(), (QStringList{"ASA001 x 15.00 USD 1.200", "ASA002 - 30.00 USD 1.200", "ASA003 - 0.00 USD 1.200",
                                     "ASA004 x 0.00 GBP 1.000", "ASA005 x 20.00 USD 1.200", "BRE001 x 7.50 GBP 1.000"}))
        << "the new line priced and ticked, the changed quantity priced again, a tick taken off left off";
    EXPECT_EQ(netCost(), money("72.50")) << "stored again when the form is left";
    {
        // Opening and leaving the form is enough to store the net total: 15.00 + 20.00 + 7.50 =
        // 42.50, without the unticked 30.00.
        PROFORMA form(&list);
        form.reject();
    }
    EXPECT_EQ(netCost(), money("42.50"));
}

TEST_F(ProformaTest, TheFormsTicksAreWrittenAtOnceAndQuitStoresTheNetTotal)
{
    DESPATCHES list;
    ASSERT_EQ(despatch::priceProforma(), "");
    PROFORMA form(&list);
    EXPECT_EQ(form.windowTitle(), "Pro Forma Invoice");
    support::expectKeyboard(&form);
    EXPECT_EQ(form.table().text("ITEMTYPE") + form.table().text("ITEMNO"), "BRE001") << "on the last line";
    EXPECT_EQ(form.grid()->gridModel()->rowCount(), 5);
    support::grabPng(&form, "/tmp/tarvik-despatch", "PROFORMA");
    // Untick the 50.00 line.
    QAbstractItemModel* model = form.grid()->model();
    // Row 1 is sale item 002 and column 0 holds the tick. Setting the check state through the
    // model takes the same path as a click in the grid.
    EXPECT_TRUE(model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(noteLine(1, SaleItems, "002").value("PROFORMA").logical()) << "in the note's line at once";
    // The tick is stored at once but the total is not: it stays at 72.50 until the form is left.
    EXPECT_EQ(netCost(), money("72.50"));
    // Esc is Quit.
    support::pressKey(&form, Qt::Key_Escape);
    // 72.50 less the unticked 50.00.
    EXPECT_EQ(netCost(), money("22.50"));
}

TEST_F(ProformaTest, EditDetailsPricesOneLineByTheMoneyRule)
{
    DESPATCHES list;
    ASSERT_EQ(despatch::priceProforma(), "");
    PROFORMA proforma(&list);
    // The form works on a copy of the note's lines, and EDITPROFORMA edits the row this copy
    // stands on, so the seek below chooses the line.
    store::Table& copy = proforma.table();
    copy.setOrder("TMPPROF");
    ASSERT_TRUE(copy.seek(documentNumber(1) + "ASA003"));
    copy.put("QTY", money("4"));  // the copy's quantity, as the form shows it
    store::Table lines = open("TVKDDT");
    lines.setOrder("TVKDDT1");
    ASSERT_TRUE(lines.seek(documentNumber(1) + "ASA003"));
    // The note's own line gets the same quantity as the copy. If the two differed, Save would take
    // the line as changed elsewhere and refuse it.
    lines.put("QTY", money("4"));
    const struct {
        const char* unitCost;
        bool totalPrice;
        // With a quantity of 4: 4 x 2.50 = 10.00 per unit; on the total price basis 2.50 is the
        // total itself; and the third digit of 0.125 is not accepted, so 4 x 0.12 = 0.48.
        const char* total;
    } cases[] = {{"2.50", false, "10.00"}, {"2.50", true, "2.50"}, {"0.125", false, "0.48"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unitCost);
        EDITPROFORMA form(&proforma);
        EXPECT_EQ(support::focusName(&form), "UnitCost");
        support::typeInto(&form, "UnitCost", c.unitCost);
        support::child<QCheckBox>(&form, "FixedPrice")->setChecked(c.totalPrice);
        // Called directly, so the total is up to date without having to move the focus out of the
        // box first.
        form.recalculate();
        EXPECT_EQ(support::child<QLineEdit>(&form, "TotalCost")->text(), c.total) << "0.125 cannot be typed: 0.12";
    }
    {
        EDITPROFORMA form(&proforma);
        support::typeInto(&form, "UnitCost", "9.99");
        EXPECT_TRUE(support::clickButton(&form, "Quit"));
    }
    EXPECT_EQ(noteLine(1, SaleItems, "003").value("UNITCOST").number(), money("5.00")) << "Quit stores nothing";
    {
        EDITPROFORMA form(&proforma);
        support::expectKeyboard(&form);
        support::grabPng(&form, "/tmp/tarvik-despatch", "EDITPROFORMA");
        support::typeInto(&form, "UnitCost", "2.50");
        support::child<QCheckBox>(&form, "Include")->setChecked(true);
        EXPECT_TRUE(support::clickButton(&form, "Save"));
    }
    // Save multiplies out 4 x 2.50 = 10.00 and stores the tick along with the price, in the note's
    // line as well as in the copy.
    const store::Values line = noteLine(1, SaleItems, "003");
    EXPECT_EQ(line.value("TOTALCOST").number(), money("10.00"));
    EXPECT_TRUE(line.value("PROFORMA").logical());
    EXPECT_EQ(copy.number("TOTALCOST"), money("10.00")) << "the grid's copy too";

    // 1.25 on a quantity of 0.50.
    lines.put("QTY", money("0.50"));
    copy.put("QTY", money("0.50"));
    {
        EDITPROFORMA form(&proforma);
        support::typeInto(&form, "UnitCost", "1.25");
        EXPECT_TRUE(support::clickButton(&form, "Save"));
    }
    EXPECT_EQ(noteLine(1, SaleItems, "003").value("TOTALCOST").number(), money("0.63"));
}

TEST_F(ProformaTest, ALineChangedElsewhereIsNotOverwritten)
{
    DESPATCHES list;
    ASSERT_EQ(despatch::priceProforma(), "");
    // Opened first, so its copy holds the quantity of 2. The change to 5 made afterwards through
    // another table object stands for a second workstation.
    PROFORMA proforma(&list);
    store::Table lines = open("TVKDDT");
    lines.setOrder("TVKDDT1");
    ASSERT_TRUE(lines.seek(documentNumber(1) + "BRE001"));
    lines.put("QTY", n(5));
    EDITPROFORMA form(&proforma);
    support::typeInto(&form, "UnitCost", "1.00");
    // The refusal is a message that has to be acknowledged during the click, so its answer is
    // queued first.
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(lastMessage(), "Problem: This item has been changed at another workstation - nothing was saved");
    // The old price is still there, so the refusal came before anything was stored.
    EXPECT_EQ(noteLine(1, RentalItems, "001").value("UNITCOST").number(), money("7.50"));
}

TEST_F(ProformaTest, TotalsThatDoNotFitAreRefusedBeforeAnythingIsWritten)
{
    store::Table jobLines = open("TVKJSDT");
    jobLines.setOrder("TVKJSDT1");
    ASSERT_TRUE(jobLines.seek(documentNumber(job) + "ASA001"));
    // 3 of these go past the largest amount on the very first line, so the message names item 001.
    jobLines.put("UNITCOST", money("999999999.99"));
    DESPATCHES list;
    EXPECT_EQ(despatch::priceProforma(),
              "The Total Cost of Sale Item No. 001 would be above 999999999.99 - nothing was priced");
    // Neither the note's mark nor the currency of a later line has been written, which shows that
    // all the totals are checked before the first row is stored.
    EXPECT_FALSE(note(1).value("PROFORMA").logical());
    EXPECT_TRUE(noteLine(1, SaleItems, "002").value("CURRENCY").text().trimmed().isEmpty());

    // 3 x 99999999.99 = 299999999.97 and 10 x 99999999.99 = 999999999.90 both fit, but together
    // they make 1299999999.87.
    jobLines.put("UNITCOST", money("99999999.99"));
    EXPECT_EQ(despatch::priceProforma(), "The Net Total would be above 999999999.99 - nothing was priced")
        << "3 and 10 of them fit one by one, not together";
    EXPECT_EQ(netCost(), n(0));
}

TEST_F(ProformaTest, APrintTakesTheTickedLinesAndStoresTheNetTotalFirst)
{
    append("TVKPM", {{"DESIGNATOR", "0"}, {"CODE", "PF"}, {"PARAMTEXT1", "Payment in advance <please>"}});
    append("TVKUSER", {{"NAMEREF", "TESTER"}, {"FORENAME", "Tess"}, {"SURNAME", "Ter"}, {"PASSWORD", "SECRET"}});
    m.ACROBAT = PdfFilePrinter;
    DESPATCHES list;
    ASSERT_EQ(despatch::priceProforma(), "");
    PROFORMA form(&list);
    QAbstractItemModel* model = form.grid()->model();
    // Takes the 50.00 line out of the print. The form stays open, so the stored total is still the
    // old one when the print starts.
    ASSERT_TRUE(model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    world.messages.answer(platform::Answer::Ok);  // where the PDF went
    EXPECT_TRUE(support::clickButton(&form, "PDFProForma"));
    // Already stored although the form has not been left: 15.00 + 7.50.
    EXPECT_EQ(netCost(), money("22.50"));
    const QString pdf = QDir(folder()).filePath("AcrobatFiles/PROFORMA-00000001.pdf");
    const QString shown = support::pdfText(pdf);
    // Runs of white space are reduced to single blanks first, so the spacing of the extracted
    // title does not matter.
    EXPECT_TRUE(shown.simplified().contains("PRO FORMA INVOICE")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("15.00"));
    EXPECT_TRUE(shown.contains("22.50")) << "the net total of the ticked lines";
    EXPECT_FALSE(shown.contains("50.00")) << "the unticked line is not printed";
    EXPECT_TRUE(shown.contains("Payment in advance <please>")) << "escaped, shown as typed";
    EXPECT_TRUE(shown.contains("Page 1 of 1"));
    support::pdfPagePng(pdf, 1, "/tmp/tarvik-despatch", "PROFORMA-page1");
    store::Table raiser = store::Table::open(m.TEMPDIR, "TMPRAISEDBY");
    raiser.top();
    // The temporary row has the name the print needs, and its password is blank.
    EXPECT_EQ(raiser.text("FORENAME").trimmed(), "Tess");
    EXPECT_EQ(raiser.text("PASSWORD").trimmed(), "");
}

TEST_F(ProformaTest, InTheNotesCurrencyThePrintedLinesAddUpToThePrintedTotal)
{
    store::Table jobs = open("TVKJOBS");
    jobs.setOrder("TVKJOBS1");
    ASSERT_TRUE(jobs.seek(documentNumber(job)));
    // Set before the pricing, because the note takes its currency and rate from the job at that
    // moment.
    jobs.gather({{"CURRENCY", "USD"}, {"RATE", money("1.333")}});
    m.ACROBAT = PdfFilePrinter;
    DESPATCHES list;
    ASSERT_EQ(despatch::priceProforma(), "");
    PROFORMA form(&list);
    world.messages.answer(platform::Answer::Ok);  // where the PDF went
    EXPECT_TRUE(support::clickButton(&form, "PDFProForma"));
    EXPECT_EQ(netCost(), money("72.50")) << "stored in the home currency";
    // Each amount is converted and rounded by itself: 5.00 x 1.333 = 6.665 gives 6.67, and 15.00 x
    // 1.333 = 19.995 gives 20.00, not 3 x 6.67 = 20.01. The printed total adds up these rounded
    // line totals, so that a reader can check it. The lines' own rate of 1.200 is not used.
    const QString shown = support::pdfText(QDir(folder()).filePath("AcrobatFiles/PROFORMA-00000001.pdf")).simplified();
    // 15.00, 50.00 and 7.50 at 1.333 are 20.00, 66.65 and 10.00: 96.65, where 72.50 at 1.333 is 96.64.
    for (const char* amount : {"6.67 20.00", "6.67 66.65", "10.00 10.00", "Total (USD) 96.65"})
        EXPECT_TRUE(shown.contains(amount)) << amount << "\n" << shown.toStdString();
}

}  // namespace
