/*
 * Describes the purchase order to the shared register and form code, and builds the two registers
 * on that description: the full one and the one for a single job. Both get their delete and
 * renumber rules from orderRegister(), which refuses either where receipts depend on the order.
 * The asset rules and the receipts list are hooks held here and filled in from elsewhere, and the
 * code tests them before use. In the full register a change of row leads to followOrder(), which
 * keeps the approval and receipt buttons in step with the current order.
 */
#include "purchasing/orders.h"

#include "attachments/attachments.h"
#include "common/colours.h"
#include "common/documentapproval.h"
#include "common/globals.h"
#include "common/gridcolumns.h"
#include "common/numbering.h"
#include "common/opentables.h"
#include "common/text.h"
#include "datasets/password.h"
#include "datasets/worktables.h"
#include "platform/services.h"
#include "purchasing/orderfinder.h"
#include "purchasing/orderforms.h"
#include "purchasing/orderitems.h"
#include "purchasing/orderprint.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QPushButton>

namespace purchasing {

namespace {

// Every data table the register and the forms it opens read or write.
const QStringList OrderTables = {"TVKCONT", "TVKCURR", "TVKCUST",  "TVKDDT",   "TVKDESP", "TVKEMPL",
                                 "TVKHOL",  "TVKJOBS", "TVKJSDT",  "TVKPJ",    "TVKPM",   "TVKPROD",
                                 "TVKQSDT", "TVKQUOT", "TVKRATES", "TVKROLES", "TVKSUPP", "TVKUSER",
                                 "TVKASOW", "TVKASST", "TVKRCDT",  "TVKRCPT"};

QList<GridColumn> itemColumns()
{
    return {
        {"ITEMNO", "Sales Item", 80},
        {"PRODUCTNO", "Product No.", 140},
        memoColumn("DESCRIP", "Description", 280),
        numberColumn("QTY", "Quantity", 70),
        {"FIXEDPRICE", "F.Price", 50},
        numberColumn("UNITCOST", "Unit Cost", 90),
        numberColumn("TOTALCOST", "Total Cost", 90),
        {"DATEREQD", "Date Required", 105},
        numberColumn("RECEIVED", "Received", 70),
    };
}

// Answers whether the key exists, without moving the cursor other code may be relying on. The
// table must already be open, and the key must have the tag's field widths.
bool seekIn(const QString& table, const QString& tag, const QString& key)
{
    store::Table& rows = opened(table);
    store::KeepPlace place(rows);
    rows.setOrder(tag);
    return rows.seek(key);
}

void makeBold(QPushButton* button, bool bold)
{
    QFont font = button->font();
    font.setBold(bold);
    button->setFont(font);
}

bool signatoryPassword(QWidget* parent)
{
    // The dialog answers through the shared flag. Clearing it first keeps an earlier success from
    // counting when this dialog is closed without a password.
    m.OKFLG = false;
    datasets::APPROVALSIGNATORY(parent).exec();
    return m.OKFLG;
}

}  // namespace

// The registers, the header forms and the item forms all take their table, tag and field names
// from here, so a change reaches them together.
DocumentKind orderDocument()
{
    return {
        .word = "Purchase Order",
        .headers = "TVKORDR",
        .headerTag = "TVKORDR1",
        .numberLabel = "Order No.",
        .lines = "TVKODT",
        .lineTag = "TVKODT1",
        .documentField = "ORDERNO",
        .items = {{SaleItems, "TMPODT"}},
        .results = "TMPORDR",
        .attachmentKind = "ORD",
        .side = CompanySide::Supplier,
        .layout = "PURCHASEORDER",
        .printsRaiser = true,
        .printsApprover = true,
        .nextNumber = &GETNEXTORDER,
        .nextItemNumber = &GETNEXTORDERITEMNO,
    };
}

// One object is shared by the whole program and handed out for writing, so whoever sets the rules
// must do so before a register or item form is built.
OrderItemAssets& orderItemAssets()
{
    static OrderItemAssets assets;
    return assets;
}

// Holds an empty function until a list is registered; until then the Receipt Notes button stays
// disabled.
std::function<void(QWidget* parent)>& orderReceiptsList()
{
    static std::function<void(QWidget*)> list;
    return list;
}

// An empty answer allows the deletion, and any text refuses it and is the reason given. The
// renumber check follows the same convention.
QString orderItemDeleteRefusal(const store::Row& item)
{
    // Receipt lines name an item by its order and number, whatever its type.
    return seekIn("TVKRCDT", "TVKRCDT3", item.text("ORDERNO") + item.text("ITEMNO"))
               ? QStringLiteral("Unable to delete - Receipt Items Exist")
               : QString();
}

bool hasReceiptNotes(const QString& orderNo) { return seekIn("TVKRCPT", "TVKRCPT2", orderNo); }

// Receipt lines refer to items by number, so renumbering an order that has receipts would leave
// them naming the wrong items.
QString orderRenumberRefusal(const QString& orderNo)
{
    return hasReceiptNotes(orderNo) ? QStringLiteral("Unable to renumber - Receipt Notes Exist") : QString();
}

RegisterKind orderRegister()
{
    return {
        .document = orderDocument(),
        .form = "ORDERS",
        .caption = "Purchase Orders",
        .headerColumns = {{"CODE", "Code", 70},
                          {"SUPPLIER", "Supplier", 70},
                          {"CONTACT", "Contact", 70},
                          {"SUPPREF", "Supp. Ref.", 150},
                          {"TRANSPORT", "Transport", 130},
                          {"DATEREQD", "Date Required", 105},
                          {"DATERAISED", "Date Raised", 90},
                          {"RAISEDBY", "Raised By", 80},
                          {"PQPREQD", "PQP Reqd", 75}},
        .grids = {{SaleItems, "Grid2", "Items", itemColumns(), "Delete Item No. "}},
        .first = "FirstOrder",
        .quickFind = "QuickOrder",
        .last = "LastOrder",
        .longTextFields = {"DESCRIP"},
        .dependents = {{"TVKRCPT", "TVKRCPT2", "Receipt Notes"}},
        .tables = OrderTables,
        .texts = {.linesExist = "Unable to delete - Items Exist", .renumberQuestion = "Renumber all Items"},
        .showAttachments = &attachments::showAttachments,
        .itemDeleteRefusal = &orderItemDeleteRefusal,
        .itemDeleteWrites = orderItemAssets().tables,
        .itemDeleteStep =
            [](const store::Row& item) {
                // The step is looked up at each deletion, but the tables it writes were read when
                // the register was described, so both must be registered before the register
                // opens.
                if (orderItemAssets().unseeding)
                    orderItemAssets().unseeding(item);
            },
        .renumberRefusal = &orderRenumberRefusal,
    };
}

// Starts from the full register and changes only what differs, so a new rule for deleting or
// renumbering applies to both.
RegisterKind jobOrdersRegister()
{
    RegisterKind kind = orderRegister();
    kind.form = "JOBPURCHASEORDERS";
    kind.caption = "Job Purchase Orders";
    kind.headerColumns = {{"CODE", "Order No.", 70},
                          {"SUPPLIER", "Supplier", 80},
                          {"RAISEDBY", "Raised By", 80},
                          {"DATERAISED", "Date Raised", 90},
                          {"SUPPREF", "Supplier Ref.", 170}};
    kind.first = kind.quickFind = kind.last = {};
    // This replaces the whole set of texts, so wording that should stay the same has to be
    // repeated here.
    kind.texts = {.deleteQuestion = "Delete Order No. ",
                  .linesExist = "Unable to delete - Purchase Items Exist",
                  .renumberQuestion = "Renumber all Purchase Items"};
    kind.documentList = "TMPORDR";
    return kind;
}

ORDERS::ORDERS(QWidget* parent) : DocumentRegister(orderRegister(), parent)
{
    grid()->gridModel()->setRowColour([](const store::Row& row) { return ORDERCOLOR(row.text("CODE")); });
    items(SaleItems)->grid()->gridModel()->setRowColour([](const store::Row& row) {
        return ORDERITEMCOLOR(row.text("ORDERNO"), row.text("ITEMTYPE"), row.text("ITEMNO"));
    });

    addButton("AddOrder", "Add Order", [this] { addOrder(); });
    needsRow(addButton("EditOrder", "Edit Order", [this] { openHeaderForm<EDITORDER>(); }));
    addDeleteButton("DeleteOrder", "Delete Order");
    addRenumberButton("Renumber", "Renumber All Items");
    addFindButton("FindOrder", [this] {
        FINDORDER form(this);
        form.exec();
        return form.selected();
    });
    approve_ = addButton("ApproveOrder", "Not App'd", [this] { approveOrder(); });
    receipts_ = addButton("ReceiptNotes", "Receipt Notes", [this] { receiptNotes(); });
    addAttachmentsButton();
    addPrintButtons("PreviewOrder", "PDFOrder", "PrintOrder", &completeOrder);

    addItemFormButtons<ADDPURCHASE, EDITPURCHASE>(SaleItems, "AddPurchase", "Add Purchase Item", "EditPurchase",
                                                  "Edit Purchase Item");
    addItemDeleteButton(SaleItems, "DeletePurchase", "Delete Purchase Item");

    // followOrder() uses the approval and receipts buttons, so it is hooked up once both exist.
    onRowChanged([this] { followOrder(); });
    // The register opens on the last order of the current sequence, and it is drawn once
    // everything above is in place.
    table().bottom();
    redraw();
}

// With no current order the approval counts as blank and both buttons are disabled.
void ORDERS::followOrder()
{
    const QString approved = hasDocument() ? table().text("APPROVED") : QString();
    approve_->setText(approvalCaption(approved));
    approve_->setEnabled(hasDocument() && mayApprove(approved));
    const bool received = hasDocument() && hasReceiptNotes(currentNumber());
    // The star and the bold type show that receipts exist. The button works without them too, as
    // it needs just an order and a registered list.
    receipts_->setText(received ? "*Receipt Notes" : "Receipt Notes");
    makeBold(receipts_, received);
    receipts_->setEnabled(hasDocument() && bool(orderReceiptsList()));
}

void ORDERS::addOrder()
{
    // The forms leave m.ORDERNO alone on Quit, so afterwards it still names the order that was
    // current, or is empty if the register has none.
    m.ORDERNO = hasDocument() ? currentNumber() : QString();
    if (platform::askYesNo("Copy Existing", "Do you want to copy an existing Order", platform::Icon::Exclamation))
        openHeaderForm<COPYORDERTOORDER>();
    else
        openHeaderForm<ADDORDER>();
}

// The signatory check is passed in as a function, so approveDocument() decides whether the
// password is asked for. The redraw afterwards brings the caption and row colours up to date.
void ORDERS::approveOrder()
{
    if (!hasDocument())
        return;
    approveDocument(
        orderDocument(),
        {"Sorry only a Signatory can approve an Order", "Sorry only an Admin user can 'unapprove' an Order"},
        &signatoryPassword, this);
    redraw();
}

// Gathers the current order's receipts into the work table TMPRCPT, then opens the registered list
// on them. An order without receipts still opens the list.
void ORDERS::receiptNotes()
{
    const std::function<void(QWidget*)>& list = orderReceiptsList();
    if (!hasDocument() || !list)
        return;
    const QString number = currentNumber();
    // The work tables are made anew before TMPRCPT is opened, since it is then held exclusively.
    datasets::makeWorkTables(datasets::registers::Receipts);
    {
        // The inner block gives up the exclusive hold on TMPRCPT before the list opens and needs
        // the table itself.
        store::Table notes = store::Table::open(m.TEMPDIR, "TMPRCPT", store::Access::Exclusive);
        store::Table& receipts = opened("TVKRCPT");
        store::KeepPlace place(receipts);
        receipts.setOrder("TVKRCPT2");
        store::Transaction fill(notes);
        if (receipts.seek(number))
            receipts.scan([&](const store::Row& row) {
                // The tag keeps one order's receipts together, so the first row of another order
                // ends the scan.
                if (row.text("ORDERNO") != number)
                    return false;
                notes.append(receipts.scatter());
                return true;
            });
        fill.commit();
    }
    // The empty string means there is no order to move to afterwards, unlike the add form, which
    // returns its number. Capturing list by reference is sound because it refers to the
    // program-wide function.
    openDocumentForm([this, &list] {
        list(this);
        return QString();
    });
}

JOBPURCHASEORDERS::JOBPURCHASEORDERS(QWidget* parent) : DocumentRegister(jobOrdersRegister(), parent)
{
    const store::Table& jobs = opened("TVKJOBS");
    // The job is read once, from the row current in TVKJOBS when the register opens, so later
    // moves in that table do not change it. With no current row it is empty, and Add Order then
    // opens the form for an order without a job.
    jobNo_ = jobs.eof() ? QString() : jobs.text("CODE");

    addButton("AddOrder", "Add Order", [this] { addOrder(); });
    needsRow(addButton("EditOrder", "Edit Order", [this] { openHeaderForm<EDITORDER>(); }));
    addDeleteButton("DeleteOrder", "Delete Order");
    addRenumberButton("Renumber", "Renumber All Items");
    addPrintButtons("PreviewOrder", "PDFOrder", "PrintOrder", &completeOrder);

    addItemFormButtons<ADDPURCHASE, EDITPURCHASE>(SaleItems, "AddPurchase", "Add Purchase Item", "EditPurchase",
                                                  "Edit Purchase Item");
    addItemDeleteButton(SaleItems, "DeletePurchase", "Delete Purchase Item");

    table().bottom();
    redraw();
}

// There is no offer to copy here. The form is built by hand because it needs the job number, which
// openHeaderForm() is not given.
void JOBPURCHASEORDERS::addOrder()
{
    m.ORDERNO = hasDocument() ? currentNumber() : QString();
    openDocumentForm([this] {
        ADDORDER form(this, jobNo_);
        form.exec();
        return form.number();
    });
}

}  // namespace purchasing
