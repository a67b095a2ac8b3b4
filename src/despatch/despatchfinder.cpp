/*
 * Sets up the shared document finder for despatch notes: findDespatchKind takes what finderKind
 * makes of the despatch document, adds the texts, number criterion and customer picker, and the
 * constructor hands the result to DocumentFinder.
 */
#include "despatch/despatchfinder.h"

#include "despatch/despatchkind.h"
#include "reference/companypickers.h"

namespace despatch {

namespace {

FinderKind findDespatchKind()
{
    FinderKind kind = finderKind(despatchDocument());
    kind.form = "FINDDESPATCH";
    kind.caption = "Find Despatch";
    kind.backCaption = "Search From \\<Last Backwards";
    kind.forwardCaption = "Search From \\<First Forwards";
    kind.selectCaption = "Select Despatch";
    kind.numberCriterion = &ProgramVariables::SRCDESPNO;
    kind.pickCompany = companyPickers(CompanySide::Customer).companies;
    return kind;
}

}  // namespace

FINDDESPATCH::FINDDESPATCH(QWidget* parent) : DocumentFinder(findDespatchKind(), parent) {}

}  // namespace despatch
