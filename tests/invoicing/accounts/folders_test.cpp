// The workstation's accounts folder and export folder (SAGELOC, EXPTLOC), and the Sage page of
// Other Utilities reaching the accounts functions through its hooks.

#include "fixture.h"

#include "invoicing/accounts/accountforms.h"

#include "common/files.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/widgets.h"
#include "utilities/othutils.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace accounts;
using accountstest::AccountsTest;
using platform::Answer;

namespace {

// Pictures of the forms are written here, outside the data set's temporary folders.
const QString Pictures = QDir::tempPath() + "/tarvik-accounts";

class FoldersTest : public AccountsTest {
protected:
    template <class Form>
    void folderFormKeepsItsSetting(QString& setting, const QString& caption, const QString& start,
                                   const QString& chosenFolder);
};

// Takes a form through quitting, saving and clearing, with a fresh form for each step. The setting
// is a reference to the program-wide variable, so what a form saves is seen here. The steps depend
// on their order, because the count of settings rewrites runs on from 0 to 1 to 2.
template <class Form>
void FoldersTest::folderFormKeepsItsSetting(QString& setting, const QString& caption, const QString& start,
                                            const QString& chosenFolder)
{
    // A copy, since the reference changes as soon as a form saves.
    const QString before = setting;
    {
        SCOPED_TRACE("cancelled dialog, then Quit");
        Form form;
        EXPECT_EQ(form.windowTitle(), caption);
        support::expectKeyboard(&form);
        EXPECT_EQ(form.folder()->text(), before);
        // The box cannot be typed in, so the path changes only through the buttons.
        EXPECT_FALSE(form.folder()->isEnabled());
        // An empty answer stands for a cancelled dialog.
        world.files.answer("");
        ASSERT_TRUE(support::clickButton(&form, "GetFolder"));
        EXPECT_EQ(world.files.requests().back().folder, localPath(start));
        EXPECT_EQ(world.files.requests().back().title, "Select Folder");
        // After a cancel the box shows the folder the dialog started from, not the one it held
        // before. The setting itself is untouched, as the check after Quit shows.
        EXPECT_EQ(form.folder()->text(), start);
        EXPECT_EQ(QDir::current().absolutePath(), QDir(dataFolder()).absolutePath());
        ASSERT_TRUE(support::clickButton(&form, "Quit"));
        EXPECT_EQ(setting, before);
        EXPECT_EQ(rewrites, 0);
    }
    {
        SCOPED_TRACE("a folder chosen and saved");
        Form form;
        world.files.answer(chosenFolder);
        ASSERT_TRUE(support::clickButton(&form, "GetFolder"));
        // The path is kept with native separators and one at the end, like the other folder
        // variables the fixture sets.
        EXPECT_EQ(form.folder()->text(), QDir::toNativeSeparators(chosenFolder) + QDir::separator());
        ASSERT_TRUE(support::clickButton(&form, "Save"));
        EXPECT_EQ(setting, QDir::toNativeSeparators(chosenFolder) + QDir::separator());
        EXPECT_EQ(rewrites, 1);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    {
        SCOPED_TRACE("Clear and Save store no folder");
        Form form;
        form.show();
        QDir::setCurrent(QDir::tempPath());
        ASSERT_TRUE(support::clickButton(&form, "Clear"));
        ASSERT_TRUE(support::clickButton(&form, "Save"));
        // Clearing stores an empty string, not a lone separator, and still counts as a save that
        // rewrites the settings.
        EXPECT_EQ(setting, "");
        EXPECT_EQ(rewrites, 2);
        // Saving closed the form, so it is shown again for its picture.
        form.show();
        support::grabPng(&form, Pictures, form.objectName().toLower());
    }
}

TEST_F(FoldersTest, TheAccountsFolder)
{
    // The dialog starts from a fixed folder, not from the current setting. The folder chosen is
    // the one the fixture already set, so it is the rewrite count that proves a save took place.
    folderFormKeepsItsSetting<SAGELOC>(m.ACCTLOCATION, "Location of Sage Accounts Data",
                                       "G:\\SAGE\\COMPANY.001\\ACCDATA\\", sageFolder());
}

TEST_F(FoldersTest, TheExportFolder)
{
    folderFormKeepsItsSetting<EXPTLOC>(m.EXPTPATH, "Location to Export Data to", "G:\\EXPTTRANSFER\\", exportFolder());
}

// Connects the page's buttons to the real accounts functions, except for the export, which only
// records the widget it was called from so that no build runs.
class SagePageTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        m.SUPERUSER = true;
        utilities::UtilityForms& forms = utilities::utilityForms();
        // The hooks are shared by the whole program, so they are copied before any is replaced.
        saved_ = forms;
        forms.SAGELOC = [](QWidget* parent) { SAGELOC(parent).exec(); };
        forms.EXPTLOC = [](QWidget* parent) { EXPTLOC(parent).exec(); };
        forms.ReadSageCustomers = [](QWidget*) { ReadSageCustomers(); };
        forms.ReadSageSuppliers = [](QWidget*) { ReadSageSuppliers(); };
        forms.SendSage = [this](QWidget* parent) { sentFrom = parent; };
    }
    void TearDown() override
    {
        // Put back before the fixture goes away, because the SendSage hook holds a pointer to this
        // test.
        utilities::utilityForms() = saved_;
        AccountsTest::TearDown();
    }

    QWidget* sentFrom = nullptr;

private:
    utilities::UtilityForms saved_;
};

// A user who is not a superuser stays on the page after a read, and is brought back to the first
// page when a form opened from the hub closes.
TEST_F(SagePageTest, AReadLeavesTheUserOnThePage)
{
    // Set before the hub is created, overriding the superuser of the setup.
    m.SUPERUSER = false;
    utilities::OTHUTILS hub([] {});
    hub.show();
    hub.pages()->setCurrentIndex(utilities::OTHUTILS::SageAccounts);
    // An empty file is enough, as this test watches the page and not the rows. The answer queued
    // next is for the message that ends the read.
    writeSageFile("SALES.DTA", {});
    world.messages.answer(Answer::Ok);
    ASSERT_TRUE(support::clickButton(&hub, "ReadSageCustomers"));
    EXPECT_EQ(hub.pages()->currentIndex(), utilities::OTHUTILS::SageAccounts);

    support::ModalDriver driver;
    // Queued before the click, because the form is modal and the click does not return until it
    // closes.
    driver.expect<QDialog>("SAGELOC", [](QDialog* form) { form->reject(); });
    ASSERT_TRUE(support::clickButton(&hub, "SageLocation"));
    // Even a form closed without saving sends this user back to the first page.
    EXPECT_EQ(hub.pages()->currentIndex(), utilities::OTHUTILS::UserFeatures);
}

TEST_F(SagePageTest, TheButtonsOpenTheAccountsFunctions)
{
    utilities::OTHUTILS hub([] {});
    // isVisible is true only for a button whose window is shown, so the hub must be shown and on
    // this page before the checks.
    hub.show();
    hub.pages()->setCurrentIndex(utilities::OTHUTILS::SageAccounts);
    for (const char* name :
         {"SageLocation", "ReadSageCustomers", "ReadSageSuppliers", "ExportInvoices", "ExportLocation"}) {
        SCOPED_TRACE(name);
        QPushButton* button = support::child<QPushButton>(&hub, name);
        EXPECT_TRUE(button && button->isEnabled() && button->isVisible());
    }

    // Written for version 12, the version the fixture sets; another record length would put the
    // fields in the wrong places.
    writeSageFile("SALES.DTA", accountstest::accountFile(12, {{"ABC", "A CUSTOMER"}}));
    world.messages.answer(Answer::Ok);
    ASSERT_TRUE(support::clickButton(&hub, "ReadSageCustomers"));
    EXPECT_EQ(messages(), QStringList{"Done: Read Accounts"});
    EXPECT_EQ(rowsOf("TVKSALES", "SAGEREF", {"SAGEREF"}), QStringList{"ABC"});

    // No PURCHASE.DTA: said so, never "Done".
    world.messages.answer(Answer::Ok);
    ASSERT_TRUE(support::clickButton(&hub, "ReadSageSuppliers"));
    EXPECT_TRUE(messages().last().startsWith("Accounts File Not Read: Unable to find PURCHASE.DTA"));

    ASSERT_TRUE(support::clickButton(&hub, "ExportInvoices"));
    // The hub passes itself as the parent.
    EXPECT_EQ(sentFrom, &hub);

    // The export folder cleared: the page hides the export at once.
    support::ModalDriver driver;
    // Both clicks happen inside the modal form, and Save closes it. The empty setting checked
    // below proves that they took effect.
    driver.expect<QDialog>("EXPTLOC", [](QDialog* form) {
        support::clickButton(form, "Clear");
        support::clickButton(form, "Save");
    });
    ASSERT_TRUE(support::clickButton(&hub, "ExportLocation"));
    EXPECT_EQ(m.EXPTPATH, "");
    EXPECT_FALSE(support::child<QPushButton>(&hub, "ExportInvoices")->isVisible());
    // Only the export depends on the export folder; reading customers stays available.
    EXPECT_TRUE(support::child<QPushButton>(&hub, "ReadSageCustomers")->isVisible());
}

}  // namespace
