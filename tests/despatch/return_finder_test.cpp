// FINDRENTALRETURN: number, customer prefix and inclusive dates, both walks, Stop and Quit during a
// walk, the chosen note made current, and the criteria offered again by the next finder of any kind.

#include "return_fixture.h"

#include "common/datebox.h"
#include "despatch/returnfinder.h"
#include "jobs/findjob.h"
#include "jobs/jobs.h"
#include "store/transaction.h"
#include "support/finders.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"

#include <QPushButton>

using namespace returnstest;
using despatch::FINDRENTALRETURN;
using despatch::RENTALRETURNS;

namespace {

// The notes gathered by the last walk, read from the finder's work table. The numbers come without
// leading zeros: note 00000123 is "123".
QStringList found() { return support::foundNumbers("TMPRETN"); }

// Four notes chosen so that each criterion splits them: AB and ABC share a prefix, XAB holds the
// same letters further in, and the dates of notes 2 and 3 are one day apart.
class ReturnFinder : public ReturnsTest {
protected:
    // The base SetUp comes first, since the notes are appended to the document set it prepares.
    void SetUp() override
    {
        ReturnsTest::SetUp();
        addReturn(1, 0, "AB", {{"DATERAISED", QDate(2024, 1, 10)}});
        addReturn(2, 0, "ABC", {{"DATERAISED", QDate(2024, 2, 10)}});
        addReturn(3, 0, "XAB", {{"DATERAISED", QDate(2024, 2, 11)}});
        addReturn(123, 0, "ZED", {{"DATERAISED", QDate(2024, 3, 1)}});
    }
};

TEST_F(ReturnFinder, TheCriteriaInBothDirections)
{
    RENTALRETURNS list;
    const struct {
        const char* name;
        const char* number;
        const char* customer;
        QDate from;
        QDate to;
        bool backwards;
        // Written in ascending order for both directions: a walk backwards for AB is still
        // expected as 1, 2.
        QStringList found;
    } cases[] = {
        {"none", "", "", {}, {}, false, {"1", "2", "3", "123"}},
        {"a customer prefix: AB and ABC, not XAB", "", "AB", {}, {}, true, {"1", "2"}},
        {"dates inclusive", "", "", {2024, 2, 10}, {2024, 3, 1}, true, {"2", "3", "123"}},
        {"from after to", "", "", {2024, 3, 1}, {2024, 2, 1}, false, {}},
        {"123 is 00000123, forwards", "123", "", {}, {}, false, {"123"}},
        {"a number backwards", "2", "", {}, {}, true, {"2"}},
        {"no such number backwards", "100", "", {}, {}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FINDRENTALRETURN form(&list);
        // All four criteria are set for every case, empty ones included, because a finder starts
        // with the customer and dates left by the one before it.
        support::finderCriteria(&form, c.number, c.customer, c.from, c.to);
        EXPECT_TRUE(support::clickButton(&form, c.backwards ? "SrchBack" : "SRCHFWD"));
        EXPECT_EQ(found(), c.found);
        // Select can be used just when the walk found something; the cases that find nothing must
        // leave it disabled.
        EXPECT_EQ(support::child<QPushButton>(&form, "Select")->isEnabled(), !c.found.isEmpty());
        // The register opened on its highest note, 123, and a walk alone must not move it.
        EXPECT_EQ(list.currentNumber(), documentNumber(123)) << "the register's place kept";
        form.reject();
    }
}

TEST_F(ReturnFinder, SelectMakesTheNoteCurrentAndTheNextFinderOffersTheCriteria)
{
    RENTALRETURNS list;
    support::ModalDriver driver;
    driver.expect<QDialog>("FINDRENTALRETURN", [](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Find Rental Return");
        EXPECT_EQ(support::child<QPushButton>(form, "Select")->text(), "Select Return");
        support::expectKeyboard(form);
        // Notes 1 and 2 match, dated 10 January and 10 February. Note 3 falls inside the dates but
        // its customer is XAB, and note 123 is dated in March. Select then takes note 2.
        support::finderCriteria(form, "", "AB", QDate(2024, 1, 1), QDate(2024, 2, 28));
        EXPECT_TRUE(support::clickButton(form, "SrchBack"));
        support::grabPng(form, Pictures, "FINDRENTALRETURN");
        EXPECT_TRUE(support::clickButton(form, "Select"));
    });
    EXPECT_TRUE(support::clickButton(&list, "FindReturn"));
    EXPECT_EQ(list.currentNumber(), documentNumber(2)) << "the last found";
    // The customer is kept in the shared m, outside the form, so it outlives the finder that was
    // closed.
    EXPECT_EQ(m.SRCCLIENT, "AB");

    // The job finder, a finder of another kind, offers the same customer and dates.
    datasets::makeWorkTables(jobs::JOBLIST::workTables());
    // The job finder's work table is made and opened here by hand, because no job register has
    // been built to do it.
    store::tables().open(m.TEMPDIR, "TMPJOBS", {}, store::Access::Exclusive);
    jobs::FINDJOB jobFinder(&list);
    EXPECT_EQ(support::child<QLineEdit>(&jobFinder, "Customer")->text(), "AB");
    EXPECT_EQ(support::child<DateBox>(&jobFinder, "DateRaised")->date(), QDate(2024, 1, 1));
    EXPECT_EQ(support::child<DateBox>(&jobFinder, "DateRaisedTo")->date(), QDate(2024, 2, 28));
    EXPECT_EQ(support::child<QLineEdit>(&jobFinder, "Code")->text(), "") << "the number is each kind's own";
}

TEST_F(ReturnFinder, StopAndQuitEndTheWalkWhereItStands)
{
    {
        // The block ends the life of this handle and its transaction before the register is
        // opened.
        store::Table notes = open("TVKRETN");
        store::Transaction many(notes);
        // Adds 1200 notes, 200 to 1399, so a walk is still far from its end when it is interrupted
        // after 500.
        for (int number = 200; number < 1400; ++number)
            notes.append({{"CODE", documentNumber(number)}, {"CUSTOMER", "MANY"}});
        many.commit();
    }
    RENTALRETURNS list;
    for (const char* how : {"StopBtn", "Quit"}) {
        SCOPED_TRACE(how);
        FINDRENTALRETURN form(&list);
        form.show();
        support::finderCriteria(&form, "", "", {}, {});
        // The walk runs back from 1399, so 500 notes reach down to 900. What was found up to then
        // is kept, with 1399 last in ascending order.
        EXPECT_TRUE(support::walkBackEndedAt(form, "TMPRETN", 500, QString(how) == "Quit"));
        EXPECT_FALSE(form.searching());
        EXPECT_EQ(found().size(), 500);
        EXPECT_EQ(found().last(), "1399");
        // Stop ends the walk and leaves the finder open; Quit closes it too.
        EXPECT_EQ(form.isVisible(), QString(how) == "StopBtn");
        EXPECT_EQ(list.currentNumber(), documentNumber(1399));
    }
}

}  // namespace
