/*
 * Describes the sale and rental despatch lines to the shared line form, for adding and for
 * editing. The common kind from namedLineKind gets its texts and product picker, then two parts:
 * one ties the line to a job line through despatchLink and SELJOBITEM, the other takes serial
 * numbers with the help of SELASSET. All four forms come from this one function, so a change here
 * reaches each of them.
 */
#include "despatch/despatchitems.h"

#include "assets/selasset.h"
#include "common/lineparts.h"
#include "despatch/despatchkind.h"
#include "jobs/seljob.h"
#include "reference/products.h"

namespace despatch {

LineKind despatchItemKind(const QString& itemType, FormMode mode)
{
    LineKind kind = namedLineKind(despatchDocument(), itemType, mode, "DESPATCH");
    kind.caption = (mode == FormMode::Adding ? "Add Despatch " : "Edit Despatch ")
                   + QString(itemType == RentalItems ? "Rent Item" : "Sale Item");
    kind.numberBox = "DESPNO";
    kind.saveName = "Continue";
    kind.refill = ProductRefill::Always;
    kind.editFocus = "Qty";
    kind.pickProduct = &chooseProductInto;
    // SELASSET puts the choice into the string it is given, unlike SELJOBITEM below, which is
    // asked for chosen() once it has closed.
    SerialSetup serials{.pickAsset = [](QWidget* form) {
        QString serial;
        assets::SELASSET(serial, form).exec();
        return serial;
    }};
    // Only the form that adds a rental line names the customer on its button.
    if (itemType == RentalItems && mode == FormMode::Adding)
        serials.customerCaption = [](const store::Row& header) {
            return "Select Assets From " + header.text("CUSTOMER");
        };
    kind.parts = {linkPart({.link = despatchLink(),
                            .pick =
                                [](const QString& jobNo, const QString& type, const QString&, QWidget* form) {
                                    jobs::SELJOBITEM picker(jobNo, type, form);
                                    picker.exec();
                                    return picker.chosen();
                                }}),
                  serialNumbersPart(serials)};
    return kind;
}

}  // namespace despatch
