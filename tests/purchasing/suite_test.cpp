// What every document's header form does, run over the purchase order. A new order asks whether
// documents are wanted; the suite answers No, which ticks "None".

#include "purchasing/orderforms.h"
#include "purchasing/orders.h"
#include "support/documentsuite.h"

namespace {

support::DocumentSuiteKind orderSuite()
{
    return {
        .name = "PurchaseOrders",
        .document = purchasing::orderDocument(),
        .makeWorkTables = [] { datasets::makeWorkTables(purchasing::ORDERS::workTables()); },
        .openRegister = [] { return std::make_unique<purchasing::ORDERS>(); },
        .addForm = [](QWidget* parent) { return std::make_unique<purchasing::ADDORDER>(parent); },
        .editForm = [](QWidget* parent) { return std::make_unique<purchasing::EDITORDER>(parent); },
        .checks = {"You Must Complete the 'Supplier' for the new Purchase Order",
                   "You Must Complete the 'Contact' for the new Purchase Order",
                   "You Must Complete the 'Supplier Ref.' for the new Purchase Order",
                   "You Must Complete the 'Currency' for the new Purchase Order"},
        .changedField = "SUPPREF",
        .questionsOnSave = 1,
        .numberTakenAtSave = true,
    };
}

}  // namespace

namespace support {
INSTANTIATE_TEST_SUITE_P(PurchaseOrders, DocumentSuite, testing::Values(orderSuite()), suiteName);
}
