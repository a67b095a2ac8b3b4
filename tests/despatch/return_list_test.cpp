// JOBRENTALRETURNS from the job register's Rental Return Notes button: the job's notes only, a note
// added with take-remaining and shown at once, an edit that refreshes its row, deletes and
// renumbering moving the counters as the register does, and the job register's own grids intact
// once the list closes.

#include "return_fixture.h"

#include "despatch/returnheaders.h"
#include "jobs/jobs.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"

#include <QPushButton>
#include <QToolButton>

using namespace returnstest;
using despatch::JOBRENTALRETURNS;

namespace {

class JobReturns : public ReturnsTest {
protected:
    void SetUp() override
    {
        ReturnsTest::SetUp();
        // The tests open a real job register, so its work tables are made before a JOBLIST is
        // built.
        datasets::makeWorkTables(jobs::JOBLIST::workTables());
        // The job register opens the returns list through this function. It is shared state that
        // outlives the register, so TearDown clears it again.
        jobs::jobDocumentLists().JOBRENTALRETURNS = [] { JOBRENTALRETURNS().exec(); };
        addJob(5, "ABC", {{"CONTACT", "BOB"}});
        addJob(7, "XYZ", {{"CONTACT", "SUE"}, {"CUSTREF", "PO 7"}});
        addJobLine(7, "ASA", "001", 4, 4);
        addJobLine(7, "BRE", "001", 5, 2, 0, {{"DESCRIP", "Generator"}});
        addJobLine(7, "BRE", "002", 2, 2, 2);
        addReturn(1, 5, "ABC");
        addReturn(2, 7, "XYZ", {{"CONTACT", "SUE"}, {"CUSTREF", "PO 7"}});
        addReturnLine(2, "001", 7, "002", 1);
        addReturnLine(2, "003", 7, "002", 1);
    }
    void TearDown() override
    {
        jobs::jobDocumentLists() = {};
        ReturnsTest::TearDown();
    }

    // Opens the job's list from the job register standing on job 7, doing `act` there.
    void fromTheJobRegister(std::function<void(JOBRENTALRETURNS*)> act)
    {
        jobs::JOBLIST jobList;
        // A failed ASSERT leaves this helper and not the test that called it, so checks made after
        // the call still run.
        ASSERT_TRUE(jobList.goTo(documentNumber(7)));
        jobList.redraw();
        // Taken before the list opens, to be compared with the same grid once it has closed.
        const QStringList saleLines = column(jobList.saleLines()->grid(), 0);
        QPushButton* button = jobList.documentButton("RentalReturnNotes");
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), "*Rental Return Notes");
        // This has to be set before the click, which does not return while the list is open.
        // Whatever the test passes in runs inside the open list; the reject afterwards ends its
        // exec and lets the click return.
        driver.expect<QDialog>("JOBRENTALRETURNS", [act](QDialog* list) {
            act(static_cast<JOBRENTALRETURNS*>(list));
            list->reject();
        });
        EXPECT_TRUE(support::clickButton(&jobList, "RentalReturnNotes"));
        EXPECT_EQ(jobList.currentNumber(), documentNumber(7)) << "back on its job";
        EXPECT_EQ(column(jobList.saleLines()->grid(), 0), saleLines) << "its own grid intact";
        EXPECT_EQ(column(jobList.rentalLines()->grid(), 0), (QStringList{"001", "002"}));
    }

    // A member, because the tests use the same driver from inside the open list to expect the
    // create and edit forms that it opens in turn.
    support::ModalDriver driver;
};

TEST_F(JobReturns, TheJobsNotesOnlyAndANewOneWithItsTakenLinesAtOnce)
{
    fromTheJobRegister([this](JOBRENTALRETURNS* list) {
        EXPECT_EQ(list->windowTitle(), "Job Rental Returns");
        // Note 1 belongs to job 5 and is left out.
        EXPECT_EQ(column(list->grid(), 0), QStringList{documentNumber(2)});
        EXPECT_EQ(column(list->rentalLines()->grid(), 0), (QStringList{"001", "003"}));
        QStringList captions;
        for (int c = 0; c < list->grid()->model()->columnCount(); ++c)
            captions << list->grid()->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(captions.join(","), "Code,Customer,Job/WO No.,Contact,Cust. Ref,Date Raised");
        EXPECT_EQ(list->rentalLines()->grid()->model()->headerData(2, Qt::Horizontal).toString(), "Descrip");
        // Controls looked for by name, to show that they are not on the job's list at all rather
        // than merely hidden.
        for (const char* absent : {"FindReturn", "QuickReturn", "FirstReturn", "Attachments"})
            EXPECT_FALSE(list->findChild<QWidget*>(absent)) << absent;
        EXPECT_TRUE(support::child<QPushButton>(list, "AddReturn")->font().bold());
        support::expectKeyboard(list);
        support::grabPng(list, Pictures, "JOBRENTALRETURNS");

        driver.expect<QDialog>("CREATERENTALRETURN", [](QDialog* form) {
            // The job is filled in and locked, so the form can be saved at once without a number
            // being typed or the customer looked up by hand.
            EXPECT_EQ(support::child<QLineEdit>(form, "Code")->text(), documentNumber(7));
            EXPECT_FALSE(support::child<QLineEdit>(form, "Code")->isEnabled());
            EXPECT_EQ(support::child<QLineEdit>(form, "Customer")->text(), "XYZ");
            EXPECT_TRUE(support::clickButton(form, "Save"));
        });
        world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(list, "AddReturn"));
        EXPECT_EQ(column(list->grid(), 0), (QStringList{documentNumber(2), documentNumber(3)}));
        EXPECT_EQ(list->currentNumber(), documentNumber(3));
        EXPECT_EQ(column(list->rentalLines()->grid(), 2), QStringList{"Generator"}) << "its lines at once";
        EXPECT_EQ(returned(7, "001"), n(2));

        // A cancelled create form adds nothing.
        driver.expect<QDialog>("CREATERENTALRETURN", [](QDialog* form) { form->reject(); });
        // The list still shows notes 2 and 3 and stays on note 3, as it was before the form
        // opened.
        EXPECT_TRUE(support::clickButton(list, "AddReturn"));
        EXPECT_EQ(list->grid()->model()->rowCount(), 2);
        EXPECT_EQ(list->currentNumber(), documentNumber(3));
    });
    // Read from the stored lines after the list has closed: item 001, for job item 001, quantity
    // 2.
    EXPECT_EQ(lines(3), QStringList{"001 001 2"});
}

TEST_F(JobReturns, AnEditedHeaderShowsInTheListAtOnce)
{
    fromTheJobRegister([this](JOBRENTALRETURNS* list) {
        driver.expect<QDialog>("EDITRENTALRETURN", [](QDialog* form) {
            support::typeInto(form, "CustRef", "PO 7B");
            EXPECT_TRUE(support::clickButton(form, "Save"));
        });
        EXPECT_TRUE(support::clickButton(list, "EditReturn"));
        // Row 0 is the job's one note and column 4 its Cust. Ref. No redraw is called here, so the
        // new text is there because the list refreshed itself after the save.
        EXPECT_EQ(support::cell(list->grid(), 0, 4), "PO 7B");
        EXPECT_EQ(list->currentNumber(), documentNumber(2));
    });
}

TEST_F(JobReturns, DeletesAndRenumberingMoveTheCountersAsTheRegisterDoes)
{
    fromTheJobRegister([this](JOBRENTALRETURNS* list) {
        // A refusal is a plain message and takes Ok, while the deletes and the renumbering below
        // ask first and need a Yes.
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(support::clickButton(list, "DeleteReturn"));
        EXPECT_EQ(lastMessage(), "Problem: Unable to delete - Rental Items Exist");

        world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(list, "DeleteRental"));
        EXPECT_EQ(lastMessage(), "Are You Sure: Delete Rental Return Item No. 001");
        // The deleted line had a quantity of 1, so RETURNED goes from 2 to 1.
        EXPECT_EQ(returned(7, "002"), n(1));
        EXPECT_EQ(column(list->rentalLines()->grid(), 0), QStringList{"003"});

        world.messages.answer(platform::Answer::Yes);
        // Item 003 becomes 001 but still points at job item 002. No goods move, so the counter
        // stays at 1.
        EXPECT_TRUE(support::clickButton(list, "renumber"));
        EXPECT_EQ(column(list->rentalLines()->grid(), 0), QStringList{"001"});
        EXPECT_EQ(lines(2), QStringList{"001 002 1"});
        EXPECT_EQ(returned(7, "002"), n(1));

        world.messages.answer(platform::Answer::Yes);
        // This takes the last line and brings RETURNED from 1 to 0. The note now has no rental
        // items, so the delete refused at the start goes through.
        EXPECT_TRUE(support::clickButton(list, "DeleteRental"));
        EXPECT_EQ(returned(7, "002"), n(0));
        world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(list, "DeleteReturn"));
        EXPECT_EQ(lastMessage(), "Are You Sure: Delete Return No. 00000002");
        EXPECT_EQ(list->grid()->model()->rowCount(), 0);
    });
    EXPECT_EQ(notes(), QStringList{documentNumber(1)}) << "the other job's note stays";
}

}  // namespace
