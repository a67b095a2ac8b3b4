// FINDORDER over the register: the number boxes, the supplier prefix, the job's customer, dates,
// both directions, the criteria and results kept, the choice made current; and SELORDER, the order
// picker: where it opens, the supplier's rows and what it will select.

#include "fixture.h"

#include "common/datebox.h"
#include "common/handover.h"
#include "purchasing/orderfinder.h"
#include "support/finders.h"
#include "support/modal_driver.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPushButton>

using namespace purchasingtest;
using purchasing::FINDORDER;
using purchasing::ORDERS;
using purchasing::SELORDER;

namespace {

// Reads the work table and not a grid, so the results can still be checked after the finder that
// made them has closed.
QStringList results() { return support::foundCodes("TMPORDR"); }

// Sends the focus-out event straight to the box, so its leave handling runs even if the box never
// had the focus. sendEvent returns after delivery, which is why the event can live on the stack.
void leave(QWidget* box)
{
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &left);
}

// Three suppliers share the prefix AB, orders 2 and 3 share a job but not a customer, and the
// raised dates lie a month apart. The numbers jump from 3 to 12, so that 5 is a number without an
// order.
class FindTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        addJob(7, "ACME");
        addOrder(1, "AB", {{"DATERAISED", QDate(2024, 1, 5)}});
        addOrder(2, "ABC", {{"JOBNO", orderNo(7)}, {"CUSTOMER", "ACME"}, {"DATERAISED", QDate(2024, 2, 5)}});
        addOrder(3, "ABX12345", {{"JOBNO", orderNo(7)}, {"CUSTOMER", "OTHER"}, {"DATERAISED", QDate(2024, 3, 5)}});
        addOrder(12, "XYZ", {{"DATERAISED", QDate(2024, 4, 5)}});
    }
};

TEST_F(FindTest, CriteriaNarrowTheSearchTheSameBothWays)
{
    ORDERS list;
    // In the job case, 7 alone would match orders 2 and 3; the customer ACME filled from the job
    // drops 3, whose customer is OTHER. In the dates case, 5 February and 5 March fall inside the
    // range, while 5 January and 5 April fall outside.
    const struct {
        const char* name;
        const char* number;
        const char* job;
        const char* supplier;
        QDate from;
        QDate to;
        QStringList found;
    } cases[] = {
        {"a supplier prefix", "", "", "AB", {}, {}, {orderNo(1), orderNo(2), orderNo(3)}},
        {"a number", "12", "", "", {}, {}, {orderNo(12)}},
        {"a number that is none", "5", "", "", {}, {}, {}},
        {"the job, its customer filled", "", "7", "", {}, {}, {orderNo(2)}},
        {"dates", "", "", "", QDate(2024, 2, 1), QDate(2024, 3, 31), {orderNo(2), orderNo(3)}},
        {"from after to", "", "", "", QDate(2024, 3, 31), QDate(2024, 2, 1), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Criteria outlive a finder, and the loop types the others afresh but not the customer.
        // ACME left over from the job case would take order 3 out of the dates case.
        m.SRCCLIENT.clear();
        FINDORDER finder(&list);
        finder.show();
        support::typeInto(&finder, "Code", c.number);
        support::typeInto(&finder, "JobNo", c.job);
        // Leaving the box is what fills in the job's customer, so it has to come before the
        // search.
        leave(finder.criterion("JobNo"));
        support::typeInto(&finder, "Supplier", c.supplier);
        support::child<DateBox>(&finder, "DateRaised")->setDate(c.from);
        support::child<DateBox>(&finder, "DateRaisedTo")->setDate(c.to);
        // Both directions run on one finder, so the second search must replace the first one's
        // results and not add to them.
        for (bool backwards : {true, false}) {
            finder.search(backwards);
            EXPECT_EQ(results(), c.found) << (backwards ? "backwards" : "forwards");
            EXPECT_EQ(support::child<QPushButton>(&finder, "Select")->isEnabled(), !c.found.isEmpty());
        }
        support::clickButton(&finder, "Quit");
    }
}

TEST_F(FindTest, TheBoxesTidyAndTheJobGivesItsCustomer)
{
    ORDERS list;
    FINDORDER finder(&list);
    EXPECT_EQ(finder.windowTitle(), "Find Purchase Order");
    finder.show();
    support::grabPng(&finder, Pictures, "FINDORDER");
    // One finder serves all rows, so their order matters: job 8 does not exist, and it must clear
    // the ACME that job 7 has just filled in.
    const struct {
        const char* box;
        const char* typed;
        const char* shown;
        const char* customer;
    } cases[] = {
        {"Code", "12", "00000012", ""},
        {"Code", "0", "", ""},
        {"JobNo", "7", "00000007", "ACME"},
        {"JobNo", "8", "00000008", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        support::typeInto(&finder, c.box, c.typed);
        leave(support::child<QLineEdit>(&finder, c.box));
        EXPECT_EQ(support::child<QLineEdit>(&finder, c.box)->text(), c.shown);
        EXPECT_EQ(finder.criterion("Customer")->text(), c.customer);
    }
}

TEST_F(FindTest, QuitKeepsTheRegisterAndTheNextFinderShowsTheSameAndSelectMovesIt)
{
    ORDERS list;
    {
        FINDORDER finder(&list);
        support::typeInto(&finder, "Supplier", "ABC");
        support::typeInto(&finder, "Code", "2");
        leave(support::child<QLineEdit>(&finder, "Code"));
        finder.search(true);
        support::clickButton(&finder, "Quit");
    }
    // The register opened on its last order, 12, and finding order 2 without selecting it has not
    // moved it.
    EXPECT_EQ(list.currentNumber(), orderNo(12));
    // The number is kept as the box showed it after being left, padded to eight digits, not as the
    // "2" that was typed.
    EXPECT_EQ(m.SRCORDERNO, orderNo(2));
    EXPECT_EQ(m.SRCSUPPLIER, "ABC");

    support::ModalDriver driver;
    driver.expect<QDialog>("FINDORDER", [](QDialog* finder) {
        EXPECT_EQ(support::child<QLineEdit>(finder, "Code")->text(), orderNo(2));
        EXPECT_EQ(support::child<QLineEdit>(finder, "Supplier")->text(), "ABC");
        // No search has run in this finder; the rows are still those of the one that was quit.
        EXPECT_EQ(results(), QStringList{orderNo(2)}) << "the last results";
        EXPECT_TRUE(support::child<QPushButton>(finder, "Select")->isEnabled());
        support::clickButton(finder, "Select");
    });
    support::clickButton(&list, "FindOrder");
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(list.currentNumber(), orderNo(2));
}

TEST_F(FindTest, ThePickerOpensWhereItShouldAndSelectsTheSuppliersOrdersOnly)
{
    // Gives ABC a second, later order, so that "its last" (20) can be told from its first (2).
    addOrder(20, "ABC");
    // ABD has no orders and would sort after ABC and before ABX12345, so the picker opens on the
    // last order of ABC, 20, which ABD may not select. Order 1 belongs to AB, so asking for it
    // under ABC shows it but keeps Select disabled.
    const struct {
        const char* name;
        QString orderNo;
        const char* supplier;
        int current;
        bool selectable;
    } cases[] = {
        {"nothing asked: the last", NothingChosenMarker, "", 20, true},
        {"a supplier: its last", NothingChosenMarker, "ABC", 20, true},
        {"a supplier without orders: the one before its place", NothingChosenMarker, "ABD", 20, false},
        {"an order asked, another supplier's", orderNo(1), "ABC", 1, false},
        {"an order asked", orderNo(3), "", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both fields have to be set before the picker is built, since it takes its opening place
        // from them.
        m.ORDERNO = c.orderNo;
        m.SUPPLIER = c.supplier;
        SELORDER picker;
        EXPECT_EQ(picker.table().text("CODE"), orderNo(c.current));
        EXPECT_EQ(picker.selectButton()->isEnabled(), c.selectable);
        // The colour of the current row is compared only where a supplier was asked for: white for
        // that supplier's orders and the SCOLOR shade for others.
        if (!QString(c.supplier).isEmpty()) {
            const QColor colour = picker.grid()
                                      ->gridModel()
                                      ->data(picker.grid()->gridModel()->index(picker.grid()->currentIndex().row(), 0),
                                             Qt::BackgroundRole)
                                      .value<QColor>();
            EXPECT_EQ(colour, c.selectable ? QColor(Qt::white) : m.SCOLOR);
        }
        // On a disabled button the click does nothing, so the field must still hold what the case
        // put there.
        support::clickButton(&picker, "Select");
        EXPECT_EQ(m.ORDERNO, c.selectable ? orderNo(c.current) : c.orderNo);
    }
    m.ORDERNO = orderNo(3);
    m.SUPPLIER.clear();
    SELORDER quit;
    support::clickButton(&quit, "Quit");
    // Quit empties the field even though order 3 was asked for, so a caller can tell it from a
    // choice.
    EXPECT_EQ(m.ORDERNO, "");
}

}  // namespace
