#pragma once
// What the layout PURCHASEORDER sees beyond the order's fields and the block every layout has:
// the currency's name, the documents the supplier must send, each item's price and total in the
// order's currency with its serial numbers, the order's total, and whether it is approved.

namespace report {
struct Document;
}

namespace purchasing {

void completeOrder(report::Document& document);

}  // namespace purchasing
