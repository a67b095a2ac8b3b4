// ADDRENTALRETURNITEM and EDITRENTALRETURNITEM: the next item number, a job line proposing what is
// still out, RETURNED moved by the quantity saved (and by the new less the stored on an edit),
// serial numbers as typed or in capitals and chosen ones on lines of their own, nothing written
// without a current note; their keyboards and pictures.

#include "return_fixture.h"

#include "common/lineparts.h"
#include "despatch/returnitems.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace returnstest;
using despatch::ADDRENTALRETURNITEM;
using despatch::EDITRENTALRETURNITEM;
using despatch::RENTALRETURNS;

namespace {

QString text(const QWidget* form, const QString& box) { return support::child<QLineEdit>(form, box)->text(); }
// Item numbers and quantities sit in single-line boxes, while Descrip and SerialNos are
// multi-line, so they need this second lookup by type.
QPlainTextEdit* memo(const QWidget* form, const QString& box) { return support::child<QPlainTextEdit>(form, box); }

// Note 1 is the one note in the tables, so it is the current one for a form built on a fresh
// RENTALRETURNS. A test that needs existing lines adds them itself.
class ReturnItems : public ReturnsTest {
protected:
    void SetUp() override
    {
        ReturnsTest::SetUp();
        append("TVKPROD", {{"CODE", "PUMP"}, {"DESCRIP", "Mud pump"}});
        addJob(7);
        // The three numbers are ordered 5, delivered 2 and returned 1. The line's "Hired pump"
        // differs from the catalogue's "Mud pump", so a test can tell which of the two filled
        // Descrip.
        addJobLine(7, "BRE", "001", 5, 2, 1, {{"PRODUCTNO", "PUMP"}, {"DESCRIP", "Hired pump"}});
        addJobLine(7, "BRE", "002", 3, 0, 0);
        addJobLine(7, "ASA", "003", 9, 9, 0);
        addReturn(1, 7, "ABC", {{"CONTACT", "BOB"}});
    }
};

TEST_F(ReturnItems, AJobLineProposesWhatIsStillOutAndEachSaveRaisesReturned)
{
    RENTALRETURNS list;
    ADDRENTALRETURNITEM form(&list);
    EXPECT_EQ(form.windowTitle(), "Add Rental Return Item");
    EXPECT_EQ(text(&form, "ReturnNo"), documentNumber(1));
    EXPECT_EQ(text(&form, "JobNo"), documentNumber(7));
    EXPECT_EQ(text(&form, "ITEMNO"), "001");
    // No job line is chosen yet, so this 1.00 is the form's opening quantity. The 1.00 checked
    // after itemLeft comes from the job line's counters.
    EXPECT_EQ(text(&form, "Qty"), "1.00");
    EXPECT_EQ(support::child<QPushButton>(&form, "SelectCustomerAssets")->text(), "Select Assets From ABC     ");
    support::expectKeyboard(&form);
    support::typeInto(&form, "JobItemNo", "1");
    auto* link = form.part<LinkPart>();
    // Leaving the job item pads 1 to 001, then fills the product, description and quantity from
    // job line BRE 001.
    link->itemLeft(form);
    EXPECT_EQ(text(&form, "JobItemNo"), "001");
    EXPECT_EQ(text(&form, "PRODUCTNO"), "PUMP");
    EXPECT_EQ(memo(&form, "Descrip")->toPlainText(), "Hired pump");
    EXPECT_EQ(text(&form, "Qty"), "1.00") << "5 ordered, 2 out, 1 back: 1 still out";
    // Leaving the product looks PUMP up in TVKPROD and replaces the job line's description, so the
    // order of the two calls decides which text is left.
    form.productLeft();
    EXPECT_EQ(memo(&form, "Descrip")->toPlainText(), "Mud pump") << "the catalogue's description";
    memo(&form, "SerialNos")->setPlainText("p-17");
    support::grabPng(&form, Pictures, "ADDRENTALRETURNITEM");

    // Continue saves the line and keeps the form open for the next one. RETURNED goes from 1 to 2
    // with the quantity of 1.
    EXPECT_TRUE(support::clickButton(&form, "Continue"));
    EXPECT_EQ(returned(7, "001"), n(2));
    EXPECT_EQ(text(&form, "ITEMNO"), "002");
    // The job item is still 001 after Continue, so asking again works on the raised counter: 2 out
    // less 2 back is 0.
    link->itemLeft(form);
    EXPECT_EQ(text(&form, "Qty"), "0.00") << "nothing is out now";
    // The zero line is written all the same and takes number 002; it appears as "002 001 0"
    // further down.
    EXPECT_TRUE(support::clickButton(&form, "Continue"));
    EXPECT_EQ(returned(7, "001"), n(2)) << "a line of nothing moves nothing";

    support::typeInto(&form, "JobItemNo", "2");
    link->itemLeft(form);
    EXPECT_EQ(text(&form, "Qty"), "0.00") << "never despatched, never proposed";
    support::typeInto(&form, "Qty", "10");
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(returned(7, "002"), n(10)) << "what is typed is returned, unbounded";
    EXPECT_EQ(lines(1), (QStringList{"001 001 1", "002 001 0", "003 002 10"}));
    store::Table rows = open("TVKRTDT");
    rows.setOrder("TVKRTDT1");
    // The key is the return number, the item type and the item number run together, so setOrder
    // has to come before the seek.
    ASSERT_TRUE(rows.seek(documentNumber(1) + "BRE001"));
    EXPECT_EQ(rows.text("SERIALNOS"), "p-17") << "the add form keeps the case typed";
    list.rentalLines()->reread();
    EXPECT_EQ(column(list.rentalLines()->grid(), 0), (QStringList{"001", "002", "003"})) << "copied to the work table";
}

TEST_F(ReturnItems, ATakenNumberGivesTheNextAndAJobItemTheJobLacksMovesNothing)
{
    addReturnLine(1, "001", 7, "001", 1);
    // The gap from 002 to 004 is not filled: the form proposes 006, one past the highest number.
    // These rows are put straight into the table, so RETURNED stays at the 1 that SetUp gave it.
    addReturnLine(1, "005", 7, "001", 1);
    RENTALRETURNS list;
    ADDRENTALRETURNITEM form(&list);
    EXPECT_EQ(text(&form, "ITEMNO"), "006");
    support::typeInto(&form, "ITEMNO", "5");
    // Leaving the box pads 5 to 005 but does not object that it is taken. The number changes at
    // the save, where the line is stored as 006.
    form.itemNumberLeft();
    EXPECT_EQ(text(&form, "ITEMNO"), "005");
    support::typeInto(&form, "JobItemNo", "9");
    form.part<LinkPart>()->itemLeft(form);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(lines(1).last(), "006 009 1");
    EXPECT_EQ(returned(7, "001"), n(1));
}

TEST_F(ReturnItems, AnEditMovesReturnedByTheNewLessTheStoredQuantity)
{
    // The line is stored with 3 without touching RETURNED, which is still 1. Saving it as 1 then
    // gives 1 + (1 - 3) = -1.
    addReturnLine(1, "001", 7, "001", 3, {{"SERIALNOS", "p-1"}});
    RENTALRETURNS list;
    EDITRENTALRETURNITEM form(&list);
    EXPECT_EQ(form.windowTitle(), "Edit Rental Return Item");
    EXPECT_EQ(support::child<QPushButton>(&form, "SelectCustomerAssets")->text(), "Select Assets from [Customer]");
    EXPECT_FALSE(form.findChild<QWidget*>("JobRentItems")) << "no job-line picker";
    support::expectKeyboard(&form);
    support::grabPng(&form, Pictures, "EDITRENTALRETURNITEM");
    support::typeInto(&form, "Qty", "1");
    // The capitals are made on leaving the box, so the stored p-1 is changed here, before the
    // save.
    form.part<SerialNumbersPart>()->boxLeft();
    EXPECT_EQ(memo(&form, "SerialNos")->toPlainText(), "P-1") << "the edit form makes capitals";
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(returned(7, "001"), n(-1)) << "1 less the 3 stored: no floor";
    EXPECT_EQ(lines(1), QStringList{"001 001 1"});
}

TEST_F(ReturnItems, AChosenSerialGoesOnALineOfItsOwn)
{
    append("TVKCUST", {{"CODE", "ABC"}});
    // The asset carries the product typed below and TVKASOW gives it to ABC, the customer of note
    // 1, so the picker has a row to select.
    append("TVKASST", {{"CODE", "00000001"}, {"SERIALNO", "PMP-0042"}, {"PRODUCTNO", "PUMP"}});
    append("TVKASOW", {{"ASSETNO", "00000001"}, {"OWNER", "ABC"}, {"STARTDT", QDate(2024, 1, 1)}, {"RTG", true}});
    RENTALRETURNS list;
    ADDRENTALRETURNITEM form(&list);
    support::typeInto(&form, "PRODUCTNO", "PUMP");
    memo(&form, "SerialNos")->setPlainText("PMP-0001");
    support::ModalDriver driver;
    // The picker is modal and holds the click until it closes, so what to do in it has to be set
    // up first.
    driver.expect<QDialog>("SELASSET", [](QDialog* picker) { EXPECT_TRUE(support::clickButton(picker, "Select")); });
    EXPECT_TRUE(support::clickButton(&form, "SelectCustomerAssets"));
    // The typed serial had no line end, so one is put in before the chosen serial. That one
    // arrives padded to 15 characters and with a line end of its own.
    EXPECT_EQ(memo(&form, "SerialNos")->toPlainText(), "PMP-0001\nPMP-0042       \n");
}

TEST_F(ReturnItems, NothingIsWrittenWithoutACurrentNote)
{
    store::Table notes = open("TVKRETN");
    // The table has to stand on a record before it can be removed; note 1 is the first and the
    // last.
    notes.top();
    notes.remove();
    RENTALRETURNS list;
    EXPECT_FALSE(support::child<QPushButton>(&list, "AddRental")->isEnabled());
    // The register's button is disabled without a note, so the form is built directly to reach the
    // check that Save makes for itself.
    ADDRENTALRETURNITEM form(&list);
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(lastMessage(), "Problem: There is no current Rental Return - nothing was saved");
    EXPECT_TRUE(lines(1).isEmpty());
}

}  // namespace
