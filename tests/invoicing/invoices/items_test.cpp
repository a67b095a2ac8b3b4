// The invoice's line forms: the day charge of a rental line through the form, the periods refused,
// the job line's fill, the catalogue's refill only for a code changed in the form, INVOICED and the
// stored totals following a hand-made sale line's add, edit and delete, and the job-line picker
// leaving the job list's own lines alone.

#include "fixture.h"

#include "common/datebox.h"
#include "common/lineparts.h"
#include "invoicing/invoiceitems.h"
#include "jobs/seljob.h"
#include "support/modal_driver.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

using namespace invoicestest;

namespace {

// Works on two invoices of job 7: invoice 1 is a sale in NOK at 1.2 with band S, invoice 2 a
// rental with band Z, whose zero VAT leaves the day charge as the whole total.
class ItemsTest : public InvoicesTest {
protected:
    void SetUp() override
    {
        InvoicesTest::SetUp();
        // The selling price 310, the rental price 12 and the 12.50 used on a job line are all
        // different, so the price in a box tells where it came from.
        append("TVKPROD", {{"CODE", "GAUGE"},
                           {"DESCRIP", "Pressure gauge"},
                           {"SELLPRICE", Decimal(310)},
                           {"RENTPRICE", Decimal(12)},
                           {"MOBCOST", Decimal(40)},
                           {"MOBNOTES", "Delivery"}});
        addJob(7);
        addInvoice(1, {{"JOBNO", documentNumber(7)}, {"CURRENCY", "NOK"}, {"RATE", money("1.2")}, {"VATBAND", "S"}});
        addInvoice(2, {{"JOBNO", documentNumber(7)}, {"INVTYPE", "BRE"}, {"VATBAND", "Z"}});
    }
    // The line forms work on the list's current invoice, so the list is moved there and redrawn
    // before a form is made. The forms keep a pointer to the list: declare it before them, so that
    // it is destroyed after them.
    std::unique_ptr<invoicing::INVOICELIST> openOn(int invoice)
    {
        auto list = std::make_unique<invoicing::INVOICELIST>();
        EXPECT_TRUE(list->goTo(documentNumber(invoice)));
        list->redraw();
        return list;
    }
    // Runs the link's own handler, the one that pads the job item number and fills the form from
    // the job line, without having to move the focus.
    static void leave(LineForm& form) { form.part<LinkPart>()->itemLeft(form); }
};

TEST_F(ItemsTest, TheDayChargeOfARentalLineThroughTheForm)
{
    auto list = openOn(2);
    invoicing::ADDINVOICERENTITEM form(list.get());
    EXPECT_EQ(form.windowTitle(), "Add Invoice Rental Item");
    auto* start = support::child<DateBox>(&form, "StartDate");
    auto* end = support::child<DateBox>(&form, "EndDate");
    EXPECT_EQ(start->date(), QDate(2024, 3, 1));
    EXPECT_EQ(end->date(), QDate(2024, 3, 31));
    // Unit cost 10 and quantity 2 make 20 a day in the cases below.
    support::typeInto(&form, "UnitCost", "10");
    support::typeInto(&form, "Qty", "2");
    const QDate first(2024, 3, 1), second(2024, 3, 2), third(2024, 3, 3), fifth(2024, 3, 5);
    // Without other charges a period costs its days, both ends counted: 5 x 20 = 100. Other
    // charges, multiplied by the quantity, take the place of the first day: 2 x 50 + 4 x 20 = 180,
    // and with -5, -10 + 80 = 70. A period of two days with other charges is expected at the first
    // day alone, 100. A fixed price is the unit cost once, whatever the quantity, days or charges.
    // A reversed period gives an empty total and caption.
    const struct {
        QDate start, end;
        const char* otherCharges;
        bool totalPrice;
        const char* total;
        const char* caption;
    } cases[] = {
        {first, fifth, "0", false, "100.00", "(5 Days)"},
        {first, fifth, "50", false, "180.00", "(First Day plus 4 Days)"},
        {first, third, "50", false, "140.00", "(First Day plus 2 Days)"},
        {first, second, "50", false, "100.00", "(First Day Only)"},
        {first, second, "0", false, "40.00", "(2 Days)"},
        {first, first, "50", false, "100.00", "(First Day Only)"},
        {first, first, "0", false, "20.00", "(1 Days)"},
        {first, fifth, "-5", false, "70.00", "(First Day plus 4 Days)"},
        {first, fifth, "50", true, "10.00", "(Fixed Price Only)"},
        {fifth, first, "0", false, "", ""},
        {fifth, first, "50", false, "", ""},
    };
    // One form serves all the cases and keeps what it was given, so each round sets the dates, the
    // charges and the fixed price before it recalculates.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        start->setDate(c.start);
        end->setDate(c.end);
        support::typeInto(&form, "MobCost", c.otherCharges);
        support::child<QCheckBox>(&form, "FixedPrice")->setChecked(c.totalPrice);
        form.recalculate();
        EXPECT_EQ(text(&form, "TotalCost"), c.total);
        EXPECT_EQ(support::child<QLabel>(&form, "DayCaption")->text(), c.caption);
    }
    // Reversed and empty periods are refused on Save, and nothing is written.
    support::typeInto(&form, "JobItemNo", "9");
    leave(form);
    const struct {
        QDate start, end;
        const char* refusal;
    } refused[] = {
        {fifth, first, "The End Date must not be before the Start Date."},
        {QDate(), first, "You must complete the Start Date."},
        {first, QDate(), "You must complete the End Date."},
    };
    // The form stays open after a refusal, so the next round corrects the dates and presses Save
    // again on the same form.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.refusal);
        start->setDate(r.start);
        end->setDate(r.end);
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        EXPECT_EQ(lastMessage(), QString("Problem: ") + r.refusal);
        EXPECT_TRUE(invoiceLines(2).isEmpty());
    }
    // The last refused case left the end date empty, so both dates are put back before the save
    // that must succeed.
    start->setDate(first);
    end->setDate(fifth);
    support::typeInto(&form, "MobCost", "50");
    support::child<QCheckBox>(&form, "FixedPrice")->setChecked(false);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    // The saved line has the typed 9 padded to 009 and the total of the table's second case,
    // 180.00.
    EXPECT_EQ(invoiceLines(2), QStringList{"BRE 001 009 2 180.00 1/3-5/3"});
    EXPECT_EQ(totals(2), "180.00 0.00 180.00") << "the totals follow in the line's write";
}

TEST_F(ItemsTest, TheJobLineFillsTheLineAndTheProductRefillsOnlyWhenItsCodeWasChangedHere)
{
    // INVOICED is 3 of 5, but the fill offers all 5: it does not take off what has been invoiced.
    addJobLine(7, "ASA", "001", 5,
               {{"INVOICED", Decimal(3)},
                {"PRODUCTNO", "GAUGE"},
                {"UNITCOST", money("12.5")},
                {"CURRENCY", "NOK"},
                {"RATE", money("1.2")},
                {"COMMENTS", "From the job"}});
    auto list = openOn(1);
    invoicing::ADDINVOICESALEITEM form(list.get());
    EXPECT_EQ(form.focusWidget(), form.quantity()) << "the forms open on the quantity";
    EXPECT_EQ(text(&form, "JobNo"), documentNumber(7));
    EXPECT_EQ(text(&form, "ITEMNO"), "001");
    // Set to a band other than the invoice's, so that the S found after the fill shows the band
    // was set again and not merely left.
    showVatBand(combo(&form, "VatBand"), "Z");
    support::typeInto(&form, "JobItemNo", "1");
    leave(form);
    EXPECT_EQ(text(&form, "JobItemNo"), "001");
    EXPECT_EQ(text(&form, "Qty"), "5.00") << "the job line's whole quantity";
    EXPECT_EQ(text(&form, "UnitCost"), "12.50");
    EXPECT_EQ(text(&form, "Currency"), "NOK");
    EXPECT_EQ(vatBandIn(combo(&form, "VatBand")), "S") << "the invoice's band again";
    EXPECT_EQ(support::child<QPlainTextEdit>(&form, "Comments")->toPlainText(), "From the job");
    // The product's selling price is 310. Since the code is still the one the job line brought,
    // leaving the box must not look it up and replace the price agreed on the job.
    form.productLeft();
    EXPECT_EQ(text(&form, "UnitCost"), "12.50") << "passing through the box keeps the job's price";
    support::typeInto(&form, "Qty", "3");
    form.recalculate();
    // 3 x 12.50 = 37.50, and at the rate of 1.2 that is 45.00 in the invoice's currency.
    EXPECT_EQ(text(&form, "TotalCost"), "37.50");
    EXPECT_EQ(text(&form, "CurrCost"), "45.00");
    // The fixed price counts the unit cost once, 12.50 and 12.50 x 1.2 = 15.00. No recalculate()
    // is needed here: ticking the box does it.
    support::child<QCheckBox>(&form, "FixedPrice")->setChecked(true);
    EXPECT_EQ(text(&form, "TotalCost"), "12.50");
    EXPECT_EQ(text(&form, "CurrCost"), "15.00");
    support::child<QCheckBox>(&form, "FixedPrice")->setChecked(false);
    // A code that is not in the catalogue takes the price to zero. It also makes the GAUGE typed
    // next a changed code, which the same code typed over itself would not be.
    support::typeInto(&form, "PRODUCTNO", "NOSUCH");
    form.productLeft();
    EXPECT_EQ(text(&form, "UnitCost"), "0.00");
    support::typeInto(&form, "PRODUCTNO", "GAUGE");
    form.productLeft();
    EXPECT_EQ(text(&form, "UnitCost"), "310.00") << "a code changed here refills";
    EXPECT_EQ(support::child<QPlainTextEdit>(&form, "Descrip")->toPlainText(), "Pressure gauge");
}

TEST_F(ItemsTest, InvoicedFollowsAHandMadeSaleLinesAddEditAndDelete)
{
    // The job line starts with nothing invoiced, so INVOICED below is the work of the forms alone.
    addJobLine(7, "ASA", "001", 10, {{"UNITCOST", Decimal(5)}});
    auto list = openOn(1);
    {
        invoicing::ADDINVOICESALEITEM form(list.get());
        support::typeInto(&form, "JobItemNo", "1");
        leave(form);
        // Typed after leaving the job item box, since the fill would put the job line's whole 10
        // back over it. 4 x 5 = 20.00, with 17.5% VAT of 3.50.
        support::typeInto(&form, "Qty", "4");
        EXPECT_TRUE(support::clickButton(&form, "Save"));
    }
    // The test made the form itself, not through the list's button, so the list has to be told to
    // read its lines again before the grid is counted and the edit form takes the current line.
    list->saleLines()->reread();
    EXPECT_EQ(invoiced(7, "001"), Decimal(4)) << "raised by the line's 4";
    EXPECT_EQ(totals(1), "20.00 3.50 23.50");
    EXPECT_EQ(list->saleLines()->grid()->gridModel()->rowCount(), 1);
    {
        invoicing::EDITINVOICESALEITEM form(list.get());
        EXPECT_EQ(text(&form, "JobItemNo"), "001");
        EXPECT_FALSE(form.findChild<QWidget*>("JobRentItems")) << "the job line is fixed once saved";
        // From 4 to 6 INVOICED must rise by 2. Adding the new quantity whole would give 10.
        support::typeInto(&form, "Qty", "6");
        EXPECT_TRUE(support::clickButton(&form, "Save"));
    }
    list->saleLines()->reread();
    EXPECT_EQ(invoiced(7, "001"), Decimal(6)) << "moved by the difference";
    EXPECT_EQ(totals(1), "30.00 5.25 35.25");
    // Yes answers the question asked before a delete; it must be waiting when the button is
    // pressed.
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(list.get(), "DeleteSale"));
    EXPECT_EQ(invoiced(7, "001"), Decimal(0)) << "lowered on delete";
    // With its last line gone the invoice is stored with zero totals, not with those of the
    // deleted line.
    EXPECT_EQ(totals(1), "0.00 0.00 0.00");
}

TEST_F(ItemsTest, TheRequiredBoxesInOrderAndARentalEditWithoutTheJobLink)
{
    {
        auto list = openOn(1);
        invoicing::ADDINVOICESALEITEM form(list.get());
        // The form opens with an item number already in the box. A typed 0 counts as none once the
        // box is left, which is what lets the first refusal appear.
        support::typeInto(&form, "ITEMNO", "0");
        form.itemNumberLeft();
        // The steps build on each other: each fills the box that was refused before it, so the
        // next refusal shows the order of the checks. The third also empties the VAT band, which
        // the form had filled by itself.
        const struct {
            std::function<void()> fill;
            const char* refusal;
        } steps[] = {
            {[] {}, "You must complete the Item No."},
            {[&] { support::typeInto(&form, "ITEMNO", "7"); }, "You must complete the Job Item No."},
            {[&] {
                 support::typeInto(&form, "JobItemNo", "3");
                 combo(&form, "VatBand")->setEditText("");
             },
             "You must complete the VAT Band."},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(s.refusal);
            s.fill();
            world.messages.answer(platform::Answer::Ok);
            EXPECT_TRUE(support::clickButton(&form, "Save"));
            EXPECT_EQ(lastMessage(), QString("Problem: ") + s.refusal);
        }
        showVatBand(combo(&form, "VatBand"), "S");
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        // The typed 7 and 3 are padded by the save itself, as neither box was left first. No price
        // was entered, hence 0.00 for the quantity of 1.
        EXPECT_EQ(invoiceLines(1), QStringList{"ASA 007 003 1 0.00"}) << "a job item of no job line is saved";
    }
    // The line goes in before the list is opened on its invoice, so that the edit form finds it as
    // the current line.
    addInvoiceLine(2, "BRE", "001",
                   {{"JOBNO", documentNumber(7)},
                    {"JOBITEMNO", "004"},
                    {"UNITCOST", Decimal(10)},
                    {"STARTDT", QDate(2024, 3, 1)},
                    {"ENDDT", QDate(2024, 3, 5)},
                    {"TOTALCOST", Decimal(50)},
                    {"VATBAND", "Z"}});
    auto list = openOn(2);
    invoicing::EDITINVOICERENTITEM rental(list.get());
    // The rental edit form has no boxes for the job link. The 004 in the saved line below shows
    // that the save keeps the stored link and does not blank it.
    for (const char* absent : {"JobNo", "JobItemNo"})
        EXPECT_FALSE(rental.findChild<QWidget*>(absent)) << absent;
    // 1 x 10 for the five days from 1 to 5 March is 50.00, the same as the total stored.
    EXPECT_EQ(text(&rental, "TotalCost"), "50.00") << "opened and saved unchanged, it keeps its total";
    EXPECT_TRUE(support::clickButton(&rental, "Save"));
    EXPECT_EQ(invoiceLines(2), QStringList{"BRE 001 004 1 50.00 1/3-5/3"});
}

TEST_F(ItemsTest, WithoutACurrentInvoiceTheFormsRefuse)
{
    store::tables().open(folder(), "TVKINV");
    invoicing::INVOICELIST list;
    store::Table& invoices = store::tables().get("TVKINV");
    // Moving on from the last row leaves the table past its end, with no current invoice. It is
    // done after the list is made and before the form, which would otherwise have an invoice to
    // work on.
    invoices.bottom();
    invoices.skip();
    invoicing::ADDINVOICESALEITEM form(&list);
    world.messages.answer(platform::Answer::Ok);
    support::typeInto(&form, "ITEMNO", "1");
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(lastMessage(), "Problem: There is no current Invoice - nothing was saved");
    EXPECT_TRUE(open("TVKINDT").count() == 0);
}

TEST_F(ItemsTest, ThePickerFromTheJobsListLeavesTheJobListsLinesAlone)
{
    // One sale line among two rental lines shows that the picker offers rental lines alone. The
    // description given to the first tells it from the second, whose default is "BRE002".
    addJobLine(7, "ASA", "001", 2);
    addJobLine(7, "BRE", "001", 1, {{"DESCRIP", "Hired pump"}});
    addJobLine(7, "BRE", "002", 1);
    // The job list's own work table of its sale lines stays open under the invoice list.
    datasets::makeWorkTables({{"TMPJSDT", "TVKJSDT", {"JOBNO", "ITEMNO"}}});
    store::Table& jobLines = store::tables().open(m.TEMPDIR, "TMPJSDT", {}, store::Access::Exclusive);
    // A single sale row serves as the marker: were the picker to refill this table with rental
    // lines, the count or the type would change.
    jobLines.append({{"JOBNO", documentNumber(7)}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}});
    auto list = openOn(2);
    invoicing::ADDINVOICERENTITEM form(list.get());
    support::ModalDriver driver;
    QStringList offered;
    // The handler has to be in place before the click, which does not return until the picker is
    // closed. It notes what is offered and then closes the picker through its own Select button.
    driver.expect<QDialog>("SELJOBITEM", [&](QDialog* picker) {
        Grid* grid = support::child<Grid>(picker, "Grid1");
        for (int row = 0; row < grid->gridModel()->rowCount(); ++row)
            offered << support::cell(grid, row, 0);
        grid->setCurrentIndex(grid->gridModel()->index(0, 0));
        support::clickButton(picker, "Select");
    });
    EXPECT_TRUE(support::clickButton(&form, "JobRentItems"));
    EXPECT_EQ(offered, (QStringList{"001", "002"})) << "the job's rental lines";
    EXPECT_EQ(support::child<QPlainTextEdit>(&form, "Descrip")->toPlainText(), "Hired pump");
    // ASSERT and not EXPECT, because jobLines refers to the table held by the registry: if that
    // was closed, the lines below must not use it.
    ASSERT_TRUE(store::tables().find("TMPJSDT"));
    EXPECT_EQ(jobLines.count(), 1);
    jobLines.top();
    EXPECT_EQ(jobLines.text("ITEMTYPE"), "ASA") << "still the job list's sale lines";
}

}  // namespace
