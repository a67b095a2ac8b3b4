/*
 * Describes the line form of a return note as one LineKind, on which both the adding and the
 * editing form are built. The mode picks the names and captions, and the parts tie a line to its
 * job line and its serial numbers.
 */
#include "despatch/returnitems.h"

#include "assets/selasset.h"
#include "common/lineparts.h"
#include "common/text.h"
#include "despatch/returnrules.h"
#include "jobs/seljob.h"
#include "reference/products.h"

namespace despatch {

namespace {

QString pickJobLine(const QString& jobNo, const QString& type, const QString&, QWidget* form)
{
    jobs::SELJOBITEM picker(jobNo, type, form);
    picker.exec();
    return picker.chosen();
}

QString pickAsset(QWidget* form)
{
    // Empty until the dialog has run; what it holds afterwards is the answer.
    QString serial;
    assets::SELASSET(serial, form).exec();
    return serial;
}

}  // namespace

LineKind returnItemKind(const QString& itemType, FormMode mode)
{
    const bool adding = mode == FormMode::Adding;
    LineKind kind{
        .document = returnDocument(),
        .itemType = itemType,
        .form = adding ? "ADDRENTALRETURNITEM" : "EDITRENTALRETURNITEM",
        .caption = adding ? "Add Rental Return Item" : "Edit Rental Return Item",
        .numberBox = "ReturnNo",
        .refill = ProductRefill::Always,
        .editFocus = "Qty",
        .pickProduct = &chooseProductInto,
    };
    if (!adding)
        kind.document.numberLabel = "Retrun No.";
    // The job line part proposes stillOut, so 10 delivered and 4 returned gives 6. The function
    // type is spelled out below because both branches of the conditional need one type; editing
    // gets an empty function.
    kind.parts = {
        linkPart({.link = returnLink(), .pick = &pickJobLine, .proposed = &stillOut}),
        serialNumbersPart({
            // Typed serial numbers stay as typed until the line is edited.
            .capitals = !adding,
            .customerCaption = adding ? std::function<QString(const store::Row&)>([](const store::Row& header) {
                return "Select Assets From " + fieldKey(header.text("CUSTOMER"), 8);
            })
                                      : std::function<QString(const store::Row&)>(),
            .pickAsset = &pickAsset,
        }),
    };
    return kind;
}

}  // namespace despatch
