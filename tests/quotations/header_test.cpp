// What the quotation's header forms ADDQUOTE and EDITQUOTE add to every document's (the checks, a
// number taken meanwhile and an edit over a row changed elsewhere are the document suite's):
// defaults, the number box, the customer and contact rules, the rate, and what an edit keeps.

#include "fixture.h"

#include "common/datebox.h"
#include "common/listform.h"
#include "quotations/quoteforms.h"
#include "support/child_role.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QSet>
#include <QThread>

using namespace quotationstest;
using quotations::ADDQUOTE;
using quotations::EDITQUOTE;
using quotations::QUOTATIONS;

namespace {

// The number box and the date box are read through this too, which needs them to be line edits.
QString text(const QWidget* form, const QString& box) { return support::child<QLineEdit>(form, box)->text(); }

// The rows come in pairs that differ in one point: a customer with a currency and one without, a
// contact with an address and one without, and two rates of one currency with different start
// dates.
class HeaderTest : public QuotationsTest {
protected:
    void SetUp() override
    {
        QuotationsTest::SetUp();
        store::Table customers = open("TVKCUST");
        // Addresses are stored with CR LF between the lines, while the form's text box gives them
        // back with LF alone, as the expected values below show.
        customers.append({{"CODE", "ABC"}, {"CURRENCY", "USD"}, {"INVADDRESS", "1 Quay\r\nAberdeen"}});
        customers.append({{"CODE", "PLAIN"}, {"INVADDRESS", "2 Dock Road"}});
        store::Table contacts = open("TVKCONT");
        contacts.append({{"CTYPE", "CU"},
                         {"REFNO", "ABC"},
                         {"CODE", "JIM"},
                         {"ADDRESS", "Rig 4"},
                         {"TELNO", "0123"},
                         {"EMAIL", "jim@abc.example"}});
        // ANN has no address, so choosing her has to leave the customer's in place. She sorts
        // before JIM although she is added after him, and the contact search below counts on
        // finding her at the top.
        contacts.append({{"CTYPE", "CU"}, {"REFNO", "ABC"}, {"CODE", "ANN"}, {"TELNO", "0999"}});
        addRate("USD", {2024, 1, 1}, "1.250");
        // A quotation raised on 10 February falls under 1.250 and one raised on 5 March under
        // 1.400.
        addRate("USD", {2024, 3, 1}, "1.400");
    }
    // The required boxes filled, leaving each box as the user would.
    static void complete(quotations::QuoteForm* form)
    {
        // Typing alone does not run the rule for leaving a box, so it is called after each entry.
        // The customer goes first because contacts are kept under their customer's code.
        support::typeInto(form, "Customer", "ABC");
        form->header().companyLeft();
        support::typeInto(form, "Contact", "JIM");
        form->header().contactLeft();
        support::typeInto(form, "CustRef", "PO 77");
    }
};

TEST_F(HeaderTest, TheAddFormStartsWithTheDefaults)
{
    // With 4 as the highest number, the form has to propose 5.
    addQuote(4);
    QUOTATIONS list;
    ADDQUOTE form(&list);
    EXPECT_EQ(form.windowTitle(), "Add Quotation");
    // The dates show that the tests run on a set day: raised on 31 March, and 30 valid days later
    // is 30 April.
    const struct {
        const char* box;
        const char* value;
    } defaults[] = {{"Code", "00000005"},      {"DateRaised", "31/03/2024"},
                    {"RAISEDBY", "TESTER"},    {"ValidDays", "30"},
                    {"ValidTo", "30/04/2024"}, {"Customer", ""},
                    {"Contact", ""},           {"CustRef", ""}};
    for (const auto& d : defaults)
        EXPECT_EQ(text(&form, d.box), d.value) << d.box;
    EXPECT_EQ(support::child<QComboBox>(&form, "Status")->currentText(), "Pricing");
    // No currency is chosen until a customer has been entered.
    EXPECT_EQ(support::child<QComboBox>(&form, "Currency")->currentIndex(), -1);
    EXPECT_TRUE(support::child<QWidget>(&form, "VCalendar"));
    form.show();
    // Qt reports a focus widget only for the active window, so the form is made active before the
    // focus is checked.
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(QApplication::focusWidget(), support::child<QWidget>(&form, "Customer"));
    // Leaving the box by Tab runs its rule.
    support::typeInto(&form, "Customer", "ABC");
    // The key goes to the focused box and moves the focus on, so this covers the link from the box
    // to its rule, which other tests call directly.
    support::pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form.header().currency(), "USD");
    support::grabPng(&form, Pictures, "ADDQUOTE");
}

// Spaces around the digits are dropped and the number is padded to eight places, so " 42 " becomes
// 00000042. Zeros alone are accepted but leave the box empty. A letter or a space between digits
// is refused, and the text stays as typed.
TEST_F(HeaderTest, TheNumberBoxTakesDigitsOnlyAndPadsThem)
{
    QUOTATIONS list;
    ADDQUOTE form(&list);
    auto* code = support::child<DocumentNumberBox>(&form, "Code");
    const struct {
        const char* typed;
        bool taken;
        const char* shown;
    } cases[] = {{"5", true, "00000005"},
                 {" 42 ", true, "00000042"},
                 {"000", true, ""},
                 {"5a", false, "5a"},
                 {"1 2", false, "1 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        code->setText(c.typed);
        // The reply is queued before tidy runs, because the message comes up and is answered
        // inside that call.
        if (!c.taken)
            world.messages.answer(platform::Answer::Ok);
        EXPECT_EQ(code->tidy(), c.taken);
        EXPECT_EQ(code->text(), c.shown);
        if (!c.taken)
            EXPECT_EQ(world.messages.shown().back().title, "Problem");
    }
    EXPECT_EQ(world.messages.shown().back().text, "The Quote No. may only hold digits");
}

// A customer sets the currency each time but fills the address only if it is empty. A known
// contact with an address replaces even a typed one, a contact without leaves what is there, and
// an unknown contact touches neither address nor telephone.
TEST_F(HeaderTest, LeavingTheCustomerAndContactBoxesFollowsTheirRules)
{
    QUOTATIONS list;
    const struct {
        const char* name;
        const char* customer;
        const char* contact;
        const char* addressBefore;
        const char* currency;
        const char* address;
        const char* telNo;
    } cases[] = {
        {"own currency, address filled", "ABC", "", "", "USD", "1 Quay\nAberdeen", ""},
        {"no currency: the first", "PLAIN", "", "", "GBP", "2 Dock Road", ""},
        {"unknown: first, address kept", "NOBODY", "", "typed", "GBP", "typed", ""},
        {"address kept when typed", "ABC", "", "typed", "USD", "typed", ""},
        {"contact with an address", "ABC", "JIM", "typed", "USD", "Rig 4", "0123"},
        {"contact without: customer's", "ABC", "ANN", "", "USD", "1 Quay\nAberdeen", "0999"},
        {"unknown contact changes nothing", "ABC", "NOONE", "typed", "USD", "typed", "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ADDQUOTE form(&list);
        DocumentHeader& header = form.header();
        header.address()->setPlainText(c.addressBefore);
        // This marker in the telephone box shows whether the contact's rule wrote there: it
        // survives NOONE and gives way to JIM's and ANN's numbers.
        header.telNo()->setText("kept");
        // EUR is the expected result of no case, so GBP or USD in the box shows that the
        // customer's rule has set it.
        header.setCurrency("EUR");
        support::typeInto(&form, "Customer", c.customer);
        header.companyLeft();
        support::typeInto(&form, "Contact", c.contact);
        header.contactLeft();
        EXPECT_EQ(header.currency(), c.currency);
        EXPECT_EQ(header.address()->toPlainText(), c.address);
        // The telephone is compared only where the case names a contact; an empty string ends at
        // its first character, which makes the condition false.
        if (*c.contact)
            EXPECT_EQ(header.telNo()->text(), c.telNo);
    }
}

// A choice made in a picker has to bring the same currency, address and telephone as typing the
// code and leaving the box, without the test calling those rules.
TEST_F(HeaderTest, TheSearchButtonsHandTheChosenCustomerAndContactBack)
{
    QUOTATIONS list;
    ADDQUOTE form(&list);
    support::ModalDriver driver;
    driver.expect<QDialog>("CUSTOMERS", [](QDialog* customers) {
        auto* picker = static_cast<ListForm*>(customers);
        EXPECT_TRUE(picker->table().seek("ABC"));
        // Seeking moves only the table, so the grid is brought to the same row before the
        // selection is made.
        picker->grid()->followTable();
        EXPECT_TRUE(support::clickButton(customers, "SelectCompany"));
    });
    EXPECT_TRUE(support::clickButton(&form, "Customers"));
    EXPECT_EQ(text(&form, "Customer"), "ABC");
    EXPECT_EQ(form.header().currency(), "USD");
    EXPECT_EQ(form.header().address()->toPlainText(), "1 Quay\nAberdeen");

    driver.expect<QDialog>("CUSTCONTACTS", [](QDialog* contacts) {
        auto* picker = static_cast<ListForm*>(contacts);
        EXPECT_EQ(picker->grid()->gridModel()->rowCount(), 2);
        picker->table().top();  // ANN
        picker->grid()->followTable();
        EXPECT_TRUE(support::clickButton(contacts, "Select"));
    });
    EXPECT_TRUE(support::clickButton(&form, "Contacts"));
    EXPECT_EQ(text(&form, "Contact"), "ANN");
    EXPECT_EQ(text(&form, "TelNo"), "0999");
}

// One click on the register's button runs the question about copying, the header form and the
// first item form in turn, so the replies to all three are queued before it.
TEST_F(HeaderTest, ASavedQuotationCarriesTheRateOfItsDateRaised)
{
    QUOTATIONS list;
    support::ModalDriver driver;
    // No to the copy question leads on to the add form.
    world.messages.answer(platform::Answer::No);
    driver.expect<QDialog>("ADDQUOTE", [](QDialog* dialog) {
        auto* form = static_cast<ADDQUOTE*>(dialog);
        complete(form);
        // The date is changed after the customer has set the currency, from 31 March to 10
        // February. The stored rate then has to be 1.250, where the day first shown would have
        // given 1.400.
        support::child<DateBox>(form, "DateRaised")->setDate({2024, 2, 10});
        support::child<QPlainTextEdit>(form, "Comments")->setPlainText("two\nlines");
        EXPECT_TRUE(support::clickButton(form, "Save"));
    });
    // Straight on to the new quotation's first sale item.
    driver.expect<QDialog>("ADDQUOTESALEITEM", [](QDialog* items) {
        EXPECT_EQ(support::child<QLineEdit>(items, "QuoteNo")->text(), quoteNo(1));
        EXPECT_EQ(support::child<QLineEdit>(items, "ITEMNO")->text(), "001");
        items->reject();
    });
    EXPECT_TRUE(support::clickButton(&list, "AddQuote"));
    // Nothing left pending means that both dialogs did come up.
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(world.messages.shown().front().text, "Do you want to copy an existing Quotation");
    EXPECT_EQ(world.messages.shown().front().title, "Copy Existing");
    EXPECT_EQ(list.currentNumber(), quoteNo(1));
    store::Table quotes = open("TVKQUOT");
    quotes.top();
    const struct {
        const char* field;
        const char* value;
    } stored[] = {{"CUSTOMER", "ABC     "},     {"CONTACT", "JIM     "},  {"CURRENCY", "USD"},
                  {"STATUS", "PRIC"},           {"RAISEDBY", "TESTER  "}, {"TELNO", "0123"},
                  {"COMMENTS", "two\r\nlines"}, {"APPROVED", "        "}};
    // Only as many characters as the expected value has are compared, because stored text is
    // padded with blanks. The eight blanks expected in APPROVED therefore show that it starts out
    // empty.
    for (const auto& s : stored)
        EXPECT_EQ(quotes.text(s.field).left(QString(s.value).size()), s.value) << s.field;
    EXPECT_EQ(quotes.number("RATE"), store::Decimal::fromString(u"1.250"));
    EXPECT_EQ(quotes.number("VALIDDAYS"), store::Decimal(30));
    EXPECT_FALSE(quotes.logical("DEAD"));
}

TEST_F(HeaderTest, AnEditReadsTheRateAgainAndKeepsCodeApprovalAndDead)
{
    // The stored rate of 1 matches neither rate of the currency, so the 1.400 found afterwards can
    // only have been read again for 5 March. The approval and the dead mark are set so that losing
    // them would show.
    addQuote(8, "ABC",
             {{"CONTACT", "JIM"},
              {"CUSTREF", "R1"},
              {"CURRENCY", "USD"},
              {"DATERAISED", QDate(2024, 3, 5)},
              {"RATE", store::Decimal(1)},
              {"APPROVED", "BOSS"},
              {"DEAD", true}});
    QUOTATIONS list;
    support::ModalDriver driver;
    driver.expect<QDialog>("EDITQUOTE", [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Edit Quotation");
        // Only this box is changed, and still the save renews the rate.
        support::typeInto(dialog, "WELL", "W2");
        EXPECT_TRUE(support::clickButton(dialog, "Save"));
    });
    EXPECT_TRUE(support::clickButton(&list, "EditQuote"));
    store::Table quotes = open("TVKQUOT");
    quotes.top();
    EXPECT_EQ(quotes.text("WELL").trimmed(), "W2");
    EXPECT_EQ(quotes.number("RATE"), store::Decimal::fromString(u"1.400"));
    EXPECT_EQ(quotes.text("APPROVED").trimmed(), "BOSS");
    EXPECT_TRUE(quotes.logical("DEAD"));
    EXPECT_EQ(list.currentNumber(), quoteNo(8));
}

}  // namespace
