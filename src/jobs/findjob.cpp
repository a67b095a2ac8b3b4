/*
 * Sets up the general document finder for jobs: the shared settings are derived from the job
 * document, then the captions, number criterion and company picker are replaced before the base
 * class receives them.
 */
#include "jobs/findjob.h"

#include "jobs/jobs.h"
#include "reference/companypickers.h"

namespace jobs {

namespace {

FinderKind findJobKind()
{
    FinderKind kind = finderKind(jobDocument());
    kind.form = "FINDJOB";
    kind.caption = "Find Job";
    kind.numberLabel = "Job No";
    kind.backCaption = "Search From \\<Last Job Backwards";
    kind.forwardCaption = "Search From \\<First Job Forwards";
    kind.selectCaption = "Select Job";
    // A pointer to a member, naming which program variable holds the number searched for.
    kind.numberCriterion = &ProgramVariables::SRCJOBNO;
    kind.pickCompany = companyPickers(CompanySide::Customer).companies;
    return kind;
}

}  // namespace

FINDJOB::FINDJOB(QWidget* parent) : DocumentFinder(findJobKind(), parent) {}

}  // namespace jobs
