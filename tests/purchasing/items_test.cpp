// The order item forms: item numbers, the costs, the job-line controls the order's job allows and
// the line a search takes, the product look-up, the serial numbers as stored, Save & Continue,
// the edit over the receipts' RECEIVED, and the seeding step inside the line's own write.

#include "fixture.h"

#include "common/lineform.h"
#include "common/text.h"
#include "purchasing/orderitems.h"
#include "support/modal_driver.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <stdexcept>

using namespace purchasingtest;
using purchasing::ADDPURCHASE;
using purchasing::EDITPURCHASE;
using purchasing::ORDERS;

namespace {

QString text(const QWidget* form, const QString& box) { return support::child<QLineEdit>(form, box)->text(); }
QPlainTextEdit* memo(const QWidget* form, const QString& box) { return support::child<QPlainTextEdit>(form, box); }
// isVisibleTo asks whether the control would show once the form does, so a control hidden on
// purpose is told apart from one whose form isn't on screen.
bool shown(const QWidget* form, const QString& name) { return support::child<QWidget>(form, name)->isVisibleTo(form); }

// Order 1 starts without items, so the first item a test saves is 001. Its currency, rate, date
// required and job are set because the add form and the saved line take them over.
class ItemsTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        addJob(7, "ACME");
        addOrder(1, "PUMPS",
                 {{"CONTACT", "JIM"},
                  {"JOBNO", orderNo(7)},
                  {"CURRENCY", "EUR"},
                  {"RATE", dec("1.250")},
                  {"DATEREQD", QDate(2024, 6, 1)}});
        // The selling price is there to be ignored: the product test types another cost and checks
        // that 99 doesn't replace it.
        append("TVKPROD", {{"CODE", "GAUGE"}, {"DESCRIP", "Pressure gauge"}, {"SELLPRICE", n(99)}});
    }
    // Saves an item through the add form with what `fill` types.
    void addThrough(ORDERS& list, const std::function<void(ADDPURCHASE&)>& fill, const char* button = "Save")
    {
        ADDPURCHASE form(&list);
        fill(form);
        EXPECT_TRUE(support::clickButton(&form, button));
    }
};

TEST_F(ItemsTest, ItemNumbersFollowTheOrdersHighestAndATakenOneMovesOnSilently)
{
    ORDERS list;
    {
        ADDPURCHASE form(&list);
        EXPECT_EQ(form.windowTitle(), "Add Purchase Order Item");
        EXPECT_EQ(text(&form, "OrderNo"), orderNo(1));
        EXPECT_EQ(text(&form, "Supplier"), "PUMPS");
        EXPECT_EQ(text(&form, "Contact"), "JIM");
        EXPECT_EQ(text(&form, "ITEMNO"), "001");
        EXPECT_EQ(text(&form, "Qty"), "1.00");
        EXPECT_EQ(text(&form, "UnitCost"), "0.00");
        EXPECT_EQ(text(&form, "Currency"), "EUR");
        EXPECT_EQ(text(&form, "Rate"), "1.250");
    }
    // With 001 to 004 added and 004 then removed, the highest left is 003, so the form proposes
    // 004 once more.
    for (const char* itemNo : {"001", "002", "003", "004"})
        addItem(1, itemNo);
    {
        store::Table items = open("TVKODT");
        items.setOrder("TVKODT1");
        // The key is the order number, then ASA, then the item number. The seek must succeed
        // first, as remove works on the row it lands on.
        ASSERT_TRUE(items.seek(orderNo(1) + "ASA004"));
        items.remove();
    }
    // The cases run in order on one table, so each builds on the rows before it. After 004 and 007
    // are stored, a typed 2 still shows as 002, but Save finds it taken and stores 7 + 1 = 008.
    // The last two leave the box empty and store nothing.
    const struct {
        const char* typed;
        const char* shown;
        const char* stored;  // nullptr: refused
    } cases[] = {
        {nullptr, "004", "004"},  // as proposed: 004 again once it was deleted
        {"7", "007", "007"},     {"2", "002", "008"},  // taken: the highest plus one, without a word
        {"0", "", nullptr},      {"", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "proposed");
        ADDPURCHASE form(&list);
        if (c.typed) {
            support::typeInto(&form, "ITEMNO", c.typed);
            // The step for leaving the box is called directly. It pads 7 to 007 and empties the
            // box for 0.
            form.itemNumberLeft();
        }
        EXPECT_EQ(text(&form, "ITEMNO"), c.shown);
        // Messages pile up over the cases, so silence is judged by the count not growing during
        // Save.
        const std::size_t told = world.messages.shown().size();
        if (!c.stored)
            world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        if (c.stored) {
            EXPECT_EQ(world.messages.shown().size(), told);
            EXPECT_TRUE(items(1).contains(QString(c.stored) + " "));
        } else {
            EXPECT_EQ(lastMessage(), "Problem: You must complete the Item No.");
            EXPECT_EQ(form.focusWidget(), form.itemNumber());
        }
    }
    // Three items were left before the cases and three cases stored one each; the refused two
    // added none.
    EXPECT_EQ(items(1).size(), 6);
}

TEST_F(ItemsTest, TheTotalFollowsQuantityUnitCostAndBasisAndTheCurrencyCostItsRate)
{
    ORDERS list;
    ADDPURCHASE form(&list);
    // At 3 x 10 the total is 30.00, and at the rate of 1.250 the currency cost is 37.50. A fixed
    // price makes the unit cost the total whatever the quantity, so 4 still gives 10.00. With the
    // box cleared again, 4 x 10 gives 40.00 and 50.00.
    support::typeInto(&form, "Qty", "3");
    support::typeInto(&form, "UnitCost", "10");
    form.recalculate();
    EXPECT_EQ(text(&form, "TotalCost"), "30.00");
    EXPECT_EQ(text(&form, "CurrCost"), "37.50");
    // No recalculate call follows the click: changing the basis works out the total by itself.
    support::clickButton(&form, "FixedPrice");
    EXPECT_EQ(text(&form, "TotalCost"), "10.00");
    support::typeInto(&form, "Qty", "4");
    form.recalculate();
    EXPECT_EQ(text(&form, "TotalCost"), "10.00");
    support::clickButton(&form, "FixedPrice");
    EXPECT_EQ(text(&form, "TotalCost"), "40.00");
    EXPECT_EQ(text(&form, "CurrCost"), "50.00");
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    // The stored total is the 40 before conversion, not the 50.00 in euros. Currency, date
    // required and job were never typed; they come from the order.
    EXPECT_EQ(item(1, "001", "TOTALCOST").number(), n(40));
    EXPECT_EQ(item(1, "001", "CURRENCY").text(), "EUR");
    EXPECT_EQ(item(1, "001", "DATEREQD").date(), QDate(2024, 6, 1));
    EXPECT_EQ(item(1, "001", "JOBNO").text(), orderNo(7));
}

TEST_F(ItemsTest, TheOrdersJobDecidesWhichJobLineControlsShowAndTheStoredType)
{
    // The stored type sums up the job's lines: ASA or BRE when there is one sort, MIX for both and
    // NON for none. Without lines the job-line boxes are hidden, so the focus opens on the item
    // number instead.
    const struct {
        const char* name;
        QStringList lines;  // types of the job's lines
        bool sales;
        bool rentals;
        bool link;
        const char* type;
    } cases[] = {
        {"sale lines only", {"ASA"}, true, false, true, "ASA"},
        {"rental lines only", {"BRE"}, false, true, true, "BRE"},
        {"both", {"ASA", "BRE"}, true, true, true, "MIX"},
        {"no lines", {}, false, false, false, "NON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the table needs exclusive access. The Table is a temporary that ends with this
        // statement, before addJobLine writes the case's lines.
        store::Table::open(folder(), "TVKJSDT", store::Access::Exclusive).zap();
        for (const QString& type : c.lines)
            addJobLine(7, type, "001");
        // The register and form are made anew after the lines are in place, so that each case sees
        // its own job lines.
        ORDERS list;
        ADDPURCHASE form(&list);
        form.show();
        EXPECT_EQ(shown(&form, "SalesItems"), c.sales);
        EXPECT_EQ(shown(&form, "RentalItems"), c.rentals);
        EXPECT_EQ(shown(&form, "JobItemNo"), c.link);
        EXPECT_EQ(shown(&form, "Type"), c.link);
        EXPECT_EQ(text(&form, "Type"), c.type);
        EXPECT_EQ(support::focusName(&form), c.link ? "JobItemNo" : "ITEMNO");
        if (QString(c.type) == "NON")
            support::grabPng(&form, Pictures, "ADDPURCHASE-NON");
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        store::Table saved = open("TVKODT");
        // Earlier cases leave their items behind, so the one just saved is read from the end of
        // the table and not as 001.
        saved.bottom();
        EXPECT_EQ(saved.text("JOBITEMTYPE"), c.type);
        // The type is stored even though no job line was picked, so an empty number beside a type
        // is a valid pair.
        EXPECT_EQ(saved.text("JOBITEMNO").trimmed(), "");
    }
}

TEST_F(ItemsTest, ASearchTakesTheJobLineAndClearKeepsItsType)
{
    // The two sorts of line would make the type MIX, so BRE after the search shows that the chosen
    // line decides it. Number 001 exists under both types, which means a number alone doesn't
    // identify a line.
    addJobLine(7, "ASA", "001", "GAUGE");
    addJobLine(7, "BRE", "001", "PUMP");
    addJobLine(7, "BRE", "002", "HOSE");
    ORDERS list;
    ADDPURCHASE form(&list);
    support::ModalDriver driver;
    driver.expect<QDialog>("SELJOBITEM", [](QDialog* picker) {
        auto* grid = support::child<Grid>(picker, "Grid1");
        EXPECT_EQ(grid->gridModel()->rowCount(), 2) << "the rental lines only";
        // The grid's table position is the choice that Select takes, so one skip moves it from BRE
        // 001 to BRE 002.
        grid->gridModel()->table().skip();
        support::clickButton(picker, "Select");
    });
    EXPECT_TRUE(support::clickButton(&form, "RentalItems"));
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(text(&form, "JobItemNo"), "002");
    EXPECT_EQ(text(&form, "Type"), "BRE");
    EXPECT_EQ(text(&form, "PRODUCTNO"), "HOSE");
    EXPECT_EQ(memo(&form, "Descrip")->toPlainText(), "Job line BRE002");
    EXPECT_EQ(text(&form, "Qty"), "1.00") << "the quantity is the order's own";

    // Clear empties the number but doesn't return the type to MIX, and Save then stores BRE with
    // no line number.
    support::clickButton(&form, "Clear");
    EXPECT_EQ(text(&form, "JobItemNo"), "");
    EXPECT_EQ(text(&form, "Type"), "BRE");
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(item(1, "001", "JOBITEMTYPE").text(), "BRE");
    EXPECT_EQ(item(1, "001", "JOBITEMNO").text().trimmed(), "");
}

TEST_F(ItemsTest, TheProductGivesItsDescriptionButNotItsPrice)
{
    ORDERS list;
    ADDPURCHASE form(&list);
    // The cost is typed before the look-up, so a look-up that overwrote it would be noticed.
    // Lower-case gauge still finds the product GAUGE.
    support::typeInto(&form, "UnitCost", "12.00");
    support::typeInto(&form, "PRODUCTNO", "gauge");
    form.productLeft();
    EXPECT_EQ(memo(&form, "Descrip")->toPlainText(), "Pressure gauge");
    EXPECT_EQ(text(&form, "UnitCost"), "12.00");
    // An unknown code empties the description left by the last product but doesn't stop the save,
    // and the code is stored as typed.
    support::typeInto(&form, "PRODUCTNO", "NOSUCH");
    form.productLeft();
    EXPECT_EQ(memo(&form, "Descrip")->toPlainText(), "");
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(item(1, "001", "PRODUCTNO").text().trimmed(), "NOSUCH");
}

TEST_F(ItemsTest, SerialNumbersAreStoredFifteenCharactersALineAndStayForTheNextItem)
{
    ORDERS list;
    ADDPURCHASE form(&list);
    EXPECT_EQ(support::child<QPushButton>(&form, "SelectCustomerAssets")->text(), "Select Assets from [ACME    ]");
    // Each line shows one step of the tidying: sn1001 is put in capitals and padded with nine
    // spaces to 15, the blank line is dropped, WEMBA77 loses its leading spaces, and the 18
    // letters are cut to 15. Each stored line, the last included, ends in a carriage return and
    // line feed.
    memo(&form, "SerialNos")->setPlainText("sn1001\n\n  WEMBA77\nABCDEFGHIJKLMNOPQR");
    EXPECT_TRUE(support::clickButton(&form, "Continue"));
    const QString stored = "SN1001         \r\nWEMBA77        \r\nABCDEFGHIJKLMNO\r\n";
    EXPECT_EQ(item(1, "001", "SERIALNOS").text(), stored);
    // The box is refilled from the stored form, with plain line feeds as the edit control gives
    // them back.
    EXPECT_EQ(memo(&form, "SerialNos")->toPlainText(), withLineFeeds(stored));
    EXPECT_EQ(text(&form, "ITEMNO"), "002");
    EXPECT_EQ(form.focusWidget(), form.itemNumber());
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    // The second item saves text that is already tidied and gets the same result, so the tidying
    // can be repeated without harm.
    EXPECT_EQ(item(1, "002", "SERIALNOS").text(), stored);
    // The register's working table gains both items without being reopened.
    EXPECT_EQ(store::tables().get("TMPODT").recordCount(), 2);
}

TEST_F(ItemsTest, AnEditKeepsWhatTheReceiptsMovedAndRefusesARowGoneMeanwhile)
{
    addItem(1, "001", 5, 0, {{"JOBITEMTYPE", "BRE"}, {"UNITCOST", n(2)}});
    {
        ORDERS list;
        EDITPURCHASE form(&list);
        EXPECT_EQ(form.windowTitle(), "Edit Purchase Order Item");
        EXPECT_EQ(text(&form, "Type"), "BRE");
        EXPECT_EQ(support::focusName(&form), "SerialNos");
        support::typeInto(&form, "Qty", "4");
        // A receipt at another workstation moves RECEIVED while the form is open.
        store::Table items = open("TVKODT");
        // This is a second handle on the table, so the open form doesn't learn of the change
        // before it saves.
        items.top();
        items.put("RECEIVED", n(3));
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        EXPECT_TRUE(world.messages.shown().empty()) << lastMessage().toStdString();
        // The save writes what was typed, 4 at a unit cost of 2 making 8, and leaves RECEIVED at
        // the 3 written meanwhile. Writing back the whole row as the form first read it would undo
        // the receipt.
        EXPECT_EQ(item(1, "001", "QTY").number(), n(4));
        EXPECT_EQ(item(1, "001", "TOTALCOST").number(), n(8));
        EXPECT_EQ(item(1, "001", "RECEIVED").number(), n(3));
        EXPECT_EQ(store::tables().get("TMPODT").number("QTY"), n(4));
    }
    ORDERS list;
    EDITPURCHASE form(&list);
    // The form was built while the row was there, so Save is the first step that can find it gone.
    open("TVKODT").remove();
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(lastMessage(), "Problem: This item has been deleted at another workstation - nothing was saved");
    EXPECT_TRUE(form.isVisible() || form.result() == QDialog::Rejected);
}

// A seeding rule's part of the tests' own: an asset for each line written, inside the line's write.
class SeedingPart : public LinePart {
public:
    SeedingPart() : LinePart(LineSlot::AfterComment) {}
    void build(LineForm&) override {}
    // The line's write must know of TVKASST beforehand: the failing case below relies on the asset
    // being undone together with the line.
    QList<store::Table*> writes(const LineForm&) const override { return {&store::tables().get("TVKASST")}; }
    void written(LineForm&, const store::Row& line, const store::Values&) override
    {
        // The asset is added before the failure is thrown, so there is a row to undo when the
        // serial numbers start with FAIL.
        store::tables().get("TVKASST").append({{"CODE", "00000001"}, {"SERIALNO", line.text("SERIALNOS").left(15)}});
        if (line.text("SERIALNOS").startsWith("FAIL"))
            throw std::runtime_error("the disc is full");
    }
};

// Makes save callable from the test, so that the exception comes straight back to EXPECT_THROW.
// Through a button it would have to cross Qt's signal handling, which doesn't support exceptions.
class SavingAdd : public ADDPURCHASE {
public:
    using ADDPURCHASE::ADDPURCHASE;
    bool saveNow() { return save(); }
};

TEST_F(ItemsTest, TheSeedingStepWritesInsideTheLinesOwnWrite)
{
    // The seeding is set before the forms are made, and it hands out a new part at each call, so
    // the two forms don't share one.
    purchasing::orderItemAssets().seeding = [] { return std::make_unique<SeedingPart>(); };
    ORDERS list;
    {
        ADDPURCHASE form(&list);
        memo(&form, "SerialNos")->setPlainText("SN1");
        EXPECT_TRUE(support::clickButton(&form, "Save"));
    }
    EXPECT_EQ(items(1).size(), 1);
    EXPECT_EQ(open("TVKASST").recordCount(), 1);
    {
        SavingAdd form(&list);
        memo(&form, "SerialNos")->setPlainText("FAIL");
        EXPECT_THROW(form.saveNow(), std::runtime_error);
    }
    EXPECT_EQ(items(1).size(), 1) << "neither the line nor its asset";
    // Both counts stay at the first save's one, although written had already added the second
    // asset when it threw.
    EXPECT_EQ(open("TVKASST").recordCount(), 1);
}

}  // namespace
