// The receipt register reached as the program reaches it: the main menu's Receipts through the
// hooks main() installs, with the work tables the hook carries built first.

#include "receiptfixture.h"

#include "app/hooks.h"
#include "purchasing/receipts.h"
#include "shell/main_loop.h"
#include "shell/main_menu.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"

#include <QDialog>

namespace {

using namespace receipttest;

class ReceiptHooks : public ReceiptsTest {
protected:
    void SetUp() override
    {
        ReceiptsTest::SetUp();
        addOrder(5);
        addReceipt(1, 5);
        addReceiptItem(1, "001", 5, "", 2, {{"DESCRIP", "Hose"}});
        m.PROJECT = "RIG_7     ";
        installHooks(window);
    }
    void TearDown() override
    {
        shellForms() = savedForms;
        QDir::setCurrent(savedFolder);
        ReceiptsTest::TearDown();
    }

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
        auto* list = static_cast<purchasing::RECEIPTS*>(dialog);
        shown = list->currentNumber() + " " + cell(list->saleLines()->grid(), 0, 4);
        list->reject();
    });
    EXPECT_TRUE(support::clickButton(&menu, "Receipts"));
    EXPECT_EQ(shown, number(1) + " Hose");
    EXPECT_EQ(driver.pending(), 0u);
}

}  // namespace
