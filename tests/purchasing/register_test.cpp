// The purchase-order register and the orders of one job: opening, quick find, the row colours,
// deletes and their refusals, the item delete that both share (its refusal and the assets' step
// inside its write), renumbering and its refusal, the Receipt Notes button; and the job's list from
// empty, the orders it raises and edits, its items' job-line pickers beside the job register's lines.

#include "fixture.h"

#include "common/colours.h"
#include "jobs/jobrules.h"
#include "purchasing/receipts.h"
#include "support/modal_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

using namespace purchasingtest;
using purchasing::JOBPURCHASEORDERS;
using purchasing::ORDERS;

namespace {

// Reads the display texts of one column from the model, top to bottom, so rows scrolled out of
// sight count too. An empty grid gives an empty list.
QStringList column(Grid* grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid->gridModel()->rowCount(); ++row)
        texts << grid->gridModel()->data(grid->gridModel()->index(row, column), Qt::DisplayRole).toString();
    return texts;
}

// Column 1 stands for the whole row; a row without a background of its own gives an invalid
// colour, not white.
QColor rowColour(Grid* grid, int row)
{
    return grid->gridModel()->data(grid->gridModel()->index(row, 1), Qt::BackgroundRole).value<QColor>();
}

QPushButton* button(const QWidget* form, const QString& name) { return support::child<QPushButton>(form, name); }

// An order header form filled in for the supplier SEALS, without documents, and saved.
void saveForSeals(QDialog* form)
{
    support::typeInto(form, "Supplier", "SEALS");
    support::typeInto(form, "Contact", "AL");
    support::typeInto(form, "SuppRef", "R");
    // The first entry in the list, whichever currency that is.
    support::child<QComboBox>(form, "Currency")->setCurrentIndex(0);
    support::child<QCheckBox>(form, "NoDocuments")->setChecked(true);
    // Save comes last, when every field it checks has been filled in.
    support::clickButton(form, "Save");
}

// Orders 1, 2 and 12 are there for every test. The gap lets quick find tell 1 from 12, and the
// highest number makes the next new order 13. Only order 12 has items: 001 received in full, 2 of
// 2, and 003 still short, 0 of 1.
class RegisterTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        addOrder(1);
        addOrder(2, "VALVES");
        addOrder(12);
        addItem(12, "001", 2, 2);
        addItem(12, "003", 1, 0);
    }
    // The job register's work tables for one job's orders, as its Purchase Orders button makes them.
    void prepareJob(int job) const
    {
        // A table that is already open is left as it is, so this can be called more than once in a
        // test and after the job register's tables were opened.
        for (const char* name : {"TVKORDR", "TVKJOBS"})
            if (!store::tables().find(name))
                store::tables().open(m.DATALOCATION, name);
        store::Table& jobsTable = store::tables().get("TVKJOBS");
        // The index is chosen before the seek, and the seek makes the job current in the shared
        // table.
        jobsTable.setOrder("TVKJOBS1");
        jobsTable.seek(orderNo(job));
        // Only the purchase-order kind is prepared; the work tables of the job's other documents
        // are left alone.
        for (const jobs::JobDocumentKind& kind : jobs::jobDocumentKinds())
            if (kind.headers == "TVKORDR")
                jobs::prepareJobDocuments(kind, orderNo(job));
    }
};

TEST_F(RegisterTest, OpensOnTheHighestOrderAndQuickFindMovesByNumber)
{
    ORDERS list;
    EXPECT_EQ(list.windowTitle(), "Purchase Orders");
    EXPECT_EQ(list.currentNumber(), orderNo(12));
    // The items shown are those of the order it opened on, without a move first.
    EXPECT_EQ(column(list.saleLines()->grid(), 0), (QStringList{"001", "003"}));
    EXPECT_EQ(list.quickFindBox()->text(), "");
    EXPECT_EQ(button(&list, "ApproveOrder")->text(), "Not App'd");
    EXPECT_EQ(button(&list, "ReceiptNotes")->text(), "Receipt Notes");
    support::grabPng(&list, Pictures, "ORDERS");

    // Each keystroke: "1" finds order 1, "12" order 12, and a text that is no number leaves it.
    const struct {
        const char* typed;
        int current;
    } keystrokes[] = {{"1", 1}, {"12", 12}, {"X", 12}, {"7", 12}};
    // There is no order 7, so the last keystroke leaves order 12 current, just as the X does.
    for (const auto& k : keystrokes) {
        SCOPED_TRACE(k.typed);
        list.quickFindBox()->setText(k.typed);
        // Setting the text from code does not send textEdited, which Qt keeps for the user's
        // typing, so it is sent by hand.
        emit list.quickFindBox()->textEdited(k.typed);
        EXPECT_EQ(list.currentNumber(), orderNo(k.current));
    }
    // Order 12 is current after the last keystroke and still shows its two items.
    EXPECT_TRUE(list.saleLines()->grid()->gridModel()->rowCount() == 2);
}

TEST_F(RegisterTest, RowsTakeTheOrdersColours)
{
    addOrder(20);  // no items: green
    addOrder(21);
    addItem(21, "001", 1, 1);  // received in full, no remarks: cyan
    addReceipt(5, 21);
    addReceiptLine(5, "001", 21, "001", 1, "no remark");
    ORDERS list;
    // Rows run in number order, 1, 2, 12, 20, 21, so these are orders 1, 20, 21 and 12. Order 1
    // has no items either and takes the same colour as 20; order 12 stays white because item 003
    // is short.
    const QList<QColor> colours = {rowColour(list.grid(), 0), rowColour(list.grid(), 3), rowColour(list.grid(), 4),
                                   rowColour(list.grid(), 2)};
    EXPECT_EQ(colours, (QList<QColor>{m.ACOLOR, m.ACOLOR, m.PCOLOR, QColor(Qt::white)}));
    ASSERT_TRUE(list.goTo(orderNo(12)));
    // The items' grid is brought up to date with the order just gone to before its colours are
    // read.
    list.redraw();
    EXPECT_EQ(rowColour(list.saleLines()->grid(), 0), m.ACOLOR);  // received, no receipt lines
    EXPECT_EQ(rowColour(list.saleLines()->grid(), 1), QColor(Qt::white));  // short
}

// Each refused order has exactly one thing in its way, so each message can come from one check
// only: items on 12, a receipt note on 20, an attachment on 21. Order 2 has none of them and goes.
TEST_F(RegisterTest, AnOrderIsDeletedOnlyWithoutItemsReceiptNotesOrAttachments)
{
    addOrder(20);
    addReceipt(1, 20);
    addOrder(21);
    append("TVKATTS", {{"ATTTYPE", "ORD"}, {"REFNO", orderNo(21)}, {"ATTNO", "1"}});
    const struct {
        int order;
        const char* refusal;
    } cases[] = {
        {12, "Unable to delete - Items Exist"},
        {20, "Unable to delete - Receipt Notes Exist"},
        {21, "Unable to delete - Attachments Exist"},
    };
    {
        // The register lives in a block of its own, so it is closed before the orders table is
        // opened for exclusive use and emptied further down.
        ORDERS list;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.order);
            ASSERT_TRUE(list.goTo(orderNo(c.order)));
            world.messages.answer(platform::Answer::Ok);
            EXPECT_TRUE(support::clickButton(&list, "DeleteOrder"));
            EXPECT_EQ(lastMessage(), QString("Problem: ") + c.refusal);
        }
        // All five orders, 1, 2, 12, 20 and 21, are still there after the three refusals.
        EXPECT_EQ(orders().size(), 5);

        ASSERT_TRUE(list.goTo(orderNo(2)));
        world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(&list, "DeleteOrder"));
        EXPECT_EQ(lastMessage(), "Are You Sure: Delete Purchase Order No. 00000002");
        EXPECT_EQ(orders(), (QStringList{orderNo(1), orderNo(12), orderNo(20), orderNo(21)}));
        // Order 2 stood between 1 and 12, and the list steps back, not forward.
        EXPECT_EQ(list.currentNumber(), orderNo(1));  // the one before it
    }

    // The first and only order left to go: the grid is empty, and the order buttons wait.
    store::Table::open(folder(), "TVKORDR", store::Access::Exclusive).zap();
    // Order 1 has no items, notes or attachments, so nothing refuses the delete.
    addOrder(1);
    ORDERS alone;
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&alone, "DeleteOrder"));
    EXPECT_FALSE(alone.hasDocument());
    // These buttons need a current order, and after the last delete there is none.
    EXPECT_FALSE(button(&alone, "EditOrder")->isEnabled());
    EXPECT_FALSE(button(&alone, "AddPurchase")->isEnabled());
    EXPECT_FALSE(button(&alone, "ApproveOrder")->isEnabled());
}

// Both lists run the same steps on order 30, which belongs to job 7 and so appears in each. Item
// 001 is named by a receipt line and must stay; item 002 is free to go, taking its serial number
// through the assets' step.
TEST_F(RegisterTest, AnItemNamedByReceiptLinesStaysInTheRegisterAndInTheJobsList)
{
    addJob(7);
    addOrder(30, "PUMPS", {{"JOBNO", orderNo(7)}});
    addItem(30, "001");
    addItem(30, "002", 1, 0, {{"SERIALNOS", "SN1            \r\n"}});
    addReceipt(3, 30);
    addReceiptLine(3, "001", 30, "001");
    QStringList stepped;
    // The assets' step is replaced by one that notes which item it was given, so the test sees
    // when it runs without needing any assets.
    purchasing::orderItemAssets().unseeding = [&](const store::Row& item) {
        stepped << item.text("ITEMNO") + " " + item.text("SERIALNOS").trimmed();
    };

    // Functions and not ready-made forms, because the job's list needs its work tables prepared
    // just before it is made, and only one of the two lists should be open at a time.
    const std::function<std::unique_ptr<DocumentRegister>()> lists[] = {
        [] { return std::make_unique<ORDERS>(); },
        [this] {
            prepareJob(7);
            return std::make_unique<JOBPURCHASEORDERS>();
        },
    };
    for (const auto& openList : lists) {
        // The first pass deletes item 002, so both items are written again and the second list
        // starts from the same rows.
        store::Table::open(folder(), "TVKODT", store::Access::Exclusive).zap();
        addItem(30, "001");
        addItem(30, "002", 1, 0, {{"SERIALNOS", "SN1            \r\n"}});
        // Without this the second pass would still hold the first one's entry.
        stepped.clear();
        std::unique_ptr<DocumentRegister> list = openList();
        ASSERT_TRUE(list->goTo(orderNo(30)));
        list->redraw();
        SCOPED_TRACE(list->objectName().toStdString());
        // Item 001 is current when the list opens, and it is the one the receipt line names.
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(support::clickButton(list.get(), "DeletePurchase"));
        EXPECT_EQ(lastMessage(), "Problem: Unable to delete - Receipt Items Exist");
        EXPECT_EQ(items(30), (QStringList{"001 Item 001", "002 Item 002"}));

        // Moves from item 001 to 002, which no receipt line names.
        list->saleLines()->table().skip();
        world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(list.get(), "DeletePurchase"));
        EXPECT_EQ(lastMessage(), "Are You Sure: Delete Item No. 002");
        EXPECT_EQ(items(30), QStringList{"001 Item 001"});
        // One entry only: the refused delete of item 001 never reached the assets' step.
        EXPECT_EQ(stepped, QStringList{"002 SN1"});
        EXPECT_EQ(list->saleLines()->table().text("ITEMNO"), "001");  // the one before it
    }
}

// The step here writes an asset and then fails. Both its own row and the deletion of the item have
// to be undone, since they belong to one write.
TEST_F(RegisterTest, TheAssetsStepIsPartOfTheItemsDeleteAllOrNothing)
{
    purchasing::orderItemAssets().unseeding = [](const store::Row&) {
        // The asset is added before the throw, so there is something to take back.
        store::tables().get("TVKASST").append({{"CODE", "00000001"}, {"SERIALNO", "SN1"}});
        throw std::runtime_error("the disc is full");
    };
    ORDERS list;
    world.messages.answer(platform::Answer::Yes);
    // Called directly and not by a click, so that the exception comes straight back to the test
    // and does not have to pass through Qt's signals.
    EXPECT_THROW(list.deleteItem(SaleItems), std::runtime_error);
    // Order 12 is the current one, as the highest, and keeps both of its items.
    EXPECT_EQ(items(12).size(), 2);
    EXPECT_EQ(open("TVKASST").recordCount(), 0);
}

// The check is made twice: the button is off while notes are known to exist, and the write looks
// again, since another workstation can raise a note in between.
TEST_F(RegisterTest, RenumberingTakesItemsFromOneOnlyWhileTheOrderHasNoReceiptNotes)
{
    addOrder(40);
    for (const char* itemNo : {"002", "005", "009"})
        addItem(40, itemNo);
    ORDERS list;
    ASSERT_TRUE(list.goTo(orderNo(40)));
    // The button's state follows the order's receipt notes and is worked out on a redraw.
    list.redraw();
    ASSERT_TRUE(button(&list, "Renumber")->isEnabled());
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "Renumber"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Renumber all Items");
    // Each description still carries the old number, which shows that 002, 005 and 009 kept their
    // order when they became 001, 002 and 003.
    EXPECT_EQ(items(40), (QStringList{"001 Item 002", "002 Item 005", "003 Item 009"}));
    EXPECT_EQ(column(list.saleLines()->grid(), 0), (QStringList{"001", "002", "003"}));

    // A receipt note raised elsewhere after the button was enabled: refused inside the write.
    addReceipt(8, 40);
    // Two answers for one click: Yes to the question, then Ok to the refusal that follows it.
    world.messages.answer(platform::Answer::Yes);
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&list, "Renumber"));
    EXPECT_EQ(lastMessage(), "Problem: Unable to renumber - Receipt Notes Exist");
    // The refusal also brings the button up to date with the note it found.
    EXPECT_FALSE(button(&list, "Renumber")->isEnabled());
    EXPECT_EQ(items(40).first(), "001 Item 002");
}

// Order 12 has notes 3 and 6, order 1 has note 4 and order 2 has none, so the list has to leave
// out number 4 and the button has to look different on two orders.
TEST_F(RegisterTest, ReceiptNotesShowsWhetherThereAreAnyAndOpensTheOrdersNotes)
{
    addReceipt(3, 12);
    addReceipt(4, 1);
    addReceipt(6, 12);
    QStringList listed;
    // The form that would open is replaced by a function that reads the work tables at that
    // moment, when the register has just filled them.
    purchasing::orderReceiptsList() = [&](QWidget*) {
        store::Table notes = store::Table::open(m.TEMPDIR, "TMPRCPT");
        notes.forEach([&](const store::Row& row) {
            listed << row.text("CODE");
            return true;
        });
        // The notes are copied but their items are not: the items' table is handed over empty.
        EXPECT_EQ(store::Table::open(m.TEMPDIR, "TMPRCDT").recordCount(), 0);
    };
    ORDERS list;
    // A star and bold type mark an order with notes, and the same order cannot be renumbered.
    EXPECT_EQ(button(&list, "ReceiptNotes")->text(), "*Receipt Notes");
    EXPECT_TRUE(button(&list, "ReceiptNotes")->font().bold());
    EXPECT_FALSE(button(&list, "Renumber")->isEnabled());
    EXPECT_TRUE(support::clickButton(&list, "ReceiptNotes"));
    EXPECT_EQ(listed, (QStringList{orderNo(3), orderNo(6)}));
    // Opening the notes leaves the register on the order it was on.
    EXPECT_EQ(list.currentNumber(), orderNo(12));

    ASSERT_TRUE(list.goTo(orderNo(2)));
    list.redraw();
    // On an order without notes the star and the bold type go and renumbering is allowed.
    EXPECT_EQ(button(&list, "ReceiptNotes")->text(), "Receipt Notes");
    EXPECT_FALSE(button(&list, "ReceiptNotes")->font().bold());
    EXPECT_TRUE(button(&list, "Renumber")->isEnabled());
}

// Job 7 has orders 30 and 31. Order 32 belongs to job 8 and must not appear; order 31 has an item
// and a receipt note, order 30 has neither, so the two behave differently under the same buttons.
TEST_F(RegisterTest, TheJobsListShowsTheJobsOrdersAndTakesThoseItRaises)
{
    addJob(7);
    addJob(8);
    addOrder(30, "PUMPS", {{"JOBNO", orderNo(7)}});
    addOrder(31, "VALVES", {{"JOBNO", orderNo(7)}});
    addItem(31, "001");
    addOrder(32, "PUMPS", {{"JOBNO", orderNo(8)}});
    addReceipt(2, 31);
    // The list reads the work tables made here, so everything above has to be written first.
    prepareJob(7);
    JOBPURCHASEORDERS list;
    EXPECT_EQ(list.windowTitle(), "Job Purchase Orders");
    EXPECT_EQ(list.jobNo(), orderNo(7));
    EXPECT_EQ(column(list.grid(), 0), (QStringList{orderNo(30), orderNo(31)}));
    EXPECT_EQ(list.currentNumber(), orderNo(31));
    EXPECT_EQ(list.headers().text("CODE"), orderNo(31));  // the data table follows the list
    // Order 31 is current and has a receipt note.
    EXPECT_FALSE(button(&list, "Renumber")->isEnabled());
    EXPECT_EQ(list.quickFindBox(), nullptr);
    support::grabPng(&list, Pictures, "JOBPURCHASEORDERS");

    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&list, "DeleteOrder"));
    // The job's list words its messages its own way: here Purchase Items, where the register says
    // only Items.
    EXPECT_EQ(lastMessage(), "Problem: Unable to delete - Purchase Items Exist");

    // A new supplier from the edit form shows in the list at once.
    {
        support::ModalDriver driver;
        // Laid down before the click, because the modal form is handled while the click is still
        // going on.
        driver.expect<QDialog>("EDITORDER", &saveForSeals);
        support::clickButton(&list, "EditOrder");
        // Nothing pending proves that the form really opened; otherwise its steps would have been
        // passed over unseen.
        EXPECT_EQ(driver.pending(), 0u);
    }
    // The second row changed because order 31 was the current one; order 30 keeps PUMPS.
    EXPECT_EQ(column(list.grid(), 1), (QStringList{"PUMPS", "SEALS"}));

    ASSERT_TRUE(list.goTo(orderNo(30)));
    list.redraw();
    EXPECT_TRUE(button(&list, "Renumber")->isEnabled());
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteOrder"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Order No. 00000030");
    // The order is gone from the data table as well as from the job's list, and the other jobs'
    // orders are untouched.
    EXPECT_EQ(orders(), (QStringList{orderNo(1), orderNo(2), orderNo(12), orderNo(31), orderNo(32)}));
    EXPECT_EQ(column(list.grid(), 0), QStringList{orderNo(31)});
}

// Starts from a job with no orders at all, so the list must work with nothing current, then take
// in an order raised from it and make that the current one.
TEST_F(RegisterTest, AJobWithoutOrdersListsTheOrderItRaisesAndRenumbersItsItems)
{
    addJob(9, "ACME");
    prepareJob(9);
    JOBPURCHASEORDERS list;
    EXPECT_FALSE(list.hasDocument());
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 0);
    EXPECT_FALSE(button(&list, "EditOrder")->isEnabled());

    support::ModalDriver driver;
    // The first try is given up, to show that a row appears only when the form is saved.
    driver.expect<QDialog>("ADDORDER", [](QDialog* form) { form->reject(); });
    support::clickButton(&list, "AddOrder");
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 0) << "Quit adds no row";

    driver.expect<QDialog>("ADDORDER", [](QDialog* form) {
        // The job's number is already filled in; it is what ties the new order to this list.
        EXPECT_EQ(support::child<QLineEdit>(form, "OrderJobNo")->text(), orderNo(9));
        saveForSeals(form);
    });
    support::clickButton(&list, "AddOrder");
    EXPECT_EQ(driver.pending(), 0u);
    // The highest order from SetUp is 12, so this one is 13, and the list shows it without being
    // opened again.
    EXPECT_EQ(column(list.grid(), 0), QStringList{orderNo(13)});
    EXPECT_EQ(list.currentNumber(), orderNo(13));
    EXPECT_EQ(order(13, "JOBNO").text(), orderNo(9));
    EXPECT_TRUE(button(&list, "EditOrder")->isEnabled());

    // Items put on it elsewhere are renumbered from 001 under the list's own question.
    addItem(13, "004");
    addItem(13, "007");
    // The items were written straight to the table, so the list sees them, and the button comes
    // on, only after a redraw.
    list.redraw();
    ASSERT_TRUE(button(&list, "Renumber")->isEnabled());
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "Renumber"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Renumber all Purchase Items");
    // Item 004 becomes 001 and 007 becomes 002, with the descriptions still showing where each
    // came from.
    EXPECT_EQ(items(13), (QStringList{"001 Item 004", "002 Item 007"}));
    EXPECT_EQ(column(list.saleLines()->grid(), 0), (QStringList{"001", "002"}));
}

// The picker shows the job's rental lines, while the job register, open underneath, keeps lines of
// its own in TMPJSDT and TMPJRDT. One row in each serves as a marker: if the picker filled those
// tables, the counts at the end would change.
TEST_F(RegisterTest, AnItemsJobLinePickerLeavesTheJobRegistersOwnLines)
{
    addJob(7);
    // One ASA line and two BRE lines, so the two rows found in the picker can only be the BRE
    // ones.
    addJobLine(7, "ASA", "001");
    addJobLine(7, "BRE", "001");
    addJobLine(7, "BRE", "002");
    addOrder(30, "PUMPS", {{"JOBNO", orderNo(7)}});
    // The job register's line tables, open under the job's orders as the job register keeps them.
    datasets::makeWorkTables({datasets::registers::Jobs.begin(), datasets::registers::Jobs.begin() + 2});
    // Looks the table up again at each call, so it counts the rows as they are then.
    const auto listed = [](const QString& table) { return store::tables().get(table).recordCount(); };
    store::tables().open(m.TEMPDIR, "TMPJSDT").append({{"JOBNO", orderNo(7)}, {"ITEMNO", "001"}});
    store::tables().open(m.TEMPDIR, "TMPJRDT").append({{"JOBNO", orderNo(7)}, {"ITEMNO", "001"}});
    prepareJob(7);
    JOBPURCHASEORDERS list;
    support::ModalDriver driver;
    // The picker opens from inside this form, so its own steps below run before the click here
    // returns; only then is the form given up.
    driver.expect<QDialog>("ADDPURCHASE", [](QDialog* form) {
        support::clickButton(form, "RentalItems");
        form->reject();
    });
    driver.expect<QDialog>("SELJOBITEM", [](QDialog* picker) {
        EXPECT_EQ(support::child<Grid>(picker, "Grid1")->gridModel()->rowCount(), 2) << "the job's rental lines";
        support::clickButton(picker, "Quit");
    });
    support::clickButton(&list, "AddPurchase");
    EXPECT_EQ(driver.pending(), 0u);
    // Still the single marker row, although the picker listed two lines.
    EXPECT_EQ(listed("TMPJSDT"), 1);
    EXPECT_EQ(listed("TMPJRDT"), 1);
}

// Every heading of every grid of the order and receipt registers and of the lists of one job's
// orders and one order's receipts shows whole in its column.
TEST_F(RegisterTest, EveryHeadingFitsItsColumn)
{
    // The receipt registers need their work tables to exist before the forms are made.
    datasets::makeWorkTables(purchasing::RECEIPTS::workTables());
    for (const RegisterKind& kind : {purchasing::orderRegister(), purchasing::jobOrdersRegister(),
                                     purchasing::receiptRegister(), purchasing::orderReceiptsRegister()}) {
        SCOPED_TRACE(kind.form.toStdString());
        // Built from the description alone, without the class that normally goes with it, so one
        // loop covers all four lists.
        DocumentRegister list(kind);
        // The header grid first, then one grid for each kind of item the description names.
        QList<const Grid*> grids{list.grid()};
        for (const ItemGrid& lines : kind.grids)
            grids << list.items(lines.type)->grid();
        for (const Grid* grid : grids)
            EXPECT_EQ(support::clippedHeadings(grid), QStringList()) << grid->objectName().toStdString();
        // The ending keeps these pictures apart from those the other tests take of the same forms.
        support::grabPng(&list, Pictures, kind.form + "-headings");
    }
}

}  // namespace
