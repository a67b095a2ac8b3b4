// What every document's header form does, run over the despatch note.

#include "datasets/worktables.h"
#include "despatch/despatches.h"
#include "despatch/despatchforms.h"
#include "despatch/despatchkind.h"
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
        .savingAnswers = {platform::Answer::No},  // the job's remaining items not taken
    };
}

}  // namespace

namespace support {
INSTANTIATE_TEST_SUITE_P(Despatches, DocumentSuite, testing::Values(despatchSuite()), suiteName);
}
