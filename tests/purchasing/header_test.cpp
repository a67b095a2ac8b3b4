// The order header forms: the number taken at the save, the documentation question and "None",
// job mode, the supplier, contact and job rules, the rate, the edit's Job No. tied by its items,
// the documentation ticks with their narratives, and the register standing on the saved order.

#include "fixture.h"

#include "common/datebox.h"
#include "common/documentheader.h"
#include "purchasing/orderforms.h"
#include "support/modal_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>

using namespace purchasingtest;
using purchasing::ADDORDER;
using purchasing::EDITORDER;
using purchasing::ORDERS;

namespace {

QString text(const QWidget* form, const QString& box) { return support::child<QLineEdit>(form, box)->text(); }

// Compared as a whole, line ends included, so a change of wording in the form has to be made here
// too.
const QString DocumentationQuestion =
    "Is any Documentation Required: No Documentation Selected.\r\n\r\nDo you require any Documentation?";

// The data comes in contrasting pairs: PUMPS has a currency and NOCURR has none, JIM has an
// address and SUE has none.
class HeaderTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        append("TVKSUPP", {{"CODE", "PUMPS"}, {"CURRENCY", "EUR"}, {"INVADDRESS", "1 Pump Lane"}});
        append("TVKSUPP", {{"CODE", "NOCURR"}, {"INVADDRESS", "9 Mill Road"}});
        append("TVKCONT", {{"CTYPE", "SU"},
                           {"REFNO", "PUMPS"},
                           {"CODE", "JIM"},
                           {"TELNO", "0100"},
                           {"MOBNO", "0777"},
                           {"EMAIL", "jim@pumps.example"},
                           {"ADDRESS", "Depot 2"}});
        append("TVKCONT", {{"CTYPE", "SU"}, {"REFNO", "PUMPS"}, {"CODE", "SUE"}, {"TELNO", "0200"}});
        // No rate covers a date before 1 January 2024, which the edit test uses with an order
        // raised in 2023.
        append("TVKRATES", {{"CURRENCY", "EUR"}, {"STARTDT", QDate(2024, 1, 1)}, {"RATE", dec("1.150")}});
        addJob(7, "ACME");
    }
    // Supplier comes before Contact because contacts are stored under their supplier. With the
    // defaults, leaving Supplier puts "1 Pump Lane" in the address and leaving Contact then turns
    // it into "Depot 2". The supplier reference is filled in because a save can be refused without
    // it.
    static void fill(ADDORDER& form, const QString& supplier = "PUMPS", const QString& contact = "JIM")
    {
        support::typeInto(&form, "Supplier", supplier);
        form.header().companyLeft();
        support::typeInto(&form, "Contact", contact);
        form.header().contactLeft();
        support::typeInto(&form, "SuppRef", "Q-1");
    }
};

TEST_F(HeaderTest, ANewOrderTakesItsNumberAtTheSaveAndAsksForDocuments)
{
    addOrder(3);
    ORDERS list;
    // A text that is no order number, so that any write to the field by the abandoned form would
    // be seen.
    m.ORDERNO = "UNCHANGED";
    {
        ADDORDER quit(&list);
        // The 4 shown here is a forecast, one past the highest order. It is not reserved, so the
        // next form may take it.
        EXPECT_EQ(text(&quit, "Code"), orderNo(4));
        EXPECT_EQ(support::focusName(&quit), "Supplier");
    }
    EXPECT_EQ(m.ORDERNO, "UNCHANGED") << "Quit leaves the hand-over";

    ADDORDER form(&list);
    EXPECT_EQ(form.windowTitle(), "Add Purchase Order");
    support::typeInto(&form, "Code", "17");  // not used: the number is taken at the save
    fill(form);
    EXPECT_EQ(form.header().currency(), "EUR") << "the supplier's own";
    EXPECT_EQ(form.header().address()->toPlainText(), "Depot 2") << "the contact's address";
    EXPECT_EQ(text(&form, "TelNo"), "0100");
    EXPECT_EQ(text(&form, "EMail"), "jim@pumps.example");
    EXPECT_EQ(text(&form, "RAISEDBY"), "TESTER");

    // Yes: the user wants to tick some; nothing is written and the form stays.
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(lastMessage(), DocumentationQuestion);
    // Order 3 is still the only one stored, so the question is asked before anything is written.
    EXPECT_EQ(orders(), QStringList{orderNo(3)});
    EXPECT_FALSE(form.noneTick()->isChecked());

    // Another workstation saves 4 meanwhile; No ticks None and saves under the next number.
    addOrder(4);
    world.messages.answer(platform::Answer::No);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    // The two messages are the documentation question, asked once for each save.
    EXPECT_EQ(messages().size(), 2) << "no renumbering message: the number was taken now";
    EXPECT_TRUE(form.noneTick()->isChecked());
    EXPECT_EQ(form.number(), orderNo(5));
    // Only a completed save hands the number over; the form that was quit above left the field
    // alone.
    EXPECT_EQ(m.ORDERNO, orderNo(5));
    EXPECT_EQ(order(5, "SUPPLIER").text().trimmed(), "PUMPS");
    EXPECT_EQ(order(5, "CONTACT").text().trimmed(), "JIM");
    EXPECT_EQ(order(5, "CURRENCY").text(), "EUR");
    EXPECT_EQ(order(5, "RATE").number(), dec("1.150"));
    EXPECT_EQ(order(5, "RAISEDBY").text().trimmed(), "TESTER");
    EXPECT_EQ(order(5, "APPROVED").text().trimmed(), "");
    // None stands for no documents at all, so the four flags are stored as false.
    for (const char* field : {"QACERT", "COCONFORM", "MATLCERT", "PQPREQD"})
        EXPECT_FALSE(order(5, field).logical()) << field;
}

TEST_F(HeaderTest, TheSupplierGivesItsCurrencyElseTheFirstAndAnEmptyAddress)
{
    // An unknown supplier is treated like one without a currency, giving GBP, and has no address
    // to offer. The last row shows that the supplier's address fills an empty box but never
    // replaces typed text.
    const struct {
        const char* supplier;
        const char* typedAddress;
        const char* currency;
        const char* address;
    } cases[] = {
        {"PUMPS", "", "EUR", "1 Pump Lane"},
        {"NOCURR", "", "GBP", "9 Mill Road"},
        {"NOSUCH", "", "GBP", ""},
        {"PUMPS", "Typed", "EUR", "Typed"},
    };
    ORDERS list;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supplier);
        // Each row gets a new form, because an address left by the row before would count as
        // already filled in.
        ADDORDER form(&list);
        form.header().address()->setPlainText(c.typedAddress);
        support::typeInto(&form, "Supplier", c.supplier);
        form.header().companyLeft();
        EXPECT_EQ(form.header().currency(), c.currency);
        EXPECT_EQ(form.header().address()->toPlainText(), c.address);
    }
    // A contact without an address keeps the address; leaving it reloads its telephone numbers.
    ADDORDER form(&list);
    support::typeInto(&form, "Supplier", "PUMPS");
    form.header().companyLeft();
    support::typeInto(&form, "Contact", "SUE");
    // Typed after the contact and before leaving it, to show that the stored 0200 replaces it.
    support::typeInto(&form, "TelNo", "typed");
    form.header().contactLeft();
    EXPECT_EQ(form.header().address()->toPlainText(), "1 Pump Lane");
    EXPECT_EQ(text(&form, "TelNo"), "0200");
    // SUE has no mobile number stored, so the box ends up empty.
    EXPECT_EQ(text(&form, "MobNo"), "");
}

TEST_F(HeaderTest, TheJobGivesItsCustomerAndAJobsListRaisesTheJobsOrder)
{
    ORDERS list;
    {
        ADDORDER form(&list);
        // The rows run on one form and depend on their order: the empty number keeps the ACME that
        // job 7 brought, and job 8, which does not exist, then clears it.
        const struct {
            const char* typed;
            const char* job;
            const char* customer;
        } cases[] = {{"7", "00000007", "ACME"}, {"", "", "ACME"}, {"8", "00000008", ""}, {"0", "", ""}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            support::typeInto(&form, "JobNo", c.typed);
            form.jobNoLeft();
            EXPECT_EQ(text(&form, "JobNo"), c.job);
            EXPECT_EQ(text(&form, "CUSTOMER"), c.customer);
        }
    }

    // A job number passed to the constructor fixes the job: it appears in OrderJobNo, the box for
    // typing one is hidden, and the customer is there without leaving any box.
    ADDORDER form(&list, orderNo(7));
    form.show();
    EXPECT_EQ(text(&form, "OrderJobNo"), orderNo(7));
    EXPECT_FALSE(support::child<QWidget>(&form, "JobNo")->isVisibleTo(&form));
    EXPECT_EQ(text(&form, "CUSTOMER"), "ACME");
    // With a fixed job the form has no box for the order number, so the number can only be read
    // through number() after the save.
    EXPECT_EQ(form.numberBox(), nullptr);
    fill(form);
    // One ticked document is enough to keep the documentation question away, which the empty
    // message list below confirms.
    form.tick("QACERT")->setChecked(true);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_TRUE(world.messages.shown().empty()) << lastMessage().toStdString();
    EXPECT_EQ(form.number(), orderNo(1));
    EXPECT_EQ(order(1, "JOBNO").text(), orderNo(7));
    EXPECT_EQ(order(1, "CUSTOMER").text().trimmed(), "ACME");
    EXPECT_TRUE(order(1, "QACERT").logical());
}

TEST_F(HeaderTest, AnEditOpensWithNoneTickedAndItsJobTiedByItsItems)
{
    // The customer differs from the job's ACME, and the raised date of 1 June 2023 lies before the
    // first EUR rate, so both have something to change on saving.
    addOrder(1, "PUMPS",
             {{"CONTACT", "JIM"},
              {"SUPPREF", "Q-9"},
              {"CURRENCY", "EUR"},
              {"JOBNO", orderNo(7)},
              {"CUSTOMER", "OTHER"},
              {"APPROVED", "BOSS"},
              {"DATERAISED", QDate(2023, 6, 1)}});
    addItem(1, "001", 1, 0, {{"JOBNO", orderNo(7)}, {"JOBITEMNO", "002"}, {"JOBITEMTYPE", "ASA"}});
    ORDERS list;
    // The form edits the order the register stands on, here the only one there is.
    EDITORDER form(&list);
    EXPECT_EQ(form.windowTitle(), "Edit Purchase Order");
    EXPECT_FALSE(support::child<QLineEdit>(&form, "Code")->isEnabled());
    // None of the document flags is set on the stored order, so it opens as having no documents
    // and a save need not ask.
    EXPECT_TRUE(form.noneTick()->isChecked());
    EXPECT_TRUE(form.jobBox()->isReadOnly()) << "an item serves the job's line";
    EXPECT_TRUE(support::child<QWidget>(&form, "Jobs")->isHidden());
    // The box is read-only, but leaving it still looks the job up and replaces OTHER with ACME.
    form.jobNoLeft();
    EXPECT_EQ(text(&form, "CUSTOMER"), "ACME") << "the job's customer back";
    support::typeInto(&form, "SuppRef", "");
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(lastMessage(), "Problem: You Must Complete the 'Supplier Ref.' for the Purchase Order");
    support::typeInto(&form, "SuppRef", "Q-10");
    // Moves the order into the period of the EUR rate, so the save finds 1.150, which was not
    // available for the old date.
    support::child<DateBox>(&form, "DateRaised")->setDate(QDate(2024, 2, 1));
    // Counted before the click because the refusal above is already in the list; only messages
    // from this save matter.
    const std::size_t told = world.messages.shown().size();
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(world.messages.shown().size(), told) << "None stands: no question";
    EXPECT_EQ(m.ORDERNO, orderNo(1));
    EXPECT_EQ(order(1, "SUPPREF").text().trimmed(), "Q-10");
    EXPECT_EQ(order(1, "CUSTOMER").text().trimmed(), "ACME");
    EXPECT_EQ(order(1, "RATE").number(), dec("1.150")) << "read again for the date now raised";
    EXPECT_EQ(order(1, "APPROVED").text().trimmed(), "BOSS") << "approval is the register's";

    // Without items tied to job lines the job can be changed.
    addOrder(2);
    // The edit form follows the register, so the register has to move to the new order first.
    ASSERT_TRUE(list.goTo(orderNo(2)));
    EDITORDER free(&list);
    EXPECT_FALSE(free.jobBox()->isReadOnly());
    EXPECT_FALSE(support::child<QWidget>(&free, "Jobs")->isHidden());
}

TEST_F(HeaderTest, TicksPutTheirNarrativesAtTheTopAndTakeThemOut)
{
    // Each narrative belongs to a tick: QA to QACERT, CO to COCONFORM and MA to MATLCERT. PQPREQD
    // gets no row at all, and MA gets an empty text, to cover both ways of having nothing to
    // insert.
    append("TVKPM", {{"DESIGNATOR", "1"}, {"CODE", "QA"}, {"PARAMTEXT1", "QA certificate\r\nto ISO 9001"}});
    append("TVKPM", {{"DESIGNATOR", "1"}, {"CODE", "CO"}, {"PARAMTEXT1", "Certificate of conformity"}});
    append("TVKPM", {{"DESIGNATOR", "1"}, {"CODE", "MA"}, {"PARAMTEXT1", ""}});
    ORDERS list;
    ADDORDER form(&list);
    QPlainTextEdit* comments = form.comments();
    // The blank line in the middle checks that putting blocks in and taking them out leaves the
    // user's own spacing alone.
    comments->setPlainText("Earlier\n\nlines");
    // Each click puts its block above what is there, so QA goes on top of "Earlier" and the
    // certificate of conformity then goes on top of QA.
    support::clickButton(&form, "QACERT");
    support::clickButton(&form, "COCONFORM");
    EXPECT_EQ(comments->toPlainText(), "Certificate of conformity\nQA certificate\nto ISO 9001\nEarlier\n\nlines");
    support::clickButton(&form, "QACERT");  // unticked: only its block goes
    EXPECT_EQ(comments->toPlainText(), "Certificate of conformity\nEarlier\n\nlines");
    // Ticking QA again puts it above the certificate. The next click takes the certificate out and
    // the last puts it back on top, so the text ends as it was after the first two ticks, with no
    // block doubled.
    support::clickButton(&form, "QACERT");
    support::clickButton(&form, "COCONFORM");
    support::clickButton(&form, "COCONFORM");  // ticked again: moved to the top, once
    EXPECT_EQ(comments->toPlainText(), "Certificate of conformity\nQA certificate\nto ISO 9001\nEarlier\n\nlines");

    // An empty narrative (and a missing one) leaves the comments as they are, ticked and unticked.
    const QString before = comments->toPlainText();
    for (const char* tick : {"MATLCERT", "PQPREQD"})
        for (int i = 0; i < 2; ++i) {
            support::clickButton(&form, tick);
            EXPECT_EQ(comments->toPlainText(), before) << tick;
        }

    // A block changed by hand stays when unticked; "None" neither unticks nor moves anything.
    comments->setPlainText("QA certificate\nto ISO 9001 and more\nEarlier");
    support::clickButton(&form, "QACERT");
    EXPECT_FALSE(form.tick("QACERT")->isChecked());
    EXPECT_EQ(comments->toPlainText(), "QA certificate\nto ISO 9001 and more\nEarlier");
    // COCONFORM stays ticked although its narrative is no longer in the text, and that tick is
    // what gets stored below.
    support::clickButton(&form, "NoDocuments");
    EXPECT_TRUE(form.tick("COCONFORM")->isChecked());
    EXPECT_EQ(comments->toPlainText(), "QA certificate\nto ISO 9001 and more\nEarlier");

    fill(form);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    // The editor works with LF, while the stored text has CR LF again.
    EXPECT_EQ(order(1, "COMMENTS").text(), "QA certificate\r\nto ISO 9001 and more\r\nEarlier");
    EXPECT_TRUE(order(1, "COCONFORM").logical());
    EXPECT_FALSE(order(1, "MATLCERT").logical());
    EXPECT_FALSE(order(1, "QACERT").logical());

    // The ticks the form sets itself on opening move nothing.
    EDITORDER edit(&list);
    // A stored flag opens as a tick and keeps None off. Had this tick acted like a click by the
    // user, the certificate's narrative would now be at the top of the comments.
    EXPECT_TRUE(edit.tick("COCONFORM")->isChecked());
    EXPECT_FALSE(edit.noneTick()->isChecked());
    EXPECT_EQ(edit.comments()->toPlainText(), "QA certificate\nto ISO 9001 and more\nEarlier");
}

TEST_F(HeaderTest, TheRegisterStandsOnTheSavedOrderAndStaysAfterQuit)
{
    addOrder(1);
    addOrder(2);
    ORDERS list;
    // The register opens on its last order, so it is moved to 1 to make staying put visible.
    ASSERT_TRUE(list.goTo(orderNo(1)));
    support::ModalDriver driver;
    // No to copying leads to ADDORDER, while Yes leads to COPYORDERTOORDER, as copy_test.cpp
    // shows.
    world.messages.answer(platform::Answer::No);  // not a copy
    driver.expect<QDialog>("ADDORDER", [](QDialog* form) { form->reject(); });
    support::clickButton(&list, "AddOrder");
    EXPECT_EQ(lastMessage(), "Copy Existing: Do you want to copy an existing Order");
    EXPECT_EQ(list.currentNumber(), orderNo(1));

    world.messages.answer(platform::Answer::No);
    driver.expect<QDialog>("ADDORDER", [](QDialog* dialog) {
        auto* form = static_cast<ADDORDER*>(dialog);
        fill(*form);
        // Ticked beforehand so that the save asks nothing; the only answer given is used up by the
        // question about copying.
        form->noneTick()->setChecked(true);
        support::clickButton(form, "Save");
    });
    support::clickButton(&list, "AddOrder");
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(list.currentNumber(), orderNo(3));
    // The new order has no items yet, so the register's item grid must be empty and not still show
    // those of the order before.
    EXPECT_EQ(list.saleLines()->grid()->gridModel()->rowCount(), 0) << "no item form follows";
}

}  // namespace
