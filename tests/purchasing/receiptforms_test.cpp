// The receipt header forms: the order's values taken when its number is left, the checks, the
// take-remaining of a new note with its questions, all or nothing when a write inside it is
// refused, and the edit that keeps the number, supplier and contact as raised.

#include "receiptfixture.h"

#include "common/handover.h"
#include "purchasing/receiptforms.h"
#include "purchasing/receipts.h"
#include "store/failure.h"
#include "support/modal_driver.h"

#include <QPlainTextEdit>

#include <sqlite3.h>

using namespace receipttest;
using purchasing::ADDRECEIPT;
using purchasing::EDITRECEIPT;
using purchasing::RECEIPTS;

namespace {

QString text(const QWidget* form, const QString& box) { return support::child<QLineEdit>(form, box)->text(); }

// The add form's save, called as its Save button calls it, so that a failure reaches the test.
class SavingReceipt : public ADDRECEIPT {
public:
    using ADDRECEIPT::ADDRECEIPT;
    using ADDRECEIPT::save;
};

// The text stops just before the order number, which the test appends; the CR LF inside it is part
// of the wording compared.
const QString TakeQuestion = "Take Remaining Items: Do you want take all the remaining items from \r\nOrder No. ";

class ReceiptFormsTest : public ReceiptsTest {
protected:
    void SetUp() override
    {
        ReceiptsTest::SetUp();
        // Every value the header form copies is filled here, and TELNO is not the contact's own
        // 0123, so a test can tell that the order's number was taken.
        addOrder(5, {{"CUSTOMER", "ACME"},
                     {"JOBNO", number(3)},
                     {"TELNO", "0800"},
                     {"MOBNO", "0700"},
                     {"EMAIL", "sam@pumps.example"},
                     {"ADDRESS", "Dock 4\r\nHull"},
                     {"SUPPREF", "PS-77"}});
        // A: 4 of 10 in, three serial lines; B: all in; C: a product kept back; D: no product;
        // E: a product not in the catalogue.
        addOrderItem(
            5, "001", 10, 4,
            {{"PRODUCTNO", "GAUGE"}, {"JOBITEMTYPE", "ASA"}, {"SERIALNOS", serials({"WEMBA0001", "ABC1", "SN77"})}});
        // Two of two are in, so nothing is left: taking the remaining items must neither write a
        // line for it nor move its counter.
        addOrderItem(5, "002", 2, 2, {{"PRODUCTNO", "GAUGE"}});
        addOrderItem(5, "003", 1, 0, {{"PRODUCTNO", "KEEP"}});
        addOrderItem(5, "004", 1, 0, {{"SERIALNOS", serials({"SN80"})}});
        addOrderItem(5, "005", 3, 1,
                     {{"PRODUCTNO", "NOSUCH"}, {"JOBITEMTYPE", "BRE"}, {"SERIALNOS", serials({"SN81"})}});
        // SN81 was seeded by the order.
        addAsset("00000001", serial("SN81"), "NOSUCH");
        // The period carries the order's date and text, so a test can tell whether a save moved it
        // on to the receipt or left it alone.
        addPeriod("00000001", QDate(2024, 2, 1), "Ordered On P.O. No. : 00000005");
    }
    // RECEIVED of the five items in item order, without decimals; as seeded it reads 4, 2, 0, 0,
    // 1.
    QStringList counters() const
    {
        QStringList found;
        for (const char* item : {"001", "002", "003", "004", "005"})
            found << received(5, item).toString(0);
        return found;
    }
};

TEST_F(ReceiptFormsTest, LeavingTheOrderNumberFillsTheBoxesFromTheOrder)
{
    RECEIPTS list;
    ADDRECEIPT add(&list);
    add.show();
    EXPECT_EQ(add.windowTitle(), "Add Receipt");
    EXPECT_EQ(support::focusName(&add), "OrderNo");
    support::typeInto(&add, "OrderNo", "5");
    // The handler is called directly in place of moving the focus out of the box. It pads the
    // typed 5 to the full document number before the order's values appear.
    add.orderLeft();
    EXPECT_EQ(text(&add, "OrderNo"), number(5));
    EXPECT_EQ(text(&add, "Supplier"), "PUMPS");
    EXPECT_EQ(text(&add, "Contact"), "SAM");
    EXPECT_EQ(text(&add, "TelNo"), "0800");
    EXPECT_EQ(text(&add, "SuppRef"), "PS-77");
    // The order stores the address with CR LF, while the text box hands its lines back parted by a
    // bare LF.
    EXPECT_EQ(support::child<QPlainTextEdit>(&add, "Address")->toPlainText(), "Dock 4\nHull");
    EXPECT_EQ(support::focusName(&add), "Supplier");
    support::grabPng(&add, Pictures, "ADDRECEIPT");

    // A number no order has empties them; 0 is no number and changes nothing.
    support::typeInto(&add, "OrderNo", "7");
    add.orderLeft();
    EXPECT_EQ(text(&add, "OrderNo"), number(7));
    EXPECT_EQ(text(&add, "Supplier"), "");
    EXPECT_EQ(text(&add, "TelNo"), "");
    support::typeInto(&add, "OrderNo", "0");
    add.orderLeft();
    EXPECT_EQ(text(&add, "OrderNo"), "");

    // The order picker: opened on the box's number and the supplier; its choice goes into the box.
    support::ModalDriver driver;
    QString handedIn;
    // The expectation is queued before the click because the picker opens and closes inside
    // clickButton; afterwards there would be nothing left to answer.
    driver.expect<QDialog>("SELORDER", [&](QDialog* picker) {
        // The picker is handed its starting point through the shared globals, so they are read
        // here, while it is open.
        handedIn = m.ORDERNO + " " + m.SUPPLIER;
        support::clickButton(picker, "Select");
    });
    EXPECT_TRUE(support::clickButton(&add, "Orders"));
    EXPECT_EQ(driver.pending(), 0u);
    // The number box was emptied by the 0 and the supplier by the unknown order 7, so the picker
    // gets the marker for no number and an empty supplier.
    EXPECT_EQ(handedIn, NothingChosenMarker + " ");
    EXPECT_EQ(text(&add, "OrderNo"), number(5));
    EXPECT_EQ(support::focusName(&add), "OrderNo");

    ADDRECEIPT fixed(number(5), &list);
    EXPECT_FALSE(support::child<QWidget>(&fixed, "Orders")->isVisibleTo(&fixed)) << "no picker for a fixed order";
}

TEST_F(ReceiptFormsTest, TakeRemainingReceivesWhatIsLeftAndSeedsTheOwnSerialsAnsweredYes)
{
    RECEIPTS list;
    {
        ADDRECEIPT add(&list);
        support::typeInto(&add, "OrderNo", "5");
        add.orderLeft();
        // Answers are used up in the order the questions come: the order first, then the serials
        // line by line. ABC1 raises no question and so takes no answer.
        world.messages.answer(platform::Answer::Yes);  // take the remaining items
        world.messages.answer(platform::Answer::Yes);  // WEMBA0001
        world.messages.answer(platform::Answer::No);  // SN77
        EXPECT_TRUE(support::clickButton(&add, "Save"));
        EXPECT_EQ(add.number(), number(1));
        EXPECT_EQ(text(&add, "OrderNo"), number(1)) << "the box shows the new receipt's number";
    }
    EXPECT_EQ(messages(),
              (QStringList{TakeQuestion + number(5),
                           "Add Asset: Do you want to add Serial No. [" + serial("WEMBA0001") + "] as an Asset",
                           "Add Asset: Do you want to add Serial No. [" + serial("SN77") + "] as an Asset"}))
        << "SN80's item has no product, so nothing is asked about it";
    // Item 001 has 10 - 4 = 6 left, 004 has 1 and 005 has 3 - 1 = 2. Item 002 is complete and 003
    // is a product kept back, so neither gets a line, and the receipt's own item numbers run on
    // without gaps.
    EXPECT_EQ(receiptLines(1), (QStringList{"001 001 6", "002 004 1", "003 005 2"}));
    // Each counter rises by the quantity of its new line: 4 + 6 = 10, 0 + 1 = 1 and 1 + 2 = 3,
    // with 002 and 003 as they were.
    EXPECT_EQ(counters(), (QStringList{"10", "2", "0", "1", "3"}));
    list.redraw();
    EXPECT_EQ(list.currentNumber(), number(1));
    EXPECT_EQ(list.saleLines()->grid()->gridModel()->rowCount(), 3);
    store::Table note = open("TVKRCPT");
    note.top();
    EXPECT_EQ(note.text("ORDERNO"), number(5));
    // Job and customer were never typed; they reach the note from the order.
    EXPECT_EQ(note.text("JOBNO"), number(3));
    EXPECT_EQ(note.text("CUSTOMER").trimmed(), "ACME");
    EXPECT_EQ(note.text("RAISEDBY").trimmed(), "TESTER");
    // Today is the test world's fixed 31 March 2024, not the computer's date.
    EXPECT_EQ(note.date("DATERAISED"), QDate(2024, 3, 31));
    store::Table lines = open("TVKRCDT");
    lines.setOrder("TVKRCDT1");
    ASSERT_TRUE(lines.seek(number(1) + "ASA001"));
    // The answers decide only which assets are made: SN77 was declined and still stands on the
    // line.
    EXPECT_EQ(lines.text("SERIALNOS"), serials({"WEMBA0001", "ABC1", "SN77"})) << "every line kept";

    // SN81 already had an asset, so it is neither asked about nor added twice; WEMBA0001 takes the
    // next free code.
    EXPECT_EQ(assets(), (QStringList{"00000001 SN81 NOSUCH", "00000002 WEMBA0001 GAUGE"}));
    // A new asset's first period belongs to the order's customer, ACME. SN81 keeps its owner OURS
    // and its single period, with only date and location changed.
    EXPECT_EQ(periods("00000002"), QStringList{"ACME 2024-03-31 Received on No. : 00000001"});
    EXPECT_EQ(periods("00000001"), QStringList{"OURS 2024-03-31 Received on No. : 00000001"})
        << "the order's period moved on to the receipt";
}

TEST_F(ReceiptFormsTest, NoToTakeRemainingSavesTheHeaderAlone)
{
    RECEIPTS list;
    ADDRECEIPT add(&list);
    support::typeInto(&add, "OrderNo", "5");
    add.orderLeft();
    world.messages.answer(platform::Answer::No);
    EXPECT_TRUE(support::clickButton(&add, "Save"));
    EXPECT_EQ(receipts(), QStringList{number(1)});
    EXPECT_TRUE(receiptLines(1).isEmpty());
    // The counters are as seeded, since without lines nothing has been received.
    EXPECT_EQ(counters(), (QStringList{"4", "2", "0", "0", "1"}));
}

TEST_F(ReceiptFormsTest, AMissingContactKeepsTheOrderNumberAndWritesNothing)
{
    RECEIPTS list;
    ADDRECEIPT add(&list);
    support::typeInto(&add, "OrderNo", "5");
    add.orderLeft();
    support::typeInto(&add, "Contact", "");
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&add, "Save"));
    EXPECT_EQ(messages(), QStringList{"Problem: You Must Complete the 'Contact' for the new Receipt Note"});
    // A completed save puts the new receipt's number in this box, so finding the order's number
    // still there shows that the save stopped before that step.
    EXPECT_EQ(text(&add, "OrderNo"), number(5));
    EXPECT_TRUE(receipts().isEmpty());
    EXPECT_EQ(purchasing::receiptDocument().nextNumber(), number(1)) << "no number used up";
}

TEST_F(ReceiptFormsTest, AWriteRefusedInsideTakeRemainingLeavesNothingWritten)
{
    RECEIPTS list;
    // Another program's rule refuses every new ownership period.
    {
        sqlite3* db = nullptr;
        // The table is a SQLite database whatever its extension says. A trigger is kept in the
        // file itself, so it goes on refusing inserts after this connection is closed.
        ASSERT_EQ(sqlite3_open((folder() + "/TVKASOW.DBF").toUtf8().constData(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER refused BEFORE INSERT ON TVKASOW BEGIN SELECT RAISE(ABORT, 'refused'); "
                               "END;",
                               nullptr, nullptr, &error),
                  SQLITE_OK)
            << (error ? error : "");
        // Freeing a null message is allowed, so this needs no check when the statement succeeded.
        sqlite3_free(error);
        sqlite3_close(db);
    }
    SavingReceipt add(number(5), &list);
    world.messages.answer(platform::Answer::Yes);
    world.messages.answer(platform::Answer::Yes);  // WEMBA0001: its period is refused
    world.messages.answer(platform::Answer::Yes);
    // The refused period comes up while the first serial is being seeded, and it must take the
    // whole save back, the header included, not just that asset.
    EXPECT_THROW(add.save(), tarvik::Failure);
    EXPECT_TRUE(receipts().isEmpty()) << "no header";
    EXPECT_TRUE(open("TVKRCDT").count() == 0) << "no line";
    // A counter moved without its line would make the order look further received than its notes
    // show, so all five must read as seeded.
    EXPECT_EQ(counters(), (QStringList{"4", "2", "0", "0", "1"})) << "no counter";
    EXPECT_EQ(assets(), QStringList{"00000001 SN81 NOSUCH"}) << "no asset";
    EXPECT_EQ(periods("00000001"), QStringList{"OURS 2024-02-01 Ordered On P.O. No. : 00000005"});
}

TEST_F(ReceiptFormsTest, AReceiptRaisedForAnOrderHasItFixed)
{
    RECEIPTS list;
    // Handing the order to the constructor fills the boxes at once, with no call to orderLeft. The
    // number can then no longer be changed, and Tab passes the box by.
    ADDRECEIPT add(number(5), &list);
    add.show();
    QLineEdit* order = support::child<QLineEdit>(&add, "OrderNo");
    EXPECT_EQ(order->text(), number(5));
    EXPECT_TRUE(order->isReadOnly());
    EXPECT_TRUE(order->font().bold());
    EXPECT_EQ(text(&add, "Supplier"), "PUMPS");
    EXPECT_FALSE(support::tabChain(&add).contains("OrderNo"));
}

TEST_F(ReceiptFormsTest, AnEditKeepsTheNumberSupplierAndContact)
{
    // JOBNO and CUSTOMER are given so that the end of the test can show that a save leaves them as
    // they were.
    addReceipt(4, 5, {{"TELNO", "111"}, {"SUPPREF", "OLD"}, {"JOBNO", number(3)}, {"CUSTOMER", "ACME"}});
    RECEIPTS list;
    // The edit form works on the note the register stands on, so the test first makes sure that it
    // is receipt 4.
    ASSERT_EQ(list.currentNumber(), number(4));
    EDITRECEIPT edit(&list);
    edit.show();
    EXPECT_EQ(edit.windowTitle(), "Edit Receipt");
    for (const char* fixed : {"Code", "Supplier", "Contact"}) {
        EXPECT_TRUE(support::child<QLineEdit>(&edit, fixed)->isReadOnly()) << fixed;
        EXPECT_TRUE(support::child<QLineEdit>(&edit, fixed)->font().bold()) << fixed;
    }
    EXPECT_EQ(text(&edit, "Code"), number(4));
    EXPECT_EQ(support::focusName(&edit), "TelNo");
    support::grabPng(&edit, Pictures, "EDITRECEIPT");
    support::typeInto(&edit, "TelNo", "222");
    support::typeInto(&edit, "SuppRef", "NEW");
    EXPECT_TRUE(support::clickButton(&edit, "Save"));
    store::Table note = open("TVKRCPT");
    // There is only one receipt, so the first row is the one edited.
    note.top();
    EXPECT_EQ(note.text("TELNO").trimmed(), "222");
    EXPECT_EQ(note.text("SUPPREF").trimmed(), "NEW");
    EXPECT_EQ(note.text("ORDERNO"), number(5));
    EXPECT_EQ(note.text("JOBNO"), number(3));
    EXPECT_EQ(note.text("CUSTOMER").trimmed(), "ACME");
}

}  // namespace
