// The sale and rental item forms: totals and currency costs, a stored total that disagrees, item
// numbers (proposal, free and taken numbers, the end at 999), the product look-up, the notes
// buttons and the 30-character cut, edits of items changed or deleted meanwhile, and the forms
// opened from the register with their lines shown at once.

#include "fixture.h"

#include "common/globals.h"
#include "quotations/quoteitems.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace quotationstest;
using quotations::ADDQUOTERENTITEM;
using quotations::ADDQUOTESALEITEM;
using quotations::EDITQUOTERENTITEM;
using quotations::EDITQUOTESALEITEM;
using quotations::QUOTATIONS;
using store::Decimal;

namespace {

QString text(const QWidget* form, const QString& box) { return support::child<QLineEdit>(form, box)->text(); }
QPlainTextEdit* memo(const QWidget* form, const QString& box) { return support::child<QPlainTextEdit>(form, box); }
// Amounts are read from text, so a value such as 1.15 is exact and the rounding cases do not
// depend on binary fractions.
Decimal money(const char* amount) { return Decimal::fromString(QString(amount)); }

// Adds two products to the quotation set. The code of the first is the beginning of the second's,
// so a look-up that matched by prefix could hit the wrong one, and the first has both a sale and a
// rental price, which differ.
class ItemsTest : public QuotationsTest {
protected:
    void SetUp() override
    {
        QuotationsTest::SetUp();
        store::Table products = open("TVKPROD");
        products.append({{"CODE", "GAUGE"},
                         {"DESCRIP", "Pressure gauge\r\n0-10000 psi"},
                         {"SELLPRICE", money("310.00")},
                         {"RENTPRICE", money("45.00")},
                         {"MOBCOST", money("80.00")},
                         {"MOBNOTES", "Delivery to rig"}});
        products.append({{"CODE", "GAUGE HOUSING"}, {"DESCRIP", "Housing"}, {"SELLPRICE", money("12.00")}});
    }

    // The stored items of a quotation of one type: "ITEMNO DESCRIP".
    QStringList stored(int quote, const QString& type) const
    {
        QStringList found;
        // The type has three letters and a blank follows it, so cutting four characters turns "ASA
        // 001 Pump" into "001 Pump".
        for (const QString& item : items(quote))
            if (item.startsWith(type))
                found << item.mid(4);
        return found;
    }
    // The row of an item as stored.
    store::Values item(int quote, const QString& type, const QString& itemNo) const
    {
        store::Table lines = open("TVKQSDT");
        lines.setOrder("TVKQSDT1");
        // The key is quotation number, type and item number joined without separators. A missing
        // row gives an empty set of values, so the comparison in the test fails instead of reading
        // another row.
        return lines.seek(quoteNo(quote) + type + itemNo) ? lines.scatter() : store::Values{};
    }
};

TEST_F(ItemsTest, TotalsAndCurrencyCostsAreExact)
{
    const struct {
        const char* name;
        const char* type;
        const char* unitCost;
        const char* quantity;
        bool totalPrice;
        const char* rate;
        const char* otherCharges;
        const char* total;
        const char* currencyCost;
        const char* otherCurrencyCost;
    } cases[] = {
        {"sale, unit cost times quantity", "ASA", "250.00", "4", false, "1.500", "", "1000.00", "1500.00", ""},
        {"sale on the 'Total Price' basis", "ASA", "250.00", "4", true, "1.500", "", "250.00", "375.00", ""},
        {"rental per day with other charges", "BRE", "150.00", "4", false, "1.500", "40.00", "600.00", "900.00",
         "60.00"},
        {"rental on the 'Total Price' basis", "BRE", "150.00", "4", true, "1.500", "40.00", "150.00", "225.00",
         "60.00"},
        {"a half rounds away from zero", "ASA", "1.15", "0.50", false, "1.000", "", "0.58", "0.58", ""},
        {"a currency cost half", "BRE", "0.05", "1", false, "1.500", "0.01", "0.05", "0.08", "0.02"},
    };
    int number = 0;
    for (const auto& c : cases) {
        ++number;
        // Each case gets a quotation of its own, because a new item takes its rate and currency
        // from the quotation.
        addQuote(number, "ABC", {{"CURRENCY", "USD"}, {"RATE", money(c.rate)}});
    }
    QUOTATIONS list;
    number = 0;
    for (const auto& c : cases) {
        ++number;
        // The register has to stand on the case's quotation before the form is built, since the
        // form shows that quotation's rate from the start.
        ASSERT_TRUE(list.goTo(quoteNo(number)));
        std::unique_ptr<LineForm> form;
        if (QString(c.type) == "ASA")
            form = std::make_unique<ADDQUOTESALEITEM>(&list);
        else
            form = std::make_unique<ADDQUOTERENTITEM>(&list);
        EXPECT_EQ(text(form.get(), "Rate"), c.rate) << c.name;
        support::typeInto(form.get(), "UnitCost", c.unitCost);
        support::typeInto(form.get(), "Qty", c.quantity);
        support::child<QCheckBox>(form.get(), "FixedPrice")->setChecked(c.totalPrice);
        if (*c.otherCharges)
            support::typeInto(form.get(), "MobCost", c.otherCharges);
        // Typing alone does not work out the amounts, so this is called before the boxes are read.
        form->recalculate();
        EXPECT_EQ(text(form.get(), "TotalCost"), c.total) << c.name;
        EXPECT_EQ(text(form.get(), "CurrCost"), c.currencyCost) << c.name;
        if (*c.otherCharges) {
            EXPECT_EQ(text(form.get(), "CurrMobCost"), c.otherCurrencyCost) << c.name;
        }
        ASSERT_TRUE(support::clickButton(form.get(), "Save")) << c.name;
        // The quotation had no items, so the saved line has to be 001.
        const store::Values row = item(number, c.type, "001");
        EXPECT_EQ(row.value("TOTALCOST").number(), money(c.total)) << c.name;
        EXPECT_EQ(row.value("RATE").number(), money(c.rate)) << c.name;
        EXPECT_EQ(row.value("CURRENCY").text(), "USD") << c.name;
    }
    EXPECT_TRUE(world.messages.shown().empty());
}

// Twice 999999999.99 does not fit the field, so the total box stays empty and Save is refused with
// a message before a row is written. The same form can then be put right and saved.
TEST_F(ItemsTest, ATotalBeyondItsFieldIsRefusedBeforeAnythingIsWritten)
{
    addQuote(1);
    QUOTATIONS list;
    ADDQUOTESALEITEM form(&list);
    support::typeInto(&form, "UnitCost", "999999999.99");
    support::typeInto(&form, "Qty", "2");
    form.recalculate();
    EXPECT_EQ(text(&form, "TotalCost"), "");
    world.messages.answer(platform::Answer::Ok);
    support::clickButton(&form, "Save");
    EXPECT_EQ(messages(), QStringList{"Problem: The Total Cost would be above 999999999.99 - nothing was saved"});
    EXPECT_TRUE(items(1).isEmpty());

    support::child<QCheckBox>(&form, "FixedPrice")->setChecked(true);  // the unit cost alone fits
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(item(1, "ASA", "001").value("TOTALCOST").number(), money("999999999.99"));
}

// Opening an item works out its total anew, but the stored row changes only on saving. Both types
// are tried: 250.00 by 4 is 1000.00 against a stored 999.00, and 150.00 by 4 is 600.00 against
// 1.00.
TEST_F(ItemsTest, AStoredTotalThatDisagreesIsShownRecomputedAndOnlySaveStoresIt)
{
    // The quotation's rate differs from the items' 1.500, so the currency costs of 1500.00 and
    // 900.00 show which of the two was used.
    addQuote(1, "ABC", {{"RATE", money("2.000")}});
    addItem(1, "ASA", "001", "Pump",
            {{"UNITCOST", money("250.00")},
             {"QTY", money("4")},
             {"TOTALCOST", money("999.00")},
             {"CURRENCY", "EUR"},
             {"RATE", money("1.500")}});
    addItem(1, "BRE", "001", "Hire",
            {{"UNITCOST", money("150.00")},
             {"QTY", money("4")},
             {"TOTALCOST", money("1.00")},
             {"RATE", money("1.500")},
             {"MOBCOST", money("40.00")}});
    QUOTATIONS list;
    for (const char* type : {"ASA", "BRE"}) {
        const bool sale = QString(type) == "ASA";
        {
            // The first form lives only inside this block, so it is gone before the second opens
            // on the same item.
            std::unique_ptr<LineForm> form;
            if (sale)
                form = std::make_unique<EDITQUOTESALEITEM>(&list);
            else
                form = std::make_unique<EDITQUOTERENTITEM>(&list);
            EXPECT_EQ(text(form.get(), "TotalCost"), sale ? "1000.00" : "600.00") << type;
            EXPECT_EQ(text(form.get(), "Rate"), "1.500") << type << ": the item's own rate";
            EXPECT_EQ(text(form.get(), "CurrCost"), sale ? "1500.00" : "900.00") << type;
            form->reject();
        }
        EXPECT_EQ(item(1, type, "001").value("TOTALCOST").number(), money(sale ? "999.00" : "1.00"))
            << type << ": Quit stores nothing";

        std::unique_ptr<LineForm> form;
        if (sale)
            form = std::make_unique<EDITQUOTESALEITEM>(&list);
        else
            form = std::make_unique<EDITQUOTERENTITEM>(&list);
        // The saving button of the rental edit form has the object name Continue, that of the sale
        // form Save.
        EXPECT_TRUE(support::clickButton(form.get(), sale ? "Save" : "Continue")) << type;
        const store::Values row = item(1, type, "001");
        EXPECT_EQ(row.value("TOTALCOST").number(), money(sale ? "1000.00" : "600.00")) << type;
        EXPECT_EQ(row.value("RATE").number(), money("1.500")) << type << ": not the quotation's";
        // The registry hands out the work table that the form itself updates, TMPQSDT for sales
        // and TMPQRDT for rentals; after a save it has to agree with the stored row.
        store::Table& work = store::tables().get(sale ? "TMPQSDT" : "TMPQRDT");
        EXPECT_EQ(work.number("TOTALCOST"), row.value("TOTALCOST").number()) << type << ": the grid's copy";
    }
}

// The proposal is the highest number of the item's own type plus one, so 001, 002 and 005 give 006
// and the gap at 003 is not offered. Sales are tried on the first quotation and rentals on the
// second.
TEST_F(ItemsTest, ItemNumbersOfEachTypeByThemselves)
{
    addQuote(1);
    addQuote(2);
    for (const QString type : {"ASA", "BRE"}) {
        const int quote = type == "ASA" ? 1 : 2;
        for (const char* number : {"001", "002", "005"})
            addItem(quote, type, number);
        addItem(quote, type == "ASA" ? "BRE" : "ASA", "009");  // the other type's numbers do not count
    }
    QUOTATIONS list;
    for (const QString type : {"ASA", "BRE"}) {
        SCOPED_TRACE(type.toStdString());
        const int quote = type == "ASA" ? 1 : 2;
        ASSERT_TRUE(list.goTo(quoteNo(quote)));
        std::unique_ptr<LineForm> form;
        if (type == "ASA")
            form = std::make_unique<ADDQUOTESALEITEM>(&list);
        else
            form = std::make_unique<ADDQUOTERENTITEM>(&list);
        EXPECT_EQ(text(form.get(), "ITEMNO"), "006");

        // A free number is used as typed.
        support::typeInto(form.get(), "ITEMNO", "3");
        // Leaving the box pads the number, 3 to 003, but does not look for it among the stored
        // items.
        form->itemNumberLeft();
        EXPECT_EQ(text(form.get(), "ITEMNO"), "003");
        memo(form.get(), "Descrip")->setPlainText("third");
        ASSERT_TRUE(support::clickButton(form.get(), "Continue"));
        // Saving 003 does not raise the highest number, 005, so the proposal is still 006.
        EXPECT_EQ(text(form.get(), "ITEMNO"), "006");
        EXPECT_EQ(memo(form.get(), "Descrip")->toPlainText(), "third") << "the next line starts as a copy";

        // A taken number goes under the highest plus one, without a word.
        support::typeInto(form.get(), "ITEMNO", "2");
        form->itemNumberLeft();
        // The taken number stays in the box without a message; another takes its place only at the
        // save.
        EXPECT_EQ(text(form.get(), "ITEMNO"), "002");
        memo(form.get(), "Descrip")->setPlainText("taken");
        ASSERT_TRUE(support::clickButton(form.get(), "Continue"));
        // The line typed as 002 was stored as 006, so the next proposal is 007 and the old 002 is
        // untouched.
        EXPECT_EQ(text(form.get(), "ITEMNO"), "007");
        EXPECT_EQ(stored(quote, type), (QStringList{"001 " + type + "001", "002 " + type + "002", "003 third",
                                                    "005 " + type + "005", "006 taken"}));
        EXPECT_TRUE(world.messages.shown().empty());
    }
}

// Leaving the box makes a three-digit number of what was typed. Text after the leading digits is
// dropped, so 7a gives 007, and a fraction is rounded, so 1.5 gives 002. Zero, a negative number
// or text without leading digits empties the box.
TEST_F(ItemsTest, AnEmptyItemNumberIsRefused)
{
    addQuote(1);
    QUOTATIONS list;
    ADDQUOTESALEITEM form(&list);
    EXPECT_EQ(text(&form, "ITEMNO"), "001");
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {{"7", "007"}, {"1.5", "002"}, {"7a", "007"}, {"12b", "012"}, {"", ""},
                 {"0", ""},    {"000", ""},    {"-4", ""},    {"ab", ""}};
    for (const auto& c : cases) {
        support::typeInto(&form, "ITEMNO", c.typed);
        form.itemNumberLeft();
        EXPECT_EQ(text(&form, "ITEMNO"), c.left) << c.typed;
    }
    world.messages.answer(platform::Answer::Ok);
    // This relies on the last case having left the box empty; a case added after it that gives a
    // number would let the save go through.
    support::clickButton(&form, "Save");
    EXPECT_EQ(messages(), QStringList{"Problem: You must complete the Item No."});
    EXPECT_TRUE(items(1).isEmpty());
}

// With 999 in use there is no highest plus one, so the box starts empty. An empty box or a taken
// number would need that next number and is refused, while the free 500 can still be used.
TEST_F(ItemsTest, NoItemNumberFollows999)
{
    addQuote(1);
    addItem(1, "ASA", "001");
    addItem(1, "ASA", "999");
    QUOTATIONS list;
    ADDQUOTESALEITEM form(&list);
    EXPECT_EQ(text(&form, "ITEMNO"), "") << "nothing to propose";

    const struct {
        const char* typed;
        bool saved;
    } cases[] = {{"", false}, {"999", false}, {"1", false}, {"500", true}};
    for (const auto& c : cases) {
        // The count is taken before each case, so that exactly one new message can be asked of a
        // refusal and none of a save.
        const std::size_t before = world.messages.shown().size();
        support::typeInto(&form, "ITEMNO", c.typed);
        form.itemNumberLeft();
        if (!c.saved)
            world.messages.answer(platform::Answer::Ok);
        // A true result means only that the button was pressed, as the refused cases expect it
        // too. Whether a line was saved shows in the messages and in the stored items.
        EXPECT_TRUE(support::clickButton(&form, "Continue"));
        ASSERT_EQ(world.messages.shown().size(), before + (c.saved ? 0 : 1)) << c.typed;
        if (!c.saved) {
            EXPECT_EQ(messages().last(), "Problem: No more item numbers for this document") << c.typed;
        }
        // The one case that saves comes last, so the refused ones before it can each expect the
        // two original lines.
        EXPECT_EQ(stored(1, "ASA").size(), c.saved ? 3 : 2) << c.typed;
    }
    // The items come in key order, so 500 stands between 001 and 999.
    EXPECT_EQ(stored(1, "ASA")[1].left(3), "500") << "a gap below 999 is still free";
}

// Leaving the product box fills in price and description when the code has changed since the last
// look-up or since the item was opened. An unknown code clears them but stays in the box.
TEST_F(ItemsTest, ProductLookUp)
{
    addQuote(1, "ABC", {{"RATE", money("1.000")}});
    // The unit cost of 1.00 is unlike the product's 310.00, so a look-up that should not have
    // happened would show.
    addItem(1, "ASA", "001", "kept", {{"PRODUCTNO", "GAUGE"}, {"UNITCOST", money("1.00")}, {"QTY", money("1")}});
    QUOTATIONS list;
    {
        ADDQUOTESALEITEM form(&list);
        const struct {
            const char* code;
            const char* unitCost;
            const char* description;
        } cases[] = {
            {"GAUGE", "310.00", "Pressure gauge\n0-10000 psi"},
            {"GAUGE HOUSING", "12.00", "Housing"},
            {"GAU", "0.00", ""},  // only a whole code finds its product
            {"NOSUCH", "0.00", ""},
        };
        for (const auto& c : cases) {
            // A cost of 5 is put in before each code, so the 0.00 after an unknown code shows that
            // the box was cleared and not merely left alone.
            support::typeInto(&form, "UnitCost", "5");
            support::typeInto(&form, "PRODUCTNO", c.code);
            form.productLeft();
            EXPECT_EQ(text(&form, "UnitCost"), c.unitCost) << c.code;
            EXPECT_EQ(memo(&form, "Descrip")->toPlainText(), c.description) << c.code;
            EXPECT_EQ(text(&form, "PRODUCTNO"), c.code) << c.code << ": the box keeps the text";
        }
    }
    {
        ADDQUOTERENTITEM form(&list);
        // The quantity goes in first. The look-up works out the amounts by itself, so 45.00 by 2
        // gives 90.00 without a call to recalculate.
        support::typeInto(&form, "Qty", "2");
        support::typeInto(&form, "PRODUCTNO", "gauge");
        EXPECT_EQ(text(&form, "PRODUCTNO"), "GAUGE") << "typed in capitals";
        form.productLeft();
        EXPECT_EQ(text(&form, "UnitCost"), "45.00");
        // A rental takes the product's other charges and their notes along with the rental price;
        // at the quotation's rate of 1.000 the converted charge is the same 80.00.
        EXPECT_EQ(text(&form, "MobCost"), "80.00");
        EXPECT_EQ(memo(&form, "MobNotes")->toPlainText(), "Delivery to rig");
        EXPECT_EQ(text(&form, "TotalCost"), "90.00");
        EXPECT_EQ(text(&form, "CurrMobCost"), "80.00");
    }
    {
        EDITQUOTESALEITEM form(&list);
        // The box is left with the code it was opened with, so the item's own cost and description
        // have to survive.
        form.productLeft();
        EXPECT_EQ(text(&form, "UnitCost"), "1.00") << "the item's own code: no look-up";
        EXPECT_EQ(memo(&form, "Descrip")->toPlainText(), "kept");
        support::typeInto(&form, "PRODUCTNO", "GAUGE HOUSING");
        form.productLeft();
        EXPECT_EQ(text(&form, "UnitCost"), "12.00");
        support::typeInto(&form, "PRODUCTNO", "GAUGE");
        form.productLeft();
        EXPECT_EQ(text(&form, "UnitCost"), "12.00") << "back to its own code: as the last look-up left it";
    }
}

// The buttons put their text and a line break in front of the notes, and the save cuts the whole
// to 30 characters with CR LF counted as two. 'Per Day' with its quotes and line break takes 11,
// so two clicks use 22 and leave 8 for the notes, "Mobilisa", and notes that were already 30 long
// keep 19.
TEST_F(ItemsTest, NotesButtonsAndTheCutToThirtyCharacters)
{
    // Eighteen letters after the 11 of 'Per Day' and its line break make 29, so the next CR is the
    // 30th character and its LF the 31st. The cut would leave half a line break, which is why the
    // CR goes too.
    const QString eighteen = "abcdefghijklmnopqr";
    const struct {
        const char* name;
        QStringList clicks;
        QString notes;
        QString stored;
    } cases[] = {
        {"two clicks in front of notes",
         {"PerDay", "PerDay"},
         "Mobilisation and demob",
         "'Per Day'\r\n'Per Day'\r\nMobilisa"},
        {"first day", {"FirstDay"}, "Crew", "First Day\r\nCrew"},
        {"a cut between CR and LF drops the CR too", {"PerDay"}, eighteen + "\nX", "'Per Day'\r\n" + eighteen},
        {"full notes lose their last 11 characters",
         {"PerDay"},
         "123456789012345678901234567890",
         "'Per Day'\r\n1234567890123456789"},
    };
    addQuote(1);
    QUOTATIONS list;
    for (const auto& c : cases) {
        ADDQUOTERENTITEM form(&list);
        memo(&form, "MobNotes")->setPlainText(c.notes);
        for (const QString& click : c.clicks)
            support::clickButton(&form, click);
        memo(&form, "RentNotes")->setPlainText("Rent notes of forty characters, cut at 30");
        // Each case adds another line to the same quotation, so the proposed number is read before
        // the save in order to find the row afterwards.
        const QString itemNo = text(&form, "ITEMNO");
        ASSERT_TRUE(support::clickButton(&form, "Save")) << c.name;
        const store::Values row = item(1, "BRE", itemNo);
        // Stored text shorter than its field is padded, hence the trim here. The rental notes
        // below fill their 30 characters and are compared as they are.
        EXPECT_EQ(row.value("MOBNOTES").text().trimmed(), c.stored) << c.name;
        EXPECT_EQ(row.value("RENTNOTES").text(), "Rent notes of forty characters") << c.name;
        store::Table& work = store::tables().get("TMPQRDT");
        // The grid's work table must hold the text as it was cut for storing, not as it was typed,
        // and stand on the new row.
        EXPECT_EQ(work.text("MOBNOTES"), row.value("MOBNOTES").text()) << c.name << ": the same cut text";
        EXPECT_EQ(work.text("ITEMNO"), itemNo) << c.name << ": the new row is current";
    }
}

// The form has read its row when it opens, and the save compares before it writes. A row changed
// since then and a row that has gone get different messages, and in both cases what the other
// workstation did stands.
TEST_F(ItemsTest, AnEditOfAnItemChangedOrDeletedMeanwhileWritesNothing)
{
    addQuote(1);
    addItem(1, "ASA", "001", "Pump");
    addItem(1, "ASA", "002", "Valve");
    QUOTATIONS list;
    {
        EDITQUOTESALEITEM form(&list);
        memo(&form, "Descrip")->setPlainText("mine");
        store::Table lines = open("TVKQSDT");  // another workstation
        lines.setOrder("TVKQSDT1");
        ASSERT_TRUE(lines.seek(quoteNo(1) + "ASA001"));
        // The change goes through a handle of its own and after the form was opened, so the form
        // does not know of it until the save.
        lines.put("DESCRIP", "theirs");
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        EXPECT_EQ(messages(),
                  QStringList{"Problem: This item has been changed at another workstation - nothing was saved"});
        EXPECT_EQ(item(1, "ASA", "001").value("DESCRIP").text(), "theirs");
    }
    // The edit form takes the line that is current in the sale grid, so the second row is made
    // current to open 002.
    list.saleLines()->grid()->setCurrentIndex(list.saleLines()->grid()->gridModel()->index(1, 1));
    {
        EDITQUOTESALEITEM form(&list);
        EXPECT_EQ(text(&form, "ITEMNO"), "002");
        store::Table lines = open("TVKQSDT");
        lines.setOrder("TVKQSDT1");
        ASSERT_TRUE(lines.seek(quoteNo(1) + "ASA002"));
        lines.remove();
        world.messages.answer(platform::Answer::Ok);
        support::clickButton(&form, "Save");
        EXPECT_EQ(messages().last(), "Problem: This item has been deleted at another workstation - nothing was saved");
        // The save must not bring the deleted line back; only the first is left, with the other
        // workstation's text.
        EXPECT_EQ(stored(1, "ASA"), QStringList{"001 theirs"});
    }
}

// The quotation has no rental line, so the edit form opens with an empty item number, and saving
// stops at that check without adding a row.
TEST_F(ItemsTest, EditWithoutACurrentItemOnlyAsksForTheItemNumber)
{
    addQuote(1);
    QUOTATIONS list;
    EDITQUOTERENTITEM form(&list);
    EXPECT_EQ(form.windowTitle(), "Edit Quotation Rent Item");
    EXPECT_EQ(text(&form, "ITEMNO"), "");
    world.messages.answer(platform::Answer::Ok);
    support::clickButton(&form, "Continue");
    EXPECT_EQ(messages(), QStringList{"Problem: You must complete the Item No."});
    EXPECT_TRUE(items(1).isEmpty());
}

// Runs the forms as the user does, from the register's buttons. The grids are checked as well as
// the stored rows, since a saved line has to appear there without the register being opened again.
TEST_F(ItemsTest, FromTheRegisterEachSavedLineShowsAtOnce)
{
    addQuote(1, "ABC", {{"CONTACT", "JIM"}, {"CURRENCY", "EUR"}, {"RATE", money("1.100")}});
    // A rental line is there beforehand so that the edit button further down has a current item to
    // open.
    addItem(1, "BRE", "001", "Old hire");
    QUOTATIONS list;
    support::ModalDriver driver;
    driver.expect<QDialog>("ADDQUOTESALEITEM", [&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Add Quotation Sale Item");
        EXPECT_EQ(text(dialog, "QuoteNo"), quoteNo(1));
        EXPECT_EQ(text(dialog, "Contact"), "JIM");
        EXPECT_EQ(text(dialog, "Delivery"), "12 WEEKS");
        // Delivery and quantity are defaults of the form, while contact and currency come from the
        // quotation.
        EXPECT_EQ(text(dialog, "Qty"), "1.00");
        EXPECT_EQ(text(dialog, "Currency"), "EUR");
        EXPECT_EQ(dialog->focusWidget(), support::child<QLineEdit>(dialog, "PRODUCTNO"));
        support::grabPng(dialog, Pictures, "ADDQUOTESALEITEM");
        memo(dialog, "Descrip")->setPlainText("Pump");
        support::clickButton(dialog, "Continue");
        // After a line is saved the focus goes back to the product box, ready for the next line.
        EXPECT_EQ(dialog->focusWidget(), support::child<QLineEdit>(dialog, "PRODUCTNO"));
        memo(dialog, "Descrip")->setPlainText("Valve");
        support::clickButton(dialog, "Continue");
        EXPECT_EQ(list.saleLines()->grid()->gridModel()->rowCount(), 2) << "shown while the form is open";
        dialog->reject();
    });
    support::clickButton(&list, "AddSale");
    EXPECT_EQ(stored(1, "ASA"), (QStringList{"001 Pump", "002 Valve"}));
    EXPECT_EQ(list.saleLines()->grid()->gridModel()->rowCount(), 2);
    EXPECT_EQ(list.saleLines()->grid()->currentIndex().row(), 1) << "the last line saved is current";

    driver.expect<QDialog>("EDITQUOTERENTITEM", [&](QDialog* dialog) {
        EXPECT_EQ(text(dialog, "ITEMNO"), "001");
        // The button has the object name Continue as in the add form and differs only in its
        // caption, so the tests find it by name.
        EXPECT_EQ(support::child<QPushButton>(dialog, "Continue")->text(), "Save &Changes");
        support::grabPng(dialog, Pictures, "EDITQUOTERENTITEM");
        memo(dialog, "Descrip")->setPlainText("New hire");
        support::clickButton(dialog, "Continue");
    });
    support::clickButton(&list, "EditRental");
    EXPECT_EQ(stored(1, "BRE"), QStringList{"001 New hire"});
    // The work table's current row shows the new text, so the grid's copy was brought up to date
    // as well as the stored item.
    EXPECT_EQ(store::tables().get("TMPQRDT").text("DESCRIP"), "New hire");

    driver.expect<QDialog>("ADDQUOTERENTITEM", [&](QDialog* dialog) {
        // The edit did not add a line, so 001 is still the highest rental number and 002 is
        // proposed.
        EXPECT_EQ(text(dialog, "ITEMNO"), "002");
        support::grabPng(dialog, Pictures, "ADDQUOTERENTITEM");
        dialog->reject();
    });
    support::clickButton(&list, "AddRental");
    EXPECT_EQ(stored(1, "BRE").size(), 1) << "Quit writes nothing";
    // The three dialogs expected in this test have come up, so none of the checks inside them was
    // passed over.
    EXPECT_EQ(driver.pending(), 0u);
}

// Each text box has its own button, and the caption handed to the spell checker names the box
// being checked.
TEST_F(ItemsTest, SpellCheckOfDescriptionsAndNotes)
{
    addQuote(1);
    QUOTATIONS list;
    ADDQUOTERENTITEM form(&list);
    const struct {
        const char* button;
        const char* box;
        const char* caption;
    } cases[] = {
        {"SpellCheckDescrip", "Descrip", "Checking Spelling in 'Description'"},
        {"SpellCheckMobNotes", "MobNotes", "Checking Spelling in 'Details of Other Charges'"},
        {"SpellCheckRentNotes", "RentNotes", "Checking Spelling in 'Rent Notes'"},
        {"SpellCheckComments", "Comments", "Checking Spelling in 'Comment'"},
    };
    for (const auto& c : cases) {
        memo(&form, c.box)->setPlainText("Hydrolic pump");
        world.spell.answer({true, "Hydraulic pump"});
        // The second answer stands for a cancelled check; it carries a text all the same, to show
        // that the form goes by the result and not by the text.
        world.spell.answer({false, "ignored"});
        ASSERT_TRUE(support::clickButton(&form, c.button)) << c.button;
        EXPECT_EQ(memo(&form, c.box)->toPlainText(), "Hydraulic pump") << c.box;
        support::clickButton(&form, c.button);
        EXPECT_EQ(memo(&form, c.box)->toPlainText(), "Hydraulic pump")
            << c.box << ": a cancelled check changes nothing";
        // Both checks of a box ask with the same caption, so looking at the latest request is
        // enough.
        EXPECT_EQ(world.spell.requests().back().caption, c.caption);
    }
}

}  // namespace

namespace {

// With no quotation in the set, the register has to keep the buttons that need one disabled.
TEST_F(ItemsTest, NoItemIsWrittenWithoutACurrentQuotation)
{
    QUOTATIONS list;
    for (const char* button :
         {"AddSale", "EditSale", "AddRental", "EditRental", "ApproveQuote", "PreviewQuote", "PrintQuote"})
        EXPECT_FALSE(support::child<QWidget>(&list, button)->isEnabled()) << button;
    // The form is built directly because the register's button is disabled; its own check at the
    // save still has to hold.
    ADDQUOTERENTITEM form(&list);
    EXPECT_EQ(text(&form, "ITEMNO"), "");
    // An item number is typed so that the refusal is about the quotation and not about an empty
    // number.
    support::typeInto(&form, "ITEMNO", "1");
    world.messages.answer(platform::Answer::Ok);
    support::clickButton(&form, "Save");
    EXPECT_EQ(messages(), QStringList{"Problem: There is no current Quotation - nothing was saved"});
    EXPECT_EQ(open("TVKQSDT").recordCount(), 0);
}

}  // namespace
