// The receipt item forms: an order item chosen proposes what is left of it; RECEIVED stays the sum
// of the receipt lines that name the order item whatever is added, edited or deleted; both saves
// ask about each new own serial; the order-item picker greys what is received; the invoice remarks.

#include "receiptfixture.h"

#include "common/lineparts.h"
#include "purchasing/receiptitems.h"
#include "purchasing/receipts.h"

#include <QPlainTextEdit>

using namespace receipttest;
using purchasing::ADDRECEIPTITEM;
using purchasing::EDITRECEIPTITEM;
using purchasing::RECEIPTS;

namespace {

QString text(const QWidget* form, const QString& box) { return support::child<QLineEdit>(form, box)->text(); }
QPlainTextEdit* memo(const QWidget* form, const QString& box) { return support::child<QPlainTextEdit>(form, box); }

// Starts from counters that already agree with their lines: receipt 8 holds the 4 of item 001 and
// the 3 of item 002. Receipt 9 is empty and comes last, so the register opens on it.
class ReceiptItemsTest : public ReceiptsTest {
protected:
    void SetUp() override
    {
        ReceiptsTest::SetUp();
        addOrder(5, {{"CUSTOMER", "ACME"}});
        addOrderItem(5, "001", 10, 4,
                     {{"PRODUCTNO", "GAUGE"},
                      {"DESCRIP", "Pressure gauge"},
                      {"JOBITEMTYPE", "ASA"},
                      {"SERIALNOS", serials({"ABC1"})}});
        addOrderItem(5, "002", 3, 3, {{"PRODUCTNO", "GAUGE"}});
        // What was received before: RECEIVED is the sum of these lines.
        addReceipt(8, 5);
        addReceiptItem(8, "001", 5, "001", 4);
        addReceiptItem(8, "002", 5, "002", 3);
        addReceipt(9, 5);
    }
    // Chooses the order item in the add form as the search would, and leaves the box.
    static void chooseOrderItem(ADDRECEIPTITEM& form, const QString& typed)
    {
        // Typing alone does not look the item up; the form's link part does that when the box is
        // left, so its handler is called directly.
        support::typeInto(&form, "OrdItemNo", typed);
        form.part<LinkPart>()->itemLeft(form);
    }
    // Checks the rule all three forms must keep. Whoever changes how a line is saved or deleted
    // has to move RECEIVED by the same amount.
    void expectSum(int order, const QString& item)
    {
        EXPECT_EQ(received(order, item), receivedByLines(order, item)) << "RECEIVED is the sum of its lines";
    }
};

TEST_F(ReceiptItemsTest, ReceivedIsTheSumOfTheLinesAfterEachAddEditAndDelete)
{
    RECEIPTS list;
    ASSERT_EQ(list.currentNumber(), number(9));
    {
        ADDRECEIPTITEM add(&list);
        EXPECT_EQ(add.windowTitle(), "Add Receipt Item");
        EXPECT_EQ(text(&add, "ReceiptNo"), number(9));
        EXPECT_EQ(text(&add, "OrderNo"), number(5));
        // Receipt 9 has no lines yet, so the form proposes its first item number.
        EXPECT_EQ(text(&add, "ITEMNO"), "001");
        chooseOrderItem(add, "1");
        EXPECT_EQ(text(&add, "OrdItemNo"), "001");
        EXPECT_EQ(text(&add, "PRODUCTNO"), "GAUGE");
        // Ordered 10 less 4 already received.
        EXPECT_EQ(text(&add, "Qty"), "6.00") << "what is left to receive";
        EXPECT_EQ(memo(&add, "Descrip")->toPlainText(), "Pressure gauge");
        // The padding to 15 stays in the box, and the stored CR LF shows as a bare LF.
        EXPECT_EQ(memo(&add, "SerialNos")->toPlainText(), serial("ABC1") + "\n");
        support::grabPng(&add, Pictures, "ADDRECEIPTITEM");
        EXPECT_TRUE(support::clickButton(&add, "Save"));
        EXPECT_TRUE(world.messages.shown().empty()) << lastMessage().toStdString();
    }
    // The 4 on receipt 8 and the 6 just saved.
    EXPECT_EQ(received(5, "001"), n(10));
    expectSum(5, "001");
    EXPECT_EQ(receiptLines(9), QStringList{"001 001 6"});
    // The edit form is opened from the register, so the new line has to be in its grid first.
    list.redraw();
    ASSERT_EQ(list.saleLines()->grid()->gridModel()->rowCount(), 1);

    // The steps run in order, each on the result of the one before. With the 4 on receipt 8 they
    // give 4 + 5 = 9, again 9, and 4 + 8 = 12, which passes the 10 ordered because the counter is
    // not capped.
    const struct {
        const char* name;
        const char* quantity;  // typed in the edit form; nullptr: deleted
        int received;
    } steps[] = {{"edited down", "5", 9}, {"saved unchanged", nullptr, 9}, {"edited up past the order", "8", 12}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EDITRECEIPTITEM edit(&list);
        EXPECT_EQ(edit.windowTitle(), "Edit Receipt Item");
        EXPECT_TRUE(support::child<QLineEdit>(&edit, "OrdItemNo")->isReadOnly());
        EXPECT_FALSE(edit.findChild<QWidget*>("OrderItems")) << "no search on an edit";
        // Without a quantity the form is saved just as it opened, and RECEIVED must not move,
        // though the line is written again.
        if (step.quantity)
            support::typeInto(&edit, "Qty", step.quantity);
        EXPECT_TRUE(support::clickButton(&edit, "Save"));
        EXPECT_EQ(received(5, "001"), n(step.received));
        expectSum(5, "001");
    }

    world.messages.answer(platform::Answer::Yes);
    // Deleting takes the line's 8 off again: 12 - 8 = 4, what receipt 8 brought in.
    list.deleteItem(SaleItems);
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Item No. 001");
    EXPECT_EQ(received(5, "001"), n(4));
    expectSum(5, "001");
    EXPECT_TRUE(receiptLines(9).isEmpty());
}

TEST_F(ReceiptItemsTest, AnEditMovesReceivedAsItStandsNowByTheLinesChange)
{
    // Added through the fixture, the line does not move the counter, so RECEIVED is put to 4 + 2 =
    // 6 by hand.
    addReceiptItem(9, "001", 5, "001", 2);
    {
        store::Table items = open("TVKODT");
        items.setOrder("TVKODT1");
        ASSERT_TRUE(items.seek(number(5) + "ASA001"));
        items.put("RECEIVED", n(6));
    }
    RECEIPTS list;
    // The form must be open before the other workstation's change below, so that whatever it read
    // on opening is out of date by the time it saves.
    EDITRECEIPTITEM edit(&list);
    // Another workstation received more meanwhile, on another line.
    addReceiptItem(9, "002", 5, "001", 3);
    {
        store::Table items = open("TVKODT");
        items.setOrder("TVKODT1");
        ASSERT_TRUE(items.seek(number(5) + "ASA001"));
        items.put("RECEIVED", n(9));
    }
    support::typeInto(&edit, "Qty", "1");
    EXPECT_TRUE(support::clickButton(&edit, "Save"));
    // The line goes from 2 to 1, a change of -1, applied to the 9 stored now: 9 - 1 = 8. Working
    // from the 6 seen on opening would give 5 and lose the other workstation's 3.
    EXPECT_EQ(received(5, "001"), n(8));
    expectSum(5, "001");
}

TEST_F(ReceiptItemsTest, AnItemNamingNoOrderItemMovesNothingAndAFullyReceivedOneProposesNothing)
{
    RECEIPTS list;
    ADDRECEIPTITEM add(&list);
    add.show();
    chooseOrderItem(add, "2");
    // All 3 of item 002 are in, so 3 - 3 leaves nothing to propose.
    EXPECT_EQ(text(&add, "Qty"), "0.00");
    // A 0 is no item number and empties the box, so the line saved next names no order item.
    chooseOrderItem(add, "0");
    EXPECT_EQ(text(&add, "OrdItemNo"), "");
    support::typeInto(&add, "Qty", "2");
    EXPECT_TRUE(support::clickButton(&add, "Continue"));
    // The two blanks show the empty order item number between the item number and the quantity.
    EXPECT_EQ(receiptLines(9), QStringList{"001  2"});
    EXPECT_EQ(received(5, "001"), n(4));
    EXPECT_EQ(received(5, "002"), n(3));
    EXPECT_EQ(text(&add, "ITEMNO"), "002") << "Continue takes the next number";
    EXPECT_EQ(support::focusName(&add), "OrdItemNo");
}

TEST_F(ReceiptItemsTest, BothSavesAskAboutEachNewOwnSerialAndAnEditUnseedsWhatItTakesOff)
{
    for (const char* button : {"Save", "Continue"}) {
        SCOPED_TRACE(button);
        // Each pass has serials of its own, because one made an asset in the first pass would not
        // be asked about again in the second.
        const QString first = QString(button) == "Save" ? "SN1" : "SN3";
        const QString second = QString(button) == "Save" ? "SN2" : "SN4";
        RECEIPTS list;
        ADDRECEIPTITEM add(&list);
        support::typeInto(&add, "PRODUCTNO", "GAUGE");
        add.productLeft();
        // The second serial is typed in lower case and unpadded; leaving the box brings it to the
        // capitals and width that the question shows. ABC2 is there to prove that it raises no
        // question.
        memo(&add, "SerialNos")->setPlainText(first + "\nABC2\n" + second.toLower());
        add.part<SerialNumbersPart>()->boxLeft();
        // The list of messages grows throughout the test, so the count taken here cuts it down to
        // this pass's questions.
        const std::size_t before = world.messages.shown().size();
        world.messages.answer(platform::Answer::Yes);
        world.messages.answer(platform::Answer::No);
        EXPECT_TRUE(support::clickButton(&add, button));
        EXPECT_EQ(messages().mid(qsizetype(before)),
                  (QStringList{"Add Asset: Do you want to add Serial No. [" + serial(first) + "] as an Asset",
                               "Add Asset: Do you want to add Serial No. [" + serial(second) + "] as an Asset"}));
    }
    EXPECT_EQ(assets(), (QStringList{"00000001 SN1 GAUGE", "00000002 SN3 GAUGE"}));
    // The period starts on the day receipt 9 was raised, 10 March, not on today's 31 March.
    EXPECT_EQ(periods("00000001"), QStringList{"OURS 2024-03-10 Received on No. : 00000009"})
        << "received against no order item: the firm's own";

    // Taken off the line, the asset goes; its neighbour declined before is asked again.
    RECEIPTS list;
    // This is the register's own work table, taken by reference, so moving it to the first row
    // also decides which line the edit form opens: 001, the one with SN1.
    store::Table& work = store::tables().get("TMPRCDT");
    work.top();
    ASSERT_EQ(work.text("ITEMNO"), "001");
    EDITRECEIPTITEM edit(&list);
    // Replaces the whole text, which takes SN1 and ABC2 off the line and leaves SN2.
    memo(&edit, "SerialNos")->setPlainText("SN2");
    world.messages.answer(platform::Answer::No);
    EXPECT_TRUE(support::clickButton(&edit, "Save"));
    EXPECT_EQ(lastMessage(), "Add Asset: Do you want to add Serial No. [" + serial("SN2") + "] as an Asset");
    EXPECT_EQ(assets(), QStringList{"00000002 SN3 GAUGE"});
}

TEST_F(ReceiptItemsTest, ThePickerGreysWhatIsReceivedAndHandsTheChosenNumberBack)
{
    // One of two received: a partly received item must stay white like one still waiting.
    addOrderItem(5, "003", 2, 1);
    {
        purchasing::SELORDERITEM picker(number(5));
        EXPECT_EQ(picker.windowTitle(), "Select Order Item");
        Grid* grid = picker.grid();
        ASSERT_EQ(grid->gridModel()->rowCount(), 3);
        EXPECT_EQ(cell(grid, 0, 0), "001");
        EXPECT_EQ(background(grid, 0), QColor(Qt::white));
        EXPECT_EQ(background(grid, 1), m.SCOLOR) << "received in full";
        EXPECT_EQ(background(grid, 2), QColor(Qt::white));
        support::grabPng(&picker, Pictures, "SELORDERITEM");
        grid->setCurrentIndex(grid->gridModel()->index(1, 0));
        EXPECT_TRUE(support::clickButton(&picker, "Select"));
        EXPECT_EQ(picker.chosen(), "002") << "a grey row can still be chosen";
    }

    // No order 6 exists in this fixture, so the picker opens empty, and Select then leaves the
    // choice empty.
    purchasing::SELORDERITEM empty(number(6));
    EXPECT_EQ(empty.grid()->gridModel()->rowCount(), 0);
    support::clickButton(&empty, "Select");
    EXPECT_EQ(empty.chosen(), "");
}

TEST_F(ReceiptItemsTest, TheInvoiceRemarksGoOnALineOfTheirOwnWithTodaysDate)
{
    // The three cases turn on how the text ends: an empty one takes no line break, "Short by one"
    // gets a CR LF before the remark, and one already ending in CR LF gets no second.
    EXPECT_EQ(purchasing::withInvoiceRemark("", "Invoice Received : ", QDate(2024, 3, 31)),
              "Invoice Received : 31/03/2024");
    EXPECT_EQ(purchasing::withInvoiceRemark("Short by one", "Invoiced In Full : ", QDate(2024, 3, 31)),
              "Short by one\r\nInvoiced In Full : 31/03/2024");
    EXPECT_EQ(purchasing::withInvoiceRemark("Seen\r\n", "Invoice Received : ", QDate(2024, 3, 31)),
              "Seen\r\nInvoice Received : 31/03/2024");
    RECEIPTS list;
    ADDRECEIPTITEM add(&list);
    add.show();
    memo(&add, "Comments")->setPlainText("Short by one");
    EXPECT_TRUE(support::clickButton(&add, "InvoiceReceived"));
    EXPECT_EQ(memo(&add, "Comments")->toPlainText(), "Short by one\nInvoice Received : 31/03/2024");
    EXPECT_EQ(support::focusName(&add), "Comments");
    EXPECT_TRUE(support::clickButton(&add, "Save"));
    store::Table lines = open("TVKRCDT");
    lines.setOrder("TVKRCDT1");
    ASSERT_TRUE(lines.seek(number(9) + "ASA001"));
    // The box parts its lines with a bare LF, and the save turns that into the CR LF the table
    // keeps.
    EXPECT_EQ(lines.text("COMMENTS"), "Short by one\r\nInvoice Received : 31/03/2024");
}

}  // namespace
