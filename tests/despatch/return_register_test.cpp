// RENTALRETURNS: the notes in number order with the current note's rental lines, its captions,
// the refused and the done deletes (a line lowers RETURNED by its stored quantity), renumbering,
// raising a note with take-remaining from the register, and its keyboard and picture.

#include "return_fixture.h"

#include "despatch/returnheaders.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"

#include <QPushButton>
#include <QToolButton>

using namespace returnstest;
using despatch::RENTALRETURNS;

namespace {

// The RETURNED counters are seeded on the job lines and are not the sum of the return lines, so
// each expected counter is worked out from the figures below.
class ReturnRegister : public ReturnsTest {
protected:
    void SetUp() override
    {
        ReturnsTest::SetUp();
        addJob(7);
        addJobLine(7, "BRE", "001", 5, 5, 5);
        addJobLine(7, "BRE", "002", 3, 3, 1);
        addJobLine(7, "ASA", "001", 9, 9, 0);
        addReturn(1, 7, "ABC", {{"CUSTREF", "PO 1"}, {"DATERAISED", QDate(2024, 3, 1)}, {"RAISEDBY", "TESTER"}});
        // Note 2 has no lines, so an attachment can be the one reason for refusing to delete it.
        addReturn(2, 7);
        addReturn(3, 7);
        addReturnLine(3, "001", 7, "001", 2, {{"DESCRIP", "Hired pump"}, {"SERIALNOS", "P-1\r\nP-2"}});
        // Number 002 is skipped to leave a gap for renumbering.
        addReturnLine(3, "003", 7, "002", 1);
        // A sale line on a return note: not shown, yet printed and counted as a line.
        addReturnLine(3, "001", 7, "001", 1, {{"ITEMTYPE", "ASA"}});
    }
};

TEST_F(ReturnRegister, OpensOnTheHighestNoteWithItsRentalLines)
{
    RENTALRETURNS list;
    EXPECT_EQ(list.windowTitle(), "Rental Returns");
    EXPECT_EQ(list.currentNumber(), documentNumber(3));
    Grid* lines = list.rentalLines()->grid();
    EXPECT_EQ(column(lines, 0), (QStringList{"001", "003"})) << "rental lines only";
    QStringList captions;
    for (int c = 0; c < list.grid()->model()->columnCount(); ++c)
        captions << list.grid()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions.join(","), "Code,Customer,Job/WO No.,Contact,Cust. Ref,Date Raised,Raisedby");
    captions.clear();
    for (int c = 0; c < lines->model()->columnCount(); ++c)
        captions << lines->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions.join(","), "Rental Item,Product No.,Description,Quantity,Serial Nos.");
    EXPECT_EQ(support::child<QPushButton>(&list, "Attachments")->text(), "Attachments");
    // isVisible is false for any widget in a window that is not shown, so isVisibleTo is used to
    // ask whether the button itself is hidden.
    EXPECT_FALSE(support::child<QToolButton>(&list, "PDFReturn")->isVisibleTo(&list)) << "no PDF printer set";
    support::expectKeyboard(&list);
    support::grabPng(&list, Pictures, "RENTALRETURNS");

    // The attachment is tied to its note by the type RET and the number. It is added behind the
    // open register, which is moved and redrawn before the caption is checked.
    append("TVKATTS", {{"ATTTYPE", "RET"}, {"REFNO", documentNumber(1)}, {"ATTNO", "00000001"}});
    ASSERT_TRUE(list.goTo(documentNumber(1)));
    list.redraw();
    EXPECT_EQ(support::child<QPushButton>(&list, "Attachments")->text(), "Attachments *");
    // Note 1 has no lines, so the rows of note 3 must have gone from the grid.
    EXPECT_EQ(list.rentalLines()->grid()->model()->rowCount(), 0);
}

TEST_F(ReturnRegister, ANoteWithLinesOrAttachmentsStaysAndTheOneBeforeADeletedNoteBecomesCurrent)
{
    append("TVKATTS", {{"ATTTYPE", "RET"}, {"REFNO", documentNumber(2)}, {"ATTNO", "00000001"}});
    RENTALRETURNS list;
    // Note 3 is refused for its lines and note 2 for the attachment added above; the count in the
    // loop shows that both are still stored.
    const struct {
        int note;
        const char* refusal;
    } refused[] = {{3, "Unable to delete - Rental Items Exist"}, {2, "Unable to delete - Attachments Exist"}};
    for (const auto& r : refused) {
        ASSERT_TRUE(list.goTo(documentNumber(r.note)));
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(support::clickButton(&list, "DeleteReturn"));
        EXPECT_EQ(lastMessage(), QString("Problem: ") + r.refusal);
        EXPECT_EQ(notes().size(), 3);
    }
    addReturn(4, 7);
    // Note 4 was added to the table while the register was open, so the register is redrawn before
    // going to it.
    list.redraw();
    ASSERT_TRUE(list.goTo(documentNumber(4)));
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteReturn"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Return No. 00000004");
    EXPECT_EQ(list.currentNumber(), documentNumber(3)) << "the note before";
    // Note 1 has none before it, so after its delete the register moves forward to note 2 instead.
    ASSERT_TRUE(list.goTo(documentNumber(1)));
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteReturn"));
    EXPECT_EQ(list.currentNumber(), documentNumber(2)) << "the first gone, the next";
    EXPECT_EQ(notes(), (QStringList{documentNumber(2), documentNumber(3)}));
}

TEST_F(ReturnRegister, DeletingALineLowersReturnedByItsStoredQuantity)
{
    RENTALRETURNS list;
    {
        // Another workstation changed the line after the grid was filled.
        store::Table other = open("TVKRTDT");
        // The list is already built with a quantity of 2, and the change to 4 goes through a
        // second opening of the table, which the block closes before the delete.
        other.setOrder("TVKRTDT1");
        ASSERT_TRUE(other.seek(documentNumber(3) + "BRE001"));
        other.put("QTY", n(4));
    }
    EXPECT_EQ(support::cell(list.rentalLines()->grid(), 0, 3), "2.00") << "the grid's copy";
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteRental"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Rental Return Item No. 001");
    // Lowering by the grid's copy would have given 3.
    EXPECT_EQ(returned(7, "001"), n(1)) << "5 less the 4 stored, not the 2 shown";
    // Job line ASA 001 shares the number 001, so the item type has to be part of finding the line
    // to lower.
    EXPECT_EQ(returned(7, "001", "ASA"), n(0)) << "the job's sale line of that number stays";
    EXPECT_EQ(column(list.rentalLines()->grid(), 0), QStringList{"003"});

    // A line whose job line has gone is deleted all the same, moving nothing.
    addReturnLine(1, "001", 9, "001", 2);
    // Job 9 was never added, so there is no counter to find. The line was added behind the
    // register's back, hence the redraw.
    ASSERT_TRUE(list.goTo(documentNumber(1)));
    list.redraw();
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteRental"));
    EXPECT_TRUE(lines(1).isEmpty());
}

TEST_F(ReturnRegister, RenumberingClosesTheGapsAndMovesNoCounter)
{
    RENTALRETURNS list;
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "renumber"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Renumber all Sales and Rental Items");
    EXPECT_EQ(column(list.rentalLines()->grid(), 0), (QStringList{"001", "002"}));
    // Each item type is counted from 001 on its own. ASA 001 and BRE 001 keep their numbers and
    // BRE 003 becomes 002, while the job items they point at stay the same.
    EXPECT_EQ(lines(3), (QStringList{"001 001 1", "001 001 2", "002 002 1"})) << "ASA 001, then BRE 001 and 002";
    EXPECT_EQ(returned(7, "001"), n(5));
    EXPECT_EQ(returned(7, "002"), n(1));
}

TEST_F(ReturnRegister, ANoteRaisedHereTakesWhatIsStillOutOnceAndShowsAtOnce)
{
    addJob(8, "XYZ", {{"CONTACT", "BOB"}});
    // 5 ordered, 2 delivered and none back, so 2 are still out.
    addJobLine(8, "BRE", "001", 5, 2, 0, {{"DESCRIP", "Generator"}});
    RENTALRETURNS list;
    support::ModalDriver driver;
    // The first run takes 2 less 0 and raises RETURNED to 2. The second finds 2 less 2 and takes
    // nothing, though its note is still made.
    for (int run = 0; run < 2; ++run) {
        driver.expect<QDialog>("CREATERENTALRETURN", [](QDialog* form) {
            support::typeInto(form, "Code", "8");
            // Leaving the box looks the job up from the 8 typed and brings in its customer. The
            // form is cast to its own type to reach the method.
            static_cast<despatch::CREATERENTALRETURN*>(form)->raisedForLeft();
            EXPECT_EQ(support::child<QLineEdit>(form, "Customer")->text(), "XYZ");
            EXPECT_TRUE(support::clickButton(form, "Save"));
        });
        world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(&list, "AddReturn"));
        // The question is asked on the second run too, when nothing is left to take.
        EXPECT_EQ(lastMessage(),
                  "Take Remaining Items: Do you want take all the remaining items from Job No. 00000008");
        EXPECT_EQ(list.currentNumber(), documentNumber(4 + run));
    }
    EXPECT_EQ(lines(4), QStringList{"001 001 2"}) << "only the 2 delivered come back";
    EXPECT_TRUE(lines(5).isEmpty()) << "the second run takes nothing";
    EXPECT_EQ(returned(8, "001"), n(2));
    // The register stands on the empty note 5 after the second run, so it goes back to note 4 to
    // see the line taken.
    ASSERT_TRUE(list.goTo(documentNumber(4)));
    list.redraw();
    EXPECT_EQ(column(list.rentalLines()->grid(), 2), QStringList{"Generator"});

    // Quit leaves no note and the register where it was.
    driver.expect<QDialog>("CREATERENTALRETURN", [](QDialog* form) { form->reject(); });
    EXPECT_TRUE(support::clickButton(&list, "AddReturn"));
    EXPECT_EQ(list.currentNumber(), documentNumber(4));
    // The three from SetUp and the two raised above.
    EXPECT_EQ(notes().size(), 5);
}

}  // namespace
