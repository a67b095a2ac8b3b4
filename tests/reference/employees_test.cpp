// The employee list, its employee and role forms, and the derived end dates of the roles.

#include "fixture.h"

#include "common/datebox.h"
#include "reference/employees.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using referencetest::ReferenceTest;

namespace {

// Runs the EMPLOYEES window and its employee and role forms against seeded tables, then checks the
// stored rows, the grids, the button states and the messages. The usual path is addRoles, a new
// window, select to pick an employee, a button click, and stored to read back the roles with their
// derived end dates. Steps for a modal form are registered with a ModalDriver, and message or
// spelling answers queued, before the click that needs them, because that click does not return
// until the form closes. Employee codes are stored padded to four characters, which matters for
// seeks and comparisons.
const QString Pictures = QDir::tempPath() + "/tarvik-reference";

// Holds two employees whose initials overlap: A is the beginning of AB. Both get a role starting
// on 1 March 2023 once a test adds threeRoles to AB, so code that matched on the unpadded prefix
// would mix up their roles. A sorts first, making A row 0 and AB row 1.
class EmployeesTest : public ReferenceTest {
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        makeTMPROLES();
        store::Table employees = open("TVKEMPL");
        employees.append({{"CODE", "AB"}, {"EMPLNAME", "Anne Brown"}, {"EMAIL", "anne@example.com"}});
        employees.append({{"CODE", "A"}, {"EMPLNAME", "Al"}});
        addRoles("A", {{{2023, 3, 1}, "FITTER"}});
    }
    // Leaves ENDDT unset, so the periods have to be worked out by the window. Duplicate starts are
    // not tested for.
    void addRoles(const QString& employee, const std::vector<std::pair<QDate, const char*>>& roles)
    {
        store::Table table = open("TVKROLES");
        for (const auto& [start, role] : roles)
            table.append({{"EMPLNO", employee}, {"STARTDT", start}, {"ROLE", role}});
    }
    // "start-end ROLE" of the employee's stored roles in start order.
    QStringList stored(const QString& employee) const
    {
        QStringList found;
        store::Table table = open("TVKROLES");
        // Sorts by employee and then start date, so a role inserted between two others is listed
        // in its place rather than where it was appended.
        table.setOrder("TVKROLES1");
        // The padded EMPLNO is trimmed and compared as a whole, which keeps AB's roles out of the
        // result for A. A role without an end date leaves nothing after the hyphen, as in
        // "01/01/2024- MANAGER".
        table.forEach([&](const store::Row& row) {
            if (row.text("EMPLNO").trimmed() == employee)
                found << row.date("STARTDT").toString("dd/MM/yyyy") + "-" + row.date("ENDDT").toString("dd/MM/yyyy")
                             + " " + row.text("ROLE").trimmed();
            return true;
        });
        return found;
    }
    // Makes the row current, which fills the history and decides which employee the buttons act
    // on. Tests that skip it work on row 0, employee A.
    void select(EMPLOYEES& list, int row) { list.grid()->setCurrentIndex(list.grid()->gridModel()->index(row, 0)); }

    const std::vector<std::pair<QDate, const char*>> threeRoles{
        {{2023, 3, 1}, "TRAINEE"}, {{2023, 6, 1}, "FITTER"}, {{2024, 1, 1}, "MANAGER"}};
};

// A role ends the day before the next one starts: 1 June closes TRAINEE on 31 May, and 1 January
// closes FITTER on 31 December. A's only role stays open although AB has later starts. The history
// opens on its last row, the latest role.
TEST_F(EmployeesTest, RoleHistoryDerivesEndDates)
{
    addRoles("AB", threeRoles);
    EMPLOYEES list;
    EXPECT_EQ(list.windowTitle(), "Employees");
    ASSERT_EQ(list.grid()->gridModel()->rowCount(), 2);
    select(list, 1);  // AB, after A in initials order
    EXPECT_EQ(stored("AB"),
              (QStringList{"01/03/2023-31/05/2023 TRAINEE", "01/06/2023-31/12/2023 FITTER", "01/01/2024- MANAGER"}));
    EXPECT_EQ(stored("A"), QStringList{"01/03/2023- FITTER"});
    ASSERT_EQ(list.history()->gridModel()->rowCount(), 3);
    EXPECT_EQ(list.history()->currentIndex().row(), 2);
    support::grabPng(&list, Pictures, "EMPLOYEES");
}

// Two Saves are refused, the unchanged copy of AB and the cleared form, and each uses one queued
// answer. CD and B are then accepted, taking the list from two employees to four.
TEST_F(EmployeesTest, NewInitialsAreTestedBeforeSaving)
{
    EMPLOYEES list;
    select(list, 1);  // AB
    support::ModalDriver driver;
    for (int i = 0; i < 2; ++i)
        world.messages.answer(platform::Answer::Ok);
    driver.expect<QDialog>("ADDEMPLOYEE", [&](QDialog* form) {
        EXPECT_EQ(support::child<QLineEdit>(form, "Inits")->text(), "AB");
        EXPECT_EQ(support::child<QLineEdit>(form, "FullName")->text(), "Anne Brown");
        support::grabPng(form, Pictures, "ADDEMPLOYEE");
        support::clickButton(form, "Save");  // still the copy
        support::clickButton(form, "ClearAll");
        EXPECT_EQ(support::child<QLineEdit>(form, "FullName")->text(), "");
        support::clickButton(form, "Save");
        EXPECT_TRUE(form->isVisible());
        support::typeInto(form, "Inits", "cd");
        support::typeInto(form, "FullName", "Carl Dee");
        // SaveMore stores the employee, empties the initials and keeps the form open for the next
        // one, whereas a successful Save closes it.
        support::clickButton(form, "SaveMore");
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(support::child<QLineEdit>(form, "Inits")->text(), "");
        support::typeInto(form, "Inits", "B");  // the beginning of no one's initials
        support::clickButton(form, "Save");
    });
    support::clickButton(&list, "Add");
    ASSERT_EQ(world.messages.shown().size(), 2u);
    EXPECT_EQ(world.messages.shown()[0].text, "Sorry - Initials Already exist");
    EXPECT_EQ(world.messages.shown()[0].title, "Error");
    EXPECT_EQ(world.messages.shown()[1].text, "Sorry - You need to complete the initials to save a new employee");
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 4);
    // The list ends on the employee saved last, not on CD, which SaveMore stored before it.
    EXPECT_EQ(list.table().text("CODE"), "B   ");
    store::Table employees = open("TVKEMPL");
    employees.setOrder("TVKEMPL1");
    // The seek uses the padded key. It also shows that the typed cd was stored in capitals.
    ASSERT_TRUE(employees.seek("CD  "));
    EXPECT_EQ(employees.text("EMPLNAME").trimmed(), "Carl Dee");
}

// The first edit goes through without a message, so the single queued answer is left for the
// second. There the row is removed through another table handle before Save, which must report it
// and leave the form open.
TEST_F(EmployeesTest, EditSaysWhenTheEmployeeWasDeleted)
{
    EMPLOYEES list;
    support::ModalDriver driver;
    world.messages.answer(platform::Answer::Ok);
    driver.expect<QDialog>("EDITEMPLOYEE", [&](QDialog* form) {
        EXPECT_FALSE(support::child<QLineEdit>(form, "Inits")->isEnabled());
        support::typeInto(form, "FullName", "Alan");
        support::clickButton(form, "Save");
    });
    support::clickButton(&list, "EditEmployee");
    EXPECT_EQ(list.table().text("EMPLNAME").trimmed(), "Alan");

    driver.expect<QDialog>("EDITEMPLOYEE", [&](QDialog* form) {
        store::Table employees = open("TVKEMPL");
        employees.setOrder("TVKEMPL1");
        ASSERT_TRUE(employees.seek("A   "));
        employees.remove();
        support::clickButton(form, "Save");
        EXPECT_TRUE(form->isVisible());
        form->reject();
    });
    support::clickButton(&list, "EditEmployee");
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].text, "Sorry - Employee Seems to have been Deleted");
}

// No must change nothing. After Yes, AB's three roles go, while A's role with the same 1 March
// start stays. The question shows the code with its padding, and the current row falls back to A.
TEST_F(EmployeesTest, DeleteEmployeeRemovesOnlyThatEmployeesRoles)
{
    addRoles("AB", threeRoles);
    EMPLOYEES list;
    select(list, 1);  // AB
    world.messages.answer(platform::Answer::No);
    support::clickButton(&list, "DeleteEmployee");
    EXPECT_EQ(stored("AB").size(), 3);
    world.messages.answer(platform::Answer::Yes);
    support::clickButton(&list, "DeleteEmployee");
    EXPECT_EQ(world.messages.shown().back().title, "Are You Sure");
    EXPECT_EQ(world.messages.shown().back().text, "Delete EMPLNO [AB  ]");
    EXPECT_TRUE(stored("AB").isEmpty());
    EXPECT_EQ(stored("A"), QStringList{"01/03/2023- FITTER"});
    EXPECT_EQ(list.table().text("CODE"), "A   ");
}

// Deletes both employees, one confirmation each. On the empty list there is no employee to own a
// role, so the role buttons and DeleteEmployee must be disabled.
TEST_F(EmployeesTest, RoleActionsNeedAnEmployee)
{
    EMPLOYEES full;
    EXPECT_TRUE(support::child<QPushButton>(&full, "AddRole")->isEnabled());
    world.messages.answer(platform::Answer::Yes);
    world.messages.answer(platform::Answer::Yes);
    support::clickButton(&full, "DeleteEmployee");
    support::clickButton(&full, "DeleteEmployee");
    for (const char* button : {"AddRole", "EditRole", "DeleteRole", "DeleteEmployee"})
        EXPECT_FALSE(support::child<QPushButton>(&full, button)->isEnabled()) << button;
}

TEST_F(EmployeesTest, RolesAreAddedMovedAndDeletedWithTheirPeriodsRederived)
{
    addRoles("AB", threeRoles);
    EMPLOYEES list;
    select(list, 1);
    support::ModalDriver driver;
    // One answer goes to the duplicate start in ADDROLE and two to the refusals in EDITROLE. None
    // is left for DeleteRole at the end.
    for (int i = 0; i < 3; ++i)
        world.messages.answer(platform::Answer::Ok);
    // The form proposes the latest role and today, 31 March 2024. The first Save meets FITTER's
    // start on 1 June 2023 and is refused; the second uses a free day.
    driver.expect<QDialog>("ADDROLE", [&](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Add Employee Role");
        EXPECT_EQ(support::child<QLineEdit>(form, "Role")->text(), "MANAGER");
        EXPECT_EQ(support::child<DateBox>(form, "Start")->date(), QDate(2024, 3, 31));
        support::grabPng(form, Pictures, "ADDROLE");
        support::child<DateBox>(form, "Start")->setDate({2023, 6, 1});
        support::clickButton(form, "Save");
        EXPECT_TRUE(form->isVisible());
        support::typeInto(form, "Role", "supervisor");
        support::child<DateBox>(form, "Start")->setDate({2023, 9, 1});
        support::clickButton(form, "Save");
    });
    support::clickButton(&list, "AddRole");
    // SUPERVISOR cuts FITTER's period in two: FITTER now stops on 31 August, and SUPERVISOR lasts
    // until the day before MANAGER starts. The role was typed in small letters and is stored in
    // capitals.
    EXPECT_EQ(stored("AB"), (QStringList{"01/03/2023-31/05/2023 TRAINEE", "01/06/2023-31/08/2023 FITTER",
                                         "01/09/2023-31/12/2023 SUPERVISOR", "01/01/2024- MANAGER"}));

    list.history()->setCurrentIndex(list.history()->gridModel()->index(1, 0));  // FITTER
    driver.expect<QDialog>("EDITROLE", [&](QDialog* form) {
        // WasStartDt carries the start the role had when the form opened, apart from the editable
        // Start.
        EXPECT_EQ(support::child<DateBox>(form, "WasStartDt")->date(), QDate(2023, 6, 1));
        support::child<DateBox>(form, "Start")->setDate({2024, 1, 1});
        support::clickButton(form, "Save");  // onto MANAGER's day
        store::Table roles = open("TVKROLES");
        roles.setOrder("TVKROLES1");
        // The key is the employee code padded to four characters, then the start as yyyymmdd.
        ASSERT_TRUE(roles.seek("AB  20230601"));
        roles.remove();  // at another workstation
        // 1 July is not taken, so this Save gets past the duplicate test and fails only because
        // the role is gone.
        support::child<DateBox>(form, "Start")->setDate({2023, 7, 1});
        support::clickButton(form, "Save");
        EXPECT_TRUE(form->isVisible());
        form->reject();
    });
    support::clickButton(&list, "EditRole");
    ASSERT_EQ(world.messages.shown().size(), 3u);
    EXPECT_EQ(world.messages.shown()[1].text, "Already a ROLE starting on that day");
    EXPECT_EQ(world.messages.shown()[2].text, "That ROLE seems to have disappeared");
    EXPECT_EQ(world.messages.shown()[2].title, "Problem");

    // Row 2 is MANAGER only if the history was reloaded after the cancelled edit. With FITTER
    // still listed, it would be SUPERVISOR.
    list.history()->setCurrentIndex(list.history()->gridModel()->index(2, 0));  // MANAGER, the latest
    support::clickButton(&list, "DeleteRole");
    // Two deletions show here. FITTER's removal lets TRAINEE run up to 31 August, the day before
    // SUPERVISOR, and MANAGER's removal leaves SUPERVISOR open-ended.
    EXPECT_EQ(stored("AB"), (QStringList{"01/03/2023-31/08/2023 TRAINEE", "01/09/2023- SUPERVISOR"}));
}

}  // namespace

namespace {

// Both cases return the same corrected text and differ only in the flag, so it is the flag that
// decides whether the comments are replaced. The misspelt text must survive a cancelled check.
TEST_F(EmployeesTest, SpellCheckChangesTheCommentsOnlyOnANormalEnd)
{
    const struct {
        const char* name;
        platform::SpellResult result;
        const char* comments;
    } cases[] = {
        {"normal end", {true, "Works on site"}, "Works on site"},
        {"cancelled", {false, "Works on site"}, "Wroks on site"},
    };
    EMPLOYEES list;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew in each pass, so that it holds just the script for this pass's form.
        support::ModalDriver driver;
        world.spell.answer(c.result);
        driver.expect<QDialog>("EDITEMPLOYEE", [&](QDialog* form) {
            support::child<QPlainTextEdit>(form, "Comments")->setPlainText("Wroks on site");
            support::clickButton(form, "SpellCheckComments");
            EXPECT_EQ(support::child<QPlainTextEdit>(form, "Comments")->toPlainText(), c.comments);
            // Rejecting discards the edit even after a normal end, which is what the final test of
            // the stored COMMENTS relies on.
            form->reject();
        });
        support::clickButton(&list, "EditEmployee");
        EXPECT_EQ(world.spell.requests().back().text, "Wroks on site");
        EXPECT_EQ(m.CCAPTION, "Checking Spelling in 'Comments'");
    }
    EXPECT_EQ(list.table().text("COMMENTS"), "");  // nothing written without a save
}

}  // namespace
