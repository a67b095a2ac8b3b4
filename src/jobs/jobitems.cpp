#include "jobs/jobitems.h"

#include "common/numbering.h"
#include "reference/products.h"

namespace jobs {

LineKind jobItemKind(const QString& itemType, FormMode mode)
{
    const bool rental = itemType == "BRE";
    const bool adding = mode == FormMode::Adding;
    LineKind kind{
        .form =
            rental ? (adding ? "ADDJOBRENTITEM" : "EDITJOBRENTITEM") : (adding ? "ADDJOBSALEITEM" : "EDITJOBSALEITEM"),
        .caption = rental ? (adding ? "Add Job/Work Order Rent Item" : "Edit Job/Work Order Rent Item")
                          : (adding ? "Add Job/Work Order Sale Item" : "Edit Job/Work Order Sale Item"),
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
