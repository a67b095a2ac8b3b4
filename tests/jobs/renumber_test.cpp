// Renumber All Items: each kind numbered from 001 in its former order, the button disabled while
// the job has documents, and the refusal inside the write when another workstation has raised one
// since the button's state was worked out.

#include "fixture.h"

#include "support/child_role.h"
#include "support/widgets.h"

#include <QPushButton>

using namespace jobstest;
using jobs::JOBLIST;

namespace {

QPushButton* renumber(const QWidget* form) { return support::child<QPushButton>(form, "Renumber"); }

class RenumberTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        addJob(5);
        for (const char* itemNo : {"003", "007"})
            addLine(5, "BRE", itemNo);
        // The numbers go in out of order and with gaps, so the order of the records differs from
        // the item order that renumbering has to follow.
        for (const char* itemNo : {"009", "002", "005"})
            addLine(5, "ASA", itemNo);
    }
};

TEST_F(RenumberTest, EachKindIsNumberedFromOneInItsFormerOrder)
{
    JOBLIST list;
    world.messages.answer(platform::Answer::No);
    EXPECT_TRUE(support::clickButton(&list, "Renumber"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Renumber all Sales and Rental Items");
    const QStringList before = lines(5);
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "Renumber"));
    // The last word is the line's text from before and shows which line got which number: sales
    // 002, 005 and 009 became 001, 002 and 003. Rentals start again from 001.
    EXPECT_EQ(lines(5),
              (QStringList{"ASA 001 ASA002", "ASA 002 ASA005", "ASA 003 ASA009", "BRE 001 BRE003", "BRE 002 BRE007"}));
    EXPECT_NE(before, lines(5));
    EXPECT_EQ(column(list.saleLines()->grid(), 1), (QStringList{"001", "002", "003"}));
    EXPECT_EQ(column(list.rentalLines()->grid(), 0), (QStringList{"001", "002"}));
}

TEST_F(RenumberTest, DisabledWhileTheJobHasADocumentOfAnyKind)
{
    const struct {
        int job;
        const char* table;
    } cases[] = {{10, "TVKORDR"}, {11, "TVKDESP"}, {12, "TVKRETN"}, {13, "TVKINV"}};
    for (const auto& c : cases) {
        addJob(c.job);
        addDocument(c.table, jobNo(c.job + 100), c.job);
    }
    JOBLIST list;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        ASSERT_TRUE(list.goTo(jobNo(c.job)));
        list.redraw();
        EXPECT_FALSE(renumber(&list)->isEnabled());
        // Going back to job 5 in between shows that the button is worked out for the current job
        // and not left disabled.
        ASSERT_TRUE(list.goTo(jobNo(5)));
        list.redraw();
        EXPECT_TRUE(renumber(&list)->isEnabled());
    }
}

// The other workstation: raises a document of the kind asked for the job.
TEST(RenumberOtherWorkstation, DISABLED_RaisesADocument)
{
    // The DISABLED_ prefix keeps this out of a normal run. A ChildRole below starts it as a
    // process of its own and passes the folder, table and job in the environment.
    const QString folder = qEnvironmentVariable("JOBS_FOLDER");
    ASSERT_FALSE(folder.isEmpty());
    store::Table::open(folder, qEnvironmentVariable("JOBS_TABLE"))
        .append({{"CODE", "00000777"}, {"JOBNO", qEnvironmentVariable("JOBS_JOB")}});
}

TEST_F(RenumberTest, ADocumentRaisedElsewhereAfterOpeningStopsIt)
{
    const struct {
        const char* table;
        const char* exist;
    } cases[] = {{"TVKORDR", "Purchase Orders"},
                 {"TVKDESP", "Despatch Notes"},
                 {"TVKRETN", "Rental Return Notes"},
                 {"TVKINV", "Invoices"}};
    int job = 70;
    for (const auto& [table, exist] : cases) {
        SCOPED_TRACE(table);
        ++job;
        addJob(job);
        addLine(job, "ASA", "004");
        // A register is opened for each kind before the document is raised, so its button still
        // stands on the old state when clicked.
        JOBLIST list;
        ASSERT_TRUE(list.goTo(jobNo(job)));
        list.redraw();
        ASSERT_TRUE(renumber(&list)->isEnabled());
        support::ChildRole other("RenumberOtherWorkstation.DISABLED_RaisesADocument",
                                 {{"JOBS_FOLDER", folder()}, {"JOBS_TABLE", table}, {"JOBS_JOB", jobNo(job)}});
        ASSERT_TRUE(other.finished()) << other.output().toStdString();
        EXPECT_TRUE(renumber(&list)->isEnabled());  // nothing has told the form yet
        // Yes answers the question and Ok the refusal that follows it. The documents have to be
        // looked at again in the write, since an enabled button proves nothing about the present
        // state.
        world.messages.answer(platform::Answer::Yes);
        world.messages.answer(platform::Answer::Ok);
        renumber(&list)->click();
        EXPECT_EQ(lastMessage(), QString("Problem: Unable to renumber - %1 Exist").arg(exist));
        // Had the renumbering gone through, 004 would now be 001.
        EXPECT_EQ(lines(job), QStringList{"ASA 004 ASA004"});
        // The refusal also brings the form up to date, so the button is now disabled.
        EXPECT_FALSE(renumber(&list)->isEnabled());
    }
}

TEST_F(RenumberTest, AJobWithoutLinesChangesNothing)
{
    addJob(8);
    JOBLIST list;
    ASSERT_TRUE(list.goTo(jobNo(8)));
    list.redraw();
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "Renumber"));
    EXPECT_TRUE(lines(8).isEmpty());
    // Job 5's lines are counted as well: with none of its own, job 8 must not send the renumbering
    // into another job's lines.
    EXPECT_EQ(lines(5).size(), 5);
}

}  // namespace
