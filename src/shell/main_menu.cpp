/*
 * Builds the main menu from a fixed button table and runs each list form from it. openingSteps()
 * sees that a data set is taken and does the first activation. From then on a button press makes
 * the form's work tables, opens the form and ends in activate(), which closes the tables and
 * refreshes the caption and the inhibited days. The data set in force is shared through m. The
 * forms come from shellForms(), whose hooks must be filled before the menu is constructed, because
 * that is when the buttons are enabled or disabled.
 */
#include "shell/main_menu.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "datasets/worktables.h"
#include "platform/services.h"
#include "shell/main_loop.h"
#include "shell/product_picture.h"
#include "shell/project.h"
#include "store/registry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The members point into ShellForms and ProgramVariables rather than at values, so the hook and
// the variable are looked up afresh at each press.
struct MenuButton {
    QString name;
    QString caption;
    ListFormHook ShellForms::*form;
    QString ProgramVariables::*handOver;  // emptied before the list form opens; may be null
};

// The list is static because the press handlers keep references to its entries; a list built for
// each call would leave them dangling.
const QList<MenuButton>& menuButtons()
{
    static const QList<MenuButton> buttons = {
        {"Customers", "Customers", &ShellForms::CUSTOMERS, &ProgramVariables::CLIENT},
        {"Suppliers", "Suppliers", &ShellForms::SUPPLIERS, &ProgramVariables::SUPPLIER},
        {"Quotations", "Quotations", &ShellForms::QUOTATIONS, nullptr},
        {"Jobs", "Job/Work Orders", &ShellForms::JOBLIST, nullptr},
        {"Despatches", "Despatches", &ShellForms::DESPATCHES, nullptr},
        {"PurchaseOrders", "Purchase Orders", &ShellForms::ORDERS, nullptr},
        {"AssetRegister", "Asset Register", &ShellForms::ASSETREGISTER, nullptr},
        {"Receipts", "Receipts", &ShellForms::RECEIPTS, nullptr},
        {"RentalReturns", "Rental Returns", &ShellForms::RENTALRETURNS, nullptr},
        {"SalesInvoices", "Sales Invoices", &ShellForms::INVOICELIST, nullptr},
        {"OtherUtilities", "Other Utilities", &ShellForms::OTHUTILS, nullptr},
    };
    return buttons;
}

}  // namespace

MENUMAIN::MENUMAIN(QWidget* mainWindow, QWidget* parent)
    : Form(QStringLiteral("MENUMAIN"), QStringLiteral("Main Menu"), parent), mainWindow_(mainWindow)
{
    auto* name = new QLabel(m.SYSTEMNAME, this);
    name->setObjectName(QStringLiteral("Name"));
    name->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold;"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setPixmap(productPicture().scaledToWidth(360, Qt::SmoothTransformation));
    version_ = new QLabel(this);
    version_->setObjectName(QStringLiteral("VersionText"));
    project_ = new QLabel(this);
    project_->setObjectName(QStringLiteral("ProjectText"));
    auto* facts = new QGridLayout;
    facts->addWidget(new QLabel(QStringLiteral("Version"), this), 0, 0);
    facts->addWidget(version_, 0, 1);
    facts->addWidget(new QLabel(QStringLiteral("Project"), this), 1, 0);
    facts->addWidget(project_, 1, 1);
    facts->setColumnStretch(1, 1);
    auto* note = new QLabel(
        QStringLiteral(
            "If you need to make a back-up, or change any other details, click on the 'Other Utilities' button."),
        this);
    note->setObjectName(QStringLiteral("Note"));
    note->setWordWrap(true);

    auto* grid = new QGridLayout;
    int place = 0;
    for (const MenuButton& button : menuButtons()) {
        QPushButton* pushed = formButton(this, button.name, button.caption, [this, &button] {
            if (button.handOver)
                (m.*button.handOver).clear();
            const ListFormHook& hook = shellForms().*button.form;
            datasets::makeWorkTables(hook.workTables);
            // True for one entry of the table, so the finder table is opened ahead of that form
            // and for no other button.
            const bool assets = button.form == &ShellForms::ASSETREGISTER;
            if (assets)
                datasets::openAssetFinderTable();
            hook();
            if (assets)
                store::tables().closeAll();
            // The result can be ignored: when it is false, activate() has already rejected the
            // menu.
            activate();
        });
        pushed->setMinimumSize(180, 44);
        // Calling an empty std::function throws std::bad_function_call, so a button without a form
        // must stay disabled.
        pushed->setEnabled(bool(shellForms().*button.form));
        // Two columns, filled row by row: place 3 goes to row 1, column 1, and the eleventh
        // button, place 10, stands alone in row 5.
        grid->addWidget(pushed, place / 2, place % 2);
        ++place;
    }

    status_ = new QLineEdit(this);
    status_->setObjectName(QStringLiteral("Status"));
    status_->setReadOnly(true);
    status_->setFocusPolicy(Qt::NoFocus);
    auto* quitLabel = new QLabel(QStringLiteral("Quit System"), this);
    quitLabel->setObjectName(QStringLiteral("QuitLabel"));
    auto* quit = new QuitButton(this);

    auto* left = new QVBoxLayout;
    left->addWidget(name);
    left->addWidget(picture);
    left->addLayout(facts);
    left->addWidget(note);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(grid);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addSpacing(16);
    top->addLayout(right);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addSpacing(16);
    bottom->addWidget(quitLabel);
    bottom->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
}

void MENUMAIN::run(QWidget* mainWindow)
{
    MENUMAIN menu(mainWindow, mainWindow);
    // False means GOODBYE() has already been called, so the menu is not shown.
    if (menu.openingSteps())
        menu.exec();
}

bool MENUMAIN::openingSteps()
{
    if (mainWindow_)
        mainWindow_->setWindowTitle(m.SYSTEMNAME);
    if (m.PROJECT.isEmpty()) {
        // The result of exec() is not looked at: MENUPROJ answers through m.PROJECT, which the
        // next test reads.
        MENUPROJ project(mainWindow_);
        project.exec();
    }
    if (m.PROJECT.trimmed().isEmpty()) {
        GOODBYE();
        return false;
    }
    return activate();
}

bool MENUMAIN::activate()
{
    // The general policy needs no installing again: a guarded step's policy ends with its call.
    status(QStringLiteral("Closing Tables ..."));
    store::tables().closeAll();
    // The number is padded or cut to exactly ten characters, so "ABC" is followed by seven blanks
    // before " Name:".
    if (mainWindow_)
        mainWindow_->setWindowTitle(QStringLiteral("Tarvik Project:") + m.PROJECT.leftJustified(10, u' ', true)
                                    + QStringLiteral(" Name:") + m.PROJTITLE);
    status(QStringLiteral("Opening Tables ..."));
    makeDataFolderCurrent();
    status(QStringLiteral("Opening Tables TVKPM"));
    // loadInhibitDays() may read TVKPM, which closeAll() has just closed. It is opened for that
    // call and closed again, so the menu waits without it.
    store::tables().open(localPath(m.DATALOCATION), QStringLiteral("TVKPM"));
    loadInhibitDays();
    store::tables().close(QStringLiteral("TVKPM"));
    status(QString());
    if (m.PROJECT.trimmed().isEmpty()) {
        GOODBYE();
        // The base class is called directly because MENUMAIN::reject() would first ask whether to
        // quit.
        Form::reject();
        return false;
    }
    version_->setText(m.VERSION + u' ' + (m.SUBVER.isEmpty() ? QStringLiteral(" ") : m.SUBVER));
    project_->setText(m.PROJECT);
    return true;
}

void MENUMAIN::reject()
{
    // Returning without calling the base class keeps the dialog open.
    if (!platform::askYesNo(QStringLiteral("Exit Now"), QStringLiteral("Quit System"), platform::Icon::Exclamation))
        return;
    GOODBYE();
    Form::reject();  // reached only where ending the program is stood in for
}

void MENUMAIN::status(const QString& text)
{
    status_->setText(text);
    // setText() only schedules painting, and the steps being reported hold up the event loop;
    // repaint() draws the text at once.
    status_->repaint();
}
