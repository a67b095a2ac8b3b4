// The receipt register reached as the program reaches it: the main menu's Receipts through the
// hooks main() installs, with the work tables the hook carries built first.

#include "receiptfixture.h"

#include "app/hooks.h"
#include "purchasing/orders.h"
#include "purchasing/receipts.h"
#include "shell/main_loop.h"
#include "shell/main_menu.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"

#include <QDialog>

namespace {

using namespace receipttest;

// Runs the register through the installed hooks. These are process-wide, so TearDown undoes what
// SetUp put in place and later tests start from the same state.
class ReceiptHooks : public ReceiptsTest {
protected:
    void SetUp() override
    {
        ReceiptsTest::SetUp();
        addOrder(5);
        addReceipt(1, 5);
        // The line names no order item, so no RECEIVED is involved; its description is what the
        // first test looks for in the grid.
        addReceiptItem(1, "001", 5, "", 2, {{"DESCRIP", "Hose"}});
        m.PROJECT = "RIG_7     ";
        installHooks(window);
    }
    void TearDown() override
    {
        // The hooks were installed with this fixture's window, which is destroyed with the
        // fixture, so they must not outlive it.
        shellForms() = savedForms;
        purchasing::orderItemAssets() = {};
        purchasing::orderReceiptsList() = {};
        QDir::setCurrent(savedFolder);
        ReceiptsTest::TearDown();
    }

    // Both saved values are read while the fixture is being constructed, before SetUp installs any
    // hook.
    ShellForms savedForms = shellForms();
    QString savedFolder = QDir::currentPath();
    MainWindow window;
};

TEST_F(ReceiptHooks, TheMainMenusReceiptsOpensTheRegisterOnTheLastNote)
{
    MENUMAIN menu(&window);
    ASSERT_TRUE(menu.openingSteps());
    support::ModalDriver driver;
    QString shown;
    driver.expect<QDialog>("RECEIPTS", [&](QDialog* dialog) {
        // The cast is unchecked and relies on the dialog's name having been matched by the
        // expectation.
        auto* list = static_cast<purchasing::RECEIPTS*>(dialog);
        shown = list->currentNumber() + " " + cell(list->saleLines()->grid(), 0, 4);
        // Closing the dialog ends its modal run and lets the click on the menu return.
        list->reject();
    });
    EXPECT_TRUE(support::clickButton(&menu, "Receipts"));
    EXPECT_EQ(shown, number(1) + " Hose");
    EXPECT_EQ(driver.pending(), 0u);
}

// The order register's Receipt Notes, connected as main() connects it: ORDERRECEIPTS over the
// order's notes, adding one for that order.
TEST_F(ReceiptHooks, TheOrderRegistersReceiptNotesOpensTheOrdersNotes)
{
    addOrder(6);
    addOrderItem(6, "001", 3, 0);
    addReceipt(2, 6);
    // The fixture built only the receipt register's work tables; the order register needs its own
    // before it is constructed.
    datasets::makeWorkTables(purchasing::ORDERS::workTables());
    purchasing::ORDERS orders;
    ASSERT_EQ(orders.currentNumber(), number(6));
    support::ModalDriver driver;
    QStringList shown;
    driver.expect<QDialog>("ORDERRECEIPTS", [&](QDialog* dialog) {
        auto* list = static_cast<purchasing::ORDERRECEIPTS*>(dialog);
        shown << list->currentNumber() + " " + QString::number(list->grid()->gridModel()->rowCount());
        world.messages.answer(platform::Answer::Yes);  // take the remaining items
        // This click opens ADDRECEIPT inside the running handler, and the second expectation
        // below, queued before anything is clicked, saves it.
        support::clickButton(list, "AddReceipt");
        shown << list->currentNumber() + " " + QString::number(list->saleLines()->grid()->gridModel()->rowCount());
        list->reject();
    });
    driver.expect<QDialog>("ADDRECEIPT", [](QDialog* add) { support::clickButton(add, "Save"); });
    EXPECT_TRUE(support::clickButton(&orders, "ReceiptNotes"));
    EXPECT_EQ(driver.pending(), 0u);
    // The first count is of notes, the second of lines on the new note: 3 ordered and none
    // received gives one line of 3.
    EXPECT_EQ(shown, (QStringList{number(2) + " 1", number(3) + " 1"})) << "the order's one note, then the new one";
    EXPECT_EQ(receiptLines(3), QStringList{"001 001 3"});
}

}  // namespace
