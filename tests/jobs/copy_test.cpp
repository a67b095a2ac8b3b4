// Raising a job from a quotation: the header from the quotation, each offer's quantities taken
// as completed, other charges left behind, and an empty Copy From copying nothing.

#include "fixture.h"

#include "common/datebox.h"
#include "jobs/copyquote.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QLineEdit>

using namespace jobstest;
using jobs::COPYQUOTETOJOB;
using jobs::JOBLIST;
using jobs::SELQUOTEITEMS;

namespace {

// Drives the copying of a quotation into a job, through the register's button and through the
// forms on their own. The fixture stores one quotation with ASA and BRE items; the first test
// scripts the dialogs that open in turn, then reads the job and its lines back from the tables.
// Tests of the offer form build it alone and check what taken() returns, and the last test saves
// the copying form with no quotation chosen. Offered quantities live in a work table shared with
// the form, so a test changes them after the offer is built and before Continue is clicked.
QString text(const QWidget* form, const QString& box) { return support::child<QLineEdit>(form, box)->text(); }

class CopyTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        open("TVKCURR").append({{"CODE", "USD"}, {"DESCRIP", "US Dollar"}});
        // The rate starts before the quotation's date of 1 February 2024. Its value, 1.250,
        // differs from the 3 held on the items, so a line shows which of the two it was given.
        open("TVKRATES")
            .append(
                {{"CURRENCY", "USD"}, {"STARTDT", QDate(2024, 1, 1)}, {"RATE", store::Decimal::fromString(u"1.250")}});
        open("TVKQUOT").append({{"CODE", "00000007"},
                                {"CUSTOMER", "ABC"},
                                {"CONTACT", "JIM"},
                                {"CUSTREF", "R7"},
                                {"CURRENCY", "USD"},
                                {"DATERAISED", QDate(2024, 2, 1)}});
        store::Table items = open("TVKQSDT");
        // Adds one item to the quotation. Currency GBP and rate 3 deliberately disagree with the
        // USD quotation, and DESCRIP is the type and number joined, such as "ASA003", so a job
        // line can be traced to its source even after it is renumbered.
        const auto item = [&](const char* type, const char* no, int qty, int unit, store::Values more = {}) {
            more.insert("QUOTENO", "00000007");
            more.insert("ITEMTYPE", type);
            more.insert("ITEMNO", no);
            more.insert("QTY", n(qty));
            more.insert("UNITCOST", n(unit));
            more.insert("DESCRIP", QString(type) + no);
            more.insert("CURRENCY", "GBP");
            more.insert("RATE", n(3));
            items.append(more);
        };
        item("ASA", "001", 10, 25);
        item("ASA", "002", 3, 7);
        item("ASA", "003", 1, 25, {{"FIXEDPRICE", true}});
        // The only item with a mobilisation charge: the cost must not reach the job, while its
        // note must.
        item("BRE", "001", 2, 9, {{"MOBCOST", n(50)}, {"MOBNOTES", "X"}});
    }
    // Puts a quantity straight into the work table behind the offer, bypassing the grid's editor
    // and its check on typed text. Rows count from 0 in the table's current order, and the shared
    // table is left standing on the row changed.
    static void setQuantity(QDialog* offer, int row, const char* qty)
    {
        store::Table& rows = store::tables().get(jobs::OfferedItems);
        rows.top();
        rows.skip(row);
        rows.put("QTY", store::Decimal::fromString(QString(qty)));
        Q_UNUSED(offer);
    }
};

TEST_F(CopyTest, TheQuantitiesTakenBecomeTheJobsLines)
{
    JOBLIST list;
    support::ModalDriver driver;
    // Yes to the question whether to copy a quotation; it is queued ahead because the question is
    // asked inside the AddJob click.
    world.messages.answer(platform::Answer::Yes);
    // The dialogs run inside the AddJob click below, so what each must do is registered first, in
    // the order they open: the header form, the ASA offer, then the BRE offer.
    driver.expect<QDialog>("COPYQUOTETOJOB", [this](QDialog* dialog) {
        auto* form = static_cast<jobs::JobForm*>(dialog);
        EXPECT_EQ(form->windowTitle(), "Copy Quotation to New Job");
        support::typeInto(form, "Code", "7");
        // Called directly in place of leaving the box. It pads "7" to "00000007" and fills the
        // header from that quotation.
        form->copyFromLeft();
        EXPECT_EQ(text(form, "Code"), "00000007");
        EXPECT_EQ(text(form, "QuoteNo"), "00000007");
        EXPECT_FALSE(support::child<QWidget>(form, "QuoteNo")->isEnabled());
        EXPECT_EQ(text(form, "CustRef"), "R7");
        EXPECT_EQ(support::child<DateBox>(form, "DateRaised")->date(), QDate(2024, 2, 1));
        // The quotation has no required date, so one is entered here; each job line is later
        // expected to carry it.
        support::child<DateBox>(form, "Datereqd")->setDate(QDate(2024, 7, 1));
        support::grabPng(form, Pictures, "COPYQUOTETOJOB");
        EXPECT_TRUE(support::clickButton(form, "Save"));
    });
    driver.expect<QDialog>("SELQUOTEITEMS", [](QDialog* offer) {
        EXPECT_EQ(offer->windowTitle(), "Select Quotation Sales Items (complete quantity)");
        // The quantities start at 10, 3 and 1. The first becomes 4, the second 0, and the third is
        // left alone to show that an untouched row is taken whole.
        setQuantity(offer, 0, "4");
        setQuantity(offer, 1, "0");
        support::grabPng(offer, Pictures, "SELQUOTEITEMS");
        EXPECT_TRUE(support::clickButton(offer, "Continue"));
    });
    driver.expect<QDialog>("SELQUOTEITEMS", [](QDialog* offer) {
        EXPECT_EQ(offer->windowTitle(), "Select Quotation Rental Items (complete quantity)");
        EXPECT_TRUE(support::clickButton(offer, "Continue"));
    });
    EXPECT_TRUE(support::clickButton(&list, "AddJob"));
    EXPECT_EQ(list.currentNumber(), jobNo(1));
    EXPECT_EQ(lines(1), (QStringList{"ASA 001 ASA001", "ASA 002 ASA003", "BRE 001 BRE001"}));
    store::Table rows = open("TVKJSDT");
    rows.setOrder("TVKJSDT1");
    const struct {
        const char* key;
        int qty;
        // Quantity taken times unit cost: 4 x 25 = 100, 1 x 25 = 25 and 2 x 9 = 18.
        int total;
    } cases[] = {{"ASA001", 4, 100}, {"ASA002", 1, 25}, {"BRE001", 2, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(rows.seek(jobNo(1) + c.key));
        EXPECT_EQ(rows.number("QTY"), n(c.qty));
        EXPECT_EQ(rows.number("TOTALCOST"), n(c.total));
        // Currency and rate come from the job's header, not from the item, which held GBP and 3.
        EXPECT_EQ(rows.text("CURRENCY"), "USD");
        EXPECT_EQ(rows.number("RATE"), store::Decimal::fromString(u"1.250"));
        EXPECT_EQ(rows.date("DATEREQD"), QDate(2024, 7, 1));
        for (const char* counter : {"DELIVERED", "RETURNED", "INVOICED"})
            EXPECT_EQ(rows.number(counter), n(0)) << counter;
    }
    ASSERT_TRUE(rows.seek(jobNo(1) + "BRE001"));
    EXPECT_EQ(rows.number("MOBCOST"), n(0));
    EXPECT_EQ(rows.text("MOBNOTES").trimmed(), "X");
    store::Table jobs = open("TVKJOBS");
    jobs.top();
    EXPECT_EQ(jobs.text("QUOTENO"), "00000007");
    EXPECT_EQ(jobs.text("CURRENCY"), "USD");
}

TEST_F(CopyTest, AnOfferQuitOrSelectNoneWritesNoLineOfItsTypeAndQuantitiesAreBounded)
{
    JOBLIST list;
    // The offers are built here without the copying form, so the test first makes sure that the
    // registry can supply the quotation's items.
    ASSERT_TRUE(store::tables().find("TVKQSDT"));
    {
        SELQUOTEITEMS offer("00000007", "ASA", &list);
        offer.selectNone();
        EXPECT_TRUE(support::clickButton(&offer, "Continue"));
        EXPECT_TRUE(offer.taken().isEmpty());
    }
    {
        SELQUOTEITEMS offer("00000007", "ASA", &list);
        // The first row, at -3, is left out like a zero. The second is accepted at the upper bound
        // and the third keeps its 1, so two items are taken and the first of them is quotation
        // item 002.
        setQuantity(&offer, 0, "-3");
        setQuantity(&offer, 1, "9999.99");
        EXPECT_TRUE(support::clickButton(&offer, "Continue"));
        ASSERT_EQ(offer.taken().size(), 2);
        EXPECT_EQ(offer.taken().at(0).value("QTY").number(), store::Decimal::fromString(u"9999.99"));
        // 9999.99 x 7 = 69999.93, so the total follows the changed quantity.
        EXPECT_EQ(offer.taken().at(0).value("TOTALCOST").number(), store::Decimal::fromString(u"69999.93"));
    }
    {
        SELQUOTEITEMS offer("00000007", "ASA", &list);
        // Leaving by reject takes nothing, although the rows still hold their full quantities.
        offer.reject();
        EXPECT_TRUE(offer.taken().isEmpty());
    }
}

TEST_F(CopyTest, AQuantityTypedIsAQuantityOrIsRefusedAndTheOfferStaysOpen)
{
    JOBLIST list;
    SELQUOTEITEMS offer("00000007", "ASA", &list);
    offer.show();
    Grid* grid = support::child<Grid>(&offer, "Grid1");
    // Column 3 holds the quantity. The cell's own delegate is handed an editor made by the test,
    // so the check on typed text runs without opening an editor in the grid.
    const QModelIndex quantity = grid->gridModel()->index(0, 3);
    QAbstractItemDelegate* cell = grid->itemDelegateForIndex(quantity);
    QLineEdit editor;
    editor.setText("ten");
    world.messages.answer(platform::Answer::Ok);
    cell->setModelData(&editor, grid->gridModel(), quantity);
    EXPECT_EQ(lastMessage(), "Problem: \"ten\" is not a quantity - type a number from 0 to 9999.99");
    EXPECT_EQ(support::cell(grid, 0, 3), "10.00") << "the cell keeps its quantity";
    EXPECT_TRUE(offer.isVisible()) << "the offer stays open";
    editor.setText("4.5");
    cell->setModelData(&editor, grid->gridModel(), quantity);
    EXPECT_EQ(support::cell(grid, 0, 3), "4.50");
    // Still the one message from "ten": 4.5 was accepted without another.
    EXPECT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(support::clickButton(&offer, "Continue"));
    // The refusal dropped no row; all three items are taken, the first at its corrected quantity.
    ASSERT_EQ(offer.taken().size(), 3);
    EXPECT_EQ(offer.taken().at(0).value("QTY").number(), store::Decimal::fromString(u"4.5"));
}

TEST_F(CopyTest, AnEmptyCopyFromCopiesNothing)
{
    JOBLIST list;
    COPYQUOTETOJOB form(&list);
    // The Code box still holds the number proposed for the new job or nothing chosen by the user,
    // and leaving it must not start a copy.
    form.copyFromLeft();
    support::typeInto(&form, "Customer", "ABC");
    support::typeInto(&form, "Contact", "JIM");
    support::typeInto(&form, "CustRef", "R1");
    form.header().setCurrency("USD");
    EXPECT_TRUE(support::clickButton(&form, "Save"));  // no offer opens
    EXPECT_EQ(form.number(), jobNo(1));
    EXPECT_TRUE(lines(1).isEmpty());
    store::Table jobs = open("TVKJOBS");
    jobs.top();
    EXPECT_EQ(jobs.text("QUOTENO").trimmed(), "");
}

}  // namespace
