#include "quotations/findquote.h"

#include "reference/companies.h"

namespace quotations {

FINDQUOTE::FINDQUOTE(QWidget* parent)
    : DocumentFinder(
        {
            .form = "FINDQUOTE",
            .caption = "Find Quotation",
            .headers = "TVKQUOT",
            .tag = "TVKQUOT1",
            .results = "TMPQUOT",
            .numberLabel = "Quote No.",
            .companyField = "CUSTOMER",
            .companyLabel = "Customer",
            .backCaption = "Search From \\<Last Quote Backwards",
            .forwardCaption = "Search From \\<First Quote Forwards",
            .selectCaption = "Select Quote",
            .columns = {{"CODE", "Quote No.", 80},
                        {"CUSTOMER", "Customer", 80},
                        {"CONTACT", "Contact", 80},
                        {"DATERAISED", "Date Raised", 90}},
            .numberCriterion = &ProgramVariables::SRCQUOTENO,
            .companyCriterion = &ProgramVariables::SRCCLIENT,
            .pickCompany = [](QWidget* form) { CUSTOMERS(form).exec(); },
            .companyHandOver = &ProgramVariables::CLIENT,
        },
        parent)
{
}

}  // namespace quotations
