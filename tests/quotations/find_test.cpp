// FINDQUOTE: the criteria and the empty-date rules, both walks, the last result current, Stop,
// Quit during a walk, and the criteria kept for the next finder.

#include "fixture.h"

#include "common/datebox.h"
#include "quotations/findquote.h"
#include "store/transaction.h"
#include "support/finders.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QPushButton>

using namespace quotationstest;
using quotations::FINDQUOTE;
using quotations::QUOTATIONS;

namespace {

// The results come back as plain numbers without leading zeros, in the order the work table holds
// them, so the expected lists can be written as "1", "2", "12".
QStringList found() { return support::foundNumbers("TMPQUOT"); }

// Five quotations chosen so that each criterion takes some and leaves others. AB, ABC and ABZ
// share a prefix while XAB has the same letters only further in, 2 and 3 share a day, and the jump
// from 4 to 12 leaves 5 free as a number that does not exist.
class FindTest : public QuotationsTest {
protected:
    void SetUp() override
    {
        QuotationsTest::SetUp();
        addQuote(1, "AB", {{"DATERAISED", QDate(2024, 1, 10)}});
        addQuote(2, "ABC", {{"DATERAISED", QDate(2024, 2, 10)}});
        addQuote(3, "XAB", {{"DATERAISED", QDate(2024, 2, 10)}});
        // The date is passed explicitly as empty; left out, addQuote would fill in a January date
        // and the empty-date cases would lose their row.
        addQuote(4, "ABZ", {{"DATERAISED", QDate()}});
        addQuote(12, "ZED", {{"DATERAISED", QDate(2024, 3, 1)}});
    }
};

// A start date shuts out the empty date and an end date alone lets it through: from 1 February
// finds 2, 3 and 12 but not 4, while up to 31 January finds 1 and 4. The expected lists ascend for
// both directions of the walk.
TEST_F(FindTest, TheCriteriaAndTheEmptyDateRules)
{
    QUOTATIONS list;
    const struct {
        const char* name;
        const char* number;
        const char* customer;
        QDate from;
        QDate to;
        bool backwards;
        QStringList found;
    } cases[] = {
        {"none", "", "", {}, {}, true, {"1", "2", "3", "4", "12"}},
        {"customer prefix, exactly", "", "AB", {}, {}, true, {"1", "2", "4"}},
        {"one day", "", "", {2024, 2, 10}, {2024, 2, 10}, true, {"2", "3"}},
        {"from: no empty date", "", "", {2024, 2, 1}, {}, false, {"2", "3", "12"}},
        {"to: the empty date passes", "", "", {}, {2024, 1, 31}, true, {"1", "4"}},
        {"number forwards", "2", "", {}, {}, false, {"2"}},
        {"number backwards", "3", "", {}, {}, true, {"3"}},
        {"customer backwards", "", "ZED", {}, {}, true, {"12"}},
        {"no such number forwards", "5", "", {}, {}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FINDQUOTE form(&list);
        support::finderCriteria(&form, c.number, c.customer, c.from, c.to);
        // The click counts as done even when the search finds nothing, as in the last case; the
        // result shows only in the work table and in whether Select is enabled.
        EXPECT_TRUE(support::clickButton(&form, c.backwards ? "SrchBack" : "SRCHFWD"));
        EXPECT_EQ(found(), c.found);
        EXPECT_EQ(support::child<QPushButton>(&form, "Select")->isEnabled(), !c.found.isEmpty());
        // The current row is the last of the list whichever way the walk went. CODE is stored
        // padded with zeros, so it goes through toInt before the comparison.
        if (!c.found.isEmpty())
            EXPECT_EQ(QString::number(form.results()->gridModel()->table().text("CODE").toInt()), c.found.last());
        EXPECT_EQ(list.currentNumber(), quoteNo(12));  // the register's place kept
        form.reject();
    }
}

TEST_F(FindTest, SelectMakesTheResultCurrentAndTheCriteriaStay)
{
    QUOTATIONS list;
    // Starting on 3, whose customer XAB does not match the prefix AB, means that only Select can
    // bring the register to 2.
    ASSERT_TRUE(list.goTo(quoteNo(3)));
    support::ModalDriver driver;
    // What to do in the dialog is laid down before the click that opens it, because the click
    // returns only after the dialog has closed.
    driver.expect<QDialog>("FINDQUOTE", [this](QDialog* dialog) {
        auto* form = static_cast<FINDQUOTE*>(dialog);
        EXPECT_EQ(form->windowTitle(), "Find Quotation");
        support::finderCriteria(form, "", "AB", {}, {});
        EXPECT_TRUE(support::clickButton(form, "SrchBack"));
        // The prefix AB finds 1, 2 and 4, so row 1 is quotation 2. It is not the row a finished
        // walk leaves current, which shows that Select takes the user's row.
        form->results()->setCurrentIndex(form->results()->gridModel()->index(1, 0));
        support::grabPng(form, Pictures, "FINDQUOTE");
        EXPECT_TRUE(support::clickButton(form, "Select"));
    });
    EXPECT_TRUE(support::clickButton(&list, "FindQuote"));
    EXPECT_EQ(list.currentNumber(), quoteNo(2));
    EXPECT_EQ(m.SRCCLIENT, "AB");

    driver.expect<QDialog>("FINDQUOTE", [](QDialog* dialog) {
        EXPECT_EQ(support::child<QLineEdit>(dialog, "Customer")->text(), "AB");
        EXPECT_TRUE(support::child<QPushButton>(dialog, "Select")->isEnabled());  // the last results
        dialog->reject();
    });
    EXPECT_TRUE(support::clickButton(&list, "FindQuote"));
    // Rejecting the second finder leaves the register on 2, although the finder still held results
    // that could have been selected.
    EXPECT_EQ(list.currentNumber(), quoteNo(2));
}

TEST_F(FindTest, StopAndQuitEndTheWalkWhereItStands)
{
    {
        store::Table quotes = open("TVKQUOT");
        store::Transaction many(quotes);
        // 1200 quotations, 100 to 1299, join the five of the set-up, so a walk ended at 500
        // results has plainly not run to its end.
        for (int number = 100; number < 1300; ++number)
            quotes.append({{"CODE", quoteNo(number)}, {"CUSTOMER", "MANY"}});
        many.commit();
    }
    QUOTATIONS list;
    for (const char* how : {"StopBtn", "Quit"}) {
        SCOPED_TRACE(how);
        FINDQUOTE form(&list);
        form.show();
        support::finderCriteria(&form, "", "", {}, {});
        // The walk back starts at the highest number, which is why 1299 is among the 500 results
        // and is the last in the ascending list.
        EXPECT_TRUE(support::walkBackEndedAt(form, "TMPQUOT", 500, QString(how) == "Quit"));
        EXPECT_FALSE(form.searching());
        EXPECT_EQ(found().size(), 500);
        EXPECT_EQ(found().last(), "1299");
        // Both buttons end the walk and keep what was found, but Stop leaves the form open and
        // Quit closes it.
        EXPECT_EQ(form.isVisible(), QString(how) == "StopBtn");
        EXPECT_FALSE(support::child<QPushButton>(&form, "StopBtn")->isVisible());
        EXPECT_EQ(list.currentNumber(), quoteNo(1299));
    }
}

}  // namespace
