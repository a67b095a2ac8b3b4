/*
 * Tests the main menu: the work tables it builds for each list form, its texts, the days it
 * reloads after a form, its quit question and the taking of a project at first opening. Form hooks
 * are replaced by lambdas that look at the program while the form would be open; the test body
 * then checks what is left once the click returns. State is shared through the global m, the hook
 * table and the registry of open tables, so hooks and variables are set before the click that uses
 * them.
 */
#include "data_set_fixture.h"

#include "common/globals.h"
#include "datasets/schema.h"
#include "reference/companies.h"
#include "shell/main_menu.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/program_end.h"
#include "support/widgets.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using shelltest::DataSetTest;
using Hook = ListFormHook ShellForms::*;

const QList<Hook> ListForms = {
    &ShellForms::CUSTOMERS,     &ShellForms::SUPPLIERS,   &ShellForms::QUOTATIONS,    &ShellForms::JOBLIST,
    &ShellForms::DESPATCHES,    &ShellForms::ORDERS,      &ShellForms::ASSETREGISTER, &ShellForms::RECEIPTS,
    &ShellForms::RENTALRETURNS, &ShellForms::INVOICELIST, &ShellForms::OTHUTILS,
};

class MainMenu : public DataSetTest {
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        m.TEMPDIR = path("program/TEMP/");
        QDir().mkpath(m.TEMPDIR);
        addProjectRecord("RIG_7", "RIG SEVEN");
        // The code is padded to ten characters. With a project already set, openingSteps() has
        // none to take; the tests of the first opening clear it again.
        m.PROJECT = "RIG_7     ";
        m.PROJTITLE = "RIG SEVEN";
    }

    // The work tables in m.TEMPDIR, by name.
    QStringList workTables() const
    {
        QStringList names;
        for (const QString& file : QDir(m.TEMPDIR).entryList({"*.DBF"}, QDir::Files))
            names << QFileInfo(file).completeBaseName();
        // Sorted because the expected names are sorted as well, which makes the comparison
        // independent of directory order.
        names.sort();
        return names;
    }

    // Receives the project caption from the menu, so tests read its title.
    QWidget mainWindow;
};

// A work table copies the field layout of the table named in structureOf and has a single tag,
// named like the work table itself, over the key fields.
struct WorkTable {
    QString name;
    QString structureOf;
    QStringList key;
};

struct ButtonCase {
    const char* name;
    QString button;
    QString caption;
    Hook form;
    // The variable through which a caller hands this form a record, or null for a form without
    // one.
    QString ProgramVariables::*handOver;
    std::vector<WorkTable> tables;
};

void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }

// The work tables each list form's hook carries, as main() installs them.
datasets::WorkTables carriedBy(const QString& name)
{
    namespace registers = datasets::registers;
    // Looked up by ButtonCase::name, so the two spellings must agree. "OtherUtilities" has no
    // entry, and value() then returns a default WorkTables, matching its empty list of tables.
    static const QMap<QString, datasets::WorkTables> carried{
        {"Customers", CompanyList::workTables()}, {"Suppliers", CompanyList::workTables()},
        {"Quotations", registers::Quotations},    {"Jobs", registers::Jobs},
        {"Despatches", registers::Despatches},    {"PurchaseOrders", registers::Orders},
        {"AssetRegister", registers::Assets},     {"Receipts", registers::Receipts},
        {"RentalReturns", registers::Returns},    {"SalesInvoices", registers::Invoices},
    };
    return carried.value(name);
}

const WorkTable Contacts{"TMPCONT", "TVKCONT", {"CTYPE", "REFNO", "CODE"}};
// TMPJSDT and TMPJRDT are two separate tables with the same structure and key.
const std::vector<WorkTable> JobTables{{"TMPJSDT", "TVKJSDT", {"JOBNO", "ITEMNO"}},
                                       {"TMPJRDT", "TVKJSDT", {"JOBNO", "ITEMNO"}},
                                       {"TMPJOBS", "TVKJOBS", {"CODE"}},
                                       {"TMPORDR", "TVKORDR", {"CODE"}}};

// Three tables of its own followed by the four job tables, seven in all.
std::vector<WorkTable> quotationTables()
{
    std::vector<WorkTable> tables{{"TMPQSDT", "TVKQSDT", {"QUOTENO", "ITEMNO"}},
                                  {"TMPQRDT", "TVKQSDT", {"QUOTENO", "ITEMNO"}},
                                  {"TMPQUOT", "TVKQUOT", {"CODE"}}};
    tables.insert(tables.end(), JobTables.begin(), JobTables.end());
    return tables;
}

class MenuButtons : public MainMenu, public testing::WithParamInterface<ButtonCase> {};

// Each visit finds exactly its tables, empty and indexed, closed; the asset finder's table is the
// one left open. The hook fills them as a list form would, so the second visit shows they are
// made empty again.
TEST_P(MenuButtons, BuildExactlyTheirWorkTablesAndCloseEveryTableAfterwards)
{
    const ButtonCase& c = GetParam();
    // Counted in the hook, so a click that never reaches the form is noticed although none of the
    // checks inside the hook would have run.
    int visits = 0;
    (shellForms().*c.form).workTables = carriedBy(c.name);
    (shellForms().*c.form).open = [&] {
        ++visits;
        if (c.handOver) {
            // The test body sets "LEFTOVER" before each click, so an empty value here can only
            // come from the menu.
            EXPECT_EQ(m.*c.handOver, "") << "hand-over variable cleared";
        }
        EXPECT_EQ(QDir::currentPath() + "/", QDir(dataFolder).absolutePath() + "/");
        QStringList expected;
        for (const WorkTable& work : c.tables)
            expected << work.name;
        // The asset register has one table more than its case lists: TMPASST, checked separately
        // because it stays open and has a different layout and two tags.
        const bool assets = c.form == &ShellForms::ASSETREGISTER;
        if (assets)
            expected << "TMPASST";
        expected.sort();
        expected.removeDuplicates();
        EXPECT_EQ(workTables(), expected);

        if (assets) {
            EXPECT_EQ(store::tables().aliases(), QStringList{"TMPASST"});
            store::Table& finder = store::tables().get("TMPASST");
            EXPECT_TRUE(finder.isExclusive());
            // The second tag is the active one, so the finder opens sorted by serial number and
            // then code.
            EXPECT_EQ(finder.order(), "TMPASST2");
            EXPECT_EQ(finder.count(), 0);
            // Works on a copy of the TVKASST layout in which DESCRIP and COMMENTS become character
            // fields of 240; the remaining fields must match the original exactly.
            store::Layout layout = *datasets::layoutAt("TVKASST", "1.19");
            for (store::Field& field : layout.fields)
                if (field.name == "DESCRIP" || field.name == "COMMENTS")
                    field = store::character(field.name, 240);
            EXPECT_EQ(finder.layout().fields, layout.fields);
            EXPECT_EQ(finder.layout().tags,
                      QList<store::Tag>({{"TMPASST1", {"CODE"}}, {"TMPASST2", {"SERIALNO", "CODE"}}}));
            // 300 characters go in and 240 come back, so text beyond the field width is cut off.
            finder.append({{"DESCRIP", QString(300, 'x')}});
            EXPECT_EQ(finder.text("DESCRIP").size(), 240);
        } else {
            EXPECT_TRUE(store::tables().aliases().isEmpty()) << "every table closed before the list form";
        }
        for (const WorkTable& work : c.tables) {
            // Opened directly and not through store::tables(), and the local object ends with each
            // turn of the loop.
            store::Table table = store::Table::open(m.TEMPDIR, work.name, store::Access::Exclusive);
            EXPECT_EQ(table.count(), 0) << work.name.toStdString();
            EXPECT_EQ(table.layout().fields, datasets::layoutAt(work.structureOf, "1.19")->fields)
                << work.name.toStdString();
            EXPECT_EQ(table.layout().tags, QList<store::Tag>({{work.name, work.key}})) << work.name.toStdString();
            table.append();
        }
        // Left open on purpose: the empty alias list after the click then proves that the menu
        // closes what a form leaves behind.
        store::tables().open(dataFolder, "TVKPJ");  // what a list form leaves open
    };
    MENUMAIN menu(&mainWindow);
    ASSERT_TRUE(menu.openingSteps());
    auto* button = support::child<QPushButton>(&menu, c.button);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), c.caption);

    // The first visit leaves a record in each listed table, so the second one meets used tables
    // and must still find them empty.
    for (int visit = 1; visit <= 2; ++visit) {
        if (c.handOver)
            m.*c.handOver = "LEFTOVER";
        ASSERT_TRUE(support::clickButton(&menu, c.button));
        EXPECT_EQ(visits, visit);
        EXPECT_TRUE(store::tables().aliases().isEmpty()) << "no table open after the form returns";
        // The title holds the padded code: five blanks of padding and one separating blank stand
        // between RIG_7 and Name.
        EXPECT_EQ(mainWindow.windowTitle(), "Tarvik Project:RIG_7      Name:RIG SEVEN");
        EXPECT_TRUE(support::child<QLineEdit>(&menu, "Status")->text().isEmpty());
    }
}

// Only Customers and Suppliers have a hand-over variable, CLIENT and SUPPLIER; both build the same
// contacts table. Jobs and PurchaseOrders show that the button name and its caption can differ.
// With no tables listed, OtherUtilities requires the work folder to be empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuButtons,
    testing::Values(
        ButtonCase{
            "Customers", "Customers", "Customers", &ShellForms::CUSTOMERS, &ProgramVariables::CLIENT, {Contacts}},
        ButtonCase{
            "Suppliers", "Suppliers", "Suppliers", &ShellForms::SUPPLIERS, &ProgramVariables::SUPPLIER, {Contacts}},
        ButtonCase{"Quotations", "Quotations", "Quotations", &ShellForms::QUOTATIONS, nullptr, quotationTables()},
        ButtonCase{"Jobs", "Jobs", "Job/Work Orders", &ShellForms::JOBLIST, nullptr, JobTables},
        ButtonCase{"Despatches",
                   "Despatches",
                   "Despatches",
                   &ShellForms::DESPATCHES,
                   nullptr,
                   {{"TMPDSDT", "TVKDDT", {"DESPNO", "ITEMNO"}},
                    {"TMPDRDT", "TVKDDT", {"DESPNO", "ITEMNO"}},
                    {"TMPDESP", "TVKDESP", {"CODE"}}}},
        ButtonCase{"PurchaseOrders",
                   "PurchaseOrders",
                   "Purchase Orders",
                   &ShellForms::ORDERS,
                   nullptr,
                   {{"TMPORDR", "TVKORDR", {"CODE"}},
                    {"TMPJOBS", "TVKJOBS", {"CODE"}},
                    {"TMPODT", "TVKODT", {"ORDERNO", "ITEMNO"}}}},
        ButtonCase{"AssetRegister",
                   "AssetRegister",
                   "Asset Register",
                   &ShellForms::ASSETREGISTER,
                   nullptr,
                   {{"TMPASOW", "TVKASOW", {"ASSETNO", "STARTDT"}}}},
        ButtonCase{"Receipts",
                   "Receipts",
                   "Receipts",
                   &ShellForms::RECEIPTS,
                   nullptr,
                   {{"TMPRCPT", "TVKRCPT", {"CODE"}}, {"TMPRCDT", "TVKRCDT", {"RECEIPTNO", "ITEMNO"}}}},
        ButtonCase{"RentalReturns",
                   "RentalReturns",
                   "Rental Returns",
                   &ShellForms::RENTALRETURNS,
                   nullptr,
                   {{"TMPRTDT", "TVKRTDT", {"RETURNNO", "ITEMNO"}}, {"TMPRETN", "TVKRETN", {"CODE"}}}},
        ButtonCase{"SalesInvoices",
                   "SalesInvoices",
                   "Sales Invoices",
                   &ShellForms::INVOICELIST,
                   nullptr,
                   {{"TMPISDT", "TVKINDT", {"INVOICENO", "ITEMNO"}},
                    {"TMPIRDT", "TVKINDT", {"INVOICENO", "ITEMNO"}},
                    {"TMPINV", "TVKINV", {"CODE"}}}},
        ButtonCase{"OtherUtilities", "OtherUtilities", "Other Utilities", &ShellForms::OTHUTILS, nullptr, {}}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

TEST_F(MainMenu, AButtonWithoutItsListFormIsDisabled)
{
    // The only list form given a hook here, set before the menu is constructed.
    shellForms().JOBLIST = [] {};
    MENUMAIN menu(&mainWindow);
    int enabled = 0;
    for (QPushButton* button : menu.findChildren<QPushButton*>())
        enabled += button->isEnabled();
    // The count runs over every QPushButton below the menu, so 1 together with the next check
    // means that Jobs alone is enabled.
    EXPECT_EQ(enabled, 1);
    EXPECT_TRUE(support::child<QPushButton>(&menu, "Jobs")->isEnabled());
    // clickButton reports false for a disabled button.
    EXPECT_FALSE(support::clickButton(&menu, "Customers"));
}

TEST_F(MainMenu, ShowsCaptionNameVersionProjectAndNote)
{
    MENUMAIN menu(&mainWindow);
    ASSERT_TRUE(menu.openingSteps());

    EXPECT_EQ(menu.windowTitle(), "Main Menu");
    support::expectKeyboard(&menu);
    EXPECT_EQ(support::child<QLabel>(&menu, "Name")->text(), "Tarvik");
    EXPECT_EQ(support::child<QLabel>(&menu, "VersionText")->text(), "1.19       E");
    EXPECT_EQ(support::child<QLabel>(&menu, "ProjectText")->text(), "RIG_7     ");
    EXPECT_EQ(support::child<QLabel>(&menu, "QuitLabel")->text(), "Quit System");
    EXPECT_EQ(support::child<QLabel>(&menu, "Note")->text(),
              "If you need to make a back-up, or change any other details, click on the 'Other Utilities' button.");
    EXPECT_FALSE(support::child<QLabel>(&menu, "Picture")->pixmap().isNull());
    EXPECT_EQ(mainWindow.windowTitle(), "Tarvik Project:RIG_7      Name:RIG SEVEN");
    // The menu is not shown in this test, so it is given its preferred size before the picture is
    // taken.
    menu.resize(menu.sizeHint());
    support::grabPng(&menu, path("pictures"), "MENUMAIN");
}

// fixDays goes into m.FIXDAYS, stored is the parameter written while the form is open, and
// expected is m.INHIBITDAYS afterwards.
struct DaysCase {
    const char* name;
    QString fixDays;
    QString stored;
    QString expected;
};

void PrintTo(const DaysCase& c, std::ostream* out) { *out << c.name; }

class MenuDays : public MainMenu, public testing::WithParamInterface<DaysCase> {};

// A change made in a list form reaches the program when the menu is back.
TEST_P(MenuDays, AreReloadedWhenAFormReturns)
{
    const DaysCase& c = GetParam();
    m.FIXDAYS = c.fixDays;
    // The parameter is written only when the form opens, after openingSteps() has finished, so a
    // stored value can reach m.INHIBITDAYS only through a reload on return.
    shellForms().OTHUTILS = [&] { setParameter("0", "-2", c.stored); };
    MENUMAIN menu(&mainWindow);
    ASSERT_TRUE(menu.openingSteps());

    support::clickButton(&menu, "OtherUtilities");

    EXPECT_EQ(m.INHIBITDAYS, c.expected);
}

// A stored "SUN," comes back padded to 30 characters. A blank parameter gives "SAT,SUN,", and a
// non-empty FIXDAYS wins over the stored value: "FRI," stays although "SUN," was stored.
INSTANTIATE_TEST_SUITE_P(Cases, MenuDays,
                         testing::Values(DaysCase{"Stored", "", "SUN,", QString("SUN,").leftJustified(30)},
                                         DaysCase{"Blank", "", "", "SAT,SUN,"},
                                         DaysCase{"FixedOnTheCommandLine", "FRI,", "SUN,", "FRI,"}),
                         [](const testing::TestParamInfo<DaysCase>& info) { return info.param.name; });

struct QuitCase {
    const char* name;
    platform::Answer answer;
    // The exit codes expected in order; empty means that the program goes on.
    std::vector<int> ends;
};

void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.name; }

class QuitSystem : public MainMenu, public testing::WithParamInterface<QuitCase> {};

TEST_P(QuitSystem, AsksAndEndsOnlyOnYes)
{
    const QuitCase& c = GetParam();
    MENUMAIN menu(&mainWindow);
    ASSERT_TRUE(menu.openingSteps());
    menu.show();
    // One table is open beforehand so that the No case can show the question leaves the open
    // tables as they were.
    store::tables().open(dataFolder, "TVKPJ");
    // Records the end codes, so the test carries on after Yes and can compare them. It has to
    // exist before the click.
    support::ProgramEnds ends;
    world.messages.answer(c.answer);

    support::clickButton(&menu, "Quit");

    // Stops the test when no message was shown, since the lines below index the first one.
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].title, "Exit Now");
    EXPECT_EQ(world.messages.shown()[0].text, "Quit System");
    EXPECT_EQ(world.messages.shown()[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(world.messages.shown()[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(ends.codes, c.ends);
    if (c.ends.empty()) {
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(store::tables().aliases(), QStringList{"TVKPJ"}) << "no table opened or closed";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QuitSystem,
                         testing::Values(QuitCase{"Yes", platform::Answer::Yes, {0}},
                                         QuitCase{"No", platform::Answer::No, {}}),
                         [](const testing::TestParamInfo<QuitCase>& info) { return info.param.name; });

TEST_F(MainMenu, FirstOpeningTakesTheDataSetThroughTheProjectForm)
{
    // An empty project is what makes openingSteps() take one. The preset title must give way to
    // RIG SEVEN from the project record, as the window title shows.
    m.PROJECT.clear();
    m.PROJTITLE = "FROM THE LIST";
    MENUMAIN menu(&mainWindow);

    EXPECT_TRUE(menu.openingSteps());

    EXPECT_EQ(m.PROJECT, "RIG_7     ");
    EXPECT_EQ(mainWindow.windowTitle(), "Tarvik Project:RIG_7      Name:RIG SEVEN");
    EXPECT_TRUE(store::tables().aliases().isEmpty());
}

TEST_F(MainMenu, NoDataSetTakenEndsTheProgram)
{
    // Takes away the first project record, so that the project form comes up and waits for a
    // button instead of taking the project by itself.
    withTable("TVKPJ", [](store::Table& project) {
        project.top();
        project.remove();
    });
    m.PROJECT.clear();
    MENUMAIN menu(&mainWindow);
    support::ModalDriver driver;
    // The handler is registered before openingSteps(), because that call does not return until the
    // modal form has been closed from within it.
    driver.expect<QDialog>("MENUPROJ", [this](QDialog* project) {
        support::grabPng(project, path("pictures"), "MENUPROJ");
        support::clickButton(project, "Quit");
    });
    // Queued beforehand for the same reason: the question is asked while openingSteps() is still
    // running.
    world.messages.answer(platform::Answer::No);
    support::ProgramEnds ends;

    EXPECT_FALSE(menu.openingSteps());

    // Leaving the form without a project ends the program exactly once, with code 0, and
    // openingSteps() also returns false to its caller.
    EXPECT_EQ(ends.codes, std::vector<int>{0});
    EXPECT_TRUE(m.PROJECT.isEmpty());
}

}  // namespace
