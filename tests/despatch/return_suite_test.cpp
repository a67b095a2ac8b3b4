// What every document's header form does, run over the rental return note: its checks, an edit
// over a row changed or deleted elsewhere, two workstations raising notes at once.

#include "datasets/worktables.h"
#include "despatch/returnheaders.h"
#include "despatch/returnrules.h"
#include "despatch/returns.h"
#include "support/documentsuite.h"

namespace {

support::DocumentSuiteKind returnSuite()
{
    return {
        .name = "RentalReturns",
        .document = despatch::returnDocument(),
        .makeWorkTables = [] { datasets::makeWorkTables(despatch::RENTALRETURNS::workTables()); },
        .openRegister = [] { return std::make_unique<despatch::RENTALRETURNS>(); },
        .addForm = [](QWidget* parent) { return std::make_unique<despatch::CREATERENTALRETURN>(QString(), parent); },
        .editForm = [](QWidget* parent) { return std::make_unique<despatch::EDITRENTALRETURN>(parent); },
        .checks = {"You Must Complete the 'Customer' for the new Rental Return",
                   "You Must Complete the 'Contact' for the new Rental Return"},
        .changedField = "CUSTREF",
        .questionsOnSave = 1,
    };
}

}  // namespace

namespace support {
INSTANTIATE_TEST_SUITE_P(RentalReturns, DocumentSuite, testing::Values(returnSuite()), suiteName);
}
