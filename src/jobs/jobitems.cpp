/*
 * Builds the description of a job's line form from the shared line parts, so that one function
 * serves adding and editing of both sale and rental items.
 */
#include "jobs/jobitems.h"

#include "common/lineparts.h"
#include "jobs/jobs.h"
#include "reference/products.h"

namespace jobs {

LineKind jobItemKind(const QString& itemType, FormMode mode)
{
    LineKind kind = namedLineKind(jobDocument(), itemType, mode, "JOB");
    kind.numberBox = "JobNo";
    kind.saveName = "Continue";
    kind.pickProduct = &chooseProductInto;
    // Made before the branch because both item types end with it.
    const LinePartMaker counted = countedLinePart({"DELIVERED", "RETURNED", "INVOICED"});
    if (itemType == RentalItems)
        kind.parts = {pricingPart({.priceField = "RENTPRICE", .unitCaption = "Per Day"}), otherChargesPart(),
                      requiredByPart(), hireNotesPart(), counted};
    else
        kind.parts = {pricingPart(), requiredByPart(), counted};
    return kind;
}

}  // namespace jobs
