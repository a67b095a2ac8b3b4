// What every document's header form does, run over the invoice.

#include "datasets/worktables.h"
#include "invoicing/invoiceforms.h"
#include "invoicing/invoices.h"
#include "support/documentsuite.h"

namespace {

// Hands the shared suite what differs for an invoice. Forms come as functions, so each test can
// build its own. The designated initialisers must keep the order in which the struct declares its
// members.
support::DocumentSuiteKind invoiceSuite()
{
    return {
        .name = "Invoices",
        .document = invoicing::invoiceDocument(),
        .makeWorkTables = [] { datasets::makeWorkTables(invoicing::INVOICELIST::workTables()); },
        .openRegister = [] { return std::make_unique<invoicing::INVOICELIST>(); },
        .addForm = [](QWidget* parent) { return std::make_unique<invoicing::ADDINVOICE>(QString(), parent); },
        .editForm = [](QWidget* parent) { return std::make_unique<invoicing::EDITINVOICE>(parent); },
        .checks = {"You Must Complete the 'Customer' for the new Invoice",
                   "You Must Complete the 'Contact' for the new Invoice",
                   "You Must Complete the 'Invoice Type' for the new Invoice",
                   "You Must Complete the 'VAT Band' for the new Invoice"},
        .changedField = "CUSTREF",
        .prepare =
            [](const QString& folder) {
                // Adds a VAT band S at 20 only when the parameter table is empty, so rows already
                // there are neither doubled nor overruled.
                store::Table parameters = store::Table::open(folder, "TVKPM");
                if (parameters.recordCount() == 0)
                    parameters.append({{"DESIGNATOR", "V"}, {"CODE", "S"}, {"PARAMCURR1", store::Decimal(20)}});
            },
        .questionsOnSave = 1,
    };
}

}  // namespace

namespace support {
// One value means each test of the suite runs once, over the invoice. Inside this namespace
// DocumentSuite and suiteName are found without a prefix.
INSTANTIATE_TEST_SUITE_P(Invoices, DocumentSuite, testing::Values(invoiceSuite()), suiteName);
}
