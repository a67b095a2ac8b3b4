// What every document's header form does, run over the despatch note and the rental return note:
// their checks, an edit over a row changed or deleted elsewhere, two workstations raising notes at
// once. The suite is defined once in a program, so both kinds are here.

#include "datasets/worktables.h"
#include "despatch/despatches.h"
#include "despatch/despatchforms.h"
#include "despatch/despatchkind.h"
#include "despatch/returnheaders.h"
#include "despatch/returnrules.h"
#include "despatch/returns.h"
#include "support/documentsuite.h"

namespace {

support::DocumentSuiteKind despatchSuite()
{
    return {
        .name = "Despatches",
        .document = despatch::despatchDocument(),
        .makeWorkTables = [] { datasets::makeWorkTables(despatch::DESPATCHES::workTables()); },
        .openRegister = [] { return std::make_unique<despatch::DESPATCHES>(); },
        .addForm = [](QWidget* parent) { return std::make_unique<despatch::CREATEDESPATCH>(parent); },
        .editForm = [](QWidget* parent) { return std::make_unique<despatch::EDITDESPATCH>(parent); },
        .checks = {"You Must Complete the 'Customer' for the new Despatch Note",
                   "You Must Complete the 'Contact' for the new Despatch Note"},
        .questionsOnSave = 1,
    };
}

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
INSTANTIATE_TEST_SUITE_P(Despatches, DocumentSuite, testing::Values(despatchSuite()), suiteName);
INSTANTIATE_TEST_SUITE_P(RentalReturns, DocumentSuite, testing::Values(returnSuite()), suiteName);
}  // namespace support
