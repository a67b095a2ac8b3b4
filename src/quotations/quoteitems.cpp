/*
 * Shapes the form for a quotation's sale or rental item: it starts from the shared named line
 * kind, adds the product picker, then sets the save button and parts by item type.
 */
#include "quotations/quoteitems.h"

#include "common/lineparts.h"
#include "quotations/quotations.h"
#include "reference/products.h"

namespace quotations {

LineKind quoteItemKind(const QString& itemType, FormMode mode)
{
    const bool rental = itemType == RentalItems;
    LineKind kind = namedLineKind(quotationDocument(), itemType, mode, "QUOTE");
    kind.pickProduct = &chooseProductInto;
    if (rental) {
        kind.saveName = "Continue";
        // A rental is priced per day from RENTPRICE, and only it has other charges and hire notes.
        kind.parts = {deliveryPart("12 Weeks"), pricingPart({.priceField = "RENTPRICE", .unitCaption = "Per Day"}),
                      otherChargesPart(), hireNotesPart()};
    } else {
        kind.saveCaption = "\\<Save Changes";
        kind.parts = {deliveryPart("12 WEEKS"), pricingPart()};
    }
    return kind;
}

}  // namespace quotations
