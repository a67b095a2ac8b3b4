// The rental return register and the job register's Despatch Notes and Rental Return Notes
// buttons as the program wires them: the main menu's button opens the register over the work
// tables it builds; each job button opens the job's own list over that job's notes only.

#include "return_fixture.h"

#include "jobs/jobs.h"
#include "shell/main_menu.h"
#include "support/modal_driver.h"
#include "support/programhooks.h"

#include <QDialog>
#include <QPushButton>

using namespace returnstest;

namespace {

// Adds the program's own wiring to the return fixture, so that a button clicked in a test leads to
// the register it opens in the program.
class ReturnHooks : public ReturnsTest {
protected:
    // Lives as long as the test, because the main menu built below takes its window as parent.
    support::ProgramHooks hooks;
};

TEST_F(ReturnHooks, TheJobRegisterOpensTheJobsDespatchAndReturnLists)
{
    // The numbers are crossed on purpose: job 7 has despatch note 2 and return note 1, job 5 the
    // other way round. A list that ignored the job would show both notes, and one opened for the
    // wrong job would show the wrong number.
    addJob(5, "ABC");
    addJob(7, "XYZ");
    append("TVKDESP", {{"CODE", documentNumber(1)}, {"JOBNO", documentNumber(5)}, {"CUSTOMER", "ABC"}});
    append("TVKDESP", {{"CODE", documentNumber(2)}, {"JOBNO", documentNumber(7)}, {"CUSTOMER", "XYZ"}});
    addReturn(1, 7, "XYZ");
    addReturn(2, 5, "ABC");
    // The fixture's SetUp makes the return register's work tables but not those of the job
    // register, so they are made before the register is constructed.
    datasets::makeWorkTables(jobs::JOBLIST::workTables());
    jobs::JOBLIST jobList;
    ASSERT_TRUE(jobList.goTo(documentNumber(7)));
    jobList.redraw();
    const struct {
        const char* button;
        const char* caption;
        const char* list;
        int note;
    } buttons[] = {
        {"DespatchNotes", "*Despatch Notes", "JOBDESPATCHES", 2},
        {"RentalReturnNotes", "*Rental Return Notes", "JOBRENTALRETURNS", 1},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        QPushButton* button = jobList.documentButton(b.button);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), b.caption);
        EXPECT_TRUE(button->isEnabled());
        support::ModalDriver driver;
        QStringList shown;
        // Registered before the click because the list is modal: the click returns once this
        // handler has read the first column and rejected the list.
        driver.expect<QDialog>(b.list, [&](QDialog* list) {
            shown = column(static_cast<DocumentRegister*>(list)->grid(), 0);
            list->reject();
        });
        EXPECT_TRUE(support::clickButton(&jobList, b.button));
        EXPECT_EQ(driver.pending(), 0u) << "the list opened";
        EXPECT_EQ(shown, QStringList{documentNumber(b.note)});
        // Closing the job's list must leave the job register on job 7.
        EXPECT_EQ(jobList.currentNumber(), documentNumber(7));
    }
}

TEST_F(ReturnHooks, TheMainMenuOpensTheReturnRegister)
{
    addReturn(1, 7, "XYZ");
    addReturn(2, 5, "ABC");
    m.PROJECT = "RIG_7     ";
    MENUMAIN menu(&hooks.window);
    ASSERT_TRUE(menu.openingSteps());
    support::ModalDriver driver;
    QString current;
    driver.expect<QDialog>("RENTALRETURNS", [&](QDialog* list) {
        // Read inside the handler, while the register is still open.
        current = static_cast<despatch::RENTALRETURNS*>(list)->currentNumber();
        list->reject();
    });
    EXPECT_TRUE(support::clickButton(&menu, "RentalReturns"));
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(current, documentNumber(2)) << "on the highest note";
}

}  // namespace
