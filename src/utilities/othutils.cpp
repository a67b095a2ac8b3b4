/*
 * Builds the form of tabs from which the other utilities are opened, and saves a data set's
 * settings as the defaults for new ones. Each tab is made by a method of its own, which fills a
 * page with buttons through formOpener(), hooked() or notYet(). Some forms are reached through the
 * hooks in utilityForms(), and a button whose hook is not set is shown disabled. What a user may
 * see depends on the globals in m, so activate() and showSageButtons() read them again after a
 * form has run. saveDefaults() stands apart from the form and reports failure by throwing.
 */
#include "utilities/othutils.h"

#include "utilities/backup.h"
#include "utilities/restore.h"
#include "utilities/updates.h"

#include "attachments/attachments.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/insertmode.h"
#include "common/installation.h"
#include "common/printing.h"
#include "datasets/chanproj.h"
#include "datasets/editproj.h"
#include "datasets/maketabl.h"
#include "datasets/password.h"
#include "datasets/users.h"
#include "platform/services.h"
#include "reference/catalogue.h"
#include "reference/codes.h"
#include "reference/currencies.h"
#include "reference/employees.h"
#include "store/failure.h"
#include "store/schema.h"
#include "store/table.h"
#include "store/transaction.h"

#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace utilities {

namespace {

bool ask(const QString& title, const QString& question)
{
    return platform::askYesNo(title, question, platform::Icon::Exclamation);
}

// The page becomes the layout's parent, which is how formOpener(), notYet() and hooked() find it
// again with page->layout(). It has to be called before any of them.
QVBoxLayout* pageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    return layout;
}

}  // namespace

// One set of hooks for the whole program, made at the first call. The pages copy the hooks while
// they are built, so one set later does not reach an OTHUTILS already made.
UtilityForms& utilityForms()
{
    static UtilityForms forms;
    return forms;
}

void saveDefaults(const QString& dataLocation, const QString& defaultsFolder)
{
    const QStringList names = {"TVKPJ", "TVKPM", "TVKHOL"};
    // The copies are made beside DEFAULTS first, so a copy that fails leaves the defaults as they were.
    QDir().mkpath(defaultsFolder);
    // A sibling of the defaults folder, such as "DEFAULTS.new-" with six random characters, so the
    // files can be renamed across without another copy. It is removed at the end, also when
    // something throws.
    QTemporaryDir scratch(QDir(defaultsFolder).absolutePath() + ".new-XXXXXX");
    if (!scratch.isValid())
        throw tarvik::Failure(tarvik::errors::FileNotFound, "Cannot make a folder beside the defaults.",
                              defaultsFolder);
    for (const QString& name : names) {
        // Both tables live for one pass of the loop only, so they are gone before the files are
        // moved below.
        store::Table source = store::Table::open(dataLocation, name);
        store::createTable(scratch.path(), source.layout());
        store::Table copy = store::Table::open(scratch.path(), name);
        // The rows of one table are appended in a single transaction. An exception on the way
        // skips the commit().
        store::Transaction transaction(copy);
        source.forEach([&](const store::Row&) {
            copy.append(source.scatter());
            return true;
        });
        transaction.commit();
    }
    // Reached only when all three copies are complete.
    for (const QString& name : names) {
        const QString file = store::detail::tableFileName(name);
        const QString target = QDir(defaultsFolder).filePath(file);
        // QFile::rename() does not overwrite, so the old file has to go first. A file that was not
        // there is no fault, hence the result is not looked at; one that could not be removed
        // makes the rename fail.
        QFile::remove(target);
        if (!QFile::rename(QDir(scratch.path()).filePath(file), target))
            throw tarvik::Failure(tarvik::errors::FileInUse, "Cannot replace the default table.", target);
    }
}

OTHUTILS::OTHUTILS(std::function<void()> reloadProject, QWidget* parent)
    : Form("OTHUTILS", "Other Utilities", parent), reloadProject_(std::move(reloadProject)),
      pages_(new QTabWidget(this))
{
    pages_->setObjectName("Pages");
    pages_->setUsesScrollButtons(false);  // every tab in sight
    // The order of these calls gives the tabs their indexes, and activate() and the handlers
    // address them as UserFeatures, Advanced and SageAccounts. A tab added or moved here needs the
    // same change there.
    pages_->addTab(userFeatures(), accessKeys("User Features"));
    pages_->addTab(advanced(), accessKeys("\\<Advanced Settings / Utilities"));
    pages_->addTab(backUpRestore(), accessKeys("\\<Import / Export Back-Up & Restore"));
    pages_->addTab(systemUpdates(), accessKeys("System Updates"));
    pages_->addTab(sageAccounts(), accessKeys("Sage Accounts Features"));
    // The paths behind the Sage buttons can change while another tab is in front, so the buttons
    // are settled each time the tab is chosen.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == SageAccounts)
            showSageButtons();
    });

    auto* quit = new QHBoxLayout;
    quit->addStretch();
    quit->addWidget(new QuitButton(this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(quit);
    // Comes last because it needs the tabs in place. It sets which of them the user starts with.
    activate();
}

void OTHUTILS::activate()
{
    // Enabled first and then taken away, so a user whose rights have changed since the last call
    // gets the tab back.
    pages_->setTabEnabled(Advanced, true);
    if (m.USERID == "U") {
        pages_->setTabEnabled(Advanced, false);
        pages_->setCurrentIndex(Advanced);
    }
    // The page is changed as well, so the user is not left on a disabled tab. As formOpener() ends
    // in activate(), such a user is back on User Features after each form opened that way.
    if (!m.SUPERUSER) {
        pages_->setTabEnabled(Advanced, false);
        pages_->setCurrentIndex(UserFeatures);
    }
}

QPushButton* OTHUTILS::formOpener(QWidget* page, const QString& name, const QString& caption,
                                  std::function<void()> open)
{
    // activate() runs once open() has returned, because the form may have changed the user or the
    // rights it reads. The button keeps its own copy of open.
    QPushButton* button = formButton(page, name, caption, [this, open] {
        open();
        activate();
    });
    page->layout()->addWidget(button);
    return button;
}

QPushButton* OTHUTILS::notYet(QWidget* page, const QString& name, const QString& caption)
{
    // Keeps the button's place on the page. The empty action is never run while the button is
    // disabled.
    QPushButton* button = formButton(page, name, caption, [] {});
    button->setEnabled(false);
    page->layout()->addWidget(button);
    return button;
}

QPushButton* OTHUTILS::hooked(QWidget* page, const QString& name, const QString& caption,
                              const std::function<void(QWidget*)>& hook, bool opensForm)
{
    // The button is returned in this case too, so the pointers that sageAccounts() keeps are set
    // whether or not there is a hook.
    if (!hook)
        return notYet(page, name, caption);
    // With opensForm false activate() is left out, since it could change the page.
    QPushButton* button = formButton(page, name, caption, [this, hook, opensForm] {
        hook(this);
        if (opensForm)
            activate();
        // A folder saved or cleared shows or hides the buttons that need it at once.
        if (pages_->currentIndex() == SageAccounts)
            showSageButtons();
    });
    page->layout()->addWidget(button);
    return button;
}

QWidget* OTHUTILS::userFeatures()
{
    // Made without a parent: addTab() in the constructor takes the page over.
    auto* page = new QWidget;
    page->setObjectName("UserFeatures");
    QVBoxLayout* layout = pageLayout(page);
    // The printer buttons use formButton() directly, so activate() does not follow them and the
    // page stays as it is.
    layout->addWidget(
        formButton(page, "SelectDefaultPrinter", "Select Default \\<Printer", [this] { selectDefaultPrinter(); }));
    formOpener(page, "PackAndReindex", "Pack and Reinde\\<x", [this] { datasets::MAKETABL(this).exec(); });
    formOpener(page, "ChangePassword", "Change Password", [this] { datasets::PASSWORD(this).exec(); });
    layout->addWidget(formButton(page, "SelectPdfPrinter", "Select PDF Printer", [this] { selectPdfPrinter(); }));
    formOpener(page, "CatalogueProducts", "Catalogue Products", [this] {
        attachments::makeTMPATTS();
        CATALOGUEPRODUCTS(this).exec();
    });
    return page;
}

QWidget* OTHUTILS::advanced()
{
    auto* page = new QWidget;
    page->setObjectName("AdvancedSettings");
    pageLayout(page);
    formOpener(page, "ChangeDatabaseNo", "\\<Change Database No.", [this] { datasets::CHANPROJ(this).exec(); });
    // The project is loaded again however the form was closed, as the result of exec() is not
    // asked. reloadProject_ is called without a test, so OTHUTILS must be given a function that
    // can be called.
    formOpener(page, "ChangeProjectDetails", "Change Project Details", [this] {
        datasets::EDITPROJ(this).exec();
        reloadProject_();
    });
    formOpener(page, "Users", "Users", [this] { datasets::USERS(this).exec(); });
    formOpener(page, "Currencies", "Currencies", [this] { CURRENCIES(this).exec(); });
    formOpener(page, "Employees", "Employees", [this] { EMPLOYEES(this).exec(); });
    formOpener(page, "VatRates", "\\<VAT Rates", [this] {
        // Set at each click and before the form is made, because the nominal codes button leaves
        // "N" in the same global.
        m.DESIGNATOR = "V";
        VCODES("VAT Rates", this).exec();
    });
    formOpener(page, "NominalCodes", "Accoun\\<ts Nominal Codes", [this] {
        m.DESIGNATOR = "N";
        NCODES("Accounts Nominal Codes", this).exec();
    });
    // The hook is copied into the button's action, so the button goes on working with the one
    // found here.
    if (const auto narratives = utilityForms().DEFAULTORDERNARRATIVES)
        formOpener(page, "DefaultOrderNarratives", "Default Order Narratives",
                   [this, narratives] { narratives(this); });
    else
        notYet(page, "DefaultOrderNarratives", "Default Order Narratives");
    if (const auto codes = utilityForms().CCODES)
        formOpener(page, "CertificationTypes", "Certification Types", [this, codes] { codes(this); });
    else
        notYet(page, "CertificationTypes", "Certification Types");
    return page;
}

QWidget* OTHUTILS::backUpRestore()
{
    auto* page = new QWidget;
    page->setObjectName("BackUpRestore");
    QVBoxLayout* layout = pageLayout(page);
    layout->addWidget(formButton(page, "SaveSettings", "\\<Save Settings as Defaults for New Projects",
                                 [this] { saveSettingsAsDefaults(); }));
    formOpener(page, "RestoreData", "\\<Restore Data", [this] { RESTORE(this).exec(); });
    formOpener(page, "BackUpData", "\\<Back-Up Data", [this] { BACKUP(this).exec(); });

    auto* insert = new QCheckBox(accessKeys("Start Text Entry in 'Insert Mode' (on this PC)"), page);
    insert->setObjectName("InsertMode");
    // Set before the signal is connected, otherwise showing the stored value would itself run
    // changeInsertMode() and rewrite the settings.
    insert->setChecked(m.INSERTMODE);
    // The entry-field filter paints this box in its own colour, not white, when it loses the focus.
    insert->setProperty("leaveColour", QColor(216, 208, 200));
    connect(insert, &QCheckBox::toggled, this, [this](bool checked) { changeInsertMode(checked); });
    layout->addSpacing(12);
    layout->addWidget(insert);
    return page;
}

QWidget* OTHUTILS::systemUpdates()
{
    auto* page = new QWidget;
    page->setObjectName("SystemUpdates");
    QVBoxLayout* layout = pageLayout(page);
    formOpener(page, "UpdateLocation", "Location to Check for \\<Updates",
               [this] { CHECKUPDATELOCATION(this).exec(); });
    formOpener(page, "CheckOnline", "Check On-line for Updates", [this] { ONLINEUPDATE(this).exec(); });
    // The address is put together at the click, so it follows the installation's settings as they
    // are then.
    layout->addWidget(formButton(page, "ModificationHistory", "Show Modification History", [] {
        BROWSER(Installation::read().makerWebAddress() + m.SYSTEMNAME + "ModLog.html", {}, false);
    }));
    return page;
}

QWidget* OTHUTILS::sageAccounts()
{
    auto* page = new QWidget;
    page->setObjectName("SageAccounts");
    pageLayout(page);
    const UtilityForms& forms = utilityForms();
    hooked(page, "SageLocation", "Location of Sage Accounts Data", forms.SAGELOC);
    // A read only tells its outcome: the page stays, the focus on the button.
    readCustomers_ = hooked(page, "ReadSageCustomers", "Read Sage Customers", forms.ReadSageCustomers, false);
    readSuppliers_ = hooked(page, "ReadSageSuppliers", "Read Sage Suppliers", forms.ReadSageSuppliers, false);
    exportInvoices_ = hooked(page, "ExportInvoices", "Export Invoices to Sage", forms.SendSage);
    hooked(page, "ExportLocation", "Location To Export Data to", forms.EXPTLOC);
    return page;
}

void OTHUTILS::selectDefaultPrinter()
{
    // Yes stores the word "DEFAULT" and not the name of a printer; No leads to the choice of a
    // particular one.
    if (ask("Select Default", "Do you want to select the 'Windows DEFAULT' Printer")) {
        makePrinterCurrent("DEFAULT");
        m.PRINTERNAME = "DEFAULT";
        rewriteSettings();
    } else {
        SETPRINTER();
    }
}

void OTHUTILS::selectPdfPrinter()
{
    // An empty name means that no PDF printer is chosen. There is nothing to clear then, so the
    // question is left out and the choice comes at once.
    if (m.ACROBAT.isEmpty()) {
        SETACROBATPRINTER();
    } else if (ask("Clear Selection", "Do you want to Clear the PDF Printer (i.e. Select None)")) {
        m.ACROBAT.clear();
        rewriteSettings();
    } else {
        SETACROBATPRINTER();
    }
}

void OTHUTILS::changeInsertMode(bool insert)
{
    // The global feeds the check box when the form is next made, setInsertMode() changes the mode
    // now in force, and the settings are rewritten to keep the choice.
    m.INSERTMODE = insert;
    setInsertMode(insert);
    rewriteSettings();
}

void OTHUTILS::saveSettingsAsDefaults()
{
    if (!ask("Are You Sure", "Save current Database settings as defaults for new Databases"))
        return;
    // No separator is added, so m.WHEREAMI has to end in one. A failure throws out of here, so the
    // message below appears only when the defaults were replaced.
    saveDefaults(m.DATALOCATION, m.WHEREAMI + "DEFAULTS");
    platform::tell("Ok", "Saved Database Settings");
}

void OTHUTILS::showSageButtons()
{
    // A path of blanks counts as not set. Reading needs only the accounts' location, while the
    // export needs the export path as well: with the first set and the second blank, two buttons
    // show and the third is hidden.
    const bool accounts = !m.ACCTLOCATION.trimmed().isEmpty();
    readCustomers_->setVisible(accounts);
    readSuppliers_->setVisible(accounts);
    exportInvoices_->setVisible(accounts && !m.EXPTPATH.trimmed().isEmpty());
}

}  // namespace utilities
