// What every document's header form does, run over the purchase order and the receipt note. A new
// order asks whether documents are wanted; the suite answers No, which ticks "None". A new receipt
// note asks whether to take the remaining items; No.

#include "datasets/worktables.h"
#include "purchasing/orderforms.h"
#include "purchasing/orders.h"
#include "purchasing/receiptforms.h"
#include "purchasing/receipts.h"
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

support::DocumentSuiteKind receiptSuite()
{
    return {
        .name = "Receipts",
        .document = purchasing::receiptDocument(),
        .makeWorkTables = [] { datasets::makeWorkTables(purchasing::RECEIPTS::workTables()); },
        .openRegister = [] { return std::make_unique<purchasing::RECEIPTS>(); },
        .addForm = [](QWidget* parent) { return std::make_unique<purchasing::ADDRECEIPT>(parent); },
        .editForm = [](QWidget* parent) { return std::make_unique<purchasing::EDITRECEIPT>(parent); },
        .checks = {"You Must Complete the 'Supplier' for the new Receipt Note",
                   "You Must Complete the 'Contact' for the new Receipt Note"},
        .changedField = "SUPPREF",
        .questionsOnSave = 1,
    };
}

}  // namespace

namespace support {
// One instantiation: a program may instantiate the suite once.
INSTANTIATE_TEST_SUITE_P(Purchasing, DocumentSuite, testing::Values(orderSuite(), receiptSuite()), suiteName);
}  // namespace support
