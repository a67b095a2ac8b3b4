/*
 * Builds the header forms that raise and change a receipt note, and the rule for taking an order's
 * remaining items into a new one. Leaving the order number copies the order's values into the
 * boxes. On save the questions come first: whether to take the items, then which new serial
 * numbers may become assets. The answers are carried into the header's write, where each item
 * taken also seeds its assets. The questions and the taking use the same item test, so they agree
 * on which items count.
 */
#include "purchasing/receiptforms.h"

#include "common/datebox.h"
#include "common/documentrules.h"
#include "common/globals.h"
#include "common/opentables.h"
#include "common/picturebutton.h"
#include "common/text.h"
#include "platform/services.h"
#include "purchasing/orderfinder.h"
#include "purchasing/receipts.h"
#include "purchasing/seeding.h"
#include "reference/companypickers.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace purchasing {

namespace {

HeaderKind receiptHeader(bool adding)
{
    const DocumentKind document = receiptDocument();
    return {
        .document = document,
        .form = adding ? "ADDRECEIPT" : "EDITRECEIPT",
        .caption = adding ? "Add Receipt" : "Edit Receipt",
        .pickers = companyPickers(document.side),
        .saveCaption = adding ? "\\<Save" : "\\<Save Changes",
    };
}

// Both tests must hold. receiptTakeRemaining and remainingNewSerials both come through here; a
// condition added to only one of them would ask about serial numbers of items that are then not
// taken.
bool receivable(const store::Row& item) { return outstanding(item, "RECEIVED") && sendable(item); }

// A box shown in bold that neither changes nor takes the focus.
void showFixed(QLineEdit* box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
}

// Puts the table on the order, or at end of file (its blank row) when there is none.
void standOnOrder(store::Table& orders, const QString& orderNo)
{
    orders.setOrder("TVKORDR1");
    if (orderNo.trimmed().isEmpty() || !orders.seek(fieldKey(orderNo, documentNumberWidth))) {
        orders.bottom();
        orders.skip();
    }
}

}  // namespace

TakeRemaining receiptTakeRemaining(const QString& receiptNo, const QDate& received, const QSet<QString>& accepted)
{
    // The callbacks run after this function has returned, so `written` holds its own copies of the
    // number, date and accepted serial numbers.
    return {.link = receiptLink(),
            .types = {SaleItems},
            .taken = &receivable,
            .quantity = [](const store::Row& item) { return left(item, "RECEIVED"); },
            .copied = {"PRODUCTNO", "DESCRIP", "SERIALNOS"},
            .alsoWrites = seedingTables(),
            .written =
                [receiptNo, received, accepted](const store::Row& item, const store::Row&) {
                    // The seeding needs the header row of the item's order, so TVKORDR is moved
                    // there, and the guard puts it back when the call ends.
                    store::Table& orders = opened("TVKORDR");
                    store::KeepPlace place(orders);
                    standOnOrder(orders, item.text("ORDERNO"));
                    seedFromReceipt(receiptSeeding(item.text("SERIALNOS"), item, orders, receiptNo, received),
                                    accepted);
                }};
}

QStringList remainingNewSerials(const QString& orderNo)
{
    // Kept in the order met and without repeats, so a serial number named on two items is asked
    // about once.
    QStringList serials;
    if (orderNo.trimmed().isEmpty())
        return serials;
    store::Table& items = opened("TVKODT");
    store::KeepPlace place(items);
    items.setOrder("TVKODT1");
    // Order number and item type together: the walk starts at the order's first sale item and
    // stops at the first row of another order or type.
    const QString key = fieldKey(orderNo, documentNumberWidth) + SaleItems;
    QList<store::Values> taken;
    if (items.seek(key))
        items.scan([&](const store::Row& row) {
            if (row.text("ORDERNO") + row.text("ITEMTYPE") != key)
                return false;
            if (receivable(row))
                taken << store::Values{{"SERIALNOS", row.value("SERIALNOS")}, {"PRODUCTNO", row.value("PRODUCTNO")}};
            return true;
        });
    // Read whole first: the look-ups below are no part of the walk.
    for (const store::Values& item : std::as_const(taken))
        for (const QString& serial : newOwnSerials(item.value("SERIALNOS").text(), item.value("PRODUCTNO").text()))
            if (!serials.contains(serial))
                serials << serial;
    return serials;
}

ReceiptHeaderForm::ReceiptHeaderForm(FormMode mode, QWidget* parent)
    : DocumentHeaderForm(receiptHeader(mode == FormMode::Adding), mode, parent)
{
}

void ReceiptHeaderForm::addNoteRows()
{
    addCompanyBoxes();
    addDateRaised();
    addRaisedBy();
    addReference("SUPPREF", "SuppRef", "Supp. ref.");
    // Reading a row puts these values in the members, and a save takes them from there. The
    // lambdas hold the members' addresses, so a value set after this call, such as orderNo_ in
    // ADDRECEIPT::save, is the one saved.
    for (auto [field, value] : {std::pair{"JOBNO", &jobNo_}, {"CUSTOMER", &customer_}, {"ORDERNO", &orderNo_}})
        bind(
            field, [field, value](const store::Row& row) { *value = row.text(field); },
            [value]() -> store::Value { return *value; });
    require(header().company(), "Supplier");
    require(header().contact(), "Contact");
    startValues();
}

ADDRECEIPT::ADDRECEIPT(const QString& orderNo, QWidget* parent)
    : ReceiptHeaderForm(FormMode::Adding, parent), fixedOrder_(!orderNo.trimmed().isEmpty())
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    order_ = new DocumentNumberBox("OrderNo", "Order No.", row);
    QToolButton* search = searchButton(row, "Orders");
    connect(search, &QToolButton::clicked, this, [this] { pickOrder(); });
    layout->addWidget(order_);
    layout->addWidget(search);
    layout->addStretch();
    addRow("Order No.", row);
    whenLeft(order_, [this] { orderLeft(); });
    addNoteRows();
    if (fixedOrder_) {
        order_->setText(fieldKey(orderNo.trimmed(), documentNumberWidth));
        showFixed(order_);
        search->hide();
        // orderLeft returns at once while the order is fixed, so the flag is dropped for this one
        // call; otherwise the boxes would stay unfilled.
        fixedOrder_ = false;
        orderLeft();
        fixedOrder_ = true;
    } else {
        setEntryBox(order_);
        order_->setFocus();
    }
}

void ADDRECEIPT::pickOrder()
{
    // Any supplier's order when the supplier box is empty.
    const QString chosen = SELORDER::choose(order_->text(), header().company()->text(), this);
    if (chosen.trimmed().isEmpty())
        return;
    order_->setText(withoutTrailingBlanks(chosen));
    order_->setFocus();
}

void ADDRECEIPT::orderLeft()
{
    if (fixedOrder_ || !order_->tidy() || order_->text().isEmpty())
        return;
    store::Table& orders = opened("TVKORDR");
    store::KeepPlace place(orders);
    standOnOrder(orders, order_->text());
    // Each time the box is left with a number, the order's values replace what the boxes hold.
    fillFrom(orders, {"SUPPLIER", "CONTACT", "TELNO", "MOBNO", "EMAIL", "ADDRESS", "SUPPREF", "JOBNO", "CUSTOMER"});
    header().company()->setFocus();
}

bool ADDRECEIPT::save()
{
    if (!fixedOrder_ && !order_->tidy())
        return false;
    const QString orderNo = order_->text().trimmed().isEmpty() ? QString() : order_->text();
    if (!checked())
        return false;
    // Both questions come before the write, which then holds the files only while it writes.
    const bool take = platform::askYesNo(
        "Take Remaining Items", "Do you want take all the remaining items from " + m.CRLF + "Order No. " + orderNo,
        platform::Icon::Exclamation);
    QSet<QString> accepted;
    if (take)
        accepted = askedToAdd(remainingNewSerials(orderNo), [](const QString& question) {
            return platform::askYesNo("Add Asset", question, platform::Icon::Exclamation);
        });
    // Must precede headerValues(): the ORDERNO binding reads this member, not the order box.
    orderNo_ = orderNo;
    const QDate received = dateRaised()->date();
    // Taking items writes beyond the header: the note's lines, the order items whose RECEIVED
    // rises and the seeding tables. They are named here so that they belong to the same write; a
    // header alone needs none of them.
    const QStringList alsoTables =
        take ? QStringList{document().lines, receiptLink().table} + seedingTables() : QStringList{};
    // The new note's number is known only inside the callback, so the lines are made there with
    // the number passed in.
    if (!saveNew(document().nextNumber(), headerValues(), alsoTables, [&](const QString& number) {
            if (take)
                takeRemaining(receiptTakeRemaining(number, received, accepted), document(), number, orderNo);
        }))
        return false;
    order_->setText(number());
    return true;
}

EDITRECEIPT::EDITRECEIPT(QWidget* parent) : ReceiptHeaderForm(FormMode::Editing, parent)
{
    addNumberBox();
    addNoteRows();
    // The note's number, supplier and contact are as it was raised.
    numberBox()->setEnabled(true);
    for (QLineEdit* fixed : {static_cast<QLineEdit*>(numberBox()), header().company(), header().contact()})
        showFixed(fixed);
    // Read-only stops typing but not a picker setting the text, so the search buttons of the two
    // fixed boxes go too. They are found by object name, and a missing one is passed over.
    for (const char* search : {"Suppliers", "Contacts"})
        if (auto* button = findChild<QToolButton*>(search))
            button->hide();
    setEntryBox(header().telNo());
    header().telNo()->setFocus();
}

}  // namespace purchasing
