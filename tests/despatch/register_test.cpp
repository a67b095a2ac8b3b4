// The despatch register: what a despatch note adds to the register block: its captions, a line's
// delete lowering only its own job line's DELIVERED, the renumbering, the quick find, the refusals
// of a delete, and nothing to act on without a note.

#include "fixture.h"

#include "despatch/despatchforms.h"
#include "despatch/returns.h"
#include "support/modal_driver.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

using namespace despatchtest;

namespace {

// The job used by the tests that need one; documentNumber turns it into the stored form, 00000007.
constexpr int job = 7;

class RegisterTest : public DespatchTest {
public:
    // Looks for QAbstractButton, the common base of Qt's push and tool buttons, so a test need not
    // know which kind a form uses.
    static QAbstractButton* button(const QWidget* form, const QString& name)
    {
        return support::child<QAbstractButton>(form, name);
    }
    // Gives the cell texts of one column from the top row down; a grid without rows gives an empty
    // list.
    static QStringList column(const QAbstractItemView* grid, int index)
    {
        QStringList shown;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            shown << support::cell(grid, row, index);
        return shown;
    }
};

TEST_F(RegisterTest, OpensOnTheLastNoteWithItsLinesAndItsCaptions)
{
    // PROFORMA is set on note 41 alone, so the step from 42 to 41 must change the button's caption
    // and its font.
    for (int i = 1; i <= 42; ++i)
        addNote(i, {{"PROFORMA", i == 41}});
    // The stored serial numbers are padded and stand on separate lines. The check below passes
    // them through simplified(), which reduces each run of blanks and line breaks to one space,
    // giving "SN1 SN2".
    addNoteLine(42, SaleItems, "001", {{"PRODUCTNO", "PUMP"}, {"SERIALNOS", "SN1            \r\nSN2            \r\n"}});
    addNoteLine(42, RentalItems, "001");
    addNoteLine(42, RentalItems, "002");
    // Note 41 gets a sale line but no rental line, so rental rows left over from note 42 would
    // show up in the last check.
    addNoteLine(41, SaleItems, "001");
    append("TVKATTS", {{"ATTTYPE", "DES"}, {"REFNO", documentNumber(42)}, {"ATTNO", "00000001"}});
    despatch::DESPATCHES list;
    EXPECT_EQ(list.currentNumber(), documentNumber(42));
    EXPECT_EQ(column(list.saleLines()->grid(), 1), QStringList{"PUMP"});
    EXPECT_EQ(column(list.saleLines()->grid(), 4).join("").simplified(), "SN1 SN2");
    EXPECT_EQ(column(list.rentalLines()->grid(), 0), (QStringList{"001", "002"}));
    EXPECT_EQ(list.attachmentsButton()->text(), "Attachments *");
    EXPECT_EQ(list.proformaButton()->text(), "Pro Forma");
    EXPECT_FALSE(list.proformaButton()->font().bold());
    // Moving to a note and drawing it are two steps: goTo changes the current note, and redraw
    // precedes the checks of captions and lines.
    ASSERT_TRUE(list.goTo(documentNumber(41)));
    list.redraw();
    EXPECT_EQ(list.attachmentsButton()->text(), "Attachments");
    EXPECT_EQ(list.proformaButton()->text(), "*Pro Forma");
    EXPECT_TRUE(list.proformaButton()->font().bold());
    EXPECT_EQ(column(list.saleLines()->grid(), 0), QStringList{"001"});
    EXPECT_EQ(list.rentalLines()->grid()->model()->rowCount(), 0);
}

TEST_F(RegisterTest, ALinesDeleteLowersOnlyItsOwnJobLine)
{
    // Both job lines are numbered 001 and differ in type and in the quantity delivered, 5 for sale
    // and 4 for rental. A lookup by number without type would therefore lower the wrong one.
    addJobLine(job, SaleItems, "001", n(5), n(5));
    addJobLine(job, RentalItems, "001", n(4), n(4));
    addNote(1, {{"JOBNO", documentNumber(job)}});
    addNoteLine(1, SaleItems, "001", {{"JOBNO", documentNumber(job)}, {"JOBITEMNO", "001"}, {"QTY", n(2)}});
    addNoteLine(1, RentalItems, "001", {{"JOBNO", documentNumber(job)}, {"JOBITEMNO", "001"}, {"QTY", n(1)}});
    // This line names job item 001 but its note has no job. Its quantity of 3 equals what is left
    // delivered on job 7's sale line by then, so a match on the item number alone would bring that
    // line to 0.
    addNote(2);
    addNoteLine(2, SaleItems, "001", {{"JOBITEMNO", "001"}, {"QTY", n(3)}});  // a note of no job
    despatch::DESPATCHES list;
    ASSERT_TRUE(list.goTo(documentNumber(1)));
    list.redraw();
    // The answer is set before the click, since the question is asked while the click is being
    // handled.
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteSale"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Sale Item No. 001");
    // The deleted line carried 2, so 5 delivered becomes 3.
    EXPECT_EQ(delivered(job, SaleItems, "001"), n(3));
    EXPECT_EQ(delivered(job, RentalItems, "001"), n(4)) << "the rental line of that number is another line";
    // With No the line must stay on the note. The text compared below holds its type, item number,
    // quantity and job item number.
    world.messages.answer(platform::Answer::No);
    EXPECT_TRUE(support::clickButton(&list, "DeleteRental"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Rental Item No. 001");
    EXPECT_EQ(noteLines(1), QStringList{"BRE 001 1.00 001"});
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteRental"));
    // The rental line carried 1, so 4 becomes 3, while the sale line keeps the 3 it had after the
    // first delete.
    EXPECT_EQ(delivered(job, RentalItems, "001"), n(3));
    EXPECT_EQ(delivered(job, SaleItems, "001"), n(3));
    ASSERT_TRUE(list.goTo(documentNumber(2)));
    list.redraw();
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteSale"));
    EXPECT_TRUE(noteLines(2).isEmpty());
    EXPECT_EQ(delivered(job, SaleItems, "001"), n(3)) << "a line of no job moves nothing";
}

TEST_F(RegisterTest, ANoteWithLinesOrAttachmentsStays)
{
    // Note 1 stays bare, note 2 gets a line and note 3 an attachment, which gives one case for
    // each outcome of a delete.
    for (int i = 1; i <= 3; ++i)
        addNote(i);
    addNoteLine(2, RentalItems, "001");
    append("TVKATTS", {{"ATTTYPE", "DES"}, {"REFNO", documentNumber(3)}, {"ATTNO", "00000001"}});
    despatch::DESPATCHES list;
    const struct {
        int note;
        const char* said;
    } refused[] = {{2, "Problem: Unable to delete - Sales/Rental Items Exist"},
                   {3, "Problem: Unable to delete - Attachments Exist"}};
    for (const auto& r : refused) {
        ASSERT_TRUE(list.goTo(documentNumber(r.note)));
        list.redraw();
        // Ok acknowledges the refusal. The last message being the refusal itself shows that the
        // delete was not left at the Are You Sure question.
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(support::clickButton(&list, "DeleteDespatch"));
        EXPECT_EQ(lastMessage(), r.said);
    }
    EXPECT_EQ(codes("TVKDESP").size(), 3);
    // Once its line is gone the note goes; the first note deleted, the new first is current.
    ASSERT_TRUE(list.goTo(documentNumber(2)));
    list.redraw();
    // Two deletes follow and each asks its own question: the first removes the rental line that
    // blocked note 2, the second the note itself.
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteRental"));
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteDespatch"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Despatch No. 00000002");
    // Note 1 has neither lines nor attachments, so it goes at once. Note 3 is then the last one
    // left and must become current without a goTo.
    ASSERT_TRUE(list.goTo(documentNumber(1)));
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteDespatch"));
    EXPECT_EQ(codes("TVKDESP"), QStringList{documentNumber(3)});
    EXPECT_EQ(list.currentNumber(), documentNumber(3));
}

TEST_F(RegisterTest, RenumberingNumbersEachTypeFromOneKeepingTheLines)
{
    addNote(1);
    // The product and serial numbers repeat the old item number, so each line can be recognised
    // after it has been renumbered: 002, 005 and 009 become 001, 002 and 003.
    for (const char* itemNo : {"002", "005", "009"})
        addNoteLine(1, SaleItems, itemNo, {{"PRODUCTNO", QString("P") + itemNo}, {"SERIALNOS", QString("S") + itemNo}});
    // Rental lines count from one on their own, so 004 becomes 001 and does not follow on from the
    // three sale lines.
    addNoteLine(1, RentalItems, "004", {{"QTY", n(3)}});
    despatch::DESPATCHES list;
    // One Yes covers both types.
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "renumber"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Renumber all Sales and Rental Items");
    EXPECT_EQ(noteLines(1), (QStringList{"ASA 001 1.00", "ASA 002 1.00", "ASA 003 1.00", "BRE 001 3.00"}));
    // The line now numbered 002 was 005, so it must still hold P005; likewise 003 must hold the
    // serial number of the old 009.
    EXPECT_EQ(noteLine(1, SaleItems, "002").value("PRODUCTNO").text().trimmed(), "P005");
    EXPECT_EQ(noteLine(1, SaleItems, "003").value("SERIALNOS").text(), "S009");
    // The grid shows the new numbers although the test has not called redraw.
    EXPECT_EQ(column(list.saleLines()->grid(), 0), (QStringList{"001", "002", "003"}));
}

TEST_F(RegisterTest, QuickFindReadsTheLeadingNumber)
{
    for (int i = 1; i <= 12; ++i)
        addNote(i);
    despatch::DESPATCHES list;
    // Starts on note 3, which no case expects, so the first case has to move the register.
    ASSERT_TRUE(list.goTo(documentNumber(3)));
    const struct {
        const char* typed;
        // The cases share one register and depend on their order. "x" has no leading number and so
        // stays on the 7 that "7x" reached. There is no note 99, and 9 is the note that the first
        // digit alone leads to.
        int current;
    } cases[] = {{"7", 7}, {"7x", 7}, {"x", 7}, {"1", 1}, {"12", 12}, {"99", 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        support::typeInto(&list, "QuickDespatch", c.typed);
        EXPECT_EQ(list.currentNumber(), documentNumber(c.current));
    }
}

TEST_F(RegisterTest, WithoutANoteNothingActsOnOne)
{
    // No note has been added, so the register opens on an empty table and has no current note.
    despatch::DESPATCHES list;
    EXPECT_FALSE(list.hasDocument());
    for (const char* name :
         {"EditDespatch", "DeleteDespatch", "renumber", "Proforma", "Attachments", "PreviewDespatch", "PrintDespatch",
          "AddSale", "EditSale", "DeleteSale", "AddRental", "EditRental", "DeleteRental"})
        EXPECT_FALSE(button(&list, name)->isEnabled()) << name;
    // Adding and finding do not need a current note, so these two stay enabled.
    EXPECT_TRUE(button(&list, "AddDespatch")->isEnabled());
    EXPECT_TRUE(button(&list, "FindDespatch")->isEnabled());
}

TEST_F(RegisterTest, AddDespatchStandsOnTheNewNoteWithTheLinesTakenAndQuitOnTheOldOne)
{
    addJob(job, {{"CONTACT", "BOB"}});
    // Nothing has been delivered yet, so both lines have a remainder to take, 2 for sale and 1 for
    // rental. The new note can thus show one line of each type.
    addJobLine(job, SaleItems, "001", n(2), n(0));
    addJobLine(job, RentalItems, "001", n(1), n(0));
    addNote(1);
    despatch::DESPATCHES list;
    {
        // Each driver has its own block, so the expectation for the first dialog is over before
        // the next one is set up.
        support::ModalDriver driver;
        driver.expect<QDialog>("CREATEDESPATCH", [](QDialog* form) { support::clickButton(form, "Quit"); });
        EXPECT_TRUE(support::clickButton(&list, "AddDespatch"));
    }
    EXPECT_EQ(list.currentNumber(), documentNumber(1));
    {
        support::ModalDriver driver;
        driver.expect<QDialog>("CREATEDESPATCH", [](QDialog* form) {
            support::typeInto(form, "Code", "7");
            // The handler for leaving the job box is called directly, so the job is taken up
            // before Save is clicked without relying on a change of focus.
            static_cast<despatch::CREATEDESPATCH*>(form)->raisedForLeft();
            support::clickButton(form, "Save");
        });
        // Answers the question put while Save runs, inside the click on AddDespatch.
        world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(&list, "AddDespatch"));
    }
    EXPECT_EQ(list.currentNumber(), documentNumber(2));
    EXPECT_EQ(column(list.saleLines()->grid(), 0), QStringList{"001"});
    EXPECT_EQ(column(list.rentalLines()->grid(), 0), QStringList{"001"});
}

// Every heading of every grid of the despatch and return registers and of the job's lists of them
// shows whole in its column.
TEST_F(RegisterTest, EveryHeadingFitsItsColumn)
{
    // Two of the four kinds below are return registers, so the return register's work tables are
    // made as well.
    datasets::makeWorkTables(despatch::RENTALRETURNS::workTables());
    for (const RegisterKind& kind : {despatch::despatchRegister(), despatch::jobDespatchesRegister(),
                                     despatch::returnRegister(), despatch::jobReturnsRegister()}) {
        SCOPED_TRACE(kind.form.toStdString());
        DocumentRegister list(kind);
        // Starts with the register's own grid; the loop adds one grid for each item type the kind
        // lists, so a kind with further item grids is covered without a change here.
        QList<const Grid*> grids{list.grid()};
        for (const ItemGrid& lines : kind.grids)
            grids << list.items(lines.type)->grid();
        // The comparison is with an empty list, so a failure prints the headings that are cut off
        // along with the grid's name.
        for (const Grid* grid : grids)
            EXPECT_EQ(support::clippedHeadings(grid), QStringList()) << grid->objectName().toStdString();
        support::grabPng(&list, "/tmp/tarvik-despatch", kind.form + "-headings");
    }
}

}  // namespace
