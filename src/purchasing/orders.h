#pragma once
// The purchase order as a kind of document, its register ORDERS and the list of one job's orders
// JOBPURCHASEORDERS, opened by the main menu and by the job register after they have built the
// work tables:
//
//     forms.ORDERS = {[] { purchasing::ORDERS().exec(); }, purchasing::ORDERS::workTables()};
//     jobs::jobDocumentLists().JOBPURCHASEORDERS = [] { purchasing::JOBPURCHASEORDERS().exec(); };
//
// Both delete an item through the register block's one item delete: refused while receipt lines
// name the item, and the item's assets un-seeded inside the delete's write.

#include "common/documentkind.h"
#include "common/documentregister.h"
#include "common/lineform.h"
#include "datasets/worktables.h"

#include <QString>
#include <QStringList>

#include <functional>

class QPushButton;

namespace purchasing {

// The purchase order: its tables, work tables, word and layout.
DocumentKind orderDocument();

// What an order item's save and delete do with the assets its serial numbers name. The seeding
// rule fills it in; until then an item's serial numbers seed nothing.
struct OrderItemAssets {
    // A part of both item forms: it may ask before the line's write (check) and writes inside it
    // (writes, written).
    LinePartMaker seeding = {};
    // Inside an item's delete, on the TVKODT row as stored, before it goes; the tables below are
    // taken in the same write.
    std::function<void(const store::Row& item)> unseeding = {};
    QStringList tables = {QStringLiteral("TVKASST"), QStringLiteral("TVKASOW")};
};
OrderItemAssets& orderItemAssets();

// What stops an order item's delete (the TVKODT row): the receipt lines naming it; "" when none.
QString orderItemDeleteRefusal(const store::Row& item);
// What stops renumbering an order's items: its receipt notes; "" when none.
QString orderRenumberRefusal(const QString& orderNo);
// Whether the order has a receipt note.
bool hasReceiptNotes(const QString& orderNo);

// The register's shape, and the one-job list's.
RegisterKind orderRegister();
RegisterKind jobOrdersRegister();

// ORDERRECEIPTS, the receipt notes of the register's current order, opened over the work tables
// TMPRCPT (the order's notes) and TMPRCDT (empty); handed in with the receipts. Until then the
// register's Receipt Notes button only shows whether there are any.
std::function<void(QWidget* parent)>& orderReceiptsList();

class ORDERS : public DocumentRegister {
public:
    explicit ORDERS(QWidget* parent = nullptr);

    static datasets::WorkTables workTables() { return datasets::registers::Orders; }

    // Add Order: a copy of another order, or a new one.
    void addOrder();
    void approveOrder();
    void receiptNotes();

    QPushButton* approveButton() const { return approve_; }
    QPushButton* receiptNotesButton() const { return receipts_; }

private:
    // The captions that follow the current order.
    void followOrder();

    QPushButton* approve_;
    QPushButton* receipts_;
};

class JOBPURCHASEORDERS : public DocumentRegister {
public:
    // The orders of the job the job register stands on (its TVKJOBS row), listed in TMPORDR.
    explicit JOBPURCHASEORDERS(QWidget* parent = nullptr);

    const QString& jobNo() const { return jobNo_; }
    void addOrder();

private:
    QString jobNo_;
};

}  // namespace purchasing
