// What the job header forms ADDJOB and EDITJOB add to every document's (the checks, a number taken
// meanwhile and an edit over a row changed elsewhere are the document suite's): defaults and the
// sale-line form after a new job, the number boxes (the Quote No. padded too), and an edit that
// leaves the lines.

#include "fixture.h"

#include "common/datebox.h"
#include "jobs/jobforms.h"
#include "support/child_role.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QSet>
#include <QThread>

using namespace jobstest;
using jobs::ADDJOB;
using jobs::EDITJOB;
using jobs::JOBLIST;

namespace {

// Tests the forms that add and edit a job's header, and how a new job leads on to its first sale
// line. The fixture supplies a customer trading in USD, a contact and a USD rate, from which the
// header fills in its currency and rate. Dialogs opened by the register's buttons are scripted
// before the click, and the stored job and lines are read afterwards through separate handles. The
// number boxes are tested directly on a form that is never saved.
QString text(const QWidget* form, const QString& box) { return support::child<QLineEdit>(form, box)->text(); }

class HeaderTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        store::Table currencies = open("TVKCURR");
        currencies.append({{"CODE", "GBP"}, {"DESCRIP", "Pound"}});
        currencies.append({{"CODE", "USD"}, {"DESCRIP", "US Dollar"}});
        // The customer's currency is what later puts USD on a new job, since no test types one
        // there.
        open("TVKCUST").append({{"CODE", "ABC"}, {"CURRENCY", "USD"}, {"INVADDRESS", "1 Quay"}});
        open("TVKCONT").append({{"CTYPE", "CU"}, {"REFNO", "ABC"}, {"CODE", "JIM"}, {"TELNO", "0123"}});
        open("TVKRATES")
            .append(
                {{"CURRENCY", "USD"}, {"STARTDT", QDate(2024, 1, 1)}, {"RATE", store::Decimal::fromString(u"1.250")}});
    }
    // Fills what a new job needs to be saved. The two Left calls stand in for leaving the boxes,
    // as the header looks up the customer and the contact then; the customer goes first because
    // contacts are stored under its code.
    static void complete(jobs::JobForm* form)
    {
        support::typeInto(form, "Customer", "ABC");
        form->header().companyLeft();
        support::typeInto(form, "Contact", "JIM");
        form->header().contactLeft();
        support::typeInto(form, "CustRef", "PO 77");
    }
};

TEST_F(HeaderTest, ANewJobStartsWithTheDefaultsAndGoesOnToItsFirstSaleLine)
{
    // With job 4 stored, the next number proposed is 00000005.
    addJob(4);
    JOBLIST list;
    support::ModalDriver driver;
    // Queued before the AddJob click, inside which the question is asked.
    world.messages.answer(platform::Answer::No);  // not copying a quotation
    driver.expect<QDialog>("ADDJOB", [this](QDialog* dialog) {
        auto* form = static_cast<jobs::JobForm*>(dialog);
        EXPECT_EQ(form->windowTitle(), "Add Job / Work Order");
        const struct {
            const char* box;
            const char* value;
        } defaults[] = {
            {"Code", "00000005"}, {"RAISEDBY", "TESTER"}, {"QuoteNo", ""}, {"Customer", ""}, {"CustRef", ""}};
        for (const auto& d : defaults)
            EXPECT_EQ(text(form, d.box), d.value) << d.box;
        EXPECT_TRUE(support::child<DateBox>(form, "Datereqd")->date().isNull());
        EXPECT_EQ(support::child<QComboBox>(form, "Status")->currentText(), "Initiated");
        // The number is already proposed, so the focus starts on the first box the user has to
        // fill.
        EXPECT_EQ(support::focusOf(form), support::child<QWidget>(form, "Customer"));
        support::grabPng(form, Pictures, "ADDJOB");
        complete(form);
        support::child<DateBox>(form, "Datereqd")->setDate(QDate(2024, 5, 1));
        EXPECT_TRUE(support::clickButton(form, "Save"));
    });
    // Opens once the header is saved, still within the AddJob click. It takes the job's number,
    // currency and required date from that header, and as the job has no lines yet its item number
    // is 001.
    driver.expect<QDialog>("ADDJOBSALEITEM", [](QDialog* dialog) {
        EXPECT_EQ(text(dialog, "JobNo"), jobNo(5));
        EXPECT_EQ(text(dialog, "ITEMNO"), "001");
        EXPECT_EQ(text(dialog, "Currency"), "USD");
        EXPECT_EQ(support::child<DateBox>(dialog, "Datereqd")->date(), QDate(2024, 5, 1));
        support::grabPng(dialog, Pictures, "ADDJOBSALEITEM");
        support::typeInto(dialog, "Qty", "3");
        EXPECT_TRUE(support::clickButton(dialog, "Save"));
    });
    EXPECT_TRUE(support::clickButton(&list, "AddJob"));
    EXPECT_EQ(lastMessage(), "Copy Existing: Do you want to copy an existing Quotation");
    EXPECT_EQ(list.currentNumber(), jobNo(5));
    store::Table jobs = open("TVKJOBS");
    jobs.setOrder("TVKJOBS1");
    ASSERT_TRUE(jobs.seek(jobNo(5)));
    // The form shows "Initiated" but the table stores the code INIT.
    EXPECT_EQ(jobs.text("STATUS"), "INIT");
    EXPECT_EQ(jobs.text("CURRENCY"), "USD");
    EXPECT_EQ(jobs.number("RATE"), store::Decimal::fromString(u"1.250"));
    store::Table lines = open("TVKJSDT");
    lines.top();
    ASSERT_FALSE(lines.eof());
    EXPECT_EQ(lines.text("JOBNO"), jobNo(5));
    EXPECT_EQ(lines.number("QTY"), n(3));
    // Only a quantity was typed; the counters must be stored as zero, ready for later documents to
    // move.
    for (const char* counter : {"DELIVERED", "RETURNED", "INVOICED"})
        EXPECT_EQ(lines.number(counter), n(0)) << counter;
    // The register's own list has been read again, so it shows the new line without further
    // action.
    EXPECT_EQ(column(list.saleLines()->grid(), 1), QStringList{"001"});
}

TEST_F(HeaderTest, NumberBoxesTakeDigitsOnlyAndPadThemTheQuoteNoToo)
{
    JOBLIST list;
    ADDJOB form(&list);
    const struct {
        const char* box;
        const char* typed;
        bool taken;
        // The text expected after tidying. Digits are padded to eight places, so "5" gives
        // "00000005"; zeros alone count as empty and clear the box; refused text stays as typed
        // for the user to correct.
        const char* shown;
    } cases[] = {{"Code", "5", true, "00000005"},      {"Code", "000", true, ""}, {"Code", "5a", false, "5a"},
                 {"QuoteNo", "123", true, "00000123"}, {"QuoteNo", "", true, ""}, {"QuoteNo", "Q1", false, "Q1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        auto* box = support::child<DocumentNumberBox>(&form, c.box);
        box->setText(c.typed);
        // Only a refusal brings up a message, so only then is an answer queued.
        if (!c.taken)
            world.messages.answer(platform::Answer::Ok);
        EXPECT_EQ(box->tidy(), c.taken);
        EXPECT_EQ(box->text(), c.shown);
        if (!c.taken)
            EXPECT_EQ(world.messages.shown().back().title, "Problem");
    }
    // The last case refused is "Q1" in the QuoteNo box, so this is its message, naming that box.
    // Reordering the cases would change it.
    EXPECT_EQ(world.messages.shown().back().text, "The Quote No. may only hold digits");
}

TEST_F(HeaderTest, AnEditRewritesTheHeaderAndLeavesTheLines)
{
    // No RATE is given, so the 1.250 checked at the end can only come from the rate table during
    // the save.
    addJob(8, "ABC",
           {{"CONTACT", "JIM"}, {"CUSTREF", "R1"}, {"CURRENCY", "USD"}, {"STATUS", "DELI"}, {"TOTALSELL", n(70)}});
    // GBP at rate 1 differs from the USD header, so an edit that pushed its currency down to the
    // lines would show.
    addLine(8, "ASA", "001", 2, 1, {{"CURRENCY", "GBP"}, {"RATE", n(1)}});
    JOBLIST list;
    support::ModalDriver driver;
    driver.expect<QDialog>("EDITJOB", [](QDialog* dialog) {
        EXPECT_EQ(support::child<QComboBox>(dialog, "Status")->currentText(), "Delivered");
        support::typeInto(dialog, "WELL", "W2");
        support::typeInto(dialog, "QuoteNo", "77");
        EXPECT_TRUE(support::clickButton(dialog, "Save"));
    });
    EXPECT_TRUE(support::clickButton(&list, "EditJob"));
    store::Table jobs = open("TVKJOBS");
    jobs.top();
    EXPECT_EQ(jobs.text("WELL").trimmed(), "W2");
    EXPECT_EQ(jobs.text("QUOTENO"), "00000077");
    // Status was shown as "Delivered" and not touched; it must go back as the same code.
    EXPECT_EQ(jobs.text("STATUS"), "DELI");
    EXPECT_EQ(jobs.number("RATE"), store::Decimal::fromString(u"1.250"));
    // The total has no part in the edit and must survive the header being rewritten.
    EXPECT_EQ(jobs.number("TOTALSELL"), n(70));
    store::Table lines = open("TVKJSDT");
    lines.top();
    EXPECT_EQ(lines.text("CURRENCY"), "GBP");
    EXPECT_EQ(list.currentNumber(), jobNo(8));
}

}  // namespace
