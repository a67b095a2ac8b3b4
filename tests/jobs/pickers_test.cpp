// The job picker and the job-line picker: where they open, which rows are grey and can be chosen,
// and that the job register below keeps its own place and line list.

#include "fixture.h"

#include "common/handover.h"
#include "jobs/seljob.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QPushButton>

using namespace jobstest;
using jobs::SELJOB;
using jobs::SELJOBITEM;

namespace {

// Tests the pickers that choose a job or one of its lines, together with the register that stays
// open beneath them. The fixture stores jobs numbered 1 to 5 for the customers AAA, BBB and DDD,
// out of customer order, so that number order and customer order differ. The tests check where a
// picker opens, which rows are grey, and what chosen() returns after a selection or after leaving.
// The last one opens both pickers over a register and checks that it has kept its place.
class PickersTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        addJob(1, "BBB");
        addJob(2, "AAA");
        addJob(3, "BBB");
        addJob(4, "DDD");
        addJob(5, "AAA");
    }
};

TEST_F(PickersTest, SelJobOpensWhereTheCallerStandsAndGreysOtherCustomers)
{
    const struct {
        const char* name;
        QString jobNo;
        const char* customer;
        // Sorted by customer the jobs run AAA 2 and 5, BBB 1 and 3, DDD 4. With nothing chosen, a
        // customer's last job is opened: AAA gives 5. A customer without jobs gives the row before
        // its place, so CCC gives 3 and ZZZ gives 4; "A" sorts before them all and gives the first
        // row, 2. With no customer it is the highest number, 5.
        const char* opensOn;
        bool grey;
    } cases[] = {
        {"another customer's job named", jobNo(3), "AAA", "00000003", true},
        {"nothing chosen, a customer with jobs", NothingChosenMarker, "AAA", "00000005", false},
        {"nothing chosen, a customer without jobs", NothingChosenMarker, "CCC", "00000003", true},
        {"a customer before every job", NothingChosenMarker, "A", "00000002", true},
        {"a customer after every job", NothingChosenMarker, "ZZZ", "00000004", true},
        {"a job that is not there, no customer", jobNo(99), "", "00000005", false},
        {"no customer", NothingChosenMarker, "", "00000005", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SELJOB picker(c.jobNo, c.customer);
        EXPECT_EQ(picker.windowTitle(), "Select Job/Work Order");
        EXPECT_EQ(picker.table().text("CODE"), c.opensOn);
        // The grid row is found from the table's record number; it must exist before its colour
        // can be asked for.
        const int row = picker.grid()->gridModel()->rowOf(picker.table().recno());
        ASSERT_GE(row, 0);
        EXPECT_EQ(background(picker.grid(), row), c.grey ? m.SCOLOR : QColor(Qt::white));
        // A row of another customer can be looked at but not selected.
        EXPECT_EQ(picker.selectButton()->isEnabled(), !c.grey);
    }
}

TEST_F(PickersTest, SelJobChoosesOnlyTheCustomersJobs)
{
    // Job 3 belongs to BBB, so the picker opens on a grey row.
    SELJOB picker(jobNo(3), "AAA");
    support::grabPng(&picker, Pictures, "SELJOB");
    emit picker.grid()->doubleClicked(picker.grid()->currentIndex());  // grey: nothing happens
    EXPECT_TRUE(picker.chosen().isEmpty());
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    // Moving to one of the customer's jobs enables Select.
    const int row = picker.grid()->gridModel()->rowOf(picker.table().recno());
    // Making a grid row current also moves the table, which the next check reads. The row above
    // job 3 is job 2, one of AAA's.
    picker.grid()->setCurrentIndex(picker.grid()->gridModel()->index(row - 1, 0));
    EXPECT_EQ(picker.table().text("CODE"), jobNo(2));  // in job-number order: 1, 2, 3
    EXPECT_EQ(background(picker.grid(), row - 1), QColor(Qt::white));
    EXPECT_TRUE(picker.selectButton()->isEnabled());
    picker.selectButton()->click();
    EXPECT_EQ(picker.chosen(), jobNo(2));

    // With no customer named there is nothing to tell the jobs apart by, so no row is grey.
    SELJOB any(NothingChosenMarker, "");
    for (int r = 0; r < any.grid()->gridModel()->rowCount(); ++r)
        EXPECT_EQ(background(any.grid(), r), QColor(Qt::white)) << r;
    any.reject();
    EXPECT_TRUE(any.chosen().isEmpty());
}

TEST_F(PickersTest, SelJobItemListsOneJobsLinesOfOneTypeAndGreysTheDelivered)
{
    // Added out of item order, with 2, 5 and 6 delivered of 5: a line is grey once the delivered
    // quantity reaches or passes the quantity. The BRE line and the line of job 4 must not be
    // listed.
    addLine(3, "ASA", "004", 5, 2);
    addLine(3, "ASA", "001", 5, 5);
    addLine(3, "ASA", "002", 5, 6);
    addLine(3, "BRE", "001", 1, 0);
    addLine(4, "ASA", "001", 1, 0);
    {
        SELJOBITEM picker(jobNo(3), "ASA");
        EXPECT_EQ(picker.windowTitle(), "Select Job Item");
        EXPECT_EQ(column(picker.grid(), 0), (QStringList{"001", "002", "004"}));
        EXPECT_EQ(picker.table().text("ITEMNO"), "001");
        EXPECT_EQ(background(picker.grid(), 0), m.SCOLOR);
        EXPECT_EQ(background(picker.grid(), 1), m.SCOLOR);
        EXPECT_EQ(background(picker.grid(), 2), QColor(Qt::white));
        support::grabPng(&picker, Pictures, "SELJOBITEM");
        EXPECT_TRUE(support::clickButton(&picker, "Select"));  // grey rows can be chosen
        EXPECT_EQ(picker.chosen(), "001");
    }
    // Job 5 has no lines, so Select has no row to take and chosen() stays empty.
    SELJOBITEM none(jobNo(5), "BRE");
    EXPECT_EQ(none.grid()->gridModel()->rowCount(), 0);
    EXPECT_TRUE(support::clickButton(&none, "Select"));
    EXPECT_TRUE(none.chosen().isEmpty());
}

TEST_F(PickersTest, TheRegisterBelowKeepsItsJobAndItsLineList)
{
    addLine(3, "ASA", "001");
    addLine(3, "ASA", "002");
    addLine(5, "ASA", "009");
    jobs::JOBLIST list;
    // The register is put on job 3, while the pickers below work on job 5, so any place or filter
    // they shared would show.
    ASSERT_TRUE(list.goTo(jobNo(3)));
    list.redraw();
    {
        SELJOB picker(NothingChosenMarker, "AAA");
        EXPECT_EQ(picker.table().text("CODE"), jobNo(5));
        SELJOBITEM items(jobNo(5), "ASA");
        EXPECT_EQ(column(items.grid(), 0), QStringList{"009"});
    }
    EXPECT_EQ(list.currentNumber(), jobNo(3));
    EXPECT_EQ(list.table().order(), "TVKJOBS1");
    // Read again after the pickers have gone: a list narrowed to job 5 would now give "009"
    // instead of job 3's lines.
    list.saleLines()->reread();
    EXPECT_EQ(column(list.saleLines()->grid(), 1), (QStringList{"001", "002"}));
}

}  // namespace
