#include "jobs/jobitems.h"

#include "common/numbering.h"
#include "reference/products.h"

namespace jobs {

LineKind jobItemKind(const QString& itemType, FormMode mode)
{
    const bool rental = itemType == "BRE";
    const QString verb = mode == FormMode::Adding ? "Add" : "Edit";
    LineKind kind{
        .form = verb.toUpper() + (rental ? "JOBRENTITEM" : "JOBSALEITEM"),
        .caption = verb + (rental ? " Job/Work Order Rent Item" : " Job/Work Order Sale Item"),
        .headers = "TVKJOBS",
        .numberLabel = "Job No.",
        .numberBox = "JobNo",
        .lines = "TVKJSDT",
        .lineTag = "TVKJSDT1",
        .documentField = "JOBNO",
        .work = rental ? "TMPJRDT" : "TMPJSDT",
        .itemType = itemType,
        .word = "Job/Work Order",
        .requiredBy = true,
        .counters = {"DELIVERED", "RETURNED", "INVOICED"},
        .saveCaption = "Save \\<Changes",
        .saveName = "Continue",
        .nextItemNumber = &GETNEXTJOBITEMNO,
        .pickProduct = &chooseProductInto,
    };
    if (rental) {
        kind.unitCaption = "Per Day";
        kind.priceField = "RENTPRICE";
    }
    return kind;
}

}  // namespace jobs
