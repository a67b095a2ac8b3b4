// CREATERENTALRETURN and EDITRENTALRETURN: the job given, typed, picked or unknown, the customer's
// and contact's addresses, the take-remaining question answered No or asked without a job, and the
// edit that keeps number, customer and job; their keyboards and pictures.

#include "return_fixture.h"

#include "common/datebox.h"
#include "despatch/returnheaders.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"

#include <QPlainTextEdit>
#include <QToolButton>

using namespace returnstest;
using despatch::CREATERENTALRETURN;
using despatch::EDITRENTALRETURN;
using despatch::RENTALRETURNS;

namespace {

// Reads a single-line box by its object name; memo below does the same for the multi-line boxes.
QString text(const QWidget* form, const QString& box) { return support::child<QLineEdit>(form, box)->text(); }
QString memo(const QWidget* form, const QString& box)
{
    return support::child<QPlainTextEdit>(form, box)->toPlainText();
}

class ReturnHeaders : public ReturnsTest {
protected:
    // Every source has its own value, so a filled box shows where its text came from: the job's
    // telephone is 0555 and BOB's is 0101. SUE has an address of her own and BOB has none, which
    // the address rules depend on.
    void SetUp() override
    {
        ReturnsTest::SetUp();
        append("TVKCUST", {{"CODE", "ABC"}, {"INVADDRESS", "1 Invoice Row"}, {"DELADDRESS", "Yard 2"}});
        append("TVKCONT", {{"CTYPE", "CU"}, {"REFNO", "ABC"}, {"CODE", "BOB"}, {"TELNO", "0101"}});
        append("TVKCONT", {{"CTYPE", "CU"}, {"REFNO", "ABC"}, {"CODE", "SUE"}, {"ADDRESS", "Rig 9"}});
        addJob(12, "ABC",
               {{"CONTACT", "BOB"},
                {"TELNO", "0555"},
                {"CUSTREF", "PO 12"},
                {"ADDRESS", "Quay 4"},
                {"COMMENTS", "Crane on site"}});
        // Delivered 2 and returned 0, so this line has something left to take back when the
        // question about remaining items comes.
        addJobLine(12, "BRE", "001", 2, 2);
    }
};

TEST_F(ReturnHeaders, AJobGivenIsFixedAndGivesItsDetailsButNotItsComments)
{
    RENTALRETURNS list;
    // The job is passed to the constructor, so its details must be there without any box being
    // left.
    CREATERENTALRETURN form(documentNumber(12), &list);
    EXPECT_EQ(form.windowTitle(), "Create Rental Return");
    auto* job = support::child<QLineEdit>(&form, "Code");
    EXPECT_EQ(job->text(), documentNumber(12));
    // A job given from outside cannot be changed: the box is disabled and shown in bold, and the
    // picker beside it is hidden.
    EXPECT_FALSE(job->isEnabled());
    EXPECT_TRUE(job->font().bold());
    EXPECT_TRUE(support::child<QToolButton>(&form, "Jobs")->isHidden());
    EXPECT_EQ(text(&form, "Customer"), "ABC");
    EXPECT_EQ(text(&form, "Contact"), "BOB");
    EXPECT_EQ(text(&form, "TelNo"), "0555");
    EXPECT_EQ(text(&form, "CustRef"), "PO 12");
    EXPECT_EQ(memo(&form, "Address"), "Quay 4");
    // Job 12 does have comments, so the empty box shows that they were left out on purpose. The
    // next test has them filled in for a typed job.
    EXPECT_EQ(memo(&form, "Comments"), "");
    // Compared with the test's own clock, so the result does not depend on the day the test runs.
    EXPECT_EQ(support::child<DateBox>(&form, "DateRaised")->date(), world.clock.date);
    EXPECT_EQ(text(&form, "RAISEDBY"), "TESTER");
    // The job's list's own: the job fixed, its picker gone.
    support::expectKeyboard(&form);
    // The job box is disabled and cannot take the focus, so it starts on the customer.
    EXPECT_EQ(support::focusName(&form), "Customer");
    support::grabPng(&form, Pictures, "CREATERENTALRETURN-job");
}

TEST_F(ReturnHeaders, AJobTypedOrPickedFillsTheBoxesAndOneUnknownEmptiesThem)
{
    RENTALRETURNS list;
    CREATERENTALRETURN form({}, &list);
    // Checked before anything is typed, while the job box is still enabled and empty.
    support::expectKeyboard(&form);
    support::grabPng(&form, Pictures, "CREATERENTALRETURN");
    support::typeInto(&form, "Code", "12");
    form.raisedForLeft();
    // Leaving the box also completes the number: 12 becomes 00000012.
    EXPECT_EQ(text(&form, "Code"), documentNumber(12));
    EXPECT_EQ(text(&form, "Customer"), "ABC");
    EXPECT_EQ(memo(&form, "Comments"), "Crane on site") << "a job typed brings its comments";
    EXPECT_EQ(support::focusName(&form), "Customer");

    // There is no job 13. The values that job 12 filled in must be cleared, or the note would
    // carry the customer of another job.
    support::typeInto(&form, "Code", "13");
    form.raisedForLeft();
    EXPECT_EQ(text(&form, "Customer"), "");
    EXPECT_EQ(memo(&form, "Comments"), "");
    EXPECT_EQ(text(&form, "RAISEDBY"), "TESTER") << "date and raiser stay";

    support::ModalDriver driver;
    driver.expect<QDialog>("SELJOB", [](QDialog* picker) { EXPECT_TRUE(support::clickButton(picker, "Select")); });
    // The box is emptied first, so the number found in it afterwards must come from the picker.
    // Job 12 is the sole job stored, so Select needs no choice of row.
    support::typeInto(&form, "Code", "");
    EXPECT_TRUE(support::clickButton(&form, "Jobs"));
    EXPECT_EQ(text(&form, "Code"), documentNumber(12));
    // After a pick the focus is on the job box, whereas leaving a typed job moved it to the
    // customer.
    EXPECT_EQ(support::focusName(&form), "Code");
}

TEST_F(ReturnHeaders, TheCustomerAndContactRulesFillTheAddress)
{
    RENTALRETURNS list;
    const struct {
        const char* name;
        // An empty contact marks the case that tests leaving the customer box; the others test
        // leaving the contact box.
        const char* contact;
        const char* typed;
        const char* address;
    } cases[] = {
        {"the customer's invoice address into an empty box", "", "", "1 Invoice Row"},
        {"the contact's own", "SUE", "", "Rig 9"},
        {"none: the delivery address into an empty box", "BOB", "", "Yard 2"},
        {"none: a typed address stays", "BOB", "Gate 1", "Gate 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No job is given, so the address box starts empty and Quay 4 cannot get in the way.
        CREATERENTALRETURN form({}, &list);
        support::typeInto(&form, "Customer", "ABC");
        if (QString(c.contact).isEmpty()) {
            form.header().companyLeft();
        } else {
            // The address is set before the contact box is left, because the rule looks at what
            // the box holds at that moment. BOB has no address, so an empty box gets Yard 2 while
            // Gate 1 stays.
            form.header().address()->setPlainText(c.typed);
            support::typeInto(&form, "Contact", c.contact);
            form.header().contactLeft();
        }
        EXPECT_EQ(form.header().address()->toPlainText(), c.address);
    }
}

TEST_F(ReturnHeaders, NoTakesNothingAndANoteWithoutAJobIsAskedAllTheSame)
{
    RENTALRETURNS list;
    // The first round has a job and answers No. The second has no job and answers Yes, where there
    // is nothing to take. Both must end with a note that has no lines.
    for (const char* job : {"12", ""}) {
        SCOPED_TRACE(job);
        CREATERENTALRETURN form({}, &list);
        support::typeInto(&form, "Code", job);
        form.raisedForLeft();
        // Typed in both rounds, since without a job nothing fills these boxes.
        support::typeInto(&form, "Customer", "ABC");
        support::typeInto(&form, "Contact", "BOB");
        world.messages.answer(QString(job).isEmpty() ? platform::Answer::Yes : platform::Answer::No);
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        // Without a job the question is the same text and simply ends after "Job No. ".
        EXPECT_EQ(lastMessage(), "Take Remaining Items: Do you want take all the remaining items from Job No. "
                                     + QString(QString(job).isEmpty() ? "" : documentNumber(12)));
        // After the save, number() gives the number of the new note, which is used to look up its
        // lines and its row.
        EXPECT_TRUE(lines(form.number().toInt()).isEmpty());
        store::Table notes = open("TVKRETN");
        notes.setOrder("TVKRETN1");
        ASSERT_TRUE(notes.seek(form.number()));
        EXPECT_EQ(notes.text("JOBNO").trimmed(), QString(job).isEmpty() ? "" : documentNumber(12));
    }
    // Checked after both rounds: the job line still has nothing returned.
    EXPECT_EQ(returned(12, "001"), n(0));
}

TEST_F(ReturnHeaders, AnEditKeepsNumberCustomerAndJobAndMayMoveTheReturnDate)
{
    // The sole note, so the register opens on it and the edit form, which is given no number,
    // takes it from there.
    addReturn(4, 12, "ABC", {{"CONTACT", "BOB"}, {"DATERAISED", QDate(2024, 3, 1)}, {"COMMENTS", "Late"}});
    RENTALRETURNS list;
    EDITRENTALRETURN form(&list);
    EXPECT_EQ(form.windowTitle(), "Edit Return");
    auto* number = support::child<QLineEdit>(&form, "Code");
    EXPECT_EQ(number->text(), documentNumber(4));
    EXPECT_FALSE(number->isEnabled());
    EXPECT_TRUE(number->font().bold());
    EXPECT_FALSE(support::child<QLineEdit>(&form, "Customer")->isEnabled());
    EXPECT_FALSE(support::child<QToolButton>(&form, "Customers")->isEnabled());
    EXPECT_FALSE(form.findChild<QWidget*>("Jobs")) << "the job is not shown";
    support::expectKeyboard(&form);
    support::grabPng(&form, Pictures, "EDITRENTALRETURN");
    support::child<DateBox>(&form, "DateRaised")->setDate(QDate(2024, 3, 20));
    support::typeInto(&form, "CustRef", "PO 99");
    // Emptied to bring about a refusal while the changed date and reference are already in the
    // form.
    support::typeInto(&form, "Contact", "");
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(lastMessage(), "Problem: You Must Complete the 'Contact' for the Rental Return");
    // number() stays empty until a save succeeds, so it tells a refused save from a completed one.
    EXPECT_EQ(form.number(), "") << "nothing saved";
    // The second save works on the same form, so the date and reference typed before the refusal
    // must have survived it.
    support::typeInto(&form, "Contact", "BOB");
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    // Read back from the table and not from the form: the new date and reference are stored, with
    // job and customer as they were.
    store::Table notes = open("TVKRETN");
    notes.setOrder("TVKRETN1");
    ASSERT_TRUE(notes.seek(documentNumber(4)));
    EXPECT_EQ(notes.date("DATERAISED"), QDate(2024, 3, 20));
    EXPECT_EQ(notes.text("CUSTREF").trimmed(), "PO 99");
    EXPECT_EQ(notes.text("JOBNO"), documentNumber(12));
    EXPECT_EQ(notes.text("CUSTOMER").trimmed(), "ABC");
}

}  // namespace
