#pragma once
// Goods receipts: the receipt note as a kind of document, the register RECEIPTS (the main
// menu's Receipts) and the receipts of one order ORDERRECEIPTS (the purchase-order register's
// Receipt Notes). Each receipt item receives an order item: its quantity moves the order item's
// RECEIVED, and its own serial numbers seed assets (seeding.h).
//
//     forms.RECEIPTS = {[] { purchasing::RECEIPTS().exec(); }, purchasing::RECEIPTS::workTables()};
//     purchasing::connectOrders();

#include "common/documentkind.h"
#include "common/documentregister.h"
#include "datasets/worktables.h"

#include <QString>

namespace report {
struct Document;
}

namespace purchasing {

// The receipt note: TVKRCPT and its items TVKRCDT, a supplier's, numbered by GETNEXTRECEIPT.
DocumentKind receiptDocument();
// A receipt item receives the order item ORDERNO + "ASA" + ORDITEMNO and moves its RECEIVED.
LineLink receiptLink();
// What both receipt lists share: the item's delete lowers RECEIVED and un-seeds, in one write.
RegisterKind receiptRegister();
// The receipts of one order: the same kind over the list TMPRCPT.
RegisterKind orderReceiptsRegister();

// What RECEIPTNOTE shows beyond the note and its lines: each line's quantity ordered and whether
// it has serial numbers or a comment, the customer's name, whether there are a job, a VAT number
// and lines at all.
void completeReceiptNote(report::Document& document);

// Hands the purchase orders what receipts do to them: the seeding step of the order item forms,
// the un-seeding inside an order item's delete, and ORDERRECEIPTS behind Receipt Notes.
void connectOrders();

class RECEIPTS : public DocumentRegister {
public:
    explicit RECEIPTS(QWidget* parent = nullptr);

    static datasets::WorkTables workTables() { return datasets::registers::Receipts; }
};

class ORDERRECEIPTS : public DocumentRegister {
public:
    // On the order the TVKORDR table stands on, over the list its opener filled.
    explicit ORDERRECEIPTS(QWidget* parent = nullptr);

    void addReceipt();

private:
    QString orderNo_;
};

}  // namespace purchasing
