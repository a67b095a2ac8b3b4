// What every document's header form does, run over the quotation.

#include "datasets/worktables.h"
#include "quotations/quotations.h"
#include "quotations/quoteforms.h"
#include "support/documentsuite.h"

namespace {

// Describes the quotation document to the shared DocumentSuite tests, which are instantiated below
// with this one value. The work tables, register and forms are given as functions, so they are
// made when the suite calls for them, not when the description is built.
support::DocumentSuiteKind quotationSuite()
{
    return {
        .name = "Quotations",
        .document = quotations::quotationDocument(),
        .makeWorkTables = [] { datasets::makeWorkTables(quotations::QUOTATIONS::workTables()); },
        .openRegister = [] { return std::make_unique<quotations::QUOTATIONS>(); },
        .addForm = [](QWidget* parent) { return std::make_unique<quotations::ADDQUOTE>(parent); },
        .editForm = [](QWidget* parent) { return std::make_unique<quotations::EDITQUOTE>(parent); },
        .checks = {"You Must Complete the 'Quote No.' for the new Quotation",
                   "You Must Complete the 'Customer' for the new Quotation",
                   "You Must Complete the 'Contact' for the new Quotation",
                   "You Must Complete the 'Customer Ref.' for the new Quotation",
                   "You Must Complete the 'Currency' for the new Quotation"},
    };
}

}  // namespace

namespace support {
// Values holds a single kind, so each DocumentSuite test runs once here; suiteName supplies the
// name of that run.
INSTANTIATE_TEST_SUITE_P(Quotations, DocumentSuite, testing::Values(quotationSuite()), suiteName);
}
