// The despatch line forms: a job line proposing what is still to deliver, DELIVERED moved by the
// quantity saved and by the new less the stored on an edit, a taken item number going under the
// next free one and none past 999, the product's description on every leave, serial numbers in
// capitals and chosen ones on lines of their own, an edit over a line changed elsewhere refused.

#include "fixture.h"

#include "common/lineparts.h"
#include "despatch/despatchitems.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace despatchtest;
using despatch::ADDDESPATCHRENTITEM;
using despatch::ADDDESPATCHSALEITEM;
using despatch::DESPATCHES;
using despatch::EDITDESPATCHRENTITEM;
using despatch::EDITDESPATCHSALEITEM;

namespace {

constexpr int job = 7;

// Finds the box by its object name, so the names in these tests must match those on the forms.
QString text(const QWidget* form, const QString& box) { return support::child<QLineEdit>(form, box)->text(); }
QPlainTextEdit* memo(const QWidget* form, const QString& box) { return support::child<QPlainTextEdit>(form, box); }

class ItemsTest : public DespatchTest {
protected:
    void SetUp() override
    {
        DespatchTest::SetUp();
        append("TVKPROD", {{"CODE", "PUMP"}, {"DESCRIP", "Mud pump"}});
        addJob(job);
        addJobLine(job, SaleItems, "001", n(5), n(2), {{"PRODUCTNO", "PUMP"}, {"DESCRIP", "Pump for well 3"}});
        addJobLine(job, SaleItems, "002", n(1), n(1));
        addJobLine(job, RentalItems, "001", n(4), n(0));
        addNote(1, {{"JOBNO", documentNumber(job)}, {"CONTACT", "BOB"}});
    }
};

TEST_F(ItemsTest, AJobLineProposesWhatIsLeftAndEachSaveRaisesDelivered)
{
    DESPATCHES list;
    ADDDESPATCHSALEITEM form(&list);
    EXPECT_EQ(form.windowTitle(), "Add Despatch Sale Item");
    EXPECT_EQ(text(&form, "DESPNO"), documentNumber(1));
    EXPECT_EQ(text(&form, "Customer"), "ACME");
    EXPECT_EQ(text(&form, "Contact"), "BOB");
    EXPECT_EQ(text(&form, "JobNo"), documentNumber(job));
    EXPECT_EQ(text(&form, "ITEMNO"), "001");
    EXPECT_EQ(text(&form, "Qty"), "1.00");
    EXPECT_EQ(support::child<QPushButton>(&form, "SelectCustomerAssets")->text(), "Select Assets from [Customer]");
    EXPECT_EQ(support::child<QPushButton>(&form, "SelectOwnAssets")->text(), "Select Own Assets ");
    support::expectKeyboard(&form);
    support::typeInto(&form, "JobItemNo", "1");
    auto* link = form.part<LinkPart>();
    link->itemLeft(form);
    EXPECT_EQ(text(&form, "PRODUCTNO"), "PUMP");
    EXPECT_EQ(memo(&form, "Descrip")->toPlainText(), "Pump for well 3");
    EXPECT_EQ(text(&form, "Qty"), "3.00") << "5 ordered, 2 delivered";
    // Overtypes the 3 proposed, so that DELIVERED goes from 2 to 6, past the 5 ordered.
    support::typeInto(&form, "Qty", "4");
    memo(&form, "SerialNos")->setPlainText("sn-1\nsn-2");
    // Leaving the box puts the serial numbers in capitals. They are stored with a carriage return
    // and line feed between them.
    form.part<SerialNumbersPart>()->boxLeft();
    support::grabPng(&form, "/tmp/tarvik-despatch", "ADDDESPATCHSALEITEM");
    EXPECT_TRUE(support::clickButton(&form, "Continue"));
    EXPECT_EQ(delivered(job, SaleItems, "001"), n(6)) << "more than is left is saved as entered";
    EXPECT_EQ(noteLine(1, SaleItems, "001").value("SERIALNOS").text(), "SN-1\r\nSN-2");
    EXPECT_EQ(text(&form, "ITEMNO"), "002");
    // Continue saved the line but kept the form open and its job item in place. Leaving that box
    // again works out 5 ordered less 6 delivered.
    link->itemLeft(form);
    EXPECT_EQ(text(&form, "Qty"), "-1.00") << "over-delivered";
    // Emptying the job item breaks the tie but leaves the -1.00 in the quantity, which is then
    // saved on a line that counts towards no job.
    support::typeInto(&form, "JobItemNo", "");
    link->itemLeft(form);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(noteLines(1), (QStringList{"ASA 001 4.00 001", "ASA 002 -1.00"}));
    EXPECT_EQ(delivered(job, SaleItems, "001"), n(6)) << "a line of no job line moves nothing";
    EXPECT_EQ(delivered(job, RentalItems, "001"), n(0));
}

// Three edits of one line: a new description, a smaller quantity, and a quantity typed over a line
// that has changed meanwhile.
TEST_F(ItemsTest, AnEditMovesDeliveredByTheNewLessTheStoredQuantity)
{
    addNoteLine(1, RentalItems, "001",
                {{"JOBNO", documentNumber(job)},
                 {"JOBITEMNO", "001"},
                 {"QTY", n(3)},
                 {"UNITCOST", money("5.00")},
                 {"TOTALCOST", money("15.00")},
                 {"PROFORMA", true},
                 {"CURRENCY", "GBP"}});
    store::Table jobLines = open("TVKJSDT");
    jobLines.setOrder("TVKJSDT1");
    ASSERT_TRUE(jobLines.seek(documentNumber(job) + "BRE001"));
    // The note line was appended without touching the job, so its counter is set by hand to the 3
    // that the note has sent.
    jobLines.put("DELIVERED", n(3));
    DESPATCHES list;
    {
        EDITDESPATCHRENTITEM form(&list);
        EXPECT_EQ(form.windowTitle(), "Edit Despatch Rent Item");
        EXPECT_EQ(support::child<QPushButton>(&form, "SelectCustomerAssets")->text(), "Select Assets from [Customer]");
        EXPECT_EQ(support::focusName(&form), "Qty");
        memo(&form, "Descrip")->setPlainText("Changed by hand");
        EXPECT_TRUE(support::clickButton(&form, "Continue"));
    }
    EXPECT_EQ(delivered(job, RentalItems, "001"), n(3)) << "a description alone moves nothing";
    {
        EDITDESPATCHRENTITEM form(&list);
        support::typeInto(&form, "Qty", "1");
        EXPECT_TRUE(support::clickButton(&form, "Continue"));
    }
    // The counter moves by 1 less 3: from 3 down to 1.
    EXPECT_EQ(delivered(job, RentalItems, "001"), n(1));
    const store::Values line = noteLine(1, RentalItems, "001");
    // One item at 5.00 would come to 5.00, but the edit leaves the stored total as it was.
    EXPECT_EQ(line.value("TOTALCOST").number(), money("15.00")) << "the pro forma's price waits for its next press";
    EXPECT_TRUE(line.value("PROFORMA").logical());
    EXPECT_EQ(line.value("DESCRIP").text(), "Changed by hand");

    // Changed at another workstation while the form was open: nothing written, the form stays.
    EDITDESPATCHRENTITEM form(&list);
    support::typeInto(&form, "Qty", "2");
    // A second handle on the table plays the other workstation. It writes after the form has read
    // the line, so the form's copy no longer matches.
    store::Table other = open("TVKDDT");
    other.setOrder("TVKDDT1");
    ASSERT_TRUE(other.seek(documentNumber(1) + "BRE001"));
    other.put("QTY", n(4));
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&form, "Continue"));
    EXPECT_EQ(lastMessage(), "Problem: This item has been changed at another workstation - nothing was saved");
    // Had the save gone through, the counter would have moved with the quantity.
    EXPECT_EQ(delivered(job, RentalItems, "001"), n(1));
    // Rejected is also what a dialog returns that has never been closed, so this shows that the
    // form was not accepted.
    EXPECT_EQ(form.result(), QDialog::Rejected) << "not closed by a save";
}

TEST_F(ItemsTest, ItemNumbersTakenGoUnderTheNextAndNoneGoesPast999)
{
    addNoteLine(1, SaleItems, "005");
    addNoteLine(1, SaleItems, "007");
    DESPATCHES list;
    ADDDESPATCHSALEITEM form(&list);
    // The number offered is one above the highest, 007, and the gap at 006 is not filled.
    EXPECT_EQ(text(&form, "ITEMNO"), "008");
    support::typeInto(&form, "ITEMNO", "5");
    // Leaving the box pads 5 to 005, which is already on the note.
    form.itemNumberLeft();
    EXPECT_EQ(text(&form, "ITEMNO"), "005");
    EXPECT_TRUE(support::clickButton(&form, "Continue"));
    EXPECT_TRUE(noteLines(1).contains("ASA 008 1.00")) << "taken: saved as the next without a word";
    EXPECT_EQ(text(&form, "ITEMNO"), "009");
    // Zero does not count as an item number, and the save is refused as if the box were empty.
    support::typeInto(&form, "ITEMNO", "0");
    form.itemNumberLeft();
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&form, "Continue"));
    EXPECT_EQ(lastMessage(), "Problem: You must complete the Item No.");
    addNoteLine(1, SaleItems, "999");
    // 007 is taken, and with 999 on the note the next number would be 1000, which has no room in
    // three digits.
    support::typeInto(&form, "ITEMNO", "7");
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&form, "Continue"));
    EXPECT_EQ(lastMessage(), "Problem: No more item numbers for this document");
    EXPECT_EQ(noteLines(1).size(), 4);
}

// Leaving the product box always brings the description in line with the catalogue, even over text
// typed by hand.
TEST_F(ItemsTest, TheProductsDescriptionOnEveryLeaveAndTheRentalCustomersButton)
{
    addNoteLine(1, RentalItems, "001", {{"PRODUCTNO", "PUMP"}, {"DESCRIP", "Typed"}});
    DESPATCHES list;
    {
        ADDDESPATCHRENTITEM form(&list);
        // This form puts the customer's code into the caption, trailing blanks included, where the
        // sale form shows [Customer] as it stands.
        EXPECT_EQ(support::child<QPushButton>(&form, "SelectCustomerAssets")->text(), "Select Assets From ACME    ");
        support::typeInto(&form, "PRODUCTNO", "NOTHING");
        memo(&form, "Descrip")->setPlainText("x");
        form.productLeft();
        EXPECT_EQ(memo(&form, "Descrip")->toPlainText(), "") << "no such product: no description";
    }
    EDITDESPATCHRENTITEM form(&list);
    EXPECT_EQ(memo(&form, "Descrip")->toPlainText(), "Typed");
    // The box is left without a change, and the stored text still gives way to the product's
    // description.
    form.productLeft();
    EXPECT_EQ(memo(&form, "Descrip")->toPlainText(), "Mud pump") << "on an edit too, the code unchanged";
}

// The asset is tied to ACME by its ownership row and to the form by product PUMP, which makes it
// the one for the picker to offer.
TEST_F(ItemsTest, TheAssetButtonsPutTheChosenSerialOnALineOfItsOwn)
{
    append("TVKCUST", {{"CODE", "ACME"}});
    append("TVKASST", {{"CODE", "00000001"}, {"SERIALNO", "SN5"}, {"PRODUCTNO", "PUMP"}});
    append("TVKASOW", {{"ASSETNO", "00000001"}, {"OWNER", "ACME"}, {"STARTDT", QDate(2024, 1, 1)}, {"RTG", true}});
    DESPATCHES list;
    ADDDESPATCHSALEITEM form(&list);
    support::typeInto(&form, "PRODUCTNO", "PUMP");
    memo(&form, "SerialNos")->setPlainText("TYPED");
    support::ModalDriver driver;
    driver.expect<QDialog>("SELASSET", [](QDialog* picker) { support::clickButton(picker, "Select"); });
    EXPECT_TRUE(support::clickButton(&form, "SelectCustomerAssets"));
    // The typed text stays and the chosen number starts a new line, with its padding kept and a
    // line break after it ready for the next.
    EXPECT_EQ(memo(&form, "SerialNos")->toPlainText(), "TYPED\nSN5            \n");
}

}  // namespace
