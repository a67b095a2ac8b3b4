// The receipt registers: RECEIPTS with its grids, quick find, the note's delete refused while it
// has items, the item's delete lowering RECEIVED and un-seeding in one write, renumbering; and
// ORDERRECEIPTS, the same over one order's notes, raising a note for its order.

#include "receiptfixture.h"

#include "datasets/worktables.h"
#include "purchasing/receiptforms.h"
#include "purchasing/receipts.h"
#include "support/modal_driver.h"

#include <QPushButton>

using namespace receipttest;
using purchasing::ORDERRECEIPTS;
using purchasing::RECEIPTS;

namespace {

// Takes the captions from the model's header data, in column order, so a test pins both the
// wording and the order of the columns.
QStringList columns(const Grid* grid)
{
    QStringList captions;
    for (int i = 0; i < grid->gridModel()->columnCount(); ++i)
        captions << grid->gridModel()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    return captions;
}

// Order 5 starts fully received, 5 of 5 and 2 of 2, so a test can take quantities off again. Item
// 001 carries SN1 on the order itself, while item 002 carries no serial number; the delete test
// depends on that difference.
class ReceiptRegisterTest : public ReceiptsTest {
protected:
    void SetUp() override
    {
        ReceiptsTest::SetUp();
        addOrder(5, {{"CUSTOMER", "ACME"}});
        addOrderItem(5, "001", 5, 5, {{"PRODUCTNO", "GAUGE"}, {"SERIALNOS", serials({"SN1"})}});
        addOrderItem(5, "002", 2, 2, {{"PRODUCTNO", "GAUGE"}});
    }
};

TEST_F(ReceiptRegisterTest, TheRegisterShowsTheNotesAndTheCurrentOnesItems)
{
    addReceipt(1, 5, {{"SUPPREF", "PS-1"}});
    addReceipt(2, 5, {{"SUPPREF", "PS-2"}});
    // Only note 2 has an item, so the items grid tells which note is current: one row for note 2,
    // none for note 1.
    addReceiptItem(2, "001", 5, "001", 3, {{"PRODUCTNO", "GAUGE"}, {"DESCRIP", "Pressure gauge"}});
    RECEIPTS list;
    EXPECT_EQ(list.windowTitle(), "Receipts");
    EXPECT_EQ(columns(list.grid()), (QStringList{"Receipt No.", "Job No.", "Order No", "Supplier", "Date Raised",
                                                 "Suppliers Ref.", "Customer", "Tel. No.", "Mobile"}));
    Grid* items = list.saleLines()->grid();
    EXPECT_EQ(columns(items), (QStringList{"Item No", "Order No.", "Order Item", "Product No.", "Description", "Qty"}));
    EXPECT_EQ(list.currentNumber(), number(2)) << "opens on the last";
    EXPECT_EQ(cell(items, 0, 4), "Pressure gauge");
    support::grabPng(&list, Pictures, "RECEIPTS");

    // The leading digits count and what follows them is passed over, so 1x finds note 1.
    list.quickFind("1x");
    EXPECT_EQ(list.currentNumber(), number(1));
    EXPECT_EQ(items->gridModel()->rowCount(), 0);
    list.quickFind("x");
    EXPECT_EQ(list.currentNumber(), number(1)) << "no number: the note stays";
    // Moving back to note 2 has to refill the items grid that note 1 left empty.
    list.quickFind("2");
    EXPECT_EQ(items->gridModel()->rowCount(), 1);
}

TEST_F(ReceiptRegisterTest, ANoteWithItemsIsNotDeletedAndAnItemsDeleteLowersReceivedAndUnseeds)
{
    addReceipt(3, 5);
    // These lines account for 3 of the 5 received on order item 001 and for both of the 2 on item
    // 002.
    addReceiptItem(3, "001", 5, "001", 3, {{"SERIALNOS", serials({"SN1"})}});
    addReceiptItem(3, "002", 5, "002", 2, {{"SERIALNOS", serials({"SN2"})}});
    // SN1 was ordered and received here; SN2 was received straight from this note.
    addAsset("00000001", serial("SN1"));
    // Both assets have a period naming this note. The first also gives the customer ACME, as the
    // order does.
    addPeriod("00000001", QDate(2024, 3, 10), "Received on No. : 00000003", "ACME");
    addAsset("00000002", serial("SN2"));
    addPeriod("00000002", QDate(2024, 3, 10), "Received on No. : 00000003");
    RECEIPTS list;
    // A refusal is a message with Ok only, so no Yes or No question comes before it.
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&list, "DeleteReceipt"));
    EXPECT_EQ(lastMessage(), "Problem: Unable to delete - Items Exist");

    // The first delete leaves item 002 current, so the same click with the same answer takes it
    // next.
    for (int item = 0; item < 2; ++item) {
        world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(&list, "DeleteReceiptItem"));
    }
    // The first message was the refusal, so the questions start at index 1.
    EXPECT_EQ(messages().mid(1),
              (QStringList{"Are You Sure: Delete Item No. 001", "Are You Sure: Delete Item No. 002"}));
    // 5 less the 3 on the deleted line leaves 2; for item 002, 2 less 2 leaves 0.
    EXPECT_EQ(received(5, "001"), n(2));
    EXPECT_EQ(received(5, "002"), n(0));
    // The period of the receipt is gone, and one saying that SN1 is on order from order 5 stands
    // in its place.
    EXPECT_EQ(periods("00000001"), QStringList{"ACME 2024-02-01 Ordered On P.O. No. : 00000005"})
        << "the order still carries it: back on order";
    // The order's item 002 names no serial number, so nothing holds SN2 any more and its asset
    // goes with the line.
    EXPECT_EQ(assets(), QStringList{"00000001 SN1 GAUGE"}) << "SN2 no other line carries";

    // With both items gone, the delete refused above now gets as far as its question.
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteReceipt"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Receipt Note No. 00000003");
    EXPECT_TRUE(receipts().isEmpty());
}

TEST_F(ReceiptRegisterTest, RenumberingGivesTheItems001Upwards)
{
    addReceipt(1, 5);
    // Gaps in the numbers, and a blank order item so that no order line is touched.
    for (const char* itemNo : {"002", "005", "009"})
        addReceiptItem(1, itemNo, 5, "", 1);
    RECEIPTS list;
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "renumber"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Renumber all Items");
    // The two spaces are the blank order item between the item number and the quantity.
    EXPECT_EQ(receiptLines(1), (QStringList{"001  1", "002  1", "003  1"}));
}

TEST_F(ReceiptRegisterTest, AnEmptyRegisterOffersOnlyAdding)
{
    RECEIPTS list;
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 0);
    // These buttons act on a current note or item, and an empty register has neither.
    for (const char* needsNote : {"EditReceipt", "DeleteReceipt", "AddReceiptItem", "EditReceiptItem",
                                  "DeleteReceiptItem", "renumber", "Attachments"})
        EXPECT_FALSE(support::child<QPushButton>(&list, needsNote)->isEnabled()) << needsNote;
    EXPECT_TRUE(support::child<QPushButton>(&list, "AddReceipt")->isEnabled());
}

// ORDERRECEIPTS lists a work table that another register fills, so a test calls prepare() before
// it makes the form.
class OrderReceiptsTest : public ReceiptRegisterTest {
protected:
    // As the order register opens the list: the order's notes copied, its items' list empty, the
    // order current.
    void prepare(int order)
    {
        // Made afresh first, so the items' work table is empty and TMPRCPT holds only what is
        // copied below.
        datasets::makeWorkTables(datasets::registers::Receipts);
        store::Table notes = store::Table::open(m.TEMPDIR, "TMPRCPT", store::Access::Exclusive);
        store::Table headers = open("TVKRCPT");
        headers.forEach([&](const store::Row& row) {
            // Notes of other orders are passed over; returning true carries the scan on to the end
            // either way.
            if (row.text("ORDERNO") == number(order))
                notes.append(headers.scatter());
            return true;
        });
        // This is the shared open table, not one of the test's own: the record found here stays
        // current for the list. The index is chosen before the seek, which looks the number up in
        // it.
        store::Table& orders = store::tables().open(folder(), "TVKORDR");
        orders.setOrder("TVKORDR1");
        ASSERT_TRUE(orders.seek(number(order)));
    }
};

TEST_F(OrderReceiptsTest, TheOrdersNotesAndANewOneRaisedForTheOrder)
{
    addOrder(6);
    // Ordered 4 and received 1, so 3 remain for the new note to take.
    addOrderItem(6, "001", 4, 1, {{"PRODUCTNO", "GAUGE"}});
    addReceipt(1, 6);
    addReceiptItem(1, "001", 6, "001", 1);
    // A note of the other order, which the list must leave out.
    addReceipt(2, 5);
    prepare(6);
    ORDERRECEIPTS list;
    EXPECT_EQ(list.windowTitle(), "Purchase Order Receipts");
    EXPECT_EQ(columns(list.grid()), (QStringList{"Recpt. No.", "Supplier", "Raised By", "Date Raised"}));
    EXPECT_EQ(columns(list.saleLines()->grid()),
              (QStringList{"Sales Item", "Product No.", "Description", "Quantity", "Serial Nos."}));
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 1) << "the order's notes only";
    EXPECT_FALSE(list.findChild<QWidget*>("Attachments"));
    EXPECT_FALSE(list.findChild<QWidget*>("FindReceipt"));

    support::ModalDriver driver;
    // The form is modal and holds up the click that opens it, so what to do in it is laid down
    // beforehand.
    driver.expect<QDialog>("ADDRECEIPT", [](QDialog* add) {
        // The order's number is already in the form: the list passes on its own order.
        EXPECT_EQ(support::child<QLineEdit>(add, "OrderNo")->text(), number(6));
        support::clickButton(add, "Save");
    });
    // The question comes after Save, so the answer is queued before AddReceipt is clicked.
    world.messages.answer(platform::Answer::Yes);  // take the remaining items
    EXPECT_TRUE(support::clickButton(&list, "AddReceipt"));
    // Notes 1 and 2 exist, so the new one is 3, numbered over all orders and not within this one.
    EXPECT_EQ(list.currentNumber(), number(3));
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 2);
    EXPECT_EQ(list.saleLines()->grid()->gridModel()->rowCount(), 1) << "the items take-remaining wrote";
    // One line, against order item 001, for the remaining 3; that takes RECEIVED from 1 to 4.
    EXPECT_EQ(receiptLines(3), QStringList{"001 001 3"});
    EXPECT_EQ(received(6, "001"), n(4));
    support::grabPng(&list, Pictures, "ORDERRECEIPTS");

    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteSale"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Sale Item No. 001");
    // Taking the line of 3 off again brings 4 back to 1, what note 1 received.
    EXPECT_EQ(received(6, "001"), n(1));
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteReceipt"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Receipt No. 00000003");
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 1);
    // Note 2 was never in this list and is still in the register; note 3 is gone from both.
    EXPECT_EQ(receipts(), (QStringList{number(1), number(2)})) << "in the receipt register too";
}

}  // namespace
