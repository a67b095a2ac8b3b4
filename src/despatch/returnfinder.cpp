/*
 * Turns the return note's document kind into the captions, number criterion and customer picker of
 * its search form, leaving the search itself to DocumentFinder.
 */
#include "despatch/returnfinder.h"

#include "despatch/returnrules.h"
#include "reference/companypickers.h"

namespace despatch {

namespace {

FinderKind findReturnKind()
{
    // The kind is a local copy, so the settings below change this form alone.
    FinderKind kind = finderKind(returnDocument());
    kind.form = "FINDRENTALRETURN";
    kind.caption = "Find Rental Return";
    kind.backCaption = "Search From \\<Last Backwards";
    kind.forwardCaption = "Search From \\<First Forwards";
    kind.selectCaption = "Select Return";
    kind.numberCriterion = &ProgramVariables::SRCRETURNNO;
    kind.pickCompany = companyPickers(CompanySide::Customer).companies;
    return kind;
}

}  // namespace

FINDRENTALRETURN::FINDRENTALRETURN(QWidget* parent) : DocumentFinder(findReturnKind(), parent) {}

}  // namespace despatch
