// What every document's header form does, run over the receipt note.

#include "datasets/worktables.h"
#include "purchasing/receiptforms.h"
#include "purchasing/receipts.h"
#include "support/documentsuite.h"

namespace {

// Describes the receipt note to the shared tests. The forms are given as functions, so filling in
// this value creates no window: the suite makes each one when it needs it and passes the parent.
support::DocumentSuiteKind receiptSuite()
{
    return {
        .name = "Receipts",
        .document = purchasing::receiptDocument(),
        .makeWorkTables = [] { datasets::makeWorkTables(purchasing::RECEIPTS::workTables()); },
        .openRegister = [] { return std::make_unique<purchasing::RECEIPTS>(); },
        .addForm = [](QWidget* parent) { return std::make_unique<purchasing::ADDRECEIPT>(parent); },
        .editForm = [](QWidget* parent) { return std::make_unique<purchasing::EDITRECEIPT>(parent); },
        .checks = {"You Must Complete the 'Supplier' for the new Receipt Note",
                   "You Must Complete the 'Contact' for the new Receipt Note"},
        .changedField = "SUPPREF",
        .questionsOnSave = 1,  // take the remaining items
    };
}

}  // namespace

namespace support {
// One value, so each test of the suite runs once for receipts. It stands in namespace support so
// that DocumentSuite and suiteName are found by their plain names.
INSTANTIATE_TEST_SUITE_P(Receipts, DocumentSuite, testing::Values(receiptSuite()), suiteName);
}
