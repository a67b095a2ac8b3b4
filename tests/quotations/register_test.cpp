// The quotation register: opening, the captions that follow the quotation, deletes and their
// refusals, quick find, the Dead tick, item moves and renumbering, and the place kept by key.

#include "fixture.h"

#include "quotations/selquotation.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace quotationstest;
using quotations::QUOTATIONS;

namespace {

// Reads through the model with the display role, so the tests compare the text the grid shows and
// not the stored field.
QString cell(Grid* grid, int row, int column)
{
    return grid->gridModel()->data(grid->gridModel()->index(row, column), Qt::DisplayRole).toString();
}

QStringList column(Grid* grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid->gridModel()->rowCount(); ++row)
        texts << cell(grid, row, column);
    return texts;
}

QPushButton* button(const QWidget* form, const QString& name) { return support::child<QPushButton>(form, name); }

// Quotation 12 has everything that blocks a delete: items of both types, a job and an attachment.
// Quotations 1 and 2 have none. By number the three stand in rows 0, 1 and 2. The sale items skip
// 002, which leaves renumbering a gap to close. Tests that need another quotation add it before
// building the form, and one numbered above 12 becomes the quotation the form opens on.
class RegisterTest : public QuotationsTest {
protected:
    void SetUp() override
    {
        QuotationsTest::SetUp();
        addQuote(1);
        addQuote(2, "XYZ");
        addQuote(12, "ABD");
        addItem(12, "ASA", "001");
        addItem(12, "ASA", "003");
        addItem(12, "BRE", "002");
        addJob("00000100", 12);
        addAttachment(12);
    }
    // Uses column 1 because column 0 of the register holds the Dead tick. The sale and rental
    // grids are selected through it as well.
    static void selectRow(Grid* grid, int row) { grid->setCurrentIndex(grid->gridModel()->index(row, 1)); }
};

TEST_F(RegisterTest, OpensOnTheHighestQuotationWithItsItemsAndCaptions)
{
    QUOTATIONS list;
    EXPECT_EQ(list.windowTitle(), "Quotations");
    EXPECT_EQ(list.currentNumber(), quoteNo(12));
    EXPECT_EQ(list.grid()->currentIndex().row(), 2);
    EXPECT_EQ(column(list.saleLines()->grid(), 0), (QStringList{"001", "003"}));
    EXPECT_EQ(column(list.rentalLines()->grid(), 0), QStringList{"002"});
    EXPECT_EQ(button(&list, "QuotationJobs")->text(), "*Jobs...");
    EXPECT_TRUE(button(&list, "QuotationJobs")->font().bold());
    EXPECT_EQ(button(&list, "Attachments")->text(), "Attachments *");
    EXPECT_EQ(button(&list, "ApproveQuote")->text(), "Not App'd");
    support::grabPng(&list, Pictures, "QUOTATIONS");

    // Moving to a quotation without items, job or attachment shows that the captions, the bold
    // font and both item grids are reset, and do not keep what quotation 12 left in them.
    selectRow(list.grid(), 1);
    EXPECT_EQ(list.currentNumber(), quoteNo(2));
    EXPECT_EQ(button(&list, "QuotationJobs")->text(), "Jobs...");
    EXPECT_FALSE(button(&list, "QuotationJobs")->font().bold());
    EXPECT_EQ(button(&list, "Attachments")->text(), "Attachments");
    EXPECT_EQ(list.saleLines()->grid()->gridModel()->rowCount(), 0);
    EXPECT_EQ(list.rentalLines()->grid()->gridModel()->rowCount(), 0);
}

// Every heading of the register's three grids shows whole in its column.
TEST_F(RegisterTest, EveryHeadingFitsItsColumn)
{
    QUOTATIONS list;
    for (const Grid* grid : {list.grid(), list.saleLines()->grid(), list.rentalLines()->grid()})
        EXPECT_EQ(support::clippedHeadings(grid), QStringList()) << grid->objectName().toStdString();
}

// Quotations 20, 21 and 22 each have a single reason for refusal, so each message is tested alone.
// Quotation 12 has all of them and gets the message about items, which shows that items are
// checked first.
TEST_F(RegisterTest, DeleteIsRefusedWhileItemsJobsOrAttachmentsExist)
{
    addQuote(20);
    addJob("00000200", 20);
    addQuote(21);
    addAttachment(21);
    addQuote(22);
    addItem(22, "BRE", "001");
    const struct {
        int quote;
        const char* refusal;
    } cases[] = {
        {12, "Unable to delete - Sales/Rental Items Exist"},
        {22, "Unable to delete - Sales/Rental Items Exist"},
        {20, "Unable to delete - Jobs Exist"},
        {21, "Unable to delete - Attachments Exist"},
    };
    QUOTATIONS list;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quote);
        ASSERT_TRUE(list.goTo(quoteNo(c.quote)));
        const std::size_t before = world.messages.shown().size();
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(support::clickButton(&list, "DeleteQuote"));
        // Exactly one more message means that the refusal comes instead of the question, not after
        // it.
        ASSERT_EQ(world.messages.shown().size(), before + 1);
        EXPECT_EQ(world.messages.shown().back().title, "Problem");
        EXPECT_EQ(world.messages.shown().back().text, c.refusal);
    }
    // Counts 1, 2 and 12 from SetUp and 20, 21 and 22 from here: no refused delete took a record
    // away.
    EXPECT_EQ(codes().size(), 6);

    ASSERT_TRUE(list.goTo(quoteNo(2)));
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteQuote"));
    EXPECT_EQ(world.messages.shown().back().title, "Are You Sure");
    EXPECT_EQ(world.messages.shown().back().text, "Delete Quotation No. 00000002");
    EXPECT_EQ(codes(), (QStringList{quoteNo(1), quoteNo(12), quoteNo(20), quoteNo(21), quoteNo(22)}));
    EXPECT_EQ(list.currentNumber(), quoteNo(1));  // the one before it
}

// Number 30 is the highest, so the form opens on it and no goTo is needed. Deleting the only item
// has to refresh the form's idea of the quotation, otherwise the second delete would still be
// refused because of items.
TEST_F(RegisterTest, TheLastItemsGoneTheQuotationMayGo)
{
    addQuote(30);
    addItem(30, "ASA", "001");
    QUOTATIONS list;
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteSale"));
    EXPECT_EQ(world.messages.shown().back().text, "Delete Sale Item No. 001");
    EXPECT_TRUE(items(30).isEmpty());
    EXPECT_EQ(list.saleLines()->grid()->gridModel()->rowCount(), 0);
    EXPECT_FALSE(button(&list, "DeleteSale")->isEnabled());
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteQuote"));
    EXPECT_EQ(world.messages.shown().back().text, "Delete Quotation No. 00000030");
    EXPECT_FALSE(codes().contains(quoteNo(30)));
    EXPECT_EQ(list.currentNumber(), quoteNo(12));
}

TEST_F(RegisterTest, ADeleteOfAQuotationGoneMeanwhileWritesNothingAndSaysSo)
{
    QUOTATIONS list;
    ASSERT_TRUE(list.goTo(quoteNo(2)));
    // A second table on the same file plays the other workstation. It has to stand on quotation 2
    // before the click, since the removal acts on its current record.
    store::Table other = open("TVKQUOT");
    other.setOrder("TVKQUOT1");
    ASSERT_TRUE(other.seek(quoteNo(2)));
    world.messages.answer(platform::Answer::Yes);
    world.messages.answer(platform::Answer::Ok);
    // Gone at another workstation while the question stood.
    struct Remover : platform::Messages {
        platform::Messages* inner;
        store::Table* table;
        platform::Answer show(const platform::Message& message) override
        {
            // The record goes after the form has decided to ask but before it receives the Yes,
            // the one moment when its own earlier checks cannot notice. The message is then passed
            // on, so the queued answers and the list of shown messages work as usual.
            if (message.title == "Are You Sure")
                table->remove();
            return inner->show(message);
        }
    };
    Remover remover;
    remover.inner = &world.messages;
    remover.table = &other;
    {
        // Declared after `remover` and in a block of its own, so the override ends while the
        // object it points to still exists.
        platform::ServicesOverride removing({.messages = &remover});
        EXPECT_TRUE(support::clickButton(&list, "DeleteQuote"));
    }
    ASSERT_EQ(world.messages.shown().size(), 2u);
    EXPECT_EQ(world.messages.shown().back().title, "Problem");
    EXPECT_EQ(world.messages.shown().back().text, "This Quotation has been deleted at another workstation");
    // Quotation 2 is missing because of the other table. Number 1 and number 12 remaining shows
    // that the form did not delete a neighbour in its place.
    EXPECT_EQ(codes(), (QStringList{quoteNo(1), quoteNo(12)}));
}

TEST_F(RegisterTest, QuickFindFollowsEachKeystrokeAndStaysPutOnNoNumber)
{
    addQuote(7);
    QUOTATIONS list;
    ASSERT_TRUE(list.goTo(quoteNo(2)));
    const struct {
        const char* typed;
        // The rows build on each other, each starting from where the one before it stopped. "123"
        // matches nothing and stays on 12; "7" moves to 7, and "99" and the empty text then leave
        // it there. Changing their order changes the expected numbers.
        int current;
    } cases[] = {{"x", 2}, {"1", 1}, {"12", 12}, {"123", 12}, {"7", 7}, {"7.4", 7}, {"99", 7}, {"", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        support::typeInto(&list, "QuickQuote", c.typed);
        EXPECT_EQ(list.currentNumber(), quoteNo(c.current));
    }
    support::typeInto(&list, "QuickQuote", "12");
    EXPECT_EQ(column(list.saleLines()->grid(), 0), (QStringList{"001", "003"}));
    // The number 7 was added after 12, so the row is looked up from the record number instead of
    // being written out, to check that the grid's selection and the table agree.
    EXPECT_EQ(list.grid()->currentIndex().row(), list.grid()->gridModel()->rowOf(list.table().recno()));
}

TEST_F(RegisterTest, TheDeadTickIsWrittenAtOnceAndGreysTheRow)
{
    QUOTATIONS list;
    GridModel* model = list.grid()->gridModel();
    const QModelIndex dead = model->index(1, 0);
    ASSERT_TRUE(model->setData(dead, Qt::Checked, Qt::CheckStateRole));
    // Read back through a separate table while the form is still open, so the tick must have been
    // written by setData itself and not be waiting for the row to be left or the form closed.
    store::Table quotes = open("TVKQUOT");
    quotes.setOrder("TVKQUOT1");
    ASSERT_TRUE(quotes.seek(quoteNo(2)));
    EXPECT_TRUE(quotes.logical("DEAD"));
    const QColor grey(128, 128, 128);
    // Starts at 1 because the tick's own column keeps its normal background, as the check after
    // the loop confirms. Row 0 staying white shows that only the ticked quotation is coloured.
    for (int c = 1; c < model->columnCount(); ++c)
        EXPECT_EQ(model->data(model->index(1, c), Qt::BackgroundRole).value<QColor>(), grey) << c;
    EXPECT_NE(model->data(dead, Qt::BackgroundRole).value<QColor>(), grey);
    EXPECT_EQ(model->data(model->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    support::grabPng(&list, Pictures, "QUOTATIONS-dead");
    ASSERT_TRUE(model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(model->data(model->index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
}

TEST_F(RegisterTest, RenumberNumbersEachTypeFromOne)
{
    QUOTATIONS list;
    // Answering No first proves that nothing is renumbered before the question is answered.
    world.messages.answer(platform::Answer::No);
    EXPECT_TRUE(support::clickButton(&list, "renumber"));
    EXPECT_EQ(items(12), (QStringList{"ASA 001 ASA001", "ASA 003 ASA003", "BRE 002 BRE002"}));
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "renumber"));
    EXPECT_EQ(world.messages.shown().back().text, "Renumber all Sales and Rental Items");
    EXPECT_EQ(world.messages.shown().back().title, "Are You Sure");
    // The last part of each entry is the description, which still carries the old number and so
    // identifies the item. "ASA 002 ASA003" is the former 003 moved down to close the gap, and the
    // rental item goes from 002 to 001 because its type is counted separately.
    EXPECT_EQ(items(12), (QStringList{"ASA 001 ASA001", "ASA 002 ASA003", "BRE 001 BRE002"}));
    EXPECT_EQ(column(list.saleLines()->grid(), 0), (QStringList{"001", "002"}));
    EXPECT_EQ(column(list.rentalLines()->grid(), 0), QStringList{"001"});
}

// A move exchanges the numbers of two neighbours and leaves their descriptions alone. With "sale
// 002" selected, moving up gives it 001 and gives "sale 001" the number 002. The rental item also
// has number 001 and must not be touched by a move among the sale items.
TEST_F(RegisterTest, MovesSwapTwoNumbersAndKeepTheMovedItemSelected)
{
    addQuote(40);
    for (const char* number : {"001", "002", "003"})
        addItem(40, "ASA", number, QString("sale ") + number);
    addItem(40, "BRE", "001", "rental");
    QUOTATIONS list;
    Grid* sales = list.saleLines()->grid();
    selectRow(sales, 1);
    EXPECT_TRUE(support::clickButton(&list, "btnUPSales"));
    EXPECT_EQ(items(40), (QStringList{"ASA 001 sale 002", "ASA 002 sale 001", "ASA 003 sale 003", "BRE 001 rental"}));
    // The selection follows the item and not the row: "sale 002" is now in row 0, so another click
    // would act on the same item.
    EXPECT_EQ(cell(sales, sales->currentIndex().row(), 2), "sale 002");
    EXPECT_EQ(cell(sales, 0, 2), "sale 002");
    EXPECT_EQ(cell(sales, 0, 0), "001");

    // Taken after the first move, so the three moves that follow must each leave the numbers as
    // they are. The single rental item is first and last at once. None of them shows a message
    // either.
    const QStringList before = items(40);
    selectRow(sales, 2);
    EXPECT_TRUE(support::clickButton(&list, "btnDownSales"));  // the last stays last
    selectRow(sales, 0);
    EXPECT_TRUE(support::clickButton(&list, "btnUPSales"));  // the first stays first
    EXPECT_EQ(items(40), before);
    Grid* rentals = list.rentalLines()->grid();
    selectRow(rentals, 0);
    EXPECT_TRUE(support::clickButton(&list, "btnDnRental"));
    EXPECT_EQ(items(40), before);
    EXPECT_TRUE(world.messages.shown().empty());
}

TEST_F(RegisterTest, ADoubleClickOnADescriptionSwitchesTheRowHeight)
{
    QUOTATIONS list;
    // The form is given a size and shown so that its grids are laid out before row heights are
    // read.
    list.resize(1200, 900);
    list.show();
    Grid* rentals = list.rentalLines()->grid();
    const int normal = rentals->rowHeight(0);
    EXPECT_EQ(normal, 34);
    // The signal is emitted directly, which avoids depending on where a cell is on the screen.
    emit rentals->doubleClicked(rentals->gridModel()->index(0, 1));  // product: no change
    EXPECT_EQ(rentals->rowHeight(0), normal);
    emit rentals->doubleClicked(rentals->gridModel()->index(0, 2));
    EXPECT_GT(rentals->rowHeight(0), normal);
    // Column 5 switches the height as column 2 does, and as the rows are tall by now, this one
    // brings them back to 34.
    emit rentals->doubleClicked(rentals->gridModel()->index(0, 5));
    EXPECT_EQ(rentals->rowHeight(0), normal);
}

TEST_F(RegisterTest, WithoutQuotationsOnlyAddAndFindWork)
{
    // Emptying a table needs exclusive access, so it happens in a temporary that is closed again
    // before the form opens the table. The items of quotation 12 stay in their own table, yet the
    // buttons for deleting items must be off, as there is no quotation to show them for.
    store::Table::open(folder(), "TVKQUOT", store::Access::Exclusive).zap();
    QUOTATIONS list;
    EXPECT_FALSE(list.hasDocument());
    for (const char* name :
         {"EditQuote", "DeleteQuote", "renumber", "QuotationJobs", "Attachments", "DeleteSale", "DeleteRental"})
        EXPECT_FALSE(button(&list, name)->isEnabled()) << name;
    for (const char* name : {"AddQuote", "FindQuote"})
        EXPECT_TRUE(button(&list, name)->isEnabled()) << name;
}

TEST_F(RegisterTest, TheJobsButtonListsTheQuotationsJobs)
{
    // Job 00000050 is added after higher numbers to show that the list is sorted, and 00000102
    // belongs to quotation 2, so it must not be listed.
    addJob("00000101", 12);
    addJob("00000050", 12);
    addJob("00000102", 2);
    QUOTATIONS list;
    support::ModalDriver driver;
    driver.expect<QDialog>("QUOTATIONJOBS", [](QDialog* jobs) {
        auto* list = static_cast<quotations::QUOTATIONJOBS*>(jobs);
        EXPECT_EQ(column(list->grid(), 0), (QStringList{"00000050", "00000100", "00000101"}));
        // The dialog opens on the last of its three jobs, as the register opens on its highest
        // quotation.
        EXPECT_EQ(list->grid()->currentIndex().row(), 2);
        support::typeInto(jobs, "QuickJobs", "50");
        EXPECT_EQ(list->table().text("CODE"), "00000050");
        support::typeInto(jobs, "QuickJobs", "102");  // another quotation's job
        EXPECT_EQ(list->table().text("CODE"), "00000050");
        support::grabPng(jobs, Pictures, "QUOTATIONJOBS");
        // The click returns only when this modal dialog closes, so leaving this out would hang the
        // test.
        jobs->reject();
    });
    EXPECT_TRUE(support::clickButton(&list, "QuotationJobs"));
    EXPECT_EQ(list.currentNumber(), quoteNo(12));
}

}  // namespace
