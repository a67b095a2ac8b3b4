// JOBDESPATCHES from the job register's Despatch Notes button: the job's notes only, a note added
// with take-remaining shown at once with its lines, an edit that refreshes its row, deletes and
// renumbering moving the counters as the register does, and the job register's own grids intact
// once the list closes.

#include "fixture.h"

#include "despatch/despatchforms.h"
#include "jobs/jobs.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"

#include <QDialog>
#include <QPushButton>

using namespace despatchtest;
using despatch::JOBDESPATCHES;

namespace {

constexpr int job = 7;

// Reads the text the grid displays, in row order, so one comparison covers content, order and row
// count. An empty grid gives an empty list.
QStringList column(const QAbstractItemView* grid, int index)
{
    QStringList shown;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        shown << support::cell(grid, row, index);
    return shown;
}

class JobDespatches : public DespatchTest {
protected:
    void SetUp() override
    {
        DespatchTest::SetUp();
        datasets::makeWorkTables(jobs::JOBLIST::workTables());
        // The register's button reaches the despatch list through this hook. exec() blocks, so a
        // click on the button returns only once the list has been closed.
        jobs::jobDocumentLists().JOBDESPATCHES = [] { JOBDESPATCHES().exec(); };
        addJob(5, {{"CONTACT", "BOB"}});
        addJob(job, {{"CUSTOMER", "XYZ"}, {"CONTACT", "SUE"}});
        addJobLine(job, SaleItems, "001", n(5), n(5));
        addJobLine(job, SaleItems, "002", n(3), n(0));
        addJobLine(job, RentalItems, "001", n(2), n(1));
        addNote(1, {{"JOBNO", documentNumber(5)}});
        addNote(2, {{"JOBNO", documentNumber(job)}, {"CUSTOMER", "XYZ"}, {"CONTACT", "SUE"}, {"RAISEDBY", "ANNE"}});
        addNoteLine(2, SaleItems, "001", {{"JOBNO", documentNumber(job)}, {"JOBITEMNO", "001"}, {"QTY", n(2)}});
        addNoteLine(2, RentalItems, "002", {{"JOBNO", documentNumber(job)}, {"JOBITEMNO", "001"}, {"QTY", n(1)}});
        // This line has no job reference, and its number leaves a gap after 002 that the
        // renumbering has to close.
        addNoteLine(2, RentalItems, "005", {{"QTY", n(1)}});
    }
    void TearDown() override
    {
        // The hooks live outside this fixture and would outlast it, so they are emptied before the
        // base class tears down.
        jobs::jobDocumentLists() = {};
        DespatchTest::TearDown();
    }

    // Opens the job's list from the job register standing on the job, doing `act` there.
    void fromTheJobRegister(std::function<void(JOBDESPATCHES*)> act)
    {
        jobs::JOBLIST jobList;
        ASSERT_TRUE(jobList.goTo(documentNumber(job)));
        jobList.redraw();
        QPushButton* button = jobList.documentButton("DespatchNotes");
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), "*Despatch Notes");
        EXPECT_TRUE(button->isEnabled());
        // Taken before the list opens and compared after it closes: both windows have a sale-line
        // grid, and the list must leave the register's as it was.
        const QStringList saleLines = column(jobList.saleLines()->grid(), 1);
        // Has to be registered before the click, because the click does not return while the list
        // is modal. The reject after `act` ends that exec(), and the checks below then run on the
        // register again.
        driver.expect<QDialog>("JOBDESPATCHES", [act](QDialog* list) {
            act(static_cast<JOBDESPATCHES*>(list));
            list->reject();
        });
        EXPECT_TRUE(support::clickButton(&jobList, "DespatchNotes"));
        EXPECT_EQ(jobList.currentNumber(), documentNumber(job)) << "back on its job";
        EXPECT_EQ(column(jobList.saleLines()->grid(), 1), saleLines) << "its own grid intact";
    }

    // A member rather than a local, because `act` queues expectations for the forms it opens while
    // the handler for the list itself is still running.
    support::ModalDriver driver{20000};
};

TEST_F(JobDespatches, TheJobsNotesOnlyAndANewOneWithItsTakenLinesAtOnce)
{
    fromTheJobRegister([this](JOBDESPATCHES* list) {
        EXPECT_EQ(list->windowTitle(), "Job / Work Order Despatches");
        EXPECT_EQ(column(list->grid(), 0), QStringList{documentNumber(2)});
        EXPECT_EQ(column(list->grid(), 2), QStringList{"ANNE"});
        QStringList captions;
        for (int c = 0; c < list->grid()->model()->columnCount(); ++c)
            captions << list->grid()->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(captions.join(","), "Desp. No.,Customer,Raised By,Date Raised");
        EXPECT_EQ(column(list->saleLines()->grid(), 0), QStringList{"001"});
        EXPECT_EQ(column(list->rentalLines()->grid(), 0), (QStringList{"002", "005"}));
        for (const char* absent : {"FindDespatch", "QuickDespatch", "FirstDespatch", "Proforma", "Attachments"})
            EXPECT_FALSE(list->findChild<QWidget*>(absent)) << absent;
        EXPECT_TRUE(support::child<QPushButton>(list, "AddDespatch")->font().bold());
        support::expectKeyboard(list);
        support::grabPng(list, "/tmp/tarvik-despatch", "JOBDESPATCHES");

        // Cancelled: the list as it was.
        driver.expect<QDialog>("CREATEDESPATCH", [](QDialog* form) { support::clickButton(form, "Quit"); });
        EXPECT_TRUE(support::clickButton(list, "AddDespatch"));
        EXPECT_EQ(column(list->grid(), 0), QStringList{documentNumber(2)});
        // Opened from a job's list, the form arrives with that job filled in and locked, so the
        // new note cannot be moved to another job.
        driver.expect<QDialog>("CREATEDESPATCH", [](QDialog* form) {
            auto* create = static_cast<despatch::CREATEDESPATCH*>(form);
            EXPECT_EQ(create->raisedForBox()->text(), documentNumber(job));
            EXPECT_FALSE(create->raisedForBox()->isEnabled());
            EXPECT_EQ(create->header().company()->text(), "XYZ");
            support::clickButton(form, "Save");
        });
        // Queued ahead of the click because the question comes up while the click is still
        // running.
        world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(list, "AddDespatch"));
        EXPECT_EQ(column(list->grid(), 0), (QStringList{documentNumber(2), documentNumber(3)}));
        EXPECT_EQ(list->currentNumber(), documentNumber(3));
        EXPECT_EQ(column(list->saleLines()->grid(), 0), QStringList{"001"});
        EXPECT_EQ(column(list->saleLines()->grid(), 3), QStringList{"3.00"}) << "job line 002's three";
        EXPECT_EQ(column(list->rentalLines()->grid(), 0), QStringList{"001"});
    });
    EXPECT_EQ(delivered(job, SaleItems, "002"), n(3));
    EXPECT_EQ(delivered(job, RentalItems, "001"), n(2));
}

TEST_F(JobDespatches, AnEditRefreshesItsRowAndDeletesAndRenumberingMoveWhatTheRegisterMoves)
{
    fromTheJobRegister([this](JOBDESPATCHES* list) {
        driver.expect<QDialog>("EDITDESPATCH", [](QDialog* form) {
            support::typeInto(form, "RAISEDBY", "BEN");
            support::clickButton(form, "Save");
        });
        EXPECT_TRUE(support::clickButton(list, "EditDespatch"));
        EXPECT_EQ(column(list->grid(), 2), QStringList{"BEN"}) << "its row shows the edit";

        world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(list, "DeleteSale"));
        EXPECT_EQ(lastMessage(), "Are You Sure: Delete Sale Item No. 001");
        // 5 delivered, less the 2 on the deleted line.
        EXPECT_EQ(delivered(job, SaleItems, "001"), n(3));
        world.messages.answer(platform::Answer::Yes);
        // The deleted sale line and this rental line both point to job item 001, so the item type
        // has to decide which counter goes down: here the rental one, from 1 to 0.
        EXPECT_TRUE(support::clickButton(list, "DeleteRental"));
        EXPECT_EQ(delivered(job, RentalItems, "001"), n(0)) << "the rental line, not the sale line of that number";
        EXPECT_EQ(delivered(job, SaleItems, "001"), n(3));
        world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(list, "renumber"));
        // Only the former 005 is left, and it takes number 001.
        EXPECT_EQ(noteLines(2), QStringList{"BRE 001 1.00"});
        EXPECT_EQ(column(list->rentalLines()->grid(), 0), QStringList{"001"});

        // A note that still has a line is refused with a message to acknowledge. It can be deleted
        // only after that last line has gone.
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(support::clickButton(list, "DeleteDespatch"));
        EXPECT_EQ(lastMessage(), "Problem: Unable to delete - Sales/Rental Items Exist");
        world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(list, "DeleteRental"));
        world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(list, "DeleteDespatch"));
        EXPECT_EQ(lastMessage(), "Are You Sure: Delete Despatch No. 00000002");
        EXPECT_EQ(list->grid()->model()->rowCount(), 0);
    });
    // Note 2 has left the table, and the other job's note is untouched.
    EXPECT_EQ(codes("TVKDESP"), QStringList{documentNumber(1)});
}

}  // namespace
