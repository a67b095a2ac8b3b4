// What every document's header form does, run over the purchase order. The suite's forms are
// saved with "None" ticked, as an order saved without documents is.

#include "purchasing/orderforms.h"
#include "purchasing/orders.h"
#include "support/documentsuite.h"

#include <QCheckBox>

namespace {

template <class Form>
std::unique_ptr<DocumentHeaderForm> withNoDocuments(QWidget* parent)
{
    auto form = std::make_unique<Form>(parent);
    form->noneTick()->setChecked(true);
    return form;
}

support::DocumentSuiteKind orderSuite()
{
    return {
        .name = "PurchaseOrders",
        .document = purchasing::orderDocument(),
        .makeWorkTables = [] { datasets::makeWorkTables(purchasing::ORDERS::workTables()); },
        .openRegister = [] { return std::make_unique<purchasing::ORDERS>(); },
        .addForm = &withNoDocuments<purchasing::ADDORDER>,
        .editForm = &withNoDocuments<purchasing::EDITORDER>,
        .checks = {"You Must Complete the 'Supplier' for the new Purchase Order",
                   "You Must Complete the 'Contact' for the new Purchase Order",
                   "You Must Complete the 'Supplier Ref.' for the new Purchase Order",
                   "You Must Complete the 'Currency' for the new Purchase Order"},
        .changedField = "SUPPREF",
        .numberTakenAtSave = true,
    };
}

}  // namespace

namespace support {
INSTANTIATE_TEST_SUITE_P(PurchaseOrders, DocumentSuite, testing::Values(orderSuite()), suiteName);
}
