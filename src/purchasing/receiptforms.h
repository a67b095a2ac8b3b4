#pragma once
// The receipt note's header forms. ADDRECEIPT raises a note against a purchase order (its
// boxes filled from the order when the order number is left, or fixed on the order its opener
// passes) and offers to take the order's remaining items: the header, the items, the order items'
// RECEIVED and the assets their own serial numbers seed are then one write. EDITRECEIPT changes a
// note's header; its number, supplier and contact stay as they were raised. number() hands the
// saved note's number back, "" after Quit.

#include "common/documentheader.h"
#include "common/takeremaining.h"

#include <QSet>
#include <QString>

namespace purchasing {

// Take-remaining of a receipt: each "ASA" item of the order with something left to receive
// (and, with a catalogued product, a despatchable one) in one line of all that is left; RECEIVED
// rises to QTY. The line's own serial numbers seed assets inside the same write, those new ones in
// `accepted` only.
TakeRemaining receiptTakeRemaining(const QString& receiptNo, const QDate& received, const QSet<QString>& accepted);
// The new assets take-remaining would ask about now, in the order it takes the items.
QStringList remainingNewSerials(const QString& orderNo);

// What both header forms have after the number: the supplier's boxes, Date Raised, Raised By,
// Supp. ref., the hidden job, customer and order of the note, and the checks.
class ReceiptHeaderForm : public DocumentHeaderForm {
protected:
    ReceiptHeaderForm(FormMode mode, QWidget* parent);
    // Adds those rows and takes the starting values.
    void addNoteRows();

    QString jobNo_;
    QString customer_;
    QString orderNo_;
};

class ADDRECEIPT : public ReceiptHeaderForm {
public:
    explicit ADDRECEIPT(QWidget* parent = nullptr) : ADDRECEIPT(QString(), parent) {}
    // With an order number the order is fixed: its values fill the boxes and it has no picker.
    ADDRECEIPT(const QString& orderNo, QWidget* parent);

    QLineEdit* orderBox() const { return order_; }
    // What leaving the order number does: the order's supplier, contact, address and reference
    // into the boxes (blank for a number no order has).
    void orderLeft();
    // The order picker SELORDER on the box's number and the supplier; a chosen order into the box.
    void pickOrder();

protected:
    bool save() override;

private:
    DocumentNumberBox* order_;
    bool fixedOrder_;
};

class EDITRECEIPT : public ReceiptHeaderForm {
public:
    explicit EDITRECEIPT(QWidget* parent = nullptr);
};

}  // namespace purchasing
