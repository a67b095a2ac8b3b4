// The header forms ADDQUOTE and EDITQUOTE: defaults, the number box, the customer and contact
// rules, the five checks, the rate, a number taken meanwhile (by another process too), and an
// edit of a quotation changed or deleted meanwhile.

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

QString text(const QWidget* form, const QString& box) { return support::child<QLineEdit>(form, box)->text(); }

class HeaderTest : public QuotationsTest {
protected:
    void SetUp() override
    {
        QuotationsTest::SetUp();
        store::Table customers = open("TVKCUST");
        customers.append({{"CODE", "ABC"}, {"CURRENCY", "USD"}, {"INVADDRESS", "1 Quay\r\nAberdeen"}});
        customers.append({{"CODE", "PLAIN"}, {"INVADDRESS", "2 Dock Road"}});
        store::Table contacts = open("TVKCONT");
        contacts.append({{"CTYPE", "CU"},
                         {"REFNO", "ABC"},
                         {"CODE", "JIM"},
                         {"ADDRESS", "Rig 4"},
                         {"TELNO", "0123"},
                         {"EMAIL", "jim@abc.example"}});
        contacts.append({{"CTYPE", "CU"}, {"REFNO", "ABC"}, {"CODE", "ANN"}, {"TELNO", "0999"}});
        addRate("USD", {2024, 1, 1}, "1.250");
        addRate("USD", {2024, 3, 1}, "1.400");
    }
    // The required boxes filled, leaving each box as the user would.
    static void complete(quotations::QuoteForm* form)
    {
        support::typeInto(form, "Customer", "ABC");
        form->header().customerLeft();
        support::typeInto(form, "Contact", "JIM");
        form->header().contactLeft();
        support::typeInto(form, "CustRef", "PO 77");
    }
};

TEST_F(HeaderTest, TheAddFormStartsWithTheDefaults)
{
    addQuote(4);
    QUOTATIONS list;
    ADDQUOTE form(&list);
    EXPECT_EQ(form.windowTitle(), "Add Quotation");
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
    EXPECT_EQ(support::child<QComboBox>(&form, "Currency")->currentIndex(), -1);
    EXPECT_TRUE(support::child<QWidget>(&form, "VCalendar"));
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(QApplication::focusWidget(), support::child<QWidget>(&form, "Customer"));
    // Leaving the box by Tab runs its rule.
    support::typeInto(&form, "Customer", "ABC");
    support::pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form.header().currency(), "USD");
    support::grabPng(&form, Pictures, "ADDQUOTE");
}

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
        if (!c.taken)
            world.messages.answer(platform::Answer::Ok);
        EXPECT_EQ(code->tidy(), c.taken);
        EXPECT_EQ(code->text(), c.shown);
        if (!c.taken)
            EXPECT_EQ(world.messages.shown().back().title, "Problem");
    }
    EXPECT_EQ(world.messages.shown().back().text, "The Quote No. may only hold digits");
}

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
        header.telNo()->setText("kept");
        header.setCurrency("EUR");
        support::typeInto(&form, "Customer", c.customer);
        header.customerLeft();
        support::typeInto(&form, "Contact", c.contact);
        header.contactLeft();
        EXPECT_EQ(header.currency(), c.currency);
        EXPECT_EQ(header.address()->toPlainText(), c.address);
        if (*c.contact)
            EXPECT_EQ(header.telNo()->text(), c.telNo);
    }
}

TEST_F(HeaderTest, TheSearchButtonsHandTheChosenCustomerAndContactBack)
{
    QUOTATIONS list;
    ADDQUOTE form(&list);
    support::ModalDriver driver;
    driver.expect<QDialog>("CUSTOMERS", [](QDialog* customers) {
        auto* picker = static_cast<ListForm*>(customers);
        EXPECT_TRUE(picker->table().seek("ABC"));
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

TEST_F(HeaderTest, TheFiveChecksComeInOrder)
{
    QUOTATIONS list;
    ADDQUOTE form(&list);
    const struct {
        const char* fill;
        const char* value;
        const char* message;
    } steps[] = {
        {"Code", "", "You Must Complete the 'Quote No.' for the new Quotation"},
        {"Code", "7", "You Must Complete the 'Customer' for the new Quotation"},
        {"Customer", "NOBODY", "You Must Complete the 'Contact' for the new Quotation"},
        {"Contact", "SAM", "You Must Complete the 'Customer Ref.' for the new Quotation"},
        {"CustRef", "REF", "You Must Complete the 'Currency' for the new Quotation"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.message);
        support::typeInto(&form, s.fill, s.value);
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        EXPECT_EQ(world.messages.shown().back().title, "Problem");
        EXPECT_EQ(world.messages.shown().back().text, s.message);
        EXPECT_TRUE(codes().isEmpty());
    }
    support::child<QComboBox>(&form, "Currency")->setCurrentIndex(0);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(codes(), QStringList{quoteNo(7)});
    EXPECT_EQ(form.number(), quoteNo(7));
}

TEST_F(HeaderTest, ASavedQuotationCarriesTheRateOfItsDateRaised)
{
    QUOTATIONS list;
    support::ModalDriver driver;
    world.messages.answer(platform::Answer::No);
    driver.expect<QDialog>("ADDQUOTE", [](QDialog* dialog) {
        auto* form = static_cast<ADDQUOTE*>(dialog);
        complete(form);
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
    for (const auto& s : stored)
        EXPECT_EQ(quotes.text(s.field).left(QString(s.value).size()), s.value) << s.field;
    EXPECT_EQ(quotes.number("RATE"), store::Decimal::fromString(u"1.250"));
    EXPECT_EQ(quotes.number("VALIDDAYS"), store::Decimal(30));
    EXPECT_FALSE(quotes.logical("DEAD"));
}

TEST_F(HeaderTest, ANumberTakenMeanwhileGoesUnderTheNextFree)
{
    addQuote(3);
    QUOTATIONS list;
    ADDQUOTE form(&list);
    EXPECT_EQ(text(&form, "Code"), "00000004");
    addQuote(4);  // another workstation saved first
    complete(&form);
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown().back().title, "Problem");
    EXPECT_EQ(world.messages.shown().back().text,
              "Sorry - someone else has already raised a Quotation with that number\r\n\r\n"
              "This one will be given the next available number");
    EXPECT_EQ(form.number(), quoteNo(5));
    EXPECT_EQ(codes(), (QStringList{quoteNo(3), quoteNo(4), quoteNo(5)}));
}

TEST_F(HeaderTest, TheEditFormWritesNothingOverAQuotationChangedOrGoneMeanwhile)
{
    const struct {
        const char* name;
        std::function<void(store::Table&)> meanwhile;
        const char* problem;
    } cases[] = {
        {"deleted", [](store::Table& row) { row.remove(); },
         "This Quotation has been deleted at another workstation - nothing was saved"},
        {"changed", [](store::Table& row) { row.put("WELL", "W9"); },
         "This Quotation has been changed at another workstation - nothing was saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!codes().contains(quoteNo(8)))
            addQuote(8, "ABC", {{"CONTACT", "JIM"}, {"CUSTREF", "R1"}, {"CURRENCY", "USD"}});
        QUOTATIONS list;
        ASSERT_TRUE(list.goTo(quoteNo(8)));
        EDITQUOTE form(&list);
        EXPECT_FALSE(support::child<QLineEdit>(&form, "Code")->isEnabled());
        EXPECT_EQ(text(&form, "Code"), quoteNo(8));
        support::typeInto(&form, "CustRef", "R2");
        store::Table other = open("TVKQUOT");
        other.setOrder("TVKQUOT1");
        ASSERT_TRUE(other.seek(quoteNo(8)));
        c.meanwhile(other);
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        EXPECT_EQ(world.messages.shown().back().text, c.problem);
        EXPECT_EQ(form.number(), "");
        EXPECT_EQ(form.result(), QDialog::Rejected);  // not closed by a save
        other.top();
        if (!other.eof())
            EXPECT_EQ(other.text("CUSTREF").trimmed(), "R1");
    }
}

TEST_F(HeaderTest, AnEditReadsTheRateAgainAndKeepsCodeApprovalAndDead)
{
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

// Two workstations raising quotations at once, each saving the number its form showed: none is
// stored twice.
constexpr int perWorkstation = 15;

TEST_F(HeaderTest, TwoWorkstationsSavingAtOnceNeverStoreOneNumber)
{
    store::tables().closeAll();
    support::ChildRole first("*DISABLED_RaiseQuotations*", {{"TARVIK_PEER_FOLDER", folder()}, {"TARVIK_PEER", "A"}});
    support::ChildRole second("*DISABLED_RaiseQuotations*", {{"TARVIK_PEER_FOLDER", folder()}, {"TARVIK_PEER", "B"}});
    QThread::msleep(300);
    QFile(QDir(folder()).filePath("GO")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(first.finished(90000));
    ASSERT_TRUE(second.finished(90000));
    const QStringList stored = codes();
    EXPECT_EQ(stored.size(), 2 * perWorkstation);
    EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()).size(), 2 * perWorkstation);
}

TEST_F(HeaderTest, DISABLED_RaiseQuotations)
{
    const QString shared = qEnvironmentVariable("TARVIK_PEER_FOLDER");
    ASSERT_FALSE(shared.isEmpty());
    m.DATALOCATION = QDir::toNativeSeparators(shared) + QDir::separator();
    m.TEMPDIR = QDir::toNativeSeparators(shared + "/TEMP") + QDir::separator();
    for (int waited = 0; !QFile::exists(QDir(shared).filePath("GO")) && waited < 20000; waited += 5)
        QThread::msleep(5);
    QUOTATIONS* list = nullptr;
    // Each workstation has its own work tables.
    const QString own = shared + "/TEMP" + qEnvironmentVariable("TARVIK_PEER");
    QDir().mkpath(own);
    m.TEMPDIR = QDir::toNativeSeparators(own) + QDir::separator();
    datasets::makeWorkTables(QUOTATIONS::workTables());
    list = new QUOTATIONS;
    for (int i = 0; i < perWorkstation; ++i) {
        ADDQUOTE form(list);
        complete(&form);
        QThread::msleep(2);  // the user typing while the other saves
        world.messages.answer(platform::Answer::Ok);  // for a renumbering; unused answers do no harm
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        EXPECT_FALSE(form.number().isEmpty());
    }
    delete list;
}

}  // namespace
