// The product add and edit forms (spell check, carrying a new description to the assets) and
// the product picker.

#include "products_fixture.h"

#include "common/grid.h"
#include "reference/products.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

using productstest::Product;
using productstest::ProductsTest;

namespace {

// Drives the product add form, the edit form and the picker through their own buttons and boxes,
// then reads the result back from the tables. The forms are modal, so a test first registers with
// a ModalDriver what to do inside the dialog and then makes the call that opens it, which returns
// once the dialog has closed. Message answers and spelling results are queued beforehand in a
// ScriptedWorld, whose records are checked afterwards. The small helpers find widgets by object
// name, and this one turns a table's position into a text that can be compared, with EOF for no
// record.
QString current(const store::Table& table) { return table.eof() ? "EOF" : table.text("CODE").trimmed(); }
QString textOf(QWidget* form, const QString& name) { return support::child<QLineEdit>(form, name)->text(); }
QPlainTextEdit* notes(QWidget* form, const QString& name) { return support::child<QPlainTextEdit>(form, name); }
QCheckBox* tick(QWidget* form, const QString& name) { return support::child<QCheckBox>(form, name); }

// Follows one add form through three refusals and two saves. It opens as a copy of the list's
// current product, PA1, and what is typed after that stays for the next save.
TEST_F(ProductsTest, AddFormStartsAsACopyAndRefusesItsCode)
{
    addThree();
    CATALOGUEPRODUCTS list;
    support::ModalDriver driver;
    // One answer for each refusal expected: PA1 unchanged, a code of blanks, and NB1 a second
    // time.
    for (int i = 0; i < 3; ++i)
        world.messages.answer(platform::Answer::Ok);
    // Registered before the click on AddProduct, because that click does not return until the form
    // has closed.
    driver.expect<QDialog>("ADDPRODUCT", [&](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Add Catalogue Product");
        EXPECT_EQ(textOf(form, "Code"), "PA1");
        EXPECT_EQ(textOf(form, "BuyPrice"), "10.50");
        EXPECT_EQ(textOf(form, "SellPrice"), "12.00");
        EXPECT_EQ(notes(form, "Descrip")->toPlainText(), "hammer");
        EXPECT_TRUE(tick(form, "SENDABLE")->isChecked());
        support::grabPng(form, productstest::Pictures, "ADDPRODUCT");

        support::clickButton(form, "Save");  // still PA1
        EXPECT_TRUE(form->isVisible());
        // Three blanks count as no code at all, hence the second message instead of a product with
        // a blank code.
        support::typeInto(form, "Code", "   ");
        support::clickButton(form, "SaveMore");
        EXPECT_TRUE(form->isVisible());

        support::typeInto(form, "Code", "nb1");
        EXPECT_EQ(textOf(form, "Code"), "NB1");
        // The blanks in front and the empty line at the end are there to show that adding stores
        // the text untouched apart from its line ends, which become CR LF. The edit form tidies
        // the same kind of text.
        notes(form, "Descrip")->setPlainText("  Nail bar\n\n");
        support::typeInto(form, "RentPrice", "7.25");
        tick(form, "Withdrawn")->setChecked(true);
        support::clickButton(form, "SaveMore");
        EXPECT_TRUE(form->isVisible());
        // The three products and NB1.
        EXPECT_EQ(list.grid()->gridModel()->rowCount(), 4);  // the list shows each save
        EXPECT_EQ(textOf(form, "Code"), "NB1");  // kept for the next one

        // The code just saved is still in the box, so a second press must be refused as a
        // duplicate. Changing the code alone then lets the rest of the form be saved as NB2.
        support::clickButton(form, "SaveMore");  // NB1 again
        support::typeInto(form, "Code", "NB2");
        support::clickButton(form, "Save");
    });
    support::clickButton(&list, "AddProduct");

    const auto& shown = world.messages.shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "A Product with this code already exists");
    EXPECT_EQ(shown[0].title, "Problem");
    EXPECT_EQ(shown[1].text, "You must complete the Product Code");
    EXPECT_EQ(shown[1].title, "Problem");
    EXPECT_EQ(shown[2].text, "A Product with this code already exists");

    // Read through a table opened afresh, so it shows what reached the file and not what the form
    // holds. The five rows are the original three with NB1 and NB2.
    const auto rows = catalogue();
    ASSERT_EQ(rows.size(), 5u);
    for (const char* code : {"NB1", "NB2"}) {
        SCOPED_TRACE(code);
        const Product& added = rows.at(code);
        EXPECT_EQ(added.descrip, "  Nail bar\r\n\r\n");  // as typed
        EXPECT_EQ(added.buyPrice, "10.50");
        EXPECT_TRUE(added.withdrawn);
        EXPECT_TRUE(added.sendable);
    }
    EXPECT_EQ(current(list.table()), "NB2");  // the last one saved
}

// Starts from ticks that are the opposite of those expected, so that neither can pass by being
// left alone.
TEST_F(ProductsTest, ClearAllLeavesDespatchableTicked)
{
    addThree();
    store::Table& products = store::tables().open(m.DATALOCATION, "TVKPROD");
    products.setOrder("TVKPROD1");
    // QQ is withdrawn and despatchable. Storing false in SENDABLE means that the tick found after
    // ClearAll cannot have come from the copied record.
    products.seek("QQ");  // withdrawn
    products.put("SENDABLE", false);
    ADDPRODUCT form;
    EXPECT_TRUE(tick(&form, "Withdrawn")->isChecked());
    support::clickButton(&form, "ClearAll");
    EXPECT_EQ(textOf(&form, "Code"), "");
    EXPECT_EQ(notes(&form, "Descrip")->toPlainText(), "");
    EXPECT_EQ(notes(&form, "MobNotes")->toPlainText(), "");
    // Amounts go back to a formatted zero, not to an empty box.
    for (const char* amount : {"BuyPrice", "SellPrice", "RentPrice", "MobCost"})
        EXPECT_EQ(textOf(&form, amount), "0.00") << amount;
    EXPECT_FALSE(tick(&form, "Withdrawn")->isChecked());
    EXPECT_TRUE(tick(&form, "SENDABLE")->isChecked());
}

TEST_F(ProductsTest, SpellCheckButtonsPutBackAChangedText)
{
    addThree();
    // The form copies the current record, here PA1, whose description is hammer and whose notes
    // are empty.
    store::tables().open(m.DATALOCATION, "TVKPROD").top();
    struct Case {
        const char* name;
        QString button;
        QString box;
        QString caption;
        // First whether the check was completed, then the text it gives back. With false the text
        // is ignored, so the cancelled case keeps hammer although changed was offered.
        platform::SpellResult result;
        QString expected;
    };
    const std::vector<Case> cases{
        {"description, a longer last word",
         "SpellCheckComments",
         "Descrip",
         "Checking Spelling in 'Description'",
         {true, "hammer extraordinary"},
         "hammer extraordinary"},
        {"notes",
         "SpellCheckMobCosts",
         "MobNotes",
         "Checking Spelling in 'Details of Other Charges (Rental Only)'",
         {true, "Delivery charge"},
         "Delivery charge"},
        {"cancelled",
         "SpellCheckComments",
         "Descrip",
         "Checking Spelling in 'Description'",
         {false, "changed"},
         "hammer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case takes over from the fixture's while it lives, so the count
        // of one request below belongs to this case alone.
        support::ScriptedWorld scripted;
        scripted.spell.answer(c.result);
        ADDPRODUCT form;
        const QString before = notes(&form, c.box)->toPlainText();
        support::clickButton(&form, c.button);
        ASSERT_EQ(scripted.spell.requests().size(), 1u);
        EXPECT_EQ(scripted.spell.requests()[0].caption, c.caption);
        EXPECT_EQ(scripted.spell.requests()[0].text, before);
        // The caption is left in the program-wide variable as well as passed in the request, and
        // that holds for the cancelled check too.
        EXPECT_EQ(m.CCAPTION, c.caption);
        EXPECT_EQ(notes(&form, c.box)->toPlainText(), c.expected);
    }
}

// An edit changes one product but may affect many assets. The question comes when the new
// description differs from the old in more than letter case and outer blanks, and a Yes rewrites
// the assets of that product whose text matches the old one by the same loose comparison.
TEST_F(ProductsTest, EditCarriesANewDescriptionToAssetsThatStillHaveTheOldOne)
{
    struct Asset {
        QString code;
        QString product;
        QString descrip;
    };
    // A1 to A3 match P1's old description and A4 does not. B1 has the very same text under P2,
    // which shows that the product code is compared as well.
    const std::vector<Asset> assets{
        {"A1", "P1", "Claw Hammer\r\nSteel"},
        {"A2", "P1", "CLAW HAMMER\r\nSTEEL\r\n\r\n"},  // letter case and empty lines after
        {"A3", "P1", "  claw hammer\r\n   steel"},  // leading blanks
        {"A4", "P1", "Claw Hammer\r\nSteel, red"},  // its own
        {"B1", "P2", "Claw Hammer\r\nSteel"},  // another product's
    };
    struct Case {
        const char* name;
        QString typed;  // the new description; empty: unchanged
        QString buyPrice;  // typed into Buy Price
        bool asked;
        platform::Answer answer;
        QString stored;  // the product's description after
        QStringList carriedTo;  // the assets given the new description
    };
    // The stored text begins with two blanks and ends with empty lines; this is what the box shows
    // once they are gone, with the line break as a plain newline.
    const QString same = "Claw Hammer\nSteel";
    // The second case drops the blanks before STEEL and the empty lines after it but keeps the new
    // letter case: the product is stored as changed, yet nothing is asked and the assets stay as
    // they were. In the last two the product takes its new description whatever the answer; the
    // answer decides about the assets.
    const std::vector<Case> cases{
        {"a price only", "", "99", false, {}, "Claw Hammer\r\nSteel", {}},
        {"letter case and blanks only", "CLAW hammer\n  STEEL\n\n", "10", false, {}, "CLAW hammer\r\nSTEEL", {}},
        {"the first line only, carried",
         "Claw hammer",
         "10",
         true,
         platform::Answer::Yes,
         "Claw hammer",
         {"A1", "A2", "A3"}},
        {"the first line only, not carried", "Claw hammer", "10", true, platform::Answer::No, "Claw hammer", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying a table needs exclusive use of it, so this comes before the list opens the
        // catalogue. Each case then starts from the same rows.
        store::Table::open(folder(), "TVKPROD", store::Access::Exclusive).zap();
        store::Table::open(folder(), "TVKASST", store::Access::Exclusive).zap();
        addProducts(
            {{"P1", "  Claw Hammer\r\nSteel\r\n\r\n", "10", "20", false, true}, {"P2", "Claw Hammer\r\nSteel"}});
        for (const Asset& a : assets)
            open("TVKASST").append({{"CODE", a.code}, {"PRODUCTNO", a.product}, {"DESCRIP", a.descrip}});

        support::ScriptedWorld scripted;
        // Queued just for the cases that expect the question; in the others the count of messages
        // below must be zero.
        if (c.asked)
            scripted.messages.answer(c.answer);
        CATALOGUEPRODUCTS list;
        support::ModalDriver driver;
        driver.expect<QDialog>("EDITPRODUCT", [&](QDialog* form) {
            EXPECT_EQ(form->windowTitle(), "Edit Catalogue Product");
            EXPECT_FALSE(support::child<QLineEdit>(form, "Code")->isEnabled());
            EXPECT_EQ(notes(form, "Descrip")->toPlainText(), same);  // tidied on opening
            // An empty entry means that the box is left alone, not that the description is
            // cleared.
            if (!c.typed.isEmpty())
                notes(form, "Descrip")->setPlainText(c.typed);
            support::typeInto(form, "BuyPrice", c.buyPrice);
            if (c.typed.isEmpty())
                support::grabPng(form, productstest::Pictures, "EDITPRODUCT");
            support::clickButton(form, "Save");
        });
        support::clickButton(&list, "EditProduct");

        ASSERT_EQ(scripted.messages.shown().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(scripted.messages.shown()[0].title, "Description Changed");
            EXPECT_EQ(scripted.messages.shown()[0].text,
                      "'Cascade' new description to all existing assets with old description");
            EXPECT_EQ(scripted.messages.shown()[0].buttons, platform::Buttons::YesNo);
        }
        const Product product = catalogue().at("P1");
        EXPECT_EQ(product.descrip, c.stored);
        // The typed price goes through the same two-decimal format as catalogue() uses, so 99 is
        // compared as 99.00.
        EXPECT_EQ(product.buyPrice, store::Decimal::fromString(c.buyPrice).toString(2));
        EXPECT_EQ(product.sellPrice, "20.00");
        EXPECT_TRUE(product.sendable);
        store::Table stored = open("TVKASST");
        for (const Asset& a : assets) {
            stored.setOrder("TVKASST1");
            ASSERT_TRUE(stored.seek(a.code));
            // Assets not carried must keep their exact text, blanks, letter case and empty lines
            // included. After a Yes, A2 holds Claw hammer; after a No it is still in capitals with
            // its empty lines.
            EXPECT_EQ(stored.text("DESCRIP"), c.carriedTo.contains(a.code) ? c.stored : a.descrip)
                << a.code.toStdString();
        }
    }
}

// Covers a product that disappears while its form is open and a form that never had one. Both
// saves must be refused with the form still open.
TEST_F(ProductsTest, EditRefusesASaveWithoutItsProduct)
{
    struct Case {
        const char* name;
        bool emptyCatalogue;  // else PA1 is deleted elsewhere while the form is open
        QString message;
    };
    const std::vector<Case> cases{
        {"deleted elsewhere", false, "This Product has been deleted"},
        {"opened on an empty catalogue", true, "You must complete the Product Code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store::Table::open(folder(), "TVKPROD", store::Access::Exclusive).zap();
        if (!c.emptyCatalogue)
            addThree();
        support::ScriptedWorld scripted;
        scripted.messages.answer(platform::Answer::Ok);
        CATALOGUEPRODUCTS list;
        support::ModalDriver driver;
        driver.expect<QDialog>("EDITPRODUCT", [&](QDialog* form) {
            if (!c.emptyCatalogue) {
                // A second handle on the same file plays the other workstation. The form has
                // loaded PA1 by now, so the loss can come to light no earlier than the save.
                store::Table other = open("TVKPROD");
                other.setOrder("TVKPROD1");
                ASSERT_TRUE(other.seek("PA1"));
                other.remove();
            }
            support::typeInto(form, "BuyPrice", "1");
            support::clickButton(form, "Save");
            EXPECT_TRUE(form->isVisible());
            // The refused save leaves the dialog open, and the click on EditProduct returns only
            // when it closes.
            form->reject();
        });
        support::clickButton(&list, "EditProduct");
        ASSERT_EQ(scripted.messages.shown().size(), 1u);
        EXPECT_EQ(scripted.messages.shown()[0].text, c.message);
        EXPECT_EQ(scripted.messages.shown()[0].title, "Problem");
        // Two of the three products are left, so the refused save did not put PA1 back; the empty
        // catalogue has gained no row.
        EXPECT_EQ(catalogue().size(), c.emptyCatalogue ? 0u : 2u);
    }
}

// --- picker ---------------------------------------------------------------------------------

class PickerTest : public ProductsTest {
protected:
    // Runs a caller's picker button on a box holding `boxText`; `act` drives the picker.
    QString pick(const QString& boxText, const std::function<void(SELPRODUCT*)>& act)
    {
        QLineEdit box;
        box.setText(boxText);
        support::ModalDriver driver;
        // The driver hands over a plain QDialog. The cast relies on the object name SELPRODUCT
        // belonging to that class.
        driver.expect<QDialog>("SELPRODUCT", [&](QDialog* dialog) { act(static_cast<SELPRODUCT*>(dialog)); });
        // Returns after the picker has closed, so the box then holds either the choice or its old
        // text.
        chooseProductInto(&box, nullptr);
        return box.text();
    }
};

// Checks where the picker opens for a given box text, and that the box changes for a choice but
// not for Quit or Esc.
TEST_F(PickerTest, OpensOnTheCallersProductAndHandsBackTheChoice)
{
    addThree();
    store::tables().open(m.DATALOCATION, "TVKPROD");
    // A chosen code comes back at its full width of 30: QQ with 28 blanks, PA1 and ZZ9 with 27.
    const QString padded = QString(30 - 2, u' ');
    auto quit = [](SELPRODUCT* picker) { support::clickButton(picker, "Quit"); };
    auto select = [](SELPRODUCT* picker) { support::clickButton(picker, "Select"); };
    struct Case {
        const char* name;
        QString box;
        QString opensOn;
        std::function<void(SELPRODUCT*)> act;
        QString boxAfter;
    };
    // An exact code opens on its product and Q on the first code that begins with it, QQ. An empty
    // box or an unknown code opens on the last product, ZZ9, so Select after NOPE replaces the
    // text with ZZ9.
    const std::vector<Case> cases{
        {"an empty box opens on the last product; Quit", "", "ZZ9", quit, ""},
        {"an existing code; Select", "PA1", "PA1", select, "PA1" + QString(27, u' ')},
        {"the beginning of a code", "Q", "QQ", quit, "Q"},
        {"a code not in the catalogue", "NOPE", "ZZ9", select, "ZZ9" + QString(27, u' ')},
        {"a withdrawn product can be chosen", "QQ", "QQ", select, "QQ" + padded},
        {"moving about, then Quit", "PA1", "PA1",
         [](SELPRODUCT* picker) {
             support::clickButton(picker, "LastProd");
             support::clickButton(picker, "Quit");
         },
         "PA1"},
        {"a quick find, then Esc", "", "ZZ9",
         [](SELPRODUCT* picker) {
             // Lower case finds PA1 all the same. Esc then leaves the box empty, since a quick
             // find moves the current row without choosing it.
             support::typeInto(picker, "QuickPROD", "pa");
             EXPECT_EQ(current(picker->grid()->gridModel()->table()), "PA1");
             support::pressKey(picker, Qt::Key_Escape);
         },
         ""},
        {"a double-click on the description", "", "ZZ9",
         [](SELPRODUCT* picker) {
             GridModel* model = picker->grid()->gridModel();
             // Row 0 in code order is PA1 and column 1 the description. The double-click chooses
             // the row it falls on, not ZZ9, where the picker opened, and closes the picker as
             // Select does.
             emit picker->grid()->doubleClicked(model->index(0, 1));
         },
         "PA1" + QString(27, u' ')},
        {"no double-click on the last column", "", "ZZ9",
         [](SELPRODUCT* picker) {
             GridModel* model = picker->grid()->gridModel();
             // Here the picker must stay open, so it needs its own Quit for pick() to return.
             emit picker->grid()->doubleClicked(model->index(0, model->columnCount() - 1));
             EXPECT_TRUE(picker->isVisible());
             support::clickButton(picker, "Quit");
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString after = pick(c.box, [&](SELPRODUCT* picker) {
            EXPECT_EQ(picker->windowTitle(), "Select Product");
            EXPECT_EQ(current(picker->grid()->gridModel()->table()), c.opensOn);
            // The quick-find box starts empty even when the caller's code decided the opening row.
            EXPECT_EQ(support::child<QLineEdit>(picker, "QuickPROD")->text(), "");
            c.act(picker);
        });
        EXPECT_EQ(after, c.boxAfter);
    }
}

TEST_F(PickerTest, GreysWithdrawnProducts)
{
    addThree();
    store::tables().open(m.DATALOCATION, "TVKPROD");
    QString chosen = NothingChosenMarker;
    // Built directly and not run as a dialog, so no driver is needed to close it.
    SELPRODUCT picker(chosen);
    GridModel* model = picker.grid()->gridModel();
    for (int column = 0; column < model->columnCount(); ++column) {
        // Rows follow the code order: row 1 is QQ, the withdrawn product, and row 0 is PA1. The
        // colour has to cover all the columns.
        EXPECT_EQ(model->data(model->index(1, column), Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
        EXPECT_EQ(model->data(model->index(0, column), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    }
    support::grabPng(&picker, productstest::Pictures, "SELPRODUCT");
}

TEST_F(PickerTest, SelectOnAnEmptyCatalogueDoesNothing)
{
    store::tables().open(m.DATALOCATION, "TVKPROD");
    const QString after = pick("", [](SELPRODUCT* picker) {
        // With no current product there is nothing to hand back, so Select leaves the picker open
        // and Quit has to end it.
        support::clickButton(picker, "Select");
        EXPECT_TRUE(picker->isVisible());
        support::clickButton(picker, "Quit");
    });
    EXPECT_EQ(after, "");
}

TEST_F(PickerTest, AProductAddedThereIsCurrentButNotChosen)
{
    addThree();
    store::tables().open(m.DATALOCATION, "TVKPROD");
    struct Case {
        const char* name;
        QString code;
        QString button;
        QString boxAfter;
    };
    const std::vector<Case> cases{
        {"then Select", "NEW", "Select", "NEW" + QString(27, u' ')},
        {"then Quit", "NEWER", "Quit", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit box;
        // Both dialogs are registered before the picker opens, because the add form comes up
        // inside the picker's own handler, during the click on AddProduct.
        support::ModalDriver driver;
        driver.expect<QDialog>("SELPRODUCT", [&](QDialog* picker) {
            support::clickButton(picker, "AddProduct");
            EXPECT_EQ(current(static_cast<SELPRODUCT*>(picker)->grid()->gridModel()->table()), c.code);
            support::clickButton(picker, c.button);
        });
        driver.expect<QDialog>("ADDPRODUCT", [&](QDialog* form) {
            // This holds in the second case too: NEW, saved by the first, sorts before ZZ9, so the
            // empty box still opens on ZZ9.
            EXPECT_EQ(textOf(form, "Code"), "ZZ9");  // a copy of the picker's current product
            support::typeInto(form, "Code", c.code);
            support::clickButton(form, "Save");
        });
        chooseProductInto(&box, nullptr);
        EXPECT_EQ(box.text(), c.boxAfter);
        // The product stays in the catalogue after Quit as well; quitting gives up the choice, not
        // the record.
        EXPECT_TRUE(catalogue().count(c.code));
    }
}

}  // namespace
