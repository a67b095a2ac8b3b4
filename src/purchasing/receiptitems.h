#pragma once
// The receipt item forms ADDRECEIPTITEM and EDITRECEIPTITEM, on the receipt register's open
// tables (the current TVKRCPT row is the note, the current TMPRCDT row the item an edit changes),
// and the order-item picker SELORDERITEM. An item receives an order item of the note's order:
// its save moves the order item's RECEIVED by the new quantity less the stored one and seeds
// assets from its own serial numbers, all in the item's one write.

#include "common/lineform.h"
#include "common/listform.h"

#include <QString>

namespace purchasing {

LineKind receiptItemKind(const QString& itemType, FormMode mode);

using ADDRECEIPTITEM = LineFormOf<&receiptItemKind, false, FormMode::Adding>;
using EDITRECEIPTITEM = LineFormOf<&receiptItemKind, false, FormMode::Editing>;

// The comment with a remark about the supplier's invoice added on a line of its own: the remark
// ("Invoice Received : ") and the date.
QString withInvoiceRemark(const QString& comment, const QString& remark, const QDate& today);

// The picker's own list of one order's items, built anew in m.TEMPDIR for each opening and closed
// with it, so a register below it keeps its TMPODT.
inline const QString OrderItemList = QStringLiteral("TMPSELODT");

class OrderItemListTable {
protected:
    explicit OrderItemListTable(const QString& orderNo);
    ~OrderItemListTable();
};

class SELORDERITEM : private OrderItemListTable, public ListForm {
public:
    SELORDERITEM(const QString& orderNo, QWidget* parent = nullptr);

    // The chosen item's ITEMNO; "" after Quit or from an empty list.
    const QString& chosen() const { return chosen_; }

private:
    QString chosen_;
};

}  // namespace purchasing
