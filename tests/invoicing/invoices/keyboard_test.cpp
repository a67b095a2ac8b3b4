// The keyboard of every invoice form: the Tab chain and the opening focus as the keyboard table has
// them, each form fitting the screen with access keys of its own; a picture of each for a look.

#include "fixture.h"

#include "invoicing/invoiceforms.h"
#include "invoicing/invoiceitems.h"
#include "support/keyboard.h"

using namespace invoicestest;

namespace {

const QString Pictures = QDir::tempPath() + "/tarvik-invoices";

class KeyboardTest : public InvoicesTest {};

// One register serves every form opened on an invoice. It stands on invoice 1 for the sales forms
// and on invoice 2, of type BRE, for the rental ones, and each invoice has a line of its type for
// the edit forms to open.
TEST_F(KeyboardTest, EachFormAsTheTableHasIt)
{
    addJob(7);
    addJobLine(7, "ASA", "001", 2);
    addInvoice(1, {{"JOBNO", documentNumber(7)}});
    addInvoiceLine(1, "ASA", "001", {{"JOBNO", documentNumber(7)}, {"JOBITEMNO", "001"}, {"VATBAND", "S"}});
    addInvoice(2, {{"JOBNO", documentNumber(7)}, {"INVTYPE", "BRE"}});
    addInvoiceLine(2, "BRE", "001",
                   {{"JOBNO", documentNumber(7)},
                    {"JOBITEMNO", "001"},
                    {"VATBAND", "S"},
                    {"STARTDT", QDate(2024, 3, 1)},
                    {"ENDDT", QDate(2024, 3, 5)}});
    invoicing::INVOICELIST list;
    // Puts the shared register on an invoice and hands it over as the form's parent. The redraw
    // matters: goTo alone does not yet do what entering a row does, such as storing the totals.
    const auto on = [&list](int invoice) {
        list.goTo(documentNumber(invoice));
        list.redraw();
        return &list;
    };
    // The table holds openers, not forms, so the register moves to the right invoice just before
    // each form is built.
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> open;
    } forms[] = {
        {"INVOICELIST", [] { return std::make_unique<invoicing::INVOICELIST>(); }},
        {"ADDINVOICE", [&] { return std::make_unique<invoicing::ADDINVOICE>(QString(), on(1)); }},
        {"EDITINVOICE", [&] { return std::make_unique<invoicing::EDITINVOICE>(on(1)); }},
        {"ADDINVOICESALEITEM", [&] { return std::make_unique<invoicing::ADDINVOICESALEITEM>(on(1)); }},
        {"EDITINVOICESALEITEM", [&] { return std::make_unique<invoicing::EDITINVOICESALEITEM>(on(1)); }},
        {"ADDINVOICERENTITEM", [&] { return std::make_unique<invoicing::ADDINVOICERENTITEM>(on(2)); }},
        {"EDITINVOICERENTITEM", [&] { return std::make_unique<invoicing::EDITINVOICERENTITEM>(on(2)); }},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.name);
        // The form dies at the end of each pass, before the next opener moves the register it was
        // opened on.
        std::unique_ptr<QWidget> form = f.open();
        support::expectKeyboard(form.get());
        support::grabPng(form.get(), Pictures, f.name);
    }
}

TEST_F(KeyboardTest, TheJobsListAsTheTableHasIt)
{
    addJob(7);
    addInvoice(1, {{"JOBNO", documentNumber(7)}});
    addInvoiceLine(1, "ASA", "001");
    // The job is chosen here, before the form exists, because the constructor of JOBINVOICES takes
    // none.
    prepareJobList(7);
    invoicing::JOBINVOICES list;
    support::expectKeyboard(&list);
    support::grabPng(&list, Pictures, "JOBINVOICES");
}

}  // namespace
