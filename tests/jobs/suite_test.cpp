// What every document's header form does, run over the job.

#include "datasets/worktables.h"
#include "jobs/jobforms.h"
#include "jobs/jobs.h"
#include "support/documentsuite.h"

namespace {

// The suite is given functions that make the register and the forms, not the objects, so it can
// open fresh ones when it needs them. The checks are the message texts it expects.
support::DocumentSuiteKind jobSuite()
{
    return {
        .name = "Jobs",
        .document = jobs::jobDocument(),
        .makeWorkTables = [] { datasets::makeWorkTables(jobs::JOBLIST::workTables()); },
        .openRegister = [] { return std::make_unique<jobs::JOBLIST>(); },
        .addForm = [](QWidget* parent) { return std::make_unique<jobs::ADDJOB>(parent); },
        .editForm = [](QWidget* parent) { return std::make_unique<jobs::EDITJOB>(parent); },
        .checks = {"You Must Complete the 'Job No.' for the new Job/Work Order",
                   "You Must Complete the 'Customer' for the new Job/Work Order",
                   "You Must Complete the 'Contact' for the new Job/Work Order",
                   "You Must Complete the 'Customer Ref.' for the new Job/Work Order",
                   "You Must Complete the 'Currency' for the new Job/Work Order"},
    };
}

}  // namespace

namespace support {
// The instantiation sits in support because the macro builds identifiers from the suite's name,
// which therefore cannot be written as support::DocumentSuite.
INSTANTIATE_TEST_SUITE_P(Jobs, DocumentSuite, testing::Values(jobSuite()), suiteName);
}
