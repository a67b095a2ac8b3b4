#include "jobs/findjob.h"

#include "reference/companies.h"

namespace jobs {

FINDJOB::FINDJOB(QWidget* parent)
    : DocumentFinder(
        {
            .form = "FINDJOB",
            .caption = "Find Job",
            .headers = "TVKJOBS",
            .tag = "TVKJOBS1",
            .results = "TMPJOBS",
            .numberLabel = "Job No",
            .companyField = "CUSTOMER",
            .companyLabel = "Customer",
            .backCaption = "Search From \\<Last Job Backwards",
            .forwardCaption = "Search From \\<First Job Forwards",
            .selectCaption = "Select Job",
            .columns = {{"CODE", "Job No.", 80},
                        {"CUSTOMER", "Customer", 80},
                        {"CONTACT", "Contact", 80},
                        {"DATERAISED", "Date Raised", 90}},
            .numberCriterion = &ProgramVariables::SRCJOBNO,
            .companyCriterion = &ProgramVariables::SRCCLIENT,
            .pickCompany = [](QWidget* form) { CUSTOMERS(form).exec(); },
            .companyHandOver = &ProgramVariables::CLIENT,
        },
        parent)
{
}

}  // namespace jobs
