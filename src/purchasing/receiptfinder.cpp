/*
 * Fits the shared document finder to receipt notes: the receipt's document description becomes a
 * finder description, gets its own captions, number criterion and supplier picker, and the
 * dialog's constructor simply passes the result on.
 */
#include "purchasing/receiptfinder.h"

#include "purchasing/receipts.h"
#include "reference/companypickers.h"

namespace purchasing {

namespace {

FinderKind findReceiptKind()
{
    FinderKind kind = finderKind(receiptDocument());
    kind.form = "FINDRECEIPT";
    kind.caption = "Find Receipt";
    kind.backCaption = "Search From \\<Last Receipt Backwards";
    kind.forwardCaption = "Search From \\<First Receipt Forwards";
    kind.selectCaption = "Select Receipt";
    kind.numberCriterion = &ProgramVariables::SRCRECEIPTNO;
    kind.pickCompany = companyPickers(CompanySide::Supplier).companies;
    return kind;
}

}  // namespace

FINDRECEIPT::FINDRECEIPT(QWidget* parent) : DocumentFinder(findReceiptKind(), parent) {}

}  // namespace purchasing
