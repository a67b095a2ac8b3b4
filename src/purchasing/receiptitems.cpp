/*
 * Describes the receipt item form and supplies the picker for the order item it receives.
 * receiptItemKind assembles the form from parts: the link to the order item, the serial numbers,
 * two buttons that add a dated invoice remark to the comment, and the seeding of assets. The
 * picker copies one order's sale items into a work table of its own, lists them and hands back the
 * chosen ITEMNO to the link part. The work table is closed when the picker is destroyed.
 */
#include "purchasing/receiptitems.h"

#include "common/datebox.h"
#include "common/documentheader.h"
#include "common/globals.h"
#include "common/lineparts.h"
#include "common/opentables.h"
#include "common/text.h"
#include "datasets/worktables.h"
#include "platform/services.h"
#include "purchasing/receipts.h"
#include "purchasing/seedingpart.h"
#include "reference/products.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace purchasing {

namespace {

// "Invoice Received..." and "Invoiced In Full": a dated remark at the end of the comment.
class InvoiceRemarksPart : public LinePart {
public:
    InvoiceRemarksPart() : LinePart(LineSlot::AfterComment) {}

    void build(LineForm& form) override
    {
        auto* row = new QWidget(&form);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(formButton(&form, "InvoiceReceived", "Invoice Received...",
                                     [&form] { addRemark(form, "Invoice Received : "); }));
        layout->addWidget(formButton(&form, "InvoicedInFull", "Invoiced In Full",
                                     [&form] { addRemark(form, "Invoiced In Full : "); }));
        layout->addStretch();
        form.addRow("", row);
    }

private:
    static void addRemark(LineForm& form, const QString& remark)
    {
        auto* comment = form.findChild<QPlainTextEdit*>("Comments");
        // The box gives bare line feeds, while withInvoiceRemark looks for m.CRLF at the end.
        // Without this conversion a comment already ending in a line break would get a second one.
        // The result is turned back to line feeds for the box.
        const QString text = comment->toPlainText().replace(u'\n', m.CRLF);
        comment->setPlainText(withLineFeeds(withInvoiceRemark(text, remark, platform::services().clock->today())));
        comment->setFocus();
        comment->moveCursor(QTextCursor::End);
    }
};

QString pickOrderItem(const QString& orderNo, const QString&, const QString&, QWidget* form)
{
    SELORDERITEM picker(orderNo, form);
    picker.exec();
    return picker.chosen();
}

}  // namespace

QString withInvoiceRemark(const QString& comment, const QString& remark, const QDate& today)
{
    // An empty comment, or one already ending in a break, takes the remark directly; other text
    // gets a break first. "Two short" becomes "Two short", a break, then "Invoiced In Full : " and
    // the date.
    const QString before = comment.isEmpty() || comment.endsWith(m.CRLF) ? comment : comment + m.CRLF;
    return before + remark + dateText(today);
}

LineKind receiptItemKind(const QString&, FormMode mode)
{
    // The item type handed in goes unused, since SaleItems is the one type receiptDocument lists.
    // Adding and editing differ here in form name and caption only.
    const bool adding = mode == FormMode::Adding;
    return {
        .document = receiptDocument(),
        .itemType = SaleItems,
        .form = adding ? "ADDRECEIPTITEM" : "EDITRECEIPTITEM",
        .caption = adding ? "Add Receipt Item" : "Edit Receipt Item",
        .numberBox = "ReceiptNo",
        .saveCaption = "\\<Save Changes",
        .refill = ProductRefill::Always,
        .pickProduct = &chooseProductInto,
        .parts = {linkPart({.link = receiptLink(),
                            .parentLabel = "Order No.",
                            .parentBox = "OrderNo",
                            .itemLabel = "Ord. Item No.",
                            .itemBox = "OrdItemNo",
                            .searchName = "OrderItems",
                            .pick = &pickOrderItem,
                            .fills = {"SERIALNOS"},
                            .slot = LineSlot::AfterItemNumber}),
                  serialNumbersPart(
                      {.padded = true, .pickAsset = {}, .assetButtons = false, .slot = LineSlot::AfterDescription}),
                  [] { return std::make_unique<InvoiceRemarksPart>(); }, seedingPart(SeedingDocument::Receipt)},
    };
}

OrderItemListTable::OrderItemListTable(const QString& orderNo)
{
    // The list takes its shape from TVKODT, so that the order item rows copied below fit it whole.
    datasets::makeWorkTables({{OrderItemList, "TVKODT", {"ITEMNO"}}});
    store::Table& list = store::tables().open(m.TEMPDIR, OrderItemList, {}, store::Access::Exclusive);
    list.setOrder(OrderItemList);
    TablesOpenedHere items({"TVKODT"}, m.DATALOCATION);
    store::Table& orderItems = opened("TVKODT");
    store::KeepPlace place(orderItems);
    orderItems.setOrder("TVKODT1");
    const QString key = fieldKey(orderNo, 8) + SaleItems;
    store::Transaction fill(list);
    // A blank order number leaves the list empty. Otherwise rows are copied until the order or the
    // item type changes.
    if (!orderNo.trimmed().isEmpty() && orderItems.seek(key))
        orderItems.scan([&](const store::Row& row) {
            if (row.text("ORDERNO") + row.text("ITEMTYPE") != key)
                return false;
            list.append(orderItems.scatter());
            return true;
        });
    fill.commit();
    list.top();
}

OrderItemListTable::~OrderItemListTable() { store::tables().close(OrderItemList); }

// The order of the bases matters: OrderItemListTable comes first, so the list is open and filled
// before ListForm is handed it. Destruction runs the other way round, so the ListForm part is gone
// before the table closes.
SELORDERITEM::SELORDERITEM(const QString& orderNo, QWidget* parent)
    : OrderItemListTable(orderNo),
      ListForm("SELORDERITEM", "Select Order Item", "Select Order Item", opened(OrderItemList),
               {{"ITEMNO", "Item No", 60},
                {"PRODUCTNO", "Product No.", 140},
                {"DESCRIP", "Description", 260, false,
                 [](const store::Row& row) { return withLineFeeds(withoutTrailingBlanks(row.text("DESCRIP"))); }},
                {"QTY", "Qty", 60, false, {}, Qt::AlignRight | Qt::AlignVCenter},
                {"RECEIVED", "Received", 70, false, {}, Qt::AlignRight | Qt::AlignVCenter}},
               parent)
{
    grid()->setObjectName("Grid1");
    // Marks items with nothing left to receive: with QTY 5, a RECEIVED of 5 or 6 gives m.SCOLOR
    // and 4 stays white. The colour is only a hint, as Select takes a marked item too.
    grid()->gridModel()->setRowColour([](const store::Row& row) {
        return row.number("RECEIVED") >= row.number("QTY") ? m.SCOLOR : QColor(Qt::white);
    });
    QPushButton* select = addPicker({.name = "Select",
                                     .caption = "\\<Select",
                                     .select =
                                         [this] {
                                             // Without a current row the choice is emptied.
                                             // nothingChosen clears it as well, so no earlier
                                             // choice is left for the caller to read.
                                             chosen_ = hasRow() ? table().text("ITEMNO") : QString();
                                             return true;
                                         },
                                     .nothingChosen = [this] { chosen_.clear(); }});
    QFont bold = select->font();
    bold.setBold(true);
    select->setFont(bold);
    table().top();
    redraw();
}

}  // namespace purchasing
