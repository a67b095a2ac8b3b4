// The main road through the program, run in-process under offscreen with the program's own forms
// wired as main() wires them: each form the user meets is acted on in turn by the modal driver,
// and an end of the program stops the run where the real program would stop. A later list form
// adds its own visit to the main menu's step.

#include "app/hooks.h"
#include "common/errors.h"
#include "common/globals.h"
#include "common/installation.h"
#include "common/lineform.h"
#include "common/lineparts.h"
#include "common/printing.h"
#include "common/usermarker.h"
#include "datasets/datalist.h"
#include "datasets/datamake.h"
#include "datasets/editproj.h"
#include "datasets/maketabl.h"
#include "datasets/security.h"
#include "datasets/structur.h"
#include "datasets/systemupdates.h"
#include "despatch/despatches.h"
#include "despatch/returnheaders.h"
#include "despatch/returns.h"
#include "invoicing/accounts/accountforms.h"
#include "invoicing/accounts/fixture.h"
#include "invoicing/invoices.h"
#include "jobs/copyquote.h"
#include "jobs/jobs.h"
#include "purchasing/narratives.h"
#include "purchasing/orderforms.h"
#include "purchasing/orders.h"
#include "purchasing/receiptforms.h"
#include "purchasing/receipts.h"
#include "quotations/quotations.h"
#include "quotations/quoteforms.h"
#include "reference/companies.h"
#include "report/report.h"
#include "shell/aboutbox.h"
#include "shell/main_loop.h"
#include "shell/main_menu.h"
#include "shell/main_window.h"
#include "shell/project.h"
#include "shell/startup.h"
#include "store/database.h"
#include "store/heldfile.h"
#include "store/registry.h"
#include "support/modal_driver.h"
#include "support/pdf.h"
#include "support/program_ended.h"
#include "support/scripted_world.h"
#include "support/widgets.h"
#include "utilities/backup.h"
#include "utilities/othutils.h"
#include "utilities/restore.h"
#include "utilities/warnback.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// How the test meets each form: the name of the modal widget and what the user does in it.
struct Visit {
    QString form;
    std::function<void(QDialog*)> act;
};

// A form where the user only presses buttons, in this order.
Visit pressing(const QString& form, const QStringList& buttons)
{
    return {form, [buttons](QDialog* dialog) {
                for (const QString& button : buttons)
                    support::clickButton(dialog, button);
            }};
}

class MainRoad : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir().mkpath(programFolder());
        savedForms = shellForms();
        savedUtilities = utilities::utilityForms();
        savedUpdates = datasets::updateForms();
        // The program's own wiring, each form stopping the run where the program itself would end.
        installHooks(window);
        ShellForms& forms = shellForms();
        for (std::function<void()>* form :
             {&forms.PICKDATA, &forms.DATAMAKE, &forms.MAKETABL, &forms.SECURITY, &forms.MENUMAIN, &forms.EDITPROJ})
            *form = stopping(*form);
        for (ListFormHook* list :
             {&forms.CUSTOMERS, &forms.SUPPLIERS, &forms.QUOTATIONS, &forms.JOBLIST, &forms.DESPATCHES, &forms.ORDERS,
              &forms.ASSETREGISTER, &forms.RECEIPTS, &forms.RENTALRETURNS, &forms.INVOICELIST, &forms.OTHUTILS})
            if (*list)
                list->open = stopping(list->open);
        forms.UPDATE_STRU = [this, check = forms.UPDATE_STRU] {
            const bool same = check();
            stopIfEnded();
            return same;
        };
    }

    void TearDown() override
    {
        shellForms() = savedForms;
        jobs::jobDocumentLists() = {};
        utilities::utilityForms() = savedUtilities;
        datasets::updateForms() = savedUpdates;
        purchasing::orderItemAssets() = {};
        purchasing::orderReceiptsList() = {};
        store::tables().closeAll();
        programHandle().release();
        releaseUserMarker();
        QDir::setCurrent(QDir::tempPath());
        m = ProgramVariables{};
    }

    // One start of the program, meeting the forms in order; the exit code it ended with.
    std::optional<int> start(const std::vector<Visit>& visits)
    {
        m = ProgramVariables{};
        programHandle().release();
        support::ModalDriver driver(20000);
        driver.expect<QDialog>("AASPLASH", [](QDialog* splash) { splash->accept(); });
        for (const Visit& visit : visits)
            driver.expect<QDialog>(visit.form, visit.act);
        ended.reset();
        tarvik::ProgramEndOverride end([this](int code) { ended = code; });
        try {
            runProgram({"-P" + documents()}, window, {programFolder(), root.filePath("home")});
        } catch (const support::ProgramEnded& stopped) {
            return stopped.exitCode;
        }
        return ended;
    }

    // The data-set list's choice of the data set and the log-in as ADMIN.
    static std::vector<Visit> logIn()
    {
        return {pressing("PICKDATA", {"Select"}), {"SECURITY", [](QDialog* logIn) {
                                                       support::typeInto(logIn, "UserId", "ADMIN");
                                                       support::typeInto(logIn, "Password",
                                                                         Installation::defaultInitialPassword());
                                                       support::clickButton(logIn, "EnterSystem");
                                                   }}};
    }

    // The main menu: what the user does there (a later step opens its list form here), then Quit
    // System. It notes the main window's caption and whether the user's marker is held.
    Visit mainMenu(std::function<void(QDialog*)> visits)
    {
        return {"MENUMAIN", [this, visits](QDialog* menu) {
                    caption = window.windowTitle();
                    markerHeld = store::isHeld(dataFolder() + "Users/anne");
                    if (visits)
                        visits(menu);
                    support::clickButton(menu, "Quit");
                }};
    }

    // The road's steps after the job, each a start of the program of its own.
    void jobToPurchaseOrder();
    void purchaseOrderToReceipt();
    void jobToInvoices();
    void jobToDespatchNote();
    void receivedAssetOnDespatchNote();
    void invoicesToAccounts();
    void backUpAndRestore(const QString& into, const QString& restoreInto);

    QString programFolder() const { return root.filePath("program/"); }
    QString documents() const { return root.filePath("docs/"); }
    QString dataFolder() const { return programFolder() + "TVKDATA/RIG7/"; }
    QString elsewhere(const QString& name) const { return root.filePath(name); }

    support::ScriptedWorld world;
    MainWindow window;
    QString caption;
    bool markerHeld = false;

private:
    // An end of the program inside a form stops the run once the form has returned; so does a road
    // gone wrong (the driver then closes every form, and the program's loop would offer them again
    // for ever).
    void stopIfEnded()
    {
        if (ended)
            throw support::ProgramEnded{*ended};
        if (HasFailure())
            throw support::ProgramEnded{-1};
    }
    std::function<void()> stopping(std::function<void()> form)
    {
        return [this, form] {
            form();
            stopIfEnded();
        };
    }

    QTemporaryDir root;
    ShellForms savedForms;
    utilities::UtilityForms savedUtilities;
    datasets::UpdateForms savedUpdates;
    std::optional<int> ended;
};

TEST_F(MainRoad, CreateADataSetLogInUpgradeReachTheMainMenuAndQuit)
{
    world.user.name = "anne";

    // First start: an empty list, a new data set added to it and created; the program ends.
    world.messages.answer(platform::Answer::Ok);  // "Sorry - You Now Have To Exit and ReLoad Tarvik System"
    const std::vector<Visit> first = {
        {"PICKDATA",
         [](QDialog* list) {
             support::clickButton(list, "Add");  // NEWPROJ, below, adds the row
             support::clickButton(list, "Select");
         }},
        {"NEWPROJ",
         [](QDialog* add) {
             support::typeInto(add, "SubDir", "RIG7");
             support::typeInto(add, "Desc", "NORTH RIG");
             support::clickButton(add, "Select");
         }},
        pressing("DATAMAKE", {"Ok"}),
        pressing("MAKETABL", {"DoIt"}),
    };
    EXPECT_EQ(start(first), 0);
    EXPECT_TRUE(QFileInfo::exists(dataFolder() + "Tarvik.DBC"));
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].text, "Sorry - You Now Have To Exit and ReLoad Tarvik System");

    // Second start: the data set from the list, the log-in, the upgrade, the project form for a
    // data set without its record (Save, then Select), the back-up warning of a data set never
    // backed up, the main menu, Quit System.
    world.messages.answer(platform::Answer::Yes);  // "Quit System"
    std::vector<Visit> second = logIn();
    second.insert(second.end(), {pressing("STRUCTURE", {"DOIT", "Done"}), pressing("MENUPROJ", {"Add", "SelectBtn"}),
                                 pressing("WARNBACK", {"Ok"}), mainMenu({})});
    EXPECT_EQ(start(second), 0);
    EXPECT_EQ(caption, "Tarvik Project:RIG7       Name:NORTH RIG");
    ASSERT_EQ(world.messages.shown().size(), 2u);
    EXPECT_EQ(world.messages.shown()[1].title, "Exit Now");

    // Third start: the record is there now, so the project form takes the data set by itself,
    // before anyone could act on it, and the user is marked present in it. The data set was never
    // backed up: the warning shows again, and is switched off. In the main menu: the customer list, then
    // Other Utilities, where the data set gets a new title, which the main window shows at once.
    world.messages.answer(platform::Answer::Yes);
    QString retitled;
    bool aboutShown = false;
    std::vector<Visit> third = logIn();
    third.insert(third.end(), {{"WARNBACK",
                                [](QDialog* warning) {
                                    support::child<QCheckBox>(warning, "DontShowAgain")->setChecked(true);
                                    support::clickButton(warning, "Ok");
                                }},
                               mainMenu([&](QDialog* menu) {
                                   support::clickButton(menu, "Customers");
                                   support::clickButton(menu, "OtherUtilities");
                                   retitled = window.windowTitle();
                               }),
                               {"CUSTOMERS",
                                [&](QDialog* list) {
                                    // The system menu is there in front of the list: its About pad opens the about box.
                                    auto* menu = list->findChild<QMenuBar*>("SystemMenu");
                                    ASSERT_TRUE(menu);
                                    for (QAction* pad : menu->actions())
                                        if (pad->objectName() == "About")
                                            pad->trigger();
                                    support::clickButton(list, "Quit");
                                }},
                               {"ABOUTTARVIK",
                                [&](QDialog* about) {
                                    aboutShown = true;
                                    support::clickButton(about, "Quit");
                                }},
                               {"OTHUTILS",
                                [](QDialog* hub) {
                                    support::child<QTabWidget>(hub, "Pages")->setCurrentIndex(1);
                                    support::clickButton(hub, "ChangeProjectDetails");
                                    support::clickButton(hub, "Quit");
                                }},
                               {"EDITPROJ", [](QDialog* details) {
                                    support::typeInto(details, "ProjTitle", "SOUTH RIG");
                                    support::clickButton(details, "Save");
                                }}});
    EXPECT_EQ(start(third), 0);
    EXPECT_EQ(caption, "Tarvik Project:RIG7       Name:NORTH RIG");
    EXPECT_TRUE(markerHeld);
    EXPECT_TRUE(aboutShown);
    EXPECT_EQ(retitled, "Tarvik Project:RIG7       Name:SOUTH RIG");
    EXPECT_EQ(world.messages.unused(), 0u);

    // Fourth start: the warning stays off, and the new title came from the data set.
    world.messages.answer(platform::Answer::Yes);
    std::vector<Visit> fourth = logIn();
    fourth.push_back(mainMenu({}));
    EXPECT_EQ(start(fourth), 0);
    EXPECT_EQ(caption, "Tarvik Project:RIG7       Name:SOUTH RIG");

    // Fifth start: the firm's first customer and supplier from the main menu's lists, and a
    // product from Other Utilities' catalogue; then a first back-up of the young data set, restored
    // elsewhere.
    world.messages.answer(platform::Answer::Yes);  // quit the system
    std::vector<Visit> fifth = logIn();
    fifth.insert(fifth.end(), {mainMenu([](QDialog* menu) {
                                   support::clickButton(menu, "Customers");
                                   support::clickButton(menu, "Suppliers");
                                   support::clickButton(menu, "OtherUtilities");
                               }),
                               pressing("CUSTOMERS", {"Add", "Quit"}),
                               {"ADDCUSTOMER",
                                [](QDialog* add) {
                                    support::typeInto(add, "NameRef", "NORTHCO");
                                    support::typeInto(add, "CUSTNAME", "North Drilling");
                                    support::child<QPlainTextEdit>(add, "InvAddress")->setPlainText("2 Harbour Road");
                                    support::clickButton(add, "Save");
                                }},
                               pressing("SUPPLIERS", {"Add", "Quit"}),
                               {"ADDSUPPLIER",
                                [](QDialog* add) {
                                    support::typeInto(add, "NameRef", "PUMPS");
                                    support::typeInto(add, "SUPPNAME", "Pump Supplies");
                                    support::child<QPlainTextEdit>(add, "InvAddress")->setPlainText("7 Mill Lane");
                                    support::clickButton(add, "Save");
                                }},
                               {"OTHUTILS",
                                [](QDialog* hub) {
                                    support::child<QTabWidget>(hub, "Pages")->setCurrentIndex(0);
                                    support::clickButton(hub, "CatalogueProducts");
                                    support::clickButton(hub, "Quit");
                                }},
                               pressing("CATALOGUEPRODUCTS", {"AddProduct", "Quit"}),
                               {"ADDPRODUCT", [](QDialog* add) {
                                    support::typeInto(add, "Code", "GENERATOR 20KVA");
                                    support::child<QPlainTextEdit>(add, "Descrip")->setPlainText("Generator");
                                    support::child<QCheckBox>(add, "SENDABLE")->setChecked(true);
                                    support::clickButton(add, "Save");
                                }}});
    EXPECT_EQ(start(fifth), 0);
    store::Table products = store::Table::open(dataFolder(), "TVKPROD");
    products.top();
    ASSERT_FALSE(products.eof());
    EXPECT_EQ(products.text("CODE").trimmed() + " " + products.text("DESCRIP"), "GENERATOR 20KVA Generator");
    EXPECT_TRUE(products.logical("SENDABLE"));
    EXPECT_EQ(store::Table::open(dataFolder(), "TVKSUPP").recordCount(), 1);
    EXPECT_EQ(world.messages.unused(), 0u);
    backUpAndRestore("backups/", "elsewhere/RIG7/");
    EXPECT_EQ(world.messages.unused(), 0u);

    // Sixth start: a new customer, then a quotation for it from the Quotations button (the
    // currency kept in the reference data already).
    store::Table::open(dataFolder(), "TVKCURR").append({{"CODE", "GBP"}, {"DESCRIP", "Pound Sterling"}});
    world.messages.answer(platform::Answer::No);  // not a copy
    world.messages.answer(platform::Answer::Yes);  // quit the system
    QString current;
    int saleItems = -1;
    std::vector<Visit> sixth = logIn();
    sixth.insert(sixth.end(),
                 {mainMenu([](QDialog* menu) {
                      support::clickButton(menu, "Customers");
                      support::clickButton(menu, "Quotations");
                  }),
                  pressing("CUSTOMERS", {"Add", "Quit"}),
                  {"ADDCUSTOMER",
                   [](QDialog* add) {
                       support::typeInto(add, "NameRef", "ACME");
                       support::child<QPlainTextEdit>(add, "InvAddress")->setPlainText("1 Quay Street");
                       support::clickButton(add, "Save");
                   }},
                  {"QUOTATIONS",
                   [&](QDialog* list) {
                       support::clickButton(list, "AddQuote");
                       current = static_cast<quotations::QUOTATIONS*>(list)->currentNumber();
                       saleItems =
                           static_cast<quotations::QUOTATIONS*>(list)->saleLines()->grid()->gridModel()->rowCount();
                       support::clickButton(list, "Quit");
                   }},
                  {"ADDQUOTE",
                   [](QDialog* add) {
                       auto* form = static_cast<quotations::ADDQUOTE*>(add);
                       support::typeInto(add, "Customer", "ACME");
                       form->header().companyLeft();
                       support::typeInto(add, "Contact", "BOB");
                       support::typeInto(add, "CustRef", "PO 1");
                       support::clickButton(add, "Save");
                   }},
                  {"ADDQUOTESALEITEM", [](QDialog* add) {
                       support::child<QPlainTextEdit>(add, "Descrip")->setPlainText("Pressure gauge");
                       support::typeInto(add, "UnitCost", "120.00");
                       support::clickButton(add, "Save");
                   }}});
    EXPECT_EQ(start(sixth), 0);
    EXPECT_EQ(current, "00000001");
    EXPECT_EQ(saleItems, 1);
    store::Table quotes = store::Table::open(dataFolder(), "TVKQUOT");
    quotes.top();
    EXPECT_EQ(quotes.text("CUSTOMER").trimmed(), "ACME");
    EXPECT_EQ(quotes.text("CURRENCY"), "GBP");
    EXPECT_EQ(quotes.text("RAISEDBY").trimmed(), "ADMIN");
    EXPECT_EQ(world.messages.unused(), 0u);

    // Seventh start: the quotation copied into a job from the Jobs button, its item taken.
    world.messages.answer(platform::Answer::Yes);  // copy a quotation
    world.messages.answer(platform::Answer::Yes);  // quit the system
    QString job;
    std::vector<Visit> seventh = logIn();
    seventh.insert(seventh.end(), {mainMenu([](QDialog* menu) { support::clickButton(menu, "Jobs"); }),
                                   {"JOBLIST",
                                    [&](QDialog* list) {
                                        support::clickButton(list, "AddJob");
                                        job = static_cast<jobs::JOBLIST*>(list)->currentNumber();
                                        support::clickButton(list, "Quit");
                                    }},
                                   {"COPYQUOTETOJOB",
                                    [](QDialog* copy) {
                                        support::typeInto(copy, "Code", "1");
                                        static_cast<jobs::COPYQUOTETOJOB*>(copy)->copyFromLeft();
                                        support::clickButton(copy, "Save");
                                    }},
                                   pressing("SELQUOTEITEMS", {"Continue"})});
    EXPECT_EQ(start(seventh), 0);
    EXPECT_EQ(job, "00000001");
    store::Table jobLines = store::Table::open(dataFolder(), "TVKJSDT");
    jobLines.top();
    ASSERT_FALSE(jobLines.eof());
    EXPECT_EQ(jobLines.text("JOBNO"), "00000001");
    EXPECT_EQ(jobLines.text("ITEMTYPE") + jobLines.text("ITEMNO"), "ASA001");
    EXPECT_EQ(jobLines.text("DESCRIP"), "Pressure gauge");
    EXPECT_EQ(jobLines.number("TOTALCOST"), store::Decimal(120));
    EXPECT_EQ(world.messages.unused(), 0u);

    // Eighth start: the job's sale line is raised to 2 and a hired generator added in the job
    // register. From its Despatch Notes button a first note sends one gauge and both generators,
    // line by line, and a second takes the remaining gauge; the register's pictures show the job
    // part delivered, then delivered. From its Rental Return Notes button a return note takes the
    // hired generators back, and the Rental Returns register shows it.
    world.messages.answer(platform::Answer::No);  // the first note's lines one by one
    world.messages.answer(platform::Answer::Yes);  // the second takes what remains
    world.messages.answer(platform::Answer::Yes);  // the return takes what is still out
    world.messages.answer(platform::Answer::Yes);  // quit the system
    QStringList pictures;
    const auto lookAtPicture = [&](QDialog* list) {
        Grid* jobs = static_cast<jobs::JOBLIST*>(list)->grid();
        pictures << support::cell(jobs, 0, jobs->model()->columnCount() - 1);
        support::grabPng(list, QDir::tempPath() + "/tarvik-main-road", "JOBLIST-" + pictures.last());
    };
    const auto serving = [](const char* jobItem, const char* quantity) {
        return [jobItem, quantity](QDialog* add) {
            support::typeInto(add, "JobItemNo", jobItem);
            static_cast<LineForm*>(add)->part<LinkPart>()->itemLeft(*static_cast<LineForm*>(add));
            if (quantity)
                support::typeInto(add, "Qty", quantity);
            support::clickButton(add, "Save");
        };
    };
    QString returned;
    QString returnNote;
    std::vector<Visit> eighth = logIn();
    eighth.insert(eighth.end(), {mainMenu([&](QDialog* menu) {
                                     support::clickButton(menu, "Jobs");
                                     support::clickButton(menu, "Jobs");
                                     support::clickButton(menu, "RentalReturns");
                                 }),
                                 pressing("JOBLIST", {"EditSale", "AddRental", "Quit"}),
                                 {"EDITJOBSALEITEM",
                                  [](QDialog* edit) {
                                      support::typeInto(edit, "Qty", "2");
                                      support::clickButton(edit, "Continue");
                                  }},
                                 {"ADDJOBRENTITEM",
                                  [](QDialog* add) {
                                      support::typeInto(add, "PRODUCTNO", "GENERATOR 20KVA");
                                      static_cast<LineForm*>(add)->productLeft();
                                      support::typeInto(add, "Qty", "2");
                                      support::clickButton(add, "Save");
                                  }},
                                 {"JOBLIST",
                                  [&](QDialog* list) {
                                      support::clickButton(list, "DespatchNotes");
                                      lookAtPicture(list);
                                      support::clickButton(list, "DespatchNotes");
                                      lookAtPicture(list);
                                      support::clickButton(list, "RentalReturnNotes");
                                      support::clickButton(list, "Quit");
                                  }},
                                 pressing("JOBDESPATCHES", {"AddDespatch", "AddSale", "AddRental", "Quit"}),
                                 pressing("CREATEDESPATCH", {"Save"}),
                                 {"ADDDESPATCHSALEITEM", serving("1", "1")},
                                 {"ADDDESPATCHRENTITEM", serving("1", nullptr)},
                                 pressing("JOBDESPATCHES", {"AddDespatch", "Quit"}),
                                 pressing("CREATEDESPATCH", {"Save"}),
                                 {"JOBRENTALRETURNS",
                                  [&](QDialog* list) {
                                      support::clickButton(list, "AddReturn");
                                      returned = support::cell(
                                          static_cast<despatch::JOBRENTALRETURNS*>(list)->rentalLines()->grid(), 0, 3);
                                      support::clickButton(list, "Quit");
                                  }},
                                 pressing("CREATERENTALRETURN", {"Save"}),
                                 {"RENTALRETURNS", [&](QDialog* list) {
                                      returnNote = static_cast<despatch::RENTALRETURNS*>(list)->currentNumber();
                                      support::clickButton(list, "Quit");
                                  }}});
    EXPECT_EQ(start(eighth), 0);
    EXPECT_EQ(pictures, (QStringList{"IMAGE1", "IMAGE2"})) << "part delivered, then delivered";
    EXPECT_EQ(returned, "2.00") << "the generators still out";
    EXPECT_EQ(returnNote, "00000001");
    store::Table counted = store::Table::open(dataFolder(), "TVKJSDT");
    counted.setOrder("TVKJSDT1");
    const struct {
        const char* line;
        int delivered;
        int returned;
    } counters[] = {{"00000001ASA001", 2, 0}, {"00000001BRE001", 2, 2}};  // sold goods do not come back
    for (const auto& line : counters) {
        ASSERT_TRUE(counted.seek(line.line)) << line.line;
        EXPECT_EQ(counted.number("DELIVERED"), store::Decimal(line.delivered)) << line.line;
        EXPECT_EQ(counted.number("RETURNED"), store::Decimal(line.returned)) << line.line;
    }
    store::Table notes = store::Table::open(dataFolder(), "TVKDESP");
    EXPECT_EQ(notes.recordCount(), 2);
    EXPECT_EQ(world.messages.unused(), 0u);

    jobToPurchaseOrder();
    purchaseOrderToReceipt();
    jobToInvoices();
    jobToDespatchNote();
    receivedAssetOnDespatchNote();
    invoicesToAccounts();

    // Last: the whole road backed up and restored into a new folder gives the same rows.
    backUpAndRestore("backups/at-the-end/", "restored/RIG7/");
    EXPECT_EQ(store::Table::open(elsewhere("restored/RIG7/"), "TVKINV").recordCount(), 2);
    EXPECT_EQ(world.messages.unused(), 0u);
}

// Job -> purchase order: the QA narrative kept in Other Utilities; then, from the job register's
// Purchase Orders button, an order for the job with its QA tick, and an item serving the job's
// sale line; the Purchase Orders button shows it.
void MainRoad::jobToPurchaseOrder()
{
    store::Table::open(dataFolder(), "TVKCONT")
        .append({{"CTYPE", "SU"}, {"REFNO", "PUMPS"}, {"CODE", "BOB"}, {"TELNO", "01224 111"}});
    world.messages.answer(platform::Answer::Yes);  // quit the system
    QString ordered;
    int items = -1;
    std::vector<Visit> start9 = logIn();
    start9.insert(
        start9.end(),
        {mainMenu([](QDialog* menu) {
             support::clickButton(menu, "OtherUtilities");
             support::clickButton(menu, "Jobs");
             support::clickButton(menu, "PurchaseOrders");
         }),
         {"OTHUTILS",
          [](QDialog* hub) {
              support::child<QTabWidget>(hub, "Pages")->setCurrentIndex(1);
              support::clickButton(hub, "DefaultOrderNarratives");
              support::clickButton(hub, "Quit");
          }},
         {"DEFAULTORDERNARRATIVES",
          [](QDialog* narratives) {
              support::child<QPlainTextEdit>(narratives, "QANotes")->setPlainText("  QA certificate to ISO 9001\n\n");
              support::clickButton(narratives, "Save");
          }},
         pressing("JOBLIST", {"PurchaseOrders", "Quit"}),
         pressing("JOBPURCHASEORDERS", {"AddOrder", "AddPurchase", "Quit"}),
         {"ADDORDER",
          [](QDialog* add) {
              auto* form = static_cast<purchasing::ADDORDER*>(add);
              support::typeInto(add, "Supplier", "PUMPS");
              form->header().companyLeft();
              support::typeInto(add, "Contact", "BOB");
              form->header().contactLeft();
              support::typeInto(add, "SuppRef", "Q-7");
              support::clickButton(add, "QACERT");
              support::clickButton(add, "Save");
          }},
         {"ADDPURCHASE",
          [](QDialog* add) {
              support::clickButton(add, "SalesItems");
              support::typeInto(add, "UnitCost", "80.00");
              support::clickButton(add, "Save");
          }},
         pressing("SELJOBITEM", {"Select"}),
         {"ORDERS", [&](QDialog* list) {
              ordered = static_cast<purchasing::ORDERS*>(list)->currentNumber();
              items = static_cast<purchasing::ORDERS*>(list)->saleLines()->grid()->gridModel()->rowCount();
              support::clickButton(list, "Quit");
          }}});
    EXPECT_EQ(start(start9), 0);
    EXPECT_EQ(ordered, "00000001");
    EXPECT_EQ(items, 1);
    store::Table orders = store::Table::open(dataFolder(), "TVKORDR");
    orders.top();
    ASSERT_FALSE(orders.eof());
    EXPECT_EQ(orders.text("JOBNO"), "00000001");
    EXPECT_EQ(orders.text("CUSTOMER").trimmed(), "ACME") << "the job's customer";
    EXPECT_EQ(orders.text("SUPPLIER").trimmed(), "PUMPS");
    EXPECT_EQ(orders.text("RAISEDBY").trimmed(), "ADMIN");
    EXPECT_TRUE(orders.logical("QACERT"));
    EXPECT_EQ(orders.text("COMMENTS"), "QA certificate to ISO 9001\r\n");
    store::Table orderItems = store::Table::open(dataFolder(), "TVKODT");
    orderItems.top();
    ASSERT_FALSE(orderItems.eof());
    EXPECT_EQ(orderItems.text("ORDERNO") + orderItems.text("ITEMNO"), "00000001001");
    EXPECT_EQ(orderItems.text("JOBITEMNO") + orderItems.text("JOBITEMTYPE"), "001ASA") << "serves the sale line";
    EXPECT_EQ(orderItems.text("DESCRIP"), "Pressure gauge");
    EXPECT_EQ(orderItems.number("TOTALCOST"), store::Decimal(80));
    EXPECT_EQ(world.messages.unused(), 0u);
}

// Despatch and return -> invoices: the hired generators' day rate set in the job register; from its
// Invoices button a sales invoice takes the two gauges delivered and raises INVOICED, and a rental
// invoice, which the form now proposes, charges the two generators by the day from their despatch
// to their return; the Sales Invoices button lists both.
void MainRoad::jobToInvoices()
{
    store::Table::open(dataFolder(), "TVKPM")
        .append({{"DESIGNATOR", "V"}, {"CODE", "S"}, {"DESCRIP", "Standard"}, {"PARAMCURR1", store::Decimal(20)}});
    world.messages.answer(platform::Answer::Yes);  // take the remaining items: the sales invoice
    world.messages.answer(platform::Answer::Yes);  // and the rental invoice
    world.messages.answer(platform::Answer::Yes);  // quit the system
    QString proposed;
    int listed = -1;
    int registered = -1;
    const auto raise = [](const QString& type) {
        return Visit{"ADDINVOICE", [type](QDialog* add) {
                         QComboBox* band = support::child<QComboBox>(add, "VatBand");
                         if (band->currentText().trimmed().isEmpty())
                             showVatBand(band, "S");
                         EXPECT_EQ(support::child<QComboBox>(add, "InvType")->currentText(), type);
                         support::clickButton(add, "Save");
                     }};
    };
    std::vector<Visit> start10 = logIn();
    start10.insert(start10.end(),
                   {mainMenu([](QDialog* menu) {
                        support::clickButton(menu, "Jobs");
                        support::clickButton(menu, "SalesInvoices");
                    }),
                    pressing("JOBLIST", {"EditRental", "Invoices", "Quit"}),
                    {"EDITJOBRENTITEM",
                     [](QDialog* edit) {
                         support::typeInto(edit, "UnitCost", "25.00");
                         support::clickButton(edit, "Continue");
                     }},
                    {"JOBINVOICES",
                     [&](QDialog* list) {
                         support::clickButton(list, "AddInvoice");
                         support::clickButton(list, "AddInvoice");
                         listed = static_cast<invoicing::JOBINVOICES*>(list)->grid()->gridModel()->rowCount();
                         support::clickButton(list, "Quit");
                     }},
                    raise("Sales"),
                    raise("Rental"),
                    {"INVOICELIST", [&](QDialog* list) {
                         registered = static_cast<invoicing::INVOICELIST*>(list)->grid()->gridModel()->rowCount();
                         support::clickButton(list, "Quit");
                     }}});
    EXPECT_EQ(start(start10), 0);
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(registered, 2);
    const QString day = world.clock.date.toString("dd/MM/yyyy");
    QStringList lines;
    store::Table invoiceLines = store::Table::open(dataFolder(), "TVKINDT");
    invoiceLines.setOrder("TVKINDT1");
    invoiceLines.forEach([&](const store::Row& line) {
        lines << QStringList{line.text("INVOICENO"),
                             line.text("ITEMTYPE") + line.text("JOBITEMNO"),
                             line.number("QTY").toString(0),
                             line.number("TOTALCOST").toString(2),
                             line.date("STARTDT").toString("dd/MM/yyyy"),
                             line.date("ENDDT").toString("dd/MM/yyyy")}
                     .join(" ")
                     .trimmed();
        return true;
    });
    EXPECT_EQ(lines, (QStringList{"00000001 ASA001 2 240.00", "00000002 BRE001 2 50.00 " + day + " " + day}))
        << "one day out, at 25.00 a day for each of the two";
    store::Table invoices = store::Table::open(dataFolder(), "TVKINV");
    invoices.setOrder("TVKINV1");
    ASSERT_TRUE(invoices.seek("00000001"));
    EXPECT_EQ(invoices.text("INVTYPE") + " " + invoices.number("TOTALCOST").toString(2), "ASA 288.00");
    ASSERT_TRUE(invoices.seek("00000002"));
    EXPECT_EQ(invoices.text("INVTYPE") + " " + invoices.number("TOTALCOST").toString(2), "BRE 60.00");
    store::Table jobLines = store::Table::open(dataFolder(), "TVKJSDT");
    jobLines.setOrder("TVKJSDT1");
    ASSERT_TRUE(jobLines.seek("00000001ASA001"));
    EXPECT_EQ(jobLines.number("INVOICED"), store::Decimal(2));
    ASSERT_TRUE(jobLines.seek("00000001BRE001"));
    EXPECT_EQ(jobLines.number("INVOICED"), store::Decimal(0)) << "hire never moves INVOICED";
    EXPECT_EQ(world.messages.unused(), 0u);
}

// Invoices -> the accounts package. The package's files (the customer's and the supplier's
// accounts, no transactions yet) stand in a folder of their own; the nominal codes and the VAT
// band's tax code are kept in the reference data. On Other Utilities' Sage page the two folders are
// chosen, the export built and reviewed, and its CSV written. By now every button of the main menu
// and of Other Utilities, and each of the job register's document buttons, opens a form.
void MainRoad::invoicesToAccounts()
{
    const QString package = elsewhere("sage/");
    const QString exports = elsewhere("exports/");
    QDir().mkpath(package);
    QDir().mkpath(exports);
    const auto write = [](const QString& file, const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
        out.write(bytes);
    };
    write(package + "SALES.DTA", accountstest::accountFile(m.SAGEVERSION, {{"ACME", "Acme Drilling"}}));
    write(package + "PURCHASE.DTA", accountstest::accountFile(m.SAGEVERSION, {{"PUMPS", "Pump Supplies"}}));
    write(package + "HEADER.DTA", {});
    {
        store::Table parameters = store::Table::open(dataFolder(), "TVKPM");
        parameters.append({{"DESIGNATOR", "N"}, {"CODE", "S1"}, {"DESCRIP", "Sales"}, {"PARAMTEXT1", "4000"}});
        parameters.append({{"DESIGNATOR", "N"}, {"CODE", "R1"}, {"DESCRIP", "Rentals"}, {"PARAMTEXT1", "4100"}});
        parameters.setOrder("TVKPM");
        ASSERT_TRUE(parameters.seek("VS"));
        parameters.put("MAPPEDTO", "T1");
        store::Table customers = store::Table::open(dataFolder(), "TVKCUST");
        customers.setOrder("TVKCUST1");
        ASSERT_TRUE(customers.seek("ACME"));
        customers.gather({{"SALENOM", "S1"}, {"RENTNOM", "R1"}});
    }

    accountstest::RecordedProgress shown;
    const accounts::ProgressOverride quietly(shown);
    world.files.answer(package);
    world.files.answer(exports);
    world.messages.answer(platform::Answer::Ok);  // "Export Completed to :"
    world.messages.answer(platform::Answer::Yes);  // quit the system
    QStringList disabled;
    const auto disabledButtons = [&disabled](QWidget* form) {
        for (QPushButton* button : form->findChildren<QPushButton*>())
            if (!button->isEnabled())
                disabled << form->objectName() + "." + button->objectName();
    };
    QStringList reviewed;
    QStringList documentLists;
    const auto documentList = [&documentLists](const QString& form) {
        return Visit{form, [&documentLists, form](QDialog* list) {
                         documentLists << form;
                         support::clickButton(list, "Quit");
                     }};
    };
    std::vector<Visit> visits = logIn();
    visits.insert(visits.end(),
                  {mainMenu([&](QDialog* menu) {
                       disabledButtons(menu);
                       support::clickButton(menu, "OtherUtilities");
                       support::clickButton(menu, "Jobs");
                   }),
                   {"OTHUTILS",
                    [&](QDialog* dialog) {
                        auto* hub = static_cast<utilities::OTHUTILS*>(dialog);
                        hub->pages()->setCurrentIndex(utilities::OTHUTILS::SageAccounts);
                        support::clickButton(hub, "SageLocation");
                        support::clickButton(hub, "ExportLocation");
                        disabledButtons(hub);
                        support::clickButton(hub, "ExportInvoices");
                        support::clickButton(hub, "Quit");
                    }},
                   pressing("SAGELOC", {"GetFolder", "Save"}),
                   pressing("EXPTLOC", {"GetFolder", "Save"}),
                   {"REVWEXPT",
                    [&](QDialog* review) {
                        const QTableView* grid = static_cast<accounts::REVWEXPT*>(review)->grid();
                        for (int row = 0; row < grid->model()->rowCount(); ++row)
                            reviewed << QStringList{support::cell(grid, row, 0), support::cell(grid, row, 1),
                                                    support::cell(grid, row, 2), support::cell(grid, row, 3)}
                                            .join(" ");
                        support::clickButton(review, "ExportToSage");
                    }},
                   {"JOBLIST",
                    [&](QDialog* dialog) {
                        auto* list = static_cast<jobs::JOBLIST*>(dialog);
                        for (const jobs::JobDocumentKind& kind : jobs::jobDocumentKinds()) {
                            EXPECT_TRUE(list->documentButton(kind.button)->isEnabled()) << kind.button.toStdString();
                            support::clickButton(list, kind.button);
                        }
                        support::clickButton(list, "Quit");
                    }},
                   documentList("JOBPURCHASEORDERS"),
                   documentList("JOBDESPATCHES"),
                   documentList("JOBRENTALRETURNS"),
                   documentList("JOBINVOICES")});
    EXPECT_EQ(start(visits), 0);
    EXPECT_EQ(disabled, QStringList{}) << "a button without its form";
    EXPECT_EQ(documentLists, (QStringList{"JOBPURCHASEORDERS", "JOBDESPATCHES", "JOBRENTALRETURNS", "JOBINVOICES"}));
    EXPECT_EQ(reviewed, (QStringList{"OK SI ACME 00000001", "OK SI ACME 00000002"}));
    QFile csv(exports + "tarvik" + world.clock.date.toString("yyyyMMdd") + ".csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray day = world.clock.date.toString("dd/MM/yyyy").toLatin1();
    EXPECT_EQ(csv.readAll(), "\"SI\",\"ACME\",\"4000\",\"\"," + day
                                 + ",\"00000001\",\"PO 1\",240.00,\"T1\",48.00,1.0000\r\n"
                                   "\"SI\",\"ACME\",\"4100\",\"\","
                                 + day + ",\"00000002\",\"PO 1\",50.00,\"T1\",10.00,1.0000\r\n");
    EXPECT_EQ(world.messages.unused(), 0u);
}

// From Other Utilities, a back-up into its own folder; restored into a new folder, the archive
// gives the same rows.
void MainRoad::backUpAndRestore(const QString& into, const QString& restoreInto)
{
    const QString backUps = elsewhere(into);
    QDir().mkpath(backUps);
    world.messages.answer(platform::Answer::Yes);  // "Confirm"
    world.messages.answer(platform::Answer::Yes);  // "Quit System"
    world.files.answer(backUps);
    std::vector<Visit> visits = logIn();
    visits.insert(visits.end(), {mainMenu([](QDialog* menu) { support::clickButton(menu, "OtherUtilities"); }),
                                 {"OTHUTILS",
                                  [](QDialog* hub) {
                                      support::child<QTabWidget>(hub, "Pages")->setCurrentIndex(2);
                                      support::clickButton(hub, "BackUpData");
                                      support::clickButton(hub, "Quit");
                                  }},
                                 pressing("BACKUP", {"ChooseFolder", "BackUpData", "Quit"})});
    EXPECT_EQ(start(visits), 0);
    const QString archive = backUps + "RIG7(Tarvik).ZIP";
    ASSERT_TRUE(QFileInfo::exists(archive));

    const QString restoredFolder = elsewhere(restoreInto);
    utilities::ArchiveProgress quiet;
    const utilities::RestoreResult restored = utilities::restoreDataSet(archive, restoredFolder, "1.19", quiet);
    ASSERT_EQ(restored.outcome, utilities::RestoreOutcome::Restored) << restored.details.toStdString();
    const auto rows = [](const QString& folder) {
        std::vector<store::Values> all;
        const store::Database database = store::Database::open(folder);
        for (const QString& name : database.tables()) {
            store::Table table = store::Table::open(folder, name);
            table.forEach([&](const store::Row&) {
                store::Values row = table.scatter();
                row["table"] = name;
                // The day of the back-up is recorded once the archive is made, so only the data set has it.
                if (name == "TVKPM" && row.value("DESIGNATOR") == store::Value("0")
                    && row.value("CODE") == store::Value("BK"))
                    row.remove("DESCRIP");
                all.push_back(row);
                return true;
            });
        }
        return all;
    };
    const std::vector<store::Values> original = rows(dataFolder());
    EXPECT_TRUE(rows(restoredFolder) == original);
    EXPECT_TRUE(std::any_of(original.begin(), original.end(), [](const store::Values& row) {
        return row.value("table") == store::Value("TVKCUST")
               && row.value("CUSTNAME").text().trimmed() == "NORTH DRILLING";
    }));
}

// Job -> despatch note -> its PDF, after the invoices: the PDF printer chosen in Other Utilities;
// the job's sale line raised to 3 in the job register, whose Despatch Notes button opens the job's
// list; a note raised there takes the one item left and raises DELIVERED; the note printed to PDF.
void MainRoad::jobToDespatchNote()
{
    report::setLayoutFolder(TARVIK_SOURCE_DIR "/layouts");
    world.printers.answer(PdfFilePrinter);
    world.messages.answer(platform::Answer::Yes);  // take the remaining items
    world.messages.answer(platform::Answer::Ok);  // where the PDF went
    world.messages.answer(platform::Answer::Yes);  // quit the system
    QString raised;
    QStringList taken;
    std::vector<Visit> start11 = logIn();
    start11.insert(start11.end(), {mainMenu([](QDialog* menu) {
                                       support::clickButton(menu, "OtherUtilities");
                                       support::clickButton(menu, "Jobs");
                                   }),
                                   pressing("OTHUTILS", {"SelectPdfPrinter", "Quit"}),
                                   pressing("JOBLIST", {"EditSale", "DespatchNotes", "Quit"}),
                                   {"EDITJOBSALEITEM",
                                    [](QDialog* edit) {
                                        support::typeInto(edit, "Qty", "3");
                                        support::clickButton(edit, "Continue");
                                    }},
                                   {"JOBDESPATCHES",
                                    [&](QDialog* list) {
                                        support::clickButton(list, "AddDespatch");
                                        auto* despatches = static_cast<despatch::JOBDESPATCHES*>(list);
                                        raised = despatches->currentNumber();
                                        for (int row = 0; row < despatches->saleLines()->grid()->model()->rowCount();
                                             ++row)
                                            taken << support::cell(despatches->saleLines()->grid(), row, 3);
                                        support::clickButton(list, "PDFDespatch");
                                        support::clickButton(list, "Quit");
                                    }},
                                   pressing("CREATEDESPATCH", {"Save"})});
    EXPECT_EQ(start(start11), 0);
    report::setLayoutFolder({});
    EXPECT_EQ(raised, "00000003");
    EXPECT_EQ(taken, QStringList{"1.00"}) << "the one item left";
    store::Table jobLines = store::Table::open(dataFolder(), "TVKJSDT");
    jobLines.setOrder("TVKJSDT1");
    ASSERT_TRUE(jobLines.seek("00000001ASA001"));
    EXPECT_EQ(jobLines.number("DELIVERED"), store::Decimal(3));
    const QString pdf = QDir(dataFolder()).filePath("AcrobatFiles/DESPATCHNOTE-00000003.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    const QString text = support::pdfText(pdf);
    EXPECT_TRUE(text.contains("DESPATCH NOTE")) << text.toStdString();
    EXPECT_TRUE(text.contains("Pressure gauge"));
    EXPECT_EQ(world.messages.unused(), 0u);
}

// Purchase order -> goods receipt: from the main menu's Receipts, a note for the job's order that
// takes its remaining item; the product and one of the firm's own serial numbers put on the
// received item seed an asset, owned by the job's customer since the item serves the sale line,
// and received on the note.
void MainRoad::purchaseOrderToReceipt()
{
    store::Table::open(dataFolder(), "TVKPROD")
        .append({{"CODE", "GAUGE"}, {"DESCRIP", "Pressure gauge"}, {"SENDABLE", true}});
    world.messages.answer(platform::Answer::Yes);  // take the remaining items
    world.messages.answer(platform::Answer::Yes);  // add SN100 as an asset
    world.messages.answer(platform::Answer::Yes);  // quit the system
    QString note;
    int items = -1;
    std::vector<Visit> start10 = logIn();
    start10.insert(start10.end(),
                   {mainMenu([](QDialog* menu) { support::clickButton(menu, "Receipts"); }),
                    {"RECEIPTS",
                     [&](QDialog* list) {
                         support::clickButton(list, "AddReceipt");
                         support::clickButton(list, "EditReceiptItem");
                         note = static_cast<purchasing::RECEIPTS*>(list)->currentNumber();
                         items = static_cast<purchasing::RECEIPTS*>(list)->saleLines()->grid()->gridModel()->rowCount();
                         support::clickButton(list, "Quit");
                     }},
                    {"ADDRECEIPT",
                     [](QDialog* add) {
                         support::typeInto(add, "OrderNo", "1");
                         static_cast<purchasing::ADDRECEIPT*>(add)->orderLeft();
                         support::clickButton(add, "Save");
                     }},
                    {"EDITRECEIPTITEM", [](QDialog* edit) {
                         support::typeInto(edit, "PRODUCTNO", "GAUGE");
                         static_cast<LineForm*>(edit)->productLeft();
                         support::child<QPlainTextEdit>(edit, "SerialNos")->setPlainText("SN100");
                         support::clickButton(edit, "Save");
                     }}});
    EXPECT_EQ(start(start10), 0);
    EXPECT_EQ(note, "00000001");
    EXPECT_EQ(items, 1);
    EXPECT_EQ(world.messages.unused(), 0u);

    store::Table orderItems = store::Table::open(dataFolder(), "TVKODT");
    orderItems.top();
    ASSERT_FALSE(orderItems.eof());
    EXPECT_EQ(orderItems.number("RECEIVED"), orderItems.number("QTY")) << "all of it received";
    store::Table assets = store::Table::open(dataFolder(), "TVKASST");
    assets.setOrder("TVKASST2");
    ASSERT_TRUE(assets.seek(QString("SN100").leftJustified(15)));
    EXPECT_EQ(assets.text("PRODUCTNO").trimmed(), "GAUGE");
    const QString asset = assets.text("CODE");
    store::Table periods = store::Table::open(dataFolder(), "TVKASOW");
    QStringList held;
    periods.forEach([&](const store::Row& period) {
        if (period.text("ASSETNO") == asset)
            held << period.text("OWNER").trimmed() + " " + period.text("LOCATION").trimmed();
        return true;
    });
    EXPECT_EQ(held, QStringList{"ACME Received on No. : 00000001"});
}

// The received asset -> the job's despatch note: made ready to go in the asset register, as
// another workstation would mark it, it is offered to the despatch line that names its product by
// the line's Select Assets from the job's customer, and goes into the line's serial numbers.
void MainRoad::receivedAssetOnDespatchNote()
{
    {
        store::Table periods = store::Table::open(dataFolder(), "TVKASOW");
        periods.top();
        ASSERT_FALSE(periods.eof());
        periods.put("RTG", true);
    }
    world.messages.answer(platform::Answer::Yes);  // quit the system
    std::vector<Visit> start12 = logIn();
    start12.insert(start12.end(), {mainMenu([](QDialog* menu) { support::clickButton(menu, "Jobs"); }),
                                   pressing("JOBLIST", {"DespatchNotes", "Quit"}),
                                   pressing("JOBDESPATCHES", {"EditSale", "Quit"}),
                                   {"EDITDESPATCHSALEITEM",
                                    [](QDialog* edit) {
                                        support::typeInto(edit, "PRODUCTNO", "GAUGE");
                                        static_cast<LineForm*>(edit)->productLeft();
                                        support::clickButton(edit, "SelectCustomerAssets");
                                        support::clickButton(edit, "Continue");
                                    }},
                                   pressing("SELASSET", {"Select"})});
    EXPECT_EQ(start(start12), 0);
    store::Table lines = store::Table::open(dataFolder(), "TVKDDT");
    lines.setOrder("TVKDDT1");
    ASSERT_TRUE(lines.seek("00000003ASA001"));
    EXPECT_EQ(lines.text("SERIALNOS"), QString("SN100").leftJustified(15) + "\r\n");
    EXPECT_EQ(world.messages.unused(), 0u);
}

}  // namespace
