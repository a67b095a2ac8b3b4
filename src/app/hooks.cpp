/*
 * Connects the subsystems' forms to the hook tables through which the shell, jobs, utilities and
 * datasets code open them. Installing opens no form: a lambda builds its form when the hook is
 * called. The tables are shared, so installing again, or assigning a hook later, replaces what was
 * there. It has to run before the program starts using the hooks, as main does.
 */
#include "app/hooks.h"

#include "assets/assetregister.h"
#include "assets/certification.h"
#include "datasets/datalist.h"
#include "datasets/datamake.h"
#include "datasets/editproj.h"
#include "datasets/maketabl.h"
#include "datasets/security.h"
#include "datasets/structur.h"
#include "datasets/systemupdates.h"
#include "despatch/despatches.h"
#include "despatch/returns.h"
#include "invoicing/accounts/accountforms.h"
#include "invoicing/invoices.h"
#include "jobs/jobrules.h"
#include "jobs/jobs.h"
#include "purchasing/narratives.h"
#include "purchasing/orders.h"
#include "purchasing/receipts.h"
#include "quotations/quotations.h"
#include "reference/companies.h"
#include "shell/aboutbox.h"
#include "shell/main_loop.h"
#include "shell/main_menu.h"
#include "shell/main_window.h"
#include "shell/project.h"
#include "shell/startup.h"
#include "utilities/othutils.h"
#include "utilities/restore.h"
#include "utilities/updates.h"
#include "utilities/warnback.h"

void installHooks(MainWindow& window)
{
    // A reference, so the assignments below change the shell's own table and not a copy.
    ShellForms& forms = shellForms();
    // The form is a temporary that lives until exec returns, so each opening starts with a newly
    // constructed form.
    forms.PICKDATA = [] { datasets::PICKDATA().exec(); };
    forms.DATAMAKE = [] { datasets::DATAMAKE().exec(); };
    forms.MAKETABL = [] { datasets::MAKETABL().exec(); };
    forms.SECURITY = [] { datasets::SECURITY().exec(); };
    forms.UPDATE_STRU = &datasets::UPDATE_STRU;
    forms.ABOUTTARVIK = &ABOUTTARVIK::openModal;
    // The window is captured by reference and must outlive the hook; main keeps it alive until
    // runProgram returns.
    forms.MENUMAIN = [&window] { MENUMAIN::run(&window); };
    forms.EDITPROJ = [] { datasets::EDITPROJ().exec(); };
    forms.WARNBACK = [] { utilities::WARNBACK().exec(); };
    // A list hook pairs the opener with its work tables. workTables() is called now, during
    // installation, while the opener runs later. Customers and suppliers share the tables of
    // CompanyList.
    forms.CUSTOMERS = {[] { CUSTOMERS().exec(); }, CompanyList::workTables()};
    forms.SUPPLIERS = {[] { SUPPLIERS().exec(); }, CompanyList::workTables()};
    forms.QUOTATIONS = {[] { quotations::QUOTATIONS().exec(); }, quotations::QUOTATIONS::workTables()};
    forms.JOBLIST = {[] { jobs::JOBLIST().exec(); }, jobs::JOBLIST::workTables()};
    forms.DESPATCHES = {[] { despatch::DESPATCHES().exec(); }, despatch::DESPATCHES::workTables()};
    // The lists opened from a job go into the jobs code's own table and carry no work tables.
    jobs::jobDocumentLists().JOBDESPATCHES = [] { despatch::JOBDESPATCHES().exec(); };
    forms.RENTALRETURNS = {[] { despatch::RENTALRETURNS().exec(); }, despatch::RENTALRETURNS::workTables()};
    jobs::jobDocumentLists().JOBRENTALRETURNS = [] { despatch::JOBRENTALRETURNS().exec(); };
    forms.INVOICELIST = {[] { invoicing::INVOICELIST().exec(); }, invoicing::INVOICELIST::workTables()};
    jobs::jobDocumentLists().JOBINVOICES = [] { invoicing::JOBINVOICES().exec(); };
    forms.ORDERS = {[] { purchasing::ORDERS().exec(); }, purchasing::ORDERS::workTables()};
    jobs::jobDocumentLists().JOBPURCHASEORDERS = [] { purchasing::JOBPURCHASEORDERS().exec(); };
    // These hooks receive the calling widget and pass it on as the dialog's parent.
    utilities::utilityForms().DEFAULTORDERNARRATIVES = [](QWidget* parent) {
        purchasing::DEFAULTORDERNARRATIVES(parent).exec();
    };
    forms.ASSETREGISTER = {[] { assets::ASSETREGISTER().exec(); }, assets::ASSETREGISTER::workTables()};
    forms.RECEIPTS = {[] { purchasing::RECEIPTS().exec(); }, purchasing::RECEIPTS::workTables()};
    purchasing::connectOrders();
    utilities::utilityForms().CCODES = [](QWidget* parent) { assets::CCODES(parent).exec(); };
    utilities::utilityForms().SAGELOC = [](QWidget* parent) { accounts::SAGELOC(parent).exec(); };
    utilities::utilityForms().EXPTLOC = [](QWidget* parent) { accounts::EXPTLOC(parent).exec(); };
    // The hook's signature supplies a parent, but the function takes none, so the lambda drops it.
    utilities::utilityForms().ReadSageCustomers = [](QWidget*) { accounts::ReadSageCustomers(); };
    utilities::utilityForms().ReadSageSuppliers = [](QWidget*) { accounts::ReadSageSuppliers(); };
    utilities::utilityForms().SendSage = &accounts::SendSage;
    // The form is handed the address of the shell's reload function, so it can call back into the
    // shell.
    forms.OTHUTILS = [] { utilities::OTHUTILS(&RELOAD_PROJECT).exec(); };
    // The pair is filled by position: the update location check first, the online update second.
    datasets::updateForms() = {[](QWidget* parent) { utilities::CHECKUPDATELOCATION(parent).exec(); },
                               [](QWidget* parent) { utilities::ONLINEUPDATE(parent).exec(); }};
    // programHandle() is looked up when the release runs, not at installation.
    utilities::setProgramHandleRelease([] { programHandle().release(); });
    forms.UNFINISHEDRESTORE = &utilities::finishUnfinishedRestore;
}
