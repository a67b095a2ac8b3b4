#include "quotations/quoteitems.h"

#include "common/numbering.h"
#include "reference/products.h"

namespace quotations {

LineKind quoteItemKind(const QString& itemType, FormMode mode)
{
    const bool rental = itemType == "BRE";
    const bool adding = mode == FormMode::Adding;
    LineKind kind{
        .form = rental ? (adding ? "ADDQUOTERENTITEM" : "EDITQUOTERENTITEM")
                       : (adding ? "ADDQUOTESALEITEM" : "EDITQUOTESALEITEM"),
        .caption = rental ? (adding ? "Add Quotation Rent Item" : "Edit Quotation Rent Item")
                          : (adding ? "Add Quotation Sale Item" : "Edit Quotation Sale Item"),
        .headers = "TVKQUOT",
        .numberLabel = "Quote No.",
        .lines = "TVKQSDT",
        .lineTag = "TVKQSDT1",
        .documentField = "QUOTENO",
        .work = rental ? "TMPQRDT" : "TMPQSDT",
        .itemType = itemType,
        .word = "Quotation",
        .saveCaption = rental ? "Save \\<Changes" : "\\<Save Changes",
        .nextItemNumber = &GETNEXTQUOTEITEMNO,
        .pickProduct = &chooseProductInto,
    };
    if (rental) {
        kind.unitCaption = "Per Day";
        kind.priceField = "RENTPRICE";
        kind.delivery = "12 Weeks";
        kind.saveName = "Continue";
    }
    return kind;
}

}  // namespace quotations
