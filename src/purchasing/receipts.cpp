/*
 * Describes the receipt note to the shared document code: its tables, its tie to the order items,
 * and the two registers that show receipts. One register covers receipts in general, the other the
 * notes of one order, its description starting as a copy of the first. Both open the same header
 * and item forms and print through completeReceiptNote, which adds order, customer and layout
 * values to the note's data. connectOrders has to run before the order side relies on the seeding
 * and receipts list it hands over.
 */
#include "purchasing/receipts.h"

#include "attachments/attachments.h"
#include "common/globals.h"
#include "common/gridcolumns.h"
#include "common/numbering.h"
#include "common/opentables.h"
#include "common/text.h"
#include "purchasing/orders.h"
#include "purchasing/receiptfinder.h"
#include "purchasing/receiptforms.h"
#include "purchasing/receiptitems.h"
#include "purchasing/seeding.h"
#include "purchasing/seedingpart.h"
#include "report/report.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

namespace purchasing {

namespace {

// Every table the receipt forms and the seeding read or write.
const QStringList ReceiptTables = {"TVKORDR", "TVKODT",  "TVKSUPP", "TVKCONT",  "TVKCUST", "TVKPROD",
                                   "TVKJOBS", "TVKJSDT", "TVKASST", "TVKASOW",  "TVKUSER", "TVKPM",
                                   "TVKPJ",   "TVKHOL",  "TVKCURR", "TVKRATES", "TVKEMPL", "TVKROLES",
                                   "TVKQUOT", "TVKQSDT", "TVKDESP", "TVKDDT"};

}  // namespace

// The registers, the finder, the header forms and the item form all start from this description,
// so a changed table, tag or numbering function reaches each of them.
DocumentKind receiptDocument()
{
    return {
        .word = "Receipt Note",
        .headers = "TVKRCPT",
        .headerTag = "TVKRCPT1",
        .numberLabel = "Receipt No.",
        .lines = "TVKRCDT",
        .lineTag = "TVKRCDT1",
        .documentField = "RECEIPTNO",
        .items = {{SaleItems, "TMPRCDT"}},
        .results = "TMPRCPT",
        .attachmentKind = "REC",
        .side = CompanySide::Supplier,
        .layout = "RECEIPTNOTE",
        .nextNumber = &GETNEXTRECEIPT,
        .nextItemNumber = &GETNEXTRECEIPTITEMNO,
    };
}

// A receipt line names its order item by ORDERNO and ORDITEMNO; the item type is fixed, as the
// line's link fields do not carry it. The item form, take-remaining and both registers share this
// link, so they work on the same RECEIVED counter.
LineLink receiptLink()
{
    return {.table = "TVKODT",
            .tag = "TVKODT1",
            .servedParent = "ORDERNO",
            .parentField = "ORDERNO",
            .itemField = "ORDITEMNO",
            .fixedType = SaleItems,
            .counter = "RECEIVED"};
}

RegisterKind receiptRegister()
{
    // Deleting an item also runs unseedReceiptItem, which works on the seeding tables;
    // itemDeleteWrites lists them so that the delete's write covers them too.
    return {
        .document = receiptDocument(),
        .form = "RECEIPTS",
        .caption = "Receipts",
        .headerColumns = {{"CODE", "Receipt No.", 85},
                          {"JOBNO", "Job No.", 70},
                          {"ORDERNO", "Order No", 70},
                          {"SUPPLIER", "Supplier", 70},
                          {"DATERAISED", "Date Raised", 90},
                          {"SUPPREF", "Suppliers Ref.", 135},
                          {"CUSTOMER", "Customer", 70},
                          {"TELNO", "Tel. No.", 110},
                          {"MOBNO", "Mobile", 110}},
        .grids = {{SaleItems,
                   "Grid2",
                   "Receipt Items",
                   {{"ITEMNO", "Item No", 60},
                    {"ORDERNO", "Order No.", 75},
                    {"ORDITEMNO", "Order Item", 80},
                    {"PRODUCTNO", "Product No.", 150},
                    memoColumn("DESCRIP", "Description", 360),
                    numberColumn("QTY", "Qty", 70)},
                   "Delete Item No. "}},
        .first = "FirstReceipt",
        .quickFind = "QuickReceipt",
        .last = "LastReceipt",
        .longTextFields = {"DESCRIP"},
        .tables = ReceiptTables,
        .texts = {.deleteQuestion = "Delete Receipt Note No. ",
                  .linesExist = "Unable to delete - Items Exist",
                  .renumberQuestion = "Renumber all Items"},
        .showAttachments = &attachments::showAttachments,
        .link = receiptLink(),
        .itemDeleteWrites = seedingTables(),
        .itemDeleteStep = &unseedReceiptItem,
    };
}

RegisterKind orderReceiptsRegister()
{
    // Starting from the full register keeps the tables, the order link and the un-seeding on item
    // delete the same in both; what differs is replaced below.
    RegisterKind kind = receiptRegister();
    kind.form = "ORDERRECEIPTS";
    kind.caption = "Purchase Order Receipts";
    kind.headerColumns = {{"CODE", "Recpt. No.", 80},
                          {"SUPPLIER", "Supplier", 80},
                          {"RAISEDBY", "Raised By", 80},
                          {"DATERAISED", "Date Raised", 90}};
    kind.grids = {{SaleItems,
                   "Grid2",
                   "Sales Items",
                   {{"ITEMNO", "Sales Item", 80},
                    {"PRODUCTNO", "Product No.", 150},
                    memoColumn("DESCRIP", "Description", 300),
                    numberColumn("QTY", "Quantity", 70),
                    memoColumn("SERIALNOS", "Serial Nos.", 160)}}};
    kind.first.clear();
    kind.quickFind.clear();
    kind.last.clear();
    kind.longTextFields = {"DESCRIP", "SERIALNOS"};
    // The whole group is replaced, so the texts not named here fall back to their defaults instead
    // of keeping those of receiptRegister.
    kind.texts = {.deleteQuestion = "Delete Receipt No. "};
    kind.showAttachments = {};
    kind.documentList = "TMPRCPT";
    return kind;
}

void completeReceiptNote(report::Document& document)
{
    store::Table& items = opened("TVKODT");
    // The look-ups move a table that an open register or form may be standing on, so the guard
    // restores its place on return.
    store::KeepPlace place(items);
    items.setOrder("TVKODT1");
    for (QVariantMap& line : document.lines) {
        const QString orderItem = line.value("ORDITEMNO").toString();
        // A line without an order item is not looked up at all. ORDERED stays empty then, and also
        // when the seek misses, since QTY may be read only from a row that was found.
        const bool found = !orderItem.trimmed().isEmpty()
                           && items.seek(fieldKey(line.value("ORDERNO").toString(), 8) + SaleItems + orderItem);
        line.insert("ORDERED", found ? items.number("QTY").toString(2) : QString());
        // The last serial's line break would leave an empty line under the list.
        line.insert("SERIALNOS", line.value("SERIALNOS").toString().trimmed());
        // Has to follow the trim: "A1", break, "A2", break loses its last break and gives true,
        // while a value of nothing but breaks becomes empty and gives false.
        line.insert("HASSERIALS", !line.value("SERIALNOS").toString().isEmpty());
        line.insert("HASCOMMENTS", !line.value("COMMENTS").toString().trimmed().isEmpty());
    }
    const QString customer = document.header.value("CUSTOMER").toString();
    QString name;
    // A blank code and a code TVKCUST does not hold both leave the name empty. HASCUSTOMER below
    // follows the code alone, so it is true for an unknown customer as well.
    if (!customer.trimmed().isEmpty()) {
        store::Table& customers = opened("TVKCUST");
        store::KeepPlace customerPlace(customers);
        customers.setOrder("TVKCUST1");
        if (customers.seek(fieldKey(customer, 8)))
            name = withoutTrailingBlanks(customers.text("CUSTNAME"));
    }
    document.header.insert("CUSTNAME", name);
    document.header.insert("HASCUSTOMER", !customer.trimmed().isEmpty());
    document.header.insert("HASJOB", !document.header.value("JOBNO").toString().trimmed().isEmpty());
    document.header.insert("HASVATNO", !document.header.value("TVKPJ_VATNO").toString().trimmed().isEmpty());
    document.header.insert("NOLINES", document.lines.isEmpty());
}

void connectOrders()
{
    // Saving, deleting and the table list are set together, because the seeding and un-seeding
    // steps work on the tables named beside them.
    orderItemAssets() = {
        .seeding = seedingPart(SeedingDocument::Order), .unseeding = &unseedOrderItem, .tables = seedingTables()};
    orderReceiptsList() = [](QWidget* parent) { ORDERRECEIPTS(parent).exec(); };
}

RECEIPTS::RECEIPTS(QWidget* parent) : DocumentRegister(receiptRegister(), parent)
{
    addButton("AddReceipt", "Add Receipt", [this] { openHeaderForm<ADDRECEIPT>(); });
    // Editing needs a current note, so this button is tied to there being one; Add Receipt is not,
    // and works on an empty register.
    needsRow(addButton("EditReceipt", "Edit Receipt", [this] { openHeaderForm<EDITRECEIPT>(); }));
    addDeleteButton("DeleteReceipt", "Delete Receipt");
    addFindButton("FindReceipt", [this] {
        FINDRECEIPT form(this);
        form.exec();
        return form.selected();
    });
    addRenumberButton();
    addAttachmentsButton();
    addPrintButtons("PreviewReceipt", "PDFReceipt", "PrintReceipt", &completeReceiptNote);
    addItemFormButtons<ADDRECEIPTITEM, EDITRECEIPTITEM>(SaleItems, "AddReceiptItem", "Add Receipt Item",
                                                        "EditReceiptItem", "Edit Receipt Item");
    addItemDeleteButton(SaleItems, "DeleteReceiptItem", "Delete Receipt Item");
    // The register opens on its last note. The redraw comes after the move so that what is shown
    // belongs to that row.
    table().bottom();
    redraw();
}

ORDERRECEIPTS::ORDERRECEIPTS(QWidget* parent) : DocumentRegister(orderReceiptsRegister(), parent)
{
    const store::Table& orders = opened("TVKORDR");
    // Read once, while TVKORDR stands on the opener's order, so later moves of that table do not
    // change which order new notes are for. At end of file the number is empty, and ADDRECEIPT
    // then opens with a free order box and its picker.
    orderNo_ = orders.eof() ? QString() : orders.text("CODE");
    addButton("AddReceipt", "Add Receipt", [this] { addReceipt(); });
    needsRow(addButton("EditReceipt", "Edit Receipt", [this] { openHeaderForm<EDITRECEIPT>(); }));
    addDeleteButton("DeleteReceipt", "Delete Receipt");
    addItemFormButtons<ADDRECEIPTITEM, EDITRECEIPTITEM>(SaleItems, "AddSale", "Add Sale Item", "EditSale",
                                                        "Edit Sale Item");
    addItemDeleteButton(SaleItems, "DeleteSale", "Delete Sale Item");
    addRenumberButton();
    addPrintButtons("PreviewReceipt", "PDFReceipt", "PrintReceipt", &completeReceiptNote);
    table().bottom();
    redraw();
}

void ORDERRECEIPTS::addReceipt()
{
    // The form needs the order number in its constructor, so it is built here instead of through
    // openHeaderForm. The number is read after exec() returns and is empty when the form was quit.
    openDocumentForm([this] {
        ADDRECEIPT form(orderNo_, this);
        form.exec();
        return form.number();
    });
}

}  // namespace purchasing
