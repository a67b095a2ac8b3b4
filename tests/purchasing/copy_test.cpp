// Copying a purchase order: the source's header into the boxes, the supplier's currency, the
// contact's address, the checks, a new number, the items with nothing received and no serial
// numbers in the header's write, the source untouched, and Quit leaving the register where it was.

#include "fixture.h"

#include "common/datebox.h"
#include "purchasing/orderforms.h"
#include "support/modal_driver.h"

#include <QCheckBox>
#include <QPlainTextEdit>

using namespace purchasingtest;
using purchasing::COPYORDERTOORDER;
using purchasing::ORDERS;

namespace {

QString text(const QWidget* form, const QString& box) { return support::child<QLineEdit>(form, box)->text(); }

// Order 1 is the source to copy and order 2 belongs to another supplier, so the next free number
// is 3, which the tests expect for the copy.
class CopyTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        // The supplier trades in EUR while the source order below is in GBP, so the currency a
        // form shows tells which of the two it came from.
        append("TVKSUPP", {{"CODE", "PUMPS"}, {"CURRENCY", "EUR"}, {"INVADDRESS", "1 Pump Lane"}});
        // SUE has a telephone number but no address, which lets a test see what leaving Contact
        // does to an address already in the box.
        append("TVKCONT", {{"CTYPE", "SU"}, {"REFNO", "PUMPS"}, {"CODE", "SUE"}, {"TELNO", "0200"}});
        // The rate starts on 1 January 2024, before the source's raised date of 10 February, so it
        // applies on the date the copy takes over.
        append("TVKRATES", {{"CURRENCY", "EUR"}, {"STARTDT", QDate(2024, 1, 1)}, {"RATE", dec("1.150")}});
        // Fields that must not reach the copy (job, date required, QA tick, approval) are filled
        // here as well, so finding them blank later proves that they were left behind.
        addOrder(1, "PUMPS",
                 {{"CONTACT", "JIM"},
                  {"CUSTOMER", "ACME"},
                  {"JOBNO", orderNo(7)},
                  {"SUPPREF", "Q-1"},
                  {"TELNO", "0100"},
                  {"ADDRESS", "Depot 2"},
                  {"DELADDRESS", "Yard 3"},
                  {"TRANSPORT", "Courier"},
                  {"COMMENTS", "QA block\r\nEarlier"},
                  {"DATERAISED", QDate(2024, 2, 10)},
                  {"DATEREQD", QDate(2024, 3, 1)},
                  {"CURRENCY", "GBP"},
                  {"RATE", n(1)},
                  {"QACERT", true},
                  {"APPROVED", "BOSS"}});
        // Received, invoiced, returned and serial numbers all hold something, because a zero or
        // blank in the copy means nothing unless the source had a value.
        addItem(1, "001", 5, 5,
                {{"JOBNO", orderNo(7)},
                 {"JOBITEMNO", "002"},
                 {"JOBITEMTYPE", "ASA"},
                 {"PRODUCTNO", "PUMP"},
                 {"UNITCOST", n(10)},
                 {"TOTALCOST", n(50)},
                 {"CURRENCY", "GBP"},
                 {"RATE", n(1)},
                 {"SERIALNOS", "SN1            \r\n"},
                 {"INVOICED", n(2)},
                 {"RETURNED", n(1)},
                 {"COMMENTS", "Urgent"}});
        // Number 002 is skipped on purpose: the copy must show 003 again, not a renumbered 002.
        // One of the two is received, so a part delivery is covered too.
        addItem(1, "003", 2, 1, {{"FIXEDPRICE", true}, {"UNITCOST", n(7)}, {"TOTALCOST", n(7)}});
        addOrder(2, "VALVES");
    }
    // Types the source number and then calls the box's leave handler directly, so no focus change
    // is needed. It is static so that the captureless lambdas given to the modal driver can call
    // it.
    static void copyFrom(COPYORDERTOORDER& form, const QString& number)
    {
        support::typeInto(&form, "Code", number);
        form.copyFromLeft();
    }
};

TEST_F(CopyTest, TheSourcesHeaderFillsTheBoxesAndTheSupplierGivesItsCurrency)
{
    ORDERS list;
    COPYORDERTOORDER form(&list);
    EXPECT_EQ(form.windowTitle(), "Copy Purchase Order");
    EXPECT_EQ(text(&form, "Code"), "");
    EXPECT_EQ(support::focusName(&form), "Supplier");
    // Typed before the copy, because the source carries job 7: a 9 still standing afterwards shows
    // that copying does not overwrite the box.
    support::typeInto(&form, "JobNo", "9");
    copyFrom(form, "1");
    EXPECT_EQ(text(&form, "Code"), orderNo(1));
    EXPECT_EQ(text(&form, "Supplier"), "PUMPS");
    EXPECT_EQ(text(&form, "Contact"), "JIM");
    EXPECT_EQ(text(&form, "CUSTOMER"), "ACME");
    EXPECT_EQ(text(&form, "SuppRef"), "Q-1");
    EXPECT_EQ(text(&form, "Transport"), "Courier");
    EXPECT_EQ(form.header().address()->toPlainText(), "Depot 2");
    // The stored text has CR LF line ends, but QPlainTextEdit gives back plain LF.
    EXPECT_EQ(form.comments()->toPlainText(), "QA block\nEarlier");
    EXPECT_EQ(support::child<DateBox>(&form, "DateRaised")->date(), QDate(2024, 2, 10));
    // The source asks for 1 March 2024, yet the box stays empty, so the user has to give a new
    // date.
    EXPECT_EQ(support::child<DateBox>(&form, "Datereqd")->date(), QDate());
    // Copying alone brings the source's GBP; the supplier's EUR arrives when Supplier is left,
    // below.
    EXPECT_EQ(form.header().currency(), "GBP");
    EXPECT_FALSE(form.tick("QACERT")->isChecked()) << "every tick starts off";
    EXPECT_EQ(text(&form, "JobNo"), "9") << "Job No. is the user's";
    EXPECT_EQ(support::focusName(&form), "Supplier");

    // Leaving Supplier: the supplier's own currency, the address left as copied.
    form.header().companyLeft();
    EXPECT_EQ(form.header().currency(), "EUR");
    // The supplier's own "1 Pump Lane" does not replace an address that is already there.
    EXPECT_EQ(form.header().address()->toPlainText(), "Depot 2");
    // A contact without an address empties it.
    support::typeInto(&form, "Contact", "SUE");
    form.header().contactLeft();
    // ADDORDER behaves differently: there the same contact leaves the address standing, as
    // header_test.cpp checks.
    EXPECT_EQ(form.header().address()->toPlainText(), "");
    EXPECT_EQ(text(&form, "TelNo"), "0200");

    // No such order: the same boxes empty; an empty box leaves them.
    copyFrom(form, "55");
    EXPECT_EQ(text(&form, "Supplier"), "");
    EXPECT_EQ(support::child<DateBox>(&form, "DateRaised")->date(), QDate());
    // Typed over the emptied box, so that an empty source number that cleared the boxes would be
    // noticed.
    support::typeInto(&form, "Supplier", "KEPT");
    copyFrom(form, "");
    EXPECT_EQ(text(&form, "Supplier"), "KEPT");
}

TEST_F(CopyTest, TheCopyIsANewOrderWithItsItemsReceivedNothingAndTheSourceStands)
{
    ORDERS list;
    COPYORDERTOORDER form(&list);
    // The reply is set before the click, since the message is shown and answered while the click
    // is still running.
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(lastMessage(), "Problem: You Must Complete the 'Order No.' to copy from for the new Purchase Order");
    copyFrom(form, "1");
    // Without this the header would still hold the GBP taken from the source, and the EUR checks
    // below depend on the change.
    form.header().companyLeft();
    world.messages.answer(platform::Answer::No);  // no documents
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    // The two are the refusal above and the documentation question, so the second save raised
    // nothing else.
    EXPECT_EQ(messages().size(), 2) << "the question only: " << lastMessage().toStdString();
    EXPECT_EQ(form.number(), orderNo(3));
    EXPECT_EQ(m.ORDERNO, orderNo(3));

    EXPECT_EQ(order(3, "CURRENCY").text(), "EUR");
    EXPECT_EQ(order(3, "RATE").number(), dec("1.150"));
    EXPECT_EQ(order(3, "APPROVED").text().trimmed(), "") << "a copy starts unapproved";
    // The header's job is blank because none was typed, although the copied items keep their link
    // to job 7, as the table below shows.
    EXPECT_EQ(order(3, "JOBNO").text().trimmed(), "");
    EXPECT_EQ(order(3, "COMMENTS").text(), "QA block\r\nEarlier");
    EXPECT_EQ(items(3), (QStringList{"001 Item 001", "003 Item 003"}));
    // Money is carried over as plain figures: a unit cost of 10.00 in GBP stays 10.00 although the
    // copy is in EUR at 1.150.
    const struct {
        const char* field;
        const char* value;
    } copied[] = {
        {"RECEIVED", "0.00"},   {"INVOICED", "0.00"},   {"RETURNED", "0.00"}, {"SERIALNOS", ""},
        {"CURRENCY", "EUR"},    {"RATE", "1.150"},      {"QTY", "5.00"},      {"UNITCOST", "10.00"},
        {"TOTALCOST", "50.00"}, {"JOBNO", "00000007"},  {"JOBITEMNO", "002"}, {"JOBITEMTYPE", "ASA"},
        {"PRODUCTNO", "PUMP"},  {"COMMENTS", "Urgent"},
    };
    for (const auto& c : copied) {
        const store::Value value = item(3, "001", c.field);
        // The expected text sets the number of decimals: "0.00" has two characters after the point
        // and "1.150" has three, so the stored number is written with two or three places before
        // comparing. Text is trimmed because stored fields may be padded.
        const QString shown = value.kind() == store::Value::Kind::Number
                                  ? value.number().toString(QString(c.value).section('.', 1).size())
                                  : value.text().trimmed();
        EXPECT_EQ(shown, c.value) << c.field;
    }
    // Checked apart from the table, whose loop reads a value as a number or as text but not as a
    // logical.
    EXPECT_TRUE(item(3, "003", "FIXEDPRICE").logical());
    EXPECT_EQ(item(3, "003", "RECEIVED").number(), n(0));
    // The source as it was.
    EXPECT_EQ(item(1, "001", "RECEIVED").number(), n(5));
    // Compared untrimmed, so even a change in the padding of the source's serial numbers would
    // show.
    EXPECT_EQ(item(1, "001", "SERIALNOS").text(), "SN1            \r\n");
    EXPECT_EQ(order(1, "APPROVED").text().trimmed(), "BOSS");
}

TEST_F(CopyTest, FromTheRegisterTheCopyIsCurrentWithItsItemsAndQuitStaysPut)
{
    ORDERS list;
    // Moves the register off its last order, so that staying on 1 after Quit differs from simply
    // reopening at the end.
    ASSERT_TRUE(list.goTo(orderNo(1)));
    support::ModalDriver driver;
    world.messages.answer(platform::Answer::Yes);  // a copy
    // The expectation is registered before the click, because the dialog opens, is handled and
    // closes before the click returns. The cast inside is unchecked and relies on the dialog name
    // given here.
    driver.expect<QDialog>("COPYORDERTOORDER", [](QDialog* dialog) {
        auto* form = static_cast<COPYORDERTOORDER*>(dialog);
        copyFrom(*form, "2");
        // Leaves after the source was copied into the boxes. The later copy still becomes order 3,
        // so the abandoned form used up no number.
        form->reject();
    });
    support::clickButton(&list, "AddOrder");
    EXPECT_EQ(list.currentNumber(), orderNo(1));

    world.messages.answer(platform::Answer::Yes);
    driver.expect<QDialog>("COPYORDERTOORDER", [](QDialog* dialog) {
        auto* form = static_cast<COPYORDERTOORDER*>(dialog);
        copyFrom(*form, "1");
        form->header().companyLeft();
        // With None ticked the save does not ask about documents, so the single Yes above is
        // enough for the whole round.
        form->noneTick()->setChecked(true);
        support::clickButton(form, "Save");
    });
    support::clickButton(&list, "AddOrder");
    // Nothing pending means both dialogs really opened; otherwise the code inside the handlers
    // would never have run.
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(list.currentNumber(), orderNo(3));
    EXPECT_EQ(list.saleLines()->grid()->gridModel()->rowCount(), 2);
    // The register's work table holds the same two items as the grid, 001 and 003 of the new
    // order.
    EXPECT_EQ(store::tables().get("TMPODT").recordCount(), 2);
}

TEST_F(CopyTest, TheSourcePickerOffersTheSuppliersOrdersOnly)
{
    ORDERS list;
    COPYORDERTOORDER form(&list);
    support::typeInto(&form, "Supplier", "VALVES");
    // The picker hands its choice over in this same field, so the form has to put back what was
    // there. A text that is no order number makes a leftover easy to see.
    m.ORDERNO = "REGISTERS";
    support::ModalDriver driver;
    driver.expect<QDialog>("SELORDER", [](QDialog* picker) {
        auto* grid = support::child<Grid>(picker, "Grid1");
        EXPECT_EQ(grid->gridModel()->table().text("CODE"), orderNo(2)) << "the supplier's last order";
        // Select is enabled because the row the picker opens on belongs to the supplier typed in
        // the form.
        EXPECT_TRUE(support::child<QPushButton>(picker, "Select")->isEnabled());
        support::clickButton(picker, "Select");
    });
    support::clickButton(&form, "Orders");
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(text(&form, "Code"), orderNo(2));
    EXPECT_EQ(m.ORDERNO, "REGISTERS") << "the register's hand-over stands";
}

}  // namespace
