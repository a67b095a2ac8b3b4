// The job's sale and rental line forms: numbering by type, the Required By date, an edit that
// keeps the counters as other documents left them, and the quantity held above those counters.

#include "fixture.h"

#include "common/datebox.h"
#include "jobs/jobitems.h"
#include "support/widgets.h"

#include <QPlainTextEdit>

using namespace jobstest;
using jobs::ADDJOBRENTITEM;
using jobs::EDITJOBRENTITEM;
using jobs::EDITJOBSALEITEM;
using jobs::JOBLIST;

namespace {

// Tests the forms that add and edit a job's sale (ASA) and rental (BRE) lines. Each test stores a
// job and lines, builds the register, and opens a line form on it, which works on the job and line
// the register stands on. Changes by another workstation are imitated by writing to the stored
// table while the form is open, before Continue is clicked. The results are read from the stored
// line and in places from the register's work tables too.
QString text(const QWidget* form, const QString& box) { return support::child<QLineEdit>(form, box)->text(); }

class ItemsTest : public JobsTest {
protected:
    // Opens a new handle on one stored line, found by job number, type and item number joined,
    // such as "00000001ASA001". EXPECT is used because ASSERT cannot stand in a function that
    // returns a value; a missing line is thus reported and the test goes on.
    store::Table line(int job, const QString& type, const QString& itemNo) const
    {
        store::Table lines = open("TVKJSDT");
        lines.setOrder("TVKJSDT1");
        EXPECT_TRUE(lines.seek(jobNo(job) + type + itemNo));
        return lines;
    }
};

TEST_F(ItemsTest, TheFirstRentalLineIsNumbered001AndTakesTheJobsDateCurrencyAndRate)
{
    addJob(1, "ABC", {{"CONTACT", "JIM"}, {"CURRENCY", "USD"}, {"RATE", n(2)}, {"DATEREQD", QDate(2024, 6, 1)}});
    // Two sale lines already exist, yet the rental line below is numbered 001, as each type has
    // its own sequence.
    addLine(1, "ASA", "001");
    addLine(1, "ASA", "002");
    JOBLIST list;
    ADDJOBRENTITEM form(&list);
    EXPECT_EQ(form.windowTitle(), "Add Job/Work Order Rent Item");
    EXPECT_EQ(text(&form, "JobNo"), jobNo(1));
    EXPECT_EQ(text(&form, "ITEMNO"), "001");
    EXPECT_EQ(support::child<DateBox>(&form, "Datereqd")->date(), QDate(2024, 6, 1));
    EXPECT_TRUE(support::child<QWidget>(&form, "RCalendar"));
    EXPECT_FALSE(form.findChild<QWidget*>("Delivery"));
    support::typeInto(&form, "UnitCost", "12.50");
    support::typeInto(&form, "Qty", "2");
    support::grabPng(&form, Pictures, "ADDJOBRENTITEM");
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    store::Table saved = line(1, "BRE", "001");
    // 2 x 12.50 = 25.
    EXPECT_EQ(saved.number("TOTALCOST"), n(25));
    EXPECT_EQ(saved.text("CURRENCY"), "USD");
    EXPECT_EQ(saved.number("RATE"), n(2));
    EXPECT_EQ(saved.date("DATEREQD"), QDate(2024, 6, 1));
    // The rental work table is left standing on the line just saved.
    EXPECT_EQ(store::tables().get("TMPJRDT").text("ITEMNO"), "001");
}

TEST_F(ItemsTest, AnEditKeepsCountersMovedMeanwhileAndTheWorkRowTakesThem)
{
    addJob(1);
    // Starts at quantity 10 with 2 delivered and 1 invoiced; the form is opened on these values.
    addLine(1, "ASA", "001", 10, 2, {{"UNITCOST", n(5)}, {"INVOICED", n(1)}});
    JOBLIST list;
    EDITJOBSALEITEM form(&list);
    EXPECT_EQ(form.windowTitle(), "Edit Job/Work Order Sale Item");
    support::typeInto(&form, "Qty", "8");
    // A despatch at another workstation moves the counter while the form is open.
    line(1, "ASA", "001").put("DELIVERED", n(6));
    EXPECT_TRUE(support::clickButton(&form, "Continue"));
    EXPECT_TRUE(world.messages.shown().empty()) << lastMessage().toStdString();
    store::Table saved = line(1, "ASA", "001");
    // The new quantity, 8, is still above the 6 now delivered, so the save goes through.
    EXPECT_EQ(saved.number("QTY"), n(8));
    EXPECT_EQ(saved.number("TOTALCOST"), n(40));
    // The form was opened when this was 2. Writing back that old value would undo the other
    // workstation's despatch.
    EXPECT_EQ(saved.number("DELIVERED"), n(6));
    EXPECT_EQ(saved.number("INVOICED"), n(1));
    store::Table& work = store::tables().get("TMPJSDT");
    // The register's work row takes the counter from the stored line as well as the edit, so the
    // list does not go on showing 2.
    EXPECT_EQ(work.number("DELIVERED"), n(6));
    EXPECT_EQ(work.number("QTY"), n(8));
}

TEST_F(ItemsTest, TheQuantityCannotGoBelowWhatIsDeliveredReturnedOrInvoiced)
{
    const struct {
        const char* counter;
        const char* qty;
        // Each counter stands at 4. A quantity of 3.99 falls just short of it and is refused,
        // while exactly 4 is allowed.
        bool refused;
    } cases[] = {{"DELIVERED", "3.99", true},
                 {"RETURNED", "3.99", true},
                 {"INVOICED", "3.99", true},
                 {"DELIVERED", "4", false},
                 {"INVOICED", "4", false}};
    int job = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.counter) + " " + c.qty);
        // A new job for each case, so no line or counter is carried over from the one before.
        addJob(++job);
        const bool delivered = QString(c.counter) == "DELIVERED";
        // DELIVERED goes through its own argument; the other counters go in as extra fields.
        addLine(job, "BRE", "001", 10, delivered ? 4 : 0,
                delivered ? store::Values{} : store::Values{{c.counter, n(4)}});
        JOBLIST list;
        // The form edits the line of the register's current job, so the register has to stand on
        // this case's job first.
        ASSERT_TRUE(list.goTo(jobNo(job)));
        world.messages.answer(platform::Answer::Ok);
        EDITJOBRENTITEM form(&list);
        support::typeInto(&form, "Qty", c.qty);
        EXPECT_TRUE(support::clickButton(&form, "Continue"));
        const QString word = QString(c.counter).toLower();
        if (c.refused) {
            EXPECT_EQ(lastMessage(),
                      "Problem: The Quantity cannot be less than the 4.00 already " + word + " - nothing was saved");
            EXPECT_EQ(line(job, "BRE", "001").number("QTY"), n(10));
            // The form was not accepted. Qt gives the same result for a dialog that has not been
            // closed yet.
            EXPECT_EQ(form.result(), QDialog::Rejected);
        } else {
            EXPECT_EQ(line(job, "BRE", "001").number("QTY"), n(4));
        }
    }
}

TEST_F(ItemsTest, AnEditOfALineChangedOrDeletedMeanwhileSaysSoAndWritesNothing)
{
    addJob(1);
    addLine(1, "ASA", "001", 5);
    JOBLIST list;
    {
        EDITJOBSALEITEM form(&list);
        support::child<QPlainTextEdit>(&form, "Descrip")->setPlainText("mine");
        // Written after the form has read the line, so the save finds a row that differs from what
        // it was opened on, even though the counters are the same.
        line(1, "ASA", "001").put("DESCRIP", "theirs");
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(support::clickButton(&form, "Continue"));
        EXPECT_EQ(lastMessage(), "Problem: This item has been changed at another workstation - nothing was saved");
    }
    {
        // A second form is needed, as it has to read the line with "theirs" in it; the removal is
        // then the only difference the save can meet.
        EDITJOBSALEITEM form(&list);
        line(1, "ASA", "001").remove();
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(support::clickButton(&form, "Continue"));
        EXPECT_EQ(lastMessage(), "Problem: This item has been deleted at another workstation - nothing was saved");
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
}

}  // namespace
