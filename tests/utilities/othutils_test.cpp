// The Other Utilities hub OTHUTILS: its pages and their gating, the workstation settings and the
// forms its buttons open.

#include "fixture.h"

#include "common/insertmode.h"
#include "datasets/creation.h"
#include "store/failure.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using platform::Answer;
using utilities::OTHUTILS;
using utilitiestest::UtilitiesTest;

namespace {

// These tests drive the hub the way a user does: a test sets the program-wide variables in m,
// builds the form, finds a control by its object name and clicks it. What the click did is then
// read back from m, the count of settings rewrites, the tables on disc and the scripted messages,
// printer dialogs and shell calls. A click that opens a modal form or a question does not return
// until that has been dealt with, so answers and form expectations are queued before it. The base
// fixture puts m back afterwards, so a test may change it freely.
const QString Pictures = QDir::tempPath() + "/tarvik-utilities";

class OtherUtilitiesTest : public UtilitiesTest {
protected:
    void SetUp() override
    {
        // The base class goes first because it prepares the data set, the folders and m; the user
        // set below is a superuser who is not view only, the combination that leaves the advanced
        // page enabled. Tests about rights overwrite both values before building the hub.
        UtilitiesTest::SetUp();
        m.SUPERUSER = true;
        m.USERID = "C";
    }
    // Builds a new hub from the state at the time of the call, so a test sets m and the form hooks
    // first. The callback handed over captures the fixture and only counts its calls.
    std::unique_ptr<OTHUTILS> hub()
    {
        return std::make_unique<OTHUTILS>([this] { ++reloads; });
    }
    // Callers test the pointer before using it, so a renamed or absent button shows as a failed
    // expectation instead of a crash.
    static QPushButton* button(const OTHUTILS& form, const QString& name)
    {
        return support::child<QPushButton>(&form, name);
    }

    // Calls the hub has made to the callback given by hub(); gtest builds a fixture per test, so
    // it starts at 0 in each.
    int reloads = 0;
};

TEST_F(OtherUtilitiesTest, PagesStandInTheirOrder)
{
    auto form = hub();
    EXPECT_EQ(form->windowTitle(), "Other Utilities");
    support::expectKeyboard(form.get());
    // These are the raw texts that tabText returns: a single & marks the Alt shortcut letter, as A
    // in "&Advanced", and && is displayed as one ampersand.
    const QStringList tabs{"User Features", "&Advanced Settings / Utilities", "&Import / Export Back-Up && Restore",
                           "System Updates", "Sage Accounts Features"};
    // A wrong number of pages ends the test here, so the loop below does not ask for texts of
    // pages that do not exist.
    ASSERT_EQ(form->pages()->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(form->pages()->tabText(i), tabs[i]);
}

TEST_F(OtherUtilitiesTest, QuitAndEscClose)
{
    // Each way of closing gets a hub of its own, because the first one has already closed the form
    // it used.
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Quit");
        auto form = hub();
        // The form has to be on screen first, or the check that it is no longer visible would pass
        // without anything having closed it.
        form->show();
        if (esc)
            support::pressKey(form.get(), Qt::Key_Escape);
        else
            EXPECT_TRUE(support::clickButton(form.get(), "Quit"));
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), QDialog::Rejected);
    }
}

// The advanced page by user, on opening and when a form opened from the hub closes (the user having
// moved to "System Updates" before).
TEST_F(OtherUtilitiesTest, AdvancedPageOnlyForSuperusersNotViewOnly)
{
    // The page is enabled only for a superuser whose USERID is not "U". The two page columns
    // differ by user: a view-only superuser lands on the disabled Advanced page both times,
    // ordinary users are taken back to User Features, and a full superuser stays where he was, on
    // System Updates.
    const struct {
        const char* name;
        bool superuser;
        QString userId;
        bool enabled;
        int onOpening;
        int afterChild;
    } cases[] = {
        {"superuser", true, "C", true, OTHUTILS::UserFeatures, OTHUTILS::SystemUpdates},
        {"superuser, view only", true, "U", false, OTHUTILS::Advanced, OTHUTILS::Advanced},
        {"user", false, "C", false, OTHUTILS::UserFeatures, OTHUTILS::UserFeatures},
        {"user, view only", false, "U", false, OTHUTILS::UserFeatures, OTHUTILS::UserFeatures},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m.SUPERUSER = c.superuser;
        m.USERID = c.userId;
        auto form = hub();
        form->show();
        EXPECT_EQ(form->pages()->isTabEnabled(OTHUTILS::Advanced), c.enabled);
        EXPECT_EQ(form->pages()->widget(OTHUTILS::Advanced)->isEnabled(), c.enabled);
        EXPECT_EQ(form->pages()->currentIndex(), c.onOpening);

        // Moving to a page that is not the opening page for any of the four users makes the two
        // outcomes distinguishable: staying put gives SystemUpdates, being sent elsewhere gives
        // another index.
        form->pages()->setCurrentIndex(OTHUTILS::SystemUpdates);
        support::ModalDriver driver;
        // MAKETABL stands for any form opened from the hub; rejecting it at once lets the click
        // return, after which the gating is checked a second time.
        driver.expect<QDialog>("MAKETABL", [](QDialog* d) { d->reject(); });
        EXPECT_TRUE(support::clickButton(form.get(), "PackAndReindex"));
        EXPECT_EQ(form->pages()->isTabEnabled(OTHUTILS::Advanced), c.enabled);
        EXPECT_EQ(form->pages()->currentIndex(), c.afterChild);
    }
}

TEST_F(OtherUtilitiesTest, EachButtonOpensItsForm)
{
    // An empty workTable or heading means that the row does not check it. The designator is
    // checked in every row, so an empty one asserts that the button handed none over.
    const struct {
        QString button;
        QString form;
        QString workTable;  // built empty before the form opens
        QString heading;  // of a code list
        QString designator;  // handed over in m.DESIGNATOR
    } cases[] = {
        {"PackAndReindex", "MAKETABL", "", "", ""},
        {"ChangePassword", "PASSWORD", "", "", ""},
        {"ChangeDatabaseNo", "CHANPROJ", "", "", ""},
        {"ChangeProjectDetails", "EDITPROJ", "", "", ""},
        {"Users", "USERS", "", "", ""},
        {"Currencies", "CURRENCIES", "TMPRATES", "", ""},
        {"Employees", "EMPLOYEES", "TMPROLES", "", ""},
        {"VatRates", "VCODES", "", "VAT Rates", "V"},
        {"NominalCodes", "NCODES", "", "Accounts Nominal Codes", "N"},
        {"CatalogueProducts", "CATALOGUEPRODUCTS", "TMPATTS", "", ""},
        {"BackUpData", "BACKUP", "", "Back-Up Data", ""},
        {"RestoreData", "RESTORE", "", "Restore Data", ""},
        {"UpdateLocation", "CHECKUPDATELOCATION", "", "Location to Check for System Updates", ""},
        {"CheckOnline", "ONLINEUPDATE", "", "Online Update Check", ""},
    };
    // One hub serves all the rows, so each row first puts back what an earlier form may have
    // changed.
    auto form = hub();
    form->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button.toStdString());
        // Without this, the "V" left by VatRates would still be there when CatalogueProducts,
        // which expects an empty designator, is clicked.
        m.DESIGNATOR.clear();
        m.SUPERUSER = true;  // USERS reads the rights of the user logged in
        form->activate();
        // The expectations inside the callback prove nothing unless it runs; this flag shows that
        // the named form really came up.
        bool opened = false;
        support::ModalDriver driver;
        driver.expect<QDialog>(c.form, [&](QDialog* d) {
            opened = true;
            if (!c.workTable.isEmpty()) {
                // Three things make the work table right: it lies in the TEMP folder, it has no
                // records, and its only index tag bears the table's own name. The folders are
                // compared as QDir because m.TEMPDIR ends in a separator, which a comparison of
                // plain strings would count as a difference.
                auto check = [&](const store::Table& work) {
                    EXPECT_EQ(QDir(work.folder()), QDir(m.TEMPDIR));
                    EXPECT_EQ(work.recordCount(), 0);
                    EXPECT_TRUE(work.layout().tags.size() == 1 && work.layout().tags[0].name == c.workTable);
                };
                // A list that needs the table opens it for itself; the catalogue leaves it closed.
                if (store::Table* open = store::tables().find(c.workTable))
                    check(*open);
                else
                    check(store::Table::open(m.TEMPDIR, c.workTable));
            }
            if (!c.heading.isEmpty()) {
                QLabel* heading = support::child<QLabel>(d, "FormTitle");
                EXPECT_EQ(heading ? heading->text() : QString(), c.heading);
            }
            // Looked at while the form is still open, which is when the form needs the value.
            EXPECT_EQ(m.DESIGNATOR, c.designator);
            d->reject();
        });
        EXPECT_TRUE(support::clickButton(form.get(), c.button));
        EXPECT_TRUE(opened);
    }
}

TEST_F(OtherUtilitiesTest, ButtonsWithoutTheirFormsAreDisabled)
{
    auto form = hub();
    // Disabled is not the same as hidden: five of these seven are on the Sage page, where the
    // folders decide whether they are visible, while here it is the lack of a form that disables
    // them.
    for (const char* name : {"DefaultOrderNarratives", "CertificationTypes", "SageLocation", "ReadSageCustomers",
                             "ReadSageSuppliers", "ExportInvoices", "ExportLocation"}) {
        SCOPED_TRACE(name);
        // The test for null comes first, so that a button that is absent altogether fails the
        // expectation too.
        QPushButton* b = button(*form, name);
        EXPECT_TRUE(b && !b->isEnabled());
    }
}

TEST_F(OtherUtilitiesTest, CertificationTypesOpenThroughTheirHook)
{
    QWidget* parent = nullptr;
    // The hook has to be in place before the hub is built, as the button is enabled according to
    // it. The lambda writes into the local parent, which is declared before the form and therefore
    // outlives it.
    utilities::utilityForms().CCODES = [&parent](QWidget* opener) { parent = opener; };
    m.SUPERUSER = true;
    auto form = hub();
    // The hooks are shared by the whole program and the fixture does not restore them, so this one
    // is cleared before an assertion can leave the test. The click below must still reach it,
    // which shows that the hub keeps what it found when it was built.
    utilities::utilityForms().CCODES = {};
    QPushButton* types = button(*form, "CertificationTypes");
    ASSERT_TRUE(types && types->isEnabled());
    EXPECT_TRUE(support::clickButton(form.get(), "CertificationTypes"));
    // The hub passes itself as the opener, so that the form can be placed over it.
    EXPECT_EQ(parent, form.get());
}

TEST_F(OtherUtilitiesTest, ChangeProjectDetailsReloadsAfterTheForm)
{
    auto form = hub();
    support::ModalDriver driver;
    // The count is read at two moments: still 0 while the form is open, and 1 once it has closed.
    // The form is rejected here, so the reload does not depend on its being accepted.
    driver.expect<QDialog>("EDITPROJ", [this](QDialog* d) {
        EXPECT_EQ(reloads, 0);
        d->reject();
    });
    EXPECT_TRUE(support::clickButton(form.get(), "ChangeProjectDetails"));
    EXPECT_EQ(reloads, 1);
}

TEST_F(OtherUtilitiesTest, SelectDefaultPrinter)
{
    // Yes stores the word "DEFAULT" and makes the empty name current, with no dialog. No opens the
    // printer dialog: a choice is stored, made current and written once, while cancelling leaves
    // "Office Laser" in both places and writes nothing.
    const struct {
        const char* name;
        Answer answer;
        QString chosen;  // in the printer dialog after No; empty: cancelled
        QString printerName;
        QString current;  // printer afterwards; empty: the default
        int rewrites;
        int dialogs;
    } cases[] = {
        {"Yes", Answer::Yes, "", "DEFAULT", "", 1, 0},
        {"No, printer chosen", Answer::No, "Colour Jet", "Colour Jet", "Colour Jet", 1, 1},
        {"No, cancelled", Answer::No, "", "Office Laser", "Office Laser", 0, 1},
    };
    world.printers.installed = {"Office Laser", "Colour Jet"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new set of scripted services for each row starts with no messages and no dialogs, so
        // the counts below are those of one click. It also starts with its own printer list, hence
        // the copy on the next line.
        support::ScriptedWorld scripted;
        scripted.printers.installed = world.printers.installed;
        // Every row starts from the same printer; the first row, for one, leaves "DEFAULT" behind
        // it.
        m.PRINTERNAME = "Office Laser";
        makePrinterCurrent("Office Laser");
        rewrites = 0;
        scripted.messages.answer(c.answer);
        if (c.answer == Answer::No)
            scripted.printers.answer(c.chosen);
        auto form = hub();
        EXPECT_TRUE(support::clickButton(form.get(), "SelectDefaultPrinter"));
        ASSERT_EQ(scripted.messages.shown().size(), 1u);
        EXPECT_EQ(scripted.messages.shown()[0].title, "Select Default");
        EXPECT_EQ(scripted.messages.shown()[0].text, "Do you want to select the 'Windows DEFAULT' Printer");
        EXPECT_EQ(scripted.messages.shown()[0].buttons, platform::Buttons::YesNo);
        EXPECT_EQ(scripted.messages.shown()[0].icon, platform::Icon::Exclamation);
        EXPECT_EQ(m.PRINTERNAME, c.printerName);
        EXPECT_EQ(currentPrinter(), c.current);
        EXPECT_EQ(rewrites, c.rewrites);
        EXPECT_EQ(scripted.printers.dialogs().size(), std::size_t(c.dialogs));
    }
}

TEST_F(OtherUtilitiesTest, SelectPdfPrinter)
{
    // The two optionals keep "did not happen" apart from "happened and gave nothing": in chosen,
    // no value means that the dialog must not open, an empty string that it opens and is
    // cancelled. The question is asked only when a PDF printer is already set, and Yes to it
    // clears the setting without a dialog.
    const struct {
        const char* name;
        QString acrobat;  // before
        std::optional<Answer> answer;  // to "Clear Selection"; none: not asked
        std::optional<QString> chosen;  // in the printer dialog; none: no dialog, empty: cancelled
        QString expected;
        int rewrites;
    } cases[] = {
        {"set, cleared", "PDF File", Answer::Yes, std::nullopt, "", 1},
        {"set, another chosen", "PDF File", Answer::No, "Office Laser", "Office Laser", 1},
        {"set, dialog cancelled", "PDF File", Answer::No, "", "PDF File", 0},
        {"none, chosen", "", std::nullopt, "PDF File", "PDF File", 1},
        {"none, cancelled", "", std::nullopt, "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::ScriptedWorld scripted;
        m.ACROBAT = c.acrobat;
        // With "DEFAULT" as the workstation's printer, the current printer must be empty at the
        // end of the row, whatever the dialog was opened on or returned.
        m.PRINTERNAME = "DEFAULT";
        rewrites = 0;
        if (c.answer)
            scripted.messages.answer(*c.answer);
        if (c.chosen)
            scripted.printers.answer(*c.chosen);
        auto form = hub();
        EXPECT_TRUE(support::clickButton(form.get(), "SelectPdfPrinter"));
        ASSERT_EQ(scripted.messages.shown().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(scripted.messages.shown()[0].title, "Clear Selection");
            EXPECT_EQ(scripted.messages.shown()[0].text, "Do you want to Clear the PDF Printer (i.e. Select None)");
        }
        EXPECT_EQ(scripted.printers.dialogs().size(), c.chosen ? 1u : 0u);
        if (c.chosen) {
            EXPECT_EQ(scripted.printers.dialogs()[0], c.acrobat) << "opened on the PDF printer";
        }
        EXPECT_EQ(m.ACROBAT, c.expected);
        EXPECT_EQ(rewrites, c.rewrites);
        // In "set, another chosen" m.ACROBAT becomes "Office Laser" while the current printer is
        // still the default: choosing a PDF printer must not redirect ordinary printing.
        EXPECT_EQ(currentPrinter(), "") << "the workstation's printer is current again";
    }
}

TEST_F(OtherUtilitiesTest, InsertModeBoxSwitchesAndKeepsTheSetting)
{
    for (bool start : {false, true}) {
        SCOPED_TRACE(start ? "starting in insert mode" : "starting in overwrite mode");
        // The stored setting and the mode in force are two separate values; both are set here, so
        // that the checks after a click show that the box changes them together.
        m.INSERTMODE = start;
        setInsertMode(start);
        rewrites = 0;
        auto form = hub();
        auto* box = support::child<QCheckBox>(form.get(), "InsertMode");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->isChecked(), start);
        EXPECT_EQ(box->text(), "Start Text Entry in 'Insert Mode' (on this PC)");
        EXPECT_EQ(box->property("leaveColour").value<QColor>(), QColor(216, 208, 200));
        EXPECT_EQ(rewrites, 0) << "showing the setting writes nothing";
        box->click();
        EXPECT_EQ(m.INSERTMODE, !start);
        EXPECT_EQ(insertMode(), !start);
        EXPECT_EQ(rewrites, 1);
        // The second click undoes the first and is written as well, which brings the count to 2.
        box->click();
        EXPECT_EQ(m.INSERTMODE, start);
        EXPECT_EQ(insertMode(), start);
        EXPECT_EQ(rewrites, 2);
    }
}

TEST_F(OtherUtilitiesTest, ModificationHistoryOpensTheMakersPage)
{
    QFile ini(QDir(programFolder()).filePath("Tarvik.installation.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Installation]\nMakerWebAddress=https://www.example.com/tarvik/\n");
    // Closing flushes the text to disc; the hub reads the file by its path, not through this
    // object.
    ini.close();
    auto form = hub();
    EXPECT_TRUE(support::clickButton(form.get(), "ModificationHistory"));
    // The address in the settings and the page's file name are joined and handed straight to the
    // shell, without a message.
    EXPECT_TRUE(world.messages.shown().empty()) << "no file test for a web page";
    EXPECT_EQ(world.shell.opened(), std::vector<QString>{"https://www.example.com/tarvik/TarvikModLog.html"});
}

// The rows in view of one table, "|" between fields, texts without trailing blanks, dates yyyymmdd.
QStringList rows(const QString& folder, const QString& table, const QStringList& fields)
{
    QStringList found;
    store::Table t = store::Table::open(folder, table);
    t.forEach([&](const store::Row& row) {
        QStringList values;
        for (const QString& field : fields) {
            // The kind of value decides how it is written, so that rows can be compared as
            // strings. With the fields DESIGNATOR, CODE, DESCRIP and FLAG, a parameter "0", "BK"
            // without a description and with its flag set gives "0|BK||T".
            const store::Value value = row.value(field);
            switch (value.kind()) {
            case store::Value::Kind::Date:
                values << store::dateKey(value.date());
                break;
            case store::Value::Kind::Logical:
                values << (value.logical() ? "T" : "F");
                break;
            default:
                values << value.text().trimmed();
            }
        }
        found << values.join('|');
        return true;
    });
    return found;
}

TEST_F(OtherUtilitiesTest, SaveSettingsAsDefaultsReplacesTheDefaultsFolder)
{
    const QString defaults = QDir(programFolder()).filePath("DEFAULTS");
    {
        // The tables are opened in a block of their own, so these objects are gone before the
        // defaults are copied from the same files.
        store::Table holidays = store::Table::open(dataFolder(), "TVKHOL");
        holidays.append({{"HDATE", QDate(2024, 12, 25)}});
        store::Table parameters = store::Table::open(dataFolder(), "TVKPM");
        parameters.append({{"DESIGNATOR", "0"}, {"CODE", "BK"}, {"FLAG", true}});
        parameters.append({{"DESIGNATOR", "V"}, {"CODE", "X"}, {"DESCRIP", "removed"}});
        // Removes the row just appended, the current one; a row deleted in the data set must not
        // come back to life in the defaults.
        parameters.remove();
    }
    // Defaults saved earlier, with a row the data set does not have.
    utilities::saveDefaults(dataFolder(), defaults);
    // This date tells the two folders apart: as long as it is found, the earlier defaults are
    // still there, and once it is gone they were replaced and not merged.
    store::Table::open(defaults, "TVKHOL").append({{"HDATE", QDate(2020, 1, 1)}});

    // No has to come before Yes, since Yes wipes out the marker row that the No case looks for.
    const struct {
        const char* name;
        Answer answer;
        bool saved;
    } cases[] = {{"No", Answer::No, false}, {"Yes", Answer::Yes, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::ScriptedWorld scripted;
        scripted.messages.answer(c.answer);
        // Saving ends with a second message, which needs an answer of its own.
        if (c.saved)
            scripted.messages.answer(Answer::Ok);
        auto form = hub();
        EXPECT_TRUE(support::clickButton(form.get(), "SaveSettings"));
        const auto& shown = scripted.messages.shown();
        ASSERT_EQ(shown.size(), c.saved ? 2u : 1u);
        EXPECT_EQ(shown[0].title, "Are You Sure");
        EXPECT_EQ(shown[0].text, "Save current Database settings as defaults for new Databases");
        EXPECT_EQ(shown[0].buttons, platform::Buttons::YesNo);
        if (c.saved) {
            EXPECT_EQ(shown[1].title, "Ok");
            EXPECT_EQ(shown[1].text, "Saved Database Settings");
        }
        EXPECT_EQ(rows(defaults, "TVKHOL", {"HDATE"}).contains("20200101"), !c.saved);
    }
    const QStringList parameterFields{"DESIGNATOR", "CODE", "DESCRIP", "FLAG"};
    EXPECT_EQ(rows(defaults, "TVKPM", parameterFields), rows(dataFolder(), "TVKPM", parameterFields));
    EXPECT_FALSE(rows(defaults, "TVKPM", {"DESCRIP"}).contains("removed"));
    EXPECT_EQ(rows(defaults, "TVKHOL", {"HDATE"}), QStringList{"20241225"});
    // The project row is the one that the base fixture appended to TVKPJ.
    EXPECT_EQ(rows(defaults, "TVKPJ", {"PROJECTNO", "PROJTITLE"}), QStringList{"ABC|SITE"});

    // A data set made now takes them.
    struct : datasets::MakeProgress {
        void message(const QString&) override {}
        void status(int, const QString&) override {}
    } progress;
    QTemporaryDir fresh;
    // The path is given with a trailing separator, like the folders in m. The tables have to exist
    // before their rows can be read, so a failure stops the test here.
    ASSERT_EQ(datasets::makeTables(fresh.path() + "/", defaults, "TARVIK", progress), datasets::MakeResult::Done);
    EXPECT_EQ(rows(fresh.path(), "TVKHOL", {"HDATE"}), QStringList{"20241225"});
    EXPECT_TRUE(rows(fresh.path(), "TVKPM", {"DESIGNATOR", "CODE"}).contains("0|BK"));
}

TEST_F(OtherUtilitiesTest, DefaultsThatCannotAllBeCopiedStayAsTheyWere)
{
    const QString defaults = QDir(programFolder()).filePath("DEFAULTS");
    utilities::saveDefaults(dataFolder(), defaults);
    // Marks the existing defaults with a project that the data set lacks, so a partial replacement
    // would be noticed.
    store::Table::open(defaults, "TVKPJ").append({{"PROJECTNO", "OLD"}});
    // The last of the three tables cannot be read, after the first two were copied.
    store::tables().closeAll();
    // Taken away after the tables are closed, so that the copy has to open the file anew and
    // cannot go on with one already open.
    QFile::remove(QDir(dataFolder()).filePath("TVKHOL.DBF"));

    EXPECT_THROW(utilities::saveDefaults(dataFolder(), defaults), tarvik::Failure);
    // TVKPJ is one of the tables copied before the failure, yet its old row is still there: the
    // copies must not reach the defaults folder until all three have succeeded.
    EXPECT_TRUE(rows(defaults, "TVKPJ", {"PROJECTNO"}).contains("OLD"));
    // The folder in which the new defaults were being put together is cleared away after the
    // failure as well.
    EXPECT_EQ(QDir(programFolder()).entryList({"DEFAULTS.new*"}, QDir::Dirs), QStringList{});
}

TEST_F(OtherUtilitiesTest, SageButtonsFollowTheFoldersEachTimeThePageComesToTheFront)
{
    // Reading customers and suppliers needs the accounts folder; exporting invoices needs both, so
    // an export folder alone shows nothing more. The last row repeats the first to prove that
    // buttons once shown are hidden again.
    const struct {
        const char* name;
        QString accounts;
        QString exports;
        bool read;
        bool exportInvoices;
    } cases[] = {
        {"no folders", "", "", false, false},
        {"accounts folder", "C:\\SAGE\\", "", true, false},
        {"export folder only", "", "C:\\EXPORT\\", false, false},
        {"both", "C:\\SAGE\\", "C:\\EXPORT\\", true, true},
        {"both cleared again", "", "", false, false},
    };
    auto form = hub();
    // isVisible is true only for a widget whose window and tab page are on screen, so the form
    // must be shown and the Sage page in front.
    form->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m.ACCTLOCATION = c.accounts;
        m.EXPTPATH = c.exports;
        // Going to another page first matters from the second row on: the Sage page is then
        // already in front, and selecting the current page again gives no change of page for the
        // hub to react to.
        form->pages()->setCurrentIndex(OTHUTILS::UserFeatures);
        form->pages()->setCurrentIndex(OTHUTILS::SageAccounts);
        const struct {
            const char* button;
            bool shown;
        } buttons[] = {{"SageLocation", true},
                       {"ReadSageCustomers", c.read},
                       {"ReadSageSuppliers", c.read},
                       {"ExportInvoices", c.exportInvoices},
                       {"ExportLocation", true}};
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.button);
            QPushButton* shown = button(*form, b.button);
            EXPECT_TRUE(shown && shown->isVisible() == b.shown);
        }
    }
}

// Compares nothing; it leaves one picture of each page in the temporary folder for somebody to
// look at.
TEST_F(OtherUtilitiesTest, Pictures)
{
    auto form = hub();
    form->show();
    const char* names[] = {"othutils-1-user", "othutils-2-advanced", "othutils-3-backup", "othutils-4-updates",
                           "othutils-5-sage"};
    // Set before the loop reaches the Sage page, so that its picture includes the buttons that
    // depend on the accounts folder.
    m.ACCTLOCATION = "C:\\SAGE\\";
    for (int page = 0; page < 5; ++page) {
        form->pages()->setCurrentIndex(page);
        // Lets the pending layout and paint events of the new page run before it is grabbed.
        QApplication::processEvents();
        support::grabPng(form.get(), Pictures, names[page]);
    }
}

}  // namespace
