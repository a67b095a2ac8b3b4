/*
 * Offers a quotation's items of one type in a grid and hands back the rows the user wants on a new
 * job. The items are copied into a temporary work table, so quantities can be edited there while
 * the quotation's rows stay as they are. Continue walks that table, bounds and prices each row and
 * keeps the result for the caller; Select None sets the quantities to zero so that the user can
 * start from nothing.
 */
#include "jobs/copyquote.h"

#include "common/documentrules.h"
#include "common/globals.h"
#include "common/text.h"
#include "datasets/worktables.h"
#include "platform/services.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace jobs {

namespace {

// Looks the work table up by name on each call, so it can be used only while an OfferedItemsTable
// has it open.
store::Table& offered() { return store::tables().get(OfferedItems); }

QString offerCaption(const QString& itemType)
{
    if (itemType == "ASA")
        return "Select Quotation Sales Items (complete quantity)";
    if (itemType == "BRE")
        return "Select Quotation Rental Items (complete quantity)";
    return "Select Quotation Items";
}

// The typed quantity bounded to what the quantity field holds: 0 to 9999.99, two decimals.
store::Decimal boundedQuantity(const store::Decimal& typed)
{
    static const store::Decimal most = store::Decimal::fromString(u"9999.99");
    // Rounding comes before the bounds, since it can itself pass the limit: 9999.996 becomes
    // 10000.00 and is then cut to 9999.99.
    const store::Decimal quantity = typed.rounded(2);
    return quantity < store::Decimal() ? store::Decimal() : quantity > most ? most : quantity;
}

// The quantity cell takes only a quantity: anything else is said and the cell keeps its value, so
// no line is dropped for a quantity read as nothing.
class QuantityCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = qobject_cast<QLineEdit*>(editor);
        if (!box)
            return;
        // An entry that cannot be read gives no value, which is not the same as 0: a 0 is stored
        // and leaves the item out.
        const std::optional<store::Decimal> quantity = quantityEntry(box->text());
        if (!quantity) {
            platform::tell("Problem",
                           "\"" + box->text().trimmed() + "\" is not a quantity - type a number from 0 to 9999.99",
                           platform::Icon::Exclamation);
            return;
        }
        model->setData(index, quantity->toString(2), Qt::EditRole);
    }
};

}  // namespace

// Being the first base class of SELQUOTEITEMS, this runs before ListForm is given the table, and
// its destructor closes the table only after ListForm is gone. Swapping the bases would break
// both.
OfferedItemsTable::OfferedItemsTable()
{
    datasets::makeWorkTables({{OfferedItems, "TVKJSDT", {"ITEMNO"}}});
    store::tables().open(m.TEMPDIR, OfferedItems, {}, store::Access::Exclusive).setOrder(OfferedItems);
}

OfferedItemsTable::~OfferedItemsTable() { store::tables().close(OfferedItems); }

SELQUOTEITEMS::SELQUOTEITEMS(const QString& quoteNo, const QString& itemType, QWidget* parent)
    : ListForm("SELQUOTEITEMS", offerCaption(itemType), offerCaption(itemType), offered(),
               {{"ITEMNO", "Sales Item", 80},
                {"PRODUCTNO", "Product No.", 140},
                {"DESCRIP", "Description", 280, false,
                 [](const store::Row& row) { return withLineFeeds(withoutTrailingBlanks(row.text("DESCRIP"))); }},
                {"QTY", "Quantity", 80, true, {}, Qt::AlignRight | Qt::AlignVCenter}},
               parent)
{
    grid()->setObjectName("Grid1");
    // Column 3 is QTY in the column list above; the index must follow if columns are added or
    // moved.
    grid()->setItemDelegateForColumn(3, new QuantityCell(grid()));
    store::Table& list = offered();
    {
        store::Table& items = store::tables().get("TVKQSDT");
        store::KeepPlace place(items);
        items.setOrder("TVKQSDT1");
        // quoteNo is joined as it comes, so it must already have the form the table stores, or the
        // seek and the comparison in the scan would miss.
        const QString key = quoteNo + itemType;
        store::Transaction fill(list);
        int itemNo = 0;
        if (items.seek(key))
            items.scan([&](const store::Row& row) {
                if (row.text("QUOTENO") + row.text("ITEMTYPE") != key)
                    return false;
                store::Values line;
                // Only the fields named here are taken from the quotation; a new field to be
                // carried into the job must be added to this list.
                for (const char* field : {"ITEMTYPE", "PRODUCTNO", "DESCRIP", "FIXEDPRICE", "UNITCOST", "COMMENTS",
                                          "OUTCOME", "MOBNOTES", "RENTNOTES", "QTY"})
                    line.insert(field, row.value(field));
                // The offer's own numbers: the quotation's may have gaps.
                line.insert("ITEMNO", QString::number(++itemNo).rightJustified(itemNumberWidth, u'0'));
                list.append(line);
                return true;
            });
        fill.commit();
    }
    QPushButton* go = addButton("Continue", "Continue", [this] {
        // Rows gather in a local list and reach taken_ only when all have passed. A total that is
        // too large therefore leaves the form open with nothing taken, and the user can correct
        // the quantity.
        QList<store::Values> taken;
        store::Table& rows = offered();
        rows.top();
        for (; !rows.eof(); rows.skip()) {
            // Bounded again here, as the value comes from the table and not from the cell's check.
            // Rows at 0 are left out, which is how an item is declined.
            const store::Decimal quantity = boundedQuantity(rows.number("QTY"));
            if (quantity <= store::Decimal())
                continue;
            const std::optional<store::Decimal> total =
                lineTotal(rows.number("UNITCOST"), quantity, rows.logical("FIXEDPRICE"));
            if (!total) {
                platform::tell("Problem",
                               "The Total Cost of Sales Item " + rows.text("ITEMNO")
                                   + " would be above 999999999.99 - complete a smaller quantity",
                               platform::Icon::Exclamation);
                return;
            }
            // Starts from the whole work row, then replaces the quantity with the bounded one so
            // that it agrees with the total just computed.
            store::Values line = rows.scatter();
            line.insert("QTY", quantity);
            line.insert("TOTALCOST", *total);
            // Counters start at nothing done; other charges are not taken over.
            for (const char* zero : {"DELIVERED", "RETURNED", "INVOICED", "MOBCOST"})
                line.insert(zero, store::Decimal());
            taken << line;
        }
        taken_ = taken;
        accept();
    });
    QFont bold = go->font();
    bold.setBold(true);
    go->setFont(bold);
    go->setStyleSheet("color: blue");
    addButton("SelectNone", "Select None", [this] { selectNone(); });
    list.top();
    redraw();
}

void SELQUOTEITEMS::selectNone()
{
    store::Table& rows = offered();
    store::Transaction zero(rows);
    for (rows.top(); !rows.eof(); rows.skip())
        rows.put("QTY", store::Decimal());
    zero.commit();
    // The loop ends past the last row, so the table goes back to its first row before the grid is
    // drawn.
    rows.top();
    redraw();
}

}  // namespace jobs
