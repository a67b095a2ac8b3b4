// The ways in as the program wires them (the hooks main() installs): the main menu's Purchase
// Orders, the job register's Purchase Orders and Other Utilities' Default Order Narratives.

#include "fixture.h"

#include "shell/main_menu.h"
#include "support/modal_driver.h"
#include "support/programhooks.h"

#include <QTabWidget>

using namespace purchasingtest;

namespace {

// The job and order numbers differ, 7 and 3, so the check on the job's list can't pass by finding
// the job's number where the order's should be.
class WaysIn : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        m.PROJECT = "RIG_7     ";
        m.SUPERUSER = true;
        addJob(7);
        // JOBNO ties the order to job 7, which makes it the one the job's own list can stand on.
        addOrder(3, "PUMPS", {{"JOBNO", orderNo(7)}});
    }

    support::ProgramHooks hooks;
};

TEST_F(WaysIn, EachButtonOpensItsForm)
{
    MENUMAIN menu(&hooks.window);
    ASSERT_TRUE(menu.openingSteps());
    support::ModalDriver driver;
    QStringList shown;
    const auto close = [&](QDialog* form) {
        shown << form->objectName();
        form->reject();
    };

    driver.expect<QDialog>("ORDERS", close);
    EXPECT_TRUE(support::clickButton(&menu, "PurchaseOrders"));

    // Expectations are queued before the click, because a modal form holds the click until it
    // closes. This handler runs inside the Jobs click and itself opens JOBPURCHASEORDERS, which
    // the next expectation in the queue closes.
    driver.expect<QDialog>("JOBLIST", [&](QDialog* jobs) {
        EXPECT_TRUE(support::clickButton(jobs, "PurchaseOrders"));
        jobs->reject();
    });
    driver.expect<QDialog>("JOBPURCHASEORDERS", [&](QDialog* list) {
        EXPECT_EQ(static_cast<purchasing::JOBPURCHASEORDERS*>(list)->currentNumber(), orderNo(3));
        close(list);
    });
    EXPECT_TRUE(support::clickButton(&menu, "Jobs"));

    driver.expect<QDialog>("OTHUTILS", [&](QDialog* hub) {
        support::child<QTabWidget>(hub, "Pages")->setCurrentIndex(1);
        EXPECT_TRUE(support::clickButton(hub, "DefaultOrderNarratives"));
        hub->reject();
    });
    driver.expect<QDialog>("DEFAULTORDERNARRATIVES", close);
    EXPECT_TRUE(support::clickButton(&menu, "OtherUtilities"));

    EXPECT_EQ(driver.pending(), 0u);
    // JOBLIST and OTHUTILS are missing from the list because their handlers reject them without
    // going through close.
    EXPECT_EQ(shown, (QStringList{"ORDERS", "JOBPURCHASEORDERS", "DEFAULTORDERNARRATIVES"}));
}

}  // namespace
