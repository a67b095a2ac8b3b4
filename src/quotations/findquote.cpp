/*
 * Sets up the quotation finder by taking the shared finder settings for quotationDocument() and
 * laying the form name, captions, number criterion and customer picker over them.
 */
#include "quotations/findquote.h"

#include "quotations/quotations.h"
#include "reference/companypickers.h"

namespace quotations {

namespace {

FinderKind findQuoteKind()
{
    FinderKind kind = finderKind(quotationDocument());
    kind.form = "FINDQUOTE";
    kind.caption = "Find Quotation";
    kind.backCaption = "Search From \\<Last Quote Backwards";
    kind.forwardCaption = "Search From \\<First Quote Forwards";
    kind.selectCaption = "Select Quote";
    // A pointer to a member, so it names the variable rather than copying its present value.
    kind.numberCriterion = &ProgramVariables::SRCQUOTENO;
    kind.pickCompany = companyPickers(CompanySide::Customer).companies;
    return kind;
}

}  // namespace

FINDQUOTE::FINDQUOTE(QWidget* parent) : DocumentFinder(findQuoteKind(), parent) {}

}  // namespace quotations
