// The asset register and its forms, driven as a user would: the grids, quick find, the period
// ticks, the asset and period forms, the guards of an empty register, and the asset picker.

#include "fixture.h"

#include "assets/assetform.h"
#include "assets/assetrules.h"
#include "assets/periodform.h"
#include "assets/selasset.h"
#include "common/datebox.h"
#include "common/handover.h"
#include "datasets/worktables.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QRadioButton>

using assets::ASSETREGISTER;
using assettest::AssetTest;

namespace {

// Where grabPng() puts the pictures of the forms; the tests do not compare them with anything.
const QString Pictures = QDir::tempPath() + "/tarvik-assets";

// Reads the text through the model, as the grid would show it, so dates and blanks are checked in
// their displayed form.
QString cell(Grid* grid, int row, int column)
{
    return grid->gridModel()->data(grid->gridModel()->index(row, column), Qt::DisplayRole).toString();
}

// A cell with no check state gives an empty value, which converts to 0, the same as unticked. A
// false result therefore does not prove that the cell has a box.
bool ticked(Grid* grid, int row, int column)
{
    return grid->gridModel()->data(grid->gridModel()->index(row, column), Qt::CheckStateRole).toInt() == Qt::Checked;
}

// Delivers the event straight to the box, so the test does not depend on the window really having
// the focus. sendEvent() returns after the event is handled, so the effect can be checked at once
// and the event may live on the stack.
void leave(QWidget* box)
{
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
}

// Four assets whose serial order (A10, A1X, B1, C1) differs from their product order (A1X, B1, C1,
// A10), so a test can tell which one is in force. Only B1 has periods, one past, one current and
// one to come, seen from 31 March 2024.
class RegisterTest : public AssetTest {
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        asset("00000001", "B1", "PUMP", "Mud pump\r\nsecond line");
        asset("00000002", "A10", "VALVE");
        asset("00000003", "A1X", "ANCHOR");
        asset("00000004", "C1", "PUMP");
        period("00000001", "WEMBA", {2024, 1, 1}, "Yard");
        // The two flags are RTG and RESERVED, in that order; this is the only period with either
        // of them set.
        period("00000001", "ACME", {2024, 3, 1}, "Rig 7", true, true);
        period("00000001", "LATER", {2024, 6, 1}, "Next site");
    }
    // Reads the register's own table and not the grid, so it tells which record the buttons will
    // act on.
    static QString serialOf(assets::ASSETREGISTER& list) { return list.table().text("SERIALNO").trimmed(); }
};

TEST_F(RegisterTest, AssetsInProductOrderWithTodaysOwnerAndTheirPeriods)
{
    ASSETREGISTER list;
    EXPECT_EQ(list.windowTitle(), "Asset Register");
    Grid* grid = list.grid();
    // The cells read below need these rows, so the test stops here if the number is wrong.
    ASSERT_EQ(grid->gridModel()->rowCount(), 4);
    // Product order: ANCHOR, PUMP B1, PUMP C1, VALVE.
    const QStringList serials{cell(grid, 0, 1), cell(grid, 1, 1), cell(grid, 2, 1), cell(grid, 3, 1)};
    EXPECT_EQ(serials, (QStringList{"A1X", "B1", "C1", "A10"}));
    EXPECT_EQ(cell(grid, 1, 2), "ACME");  // today is 31 March 2024
    EXPECT_EQ(cell(grid, 1, 3), "Rig 7");
    // A1X has no period, so its owner is blank and nothing is carried over from a neighbouring
    // row.
    EXPECT_EQ(cell(grid, 0, 2), "");
    EXPECT_TRUE(list.findChild<QRadioButton*>("ByProduct")->isChecked());

    // The first asset has no periods; moving to B1 shows its periods with their end dates stored.
    EXPECT_EQ(list.periods()->grid()->gridModel()->rowCount(), 0);
    // Making another row current is what fills the periods grid; the test does not ask for a
    // refresh.
    grid->setCurrentIndex(grid->gridModel()->index(1, 0));
    Grid* periods = list.periods()->grid();
    ASSERT_EQ(periods->gridModel()->rowCount(), 3);
    // A period ends the day before the next one starts: 1 March 2024 gives 29 February, as 2024 is
    // a leap year, and 1 June gives 31 May. The last period has no end.
    EXPECT_EQ(cell(periods, 0, 2), "29/02/2024");
    EXPECT_EQ(cell(periods, 1, 2), "31/05/2024");
    EXPECT_EQ(cell(periods, 2, 2), "");
    EXPECT_TRUE(ticked(periods, 1, 6));
    EXPECT_EQ(periods->currentIndex().row(), 2);  // the latest period is current
    // The end dates are in the ownership table as well and not just worked out for display.
    EXPECT_EQ(stored("00000001"),
              (QStringList{"WEMBA 01/01/2024-29/02/2024", "ACME 01/03/2024-31/05/2024", "LATER 01/06/2024-"}));
    support::grabPng(&list, Pictures, "ASSETREGISTER");
}

TEST_F(RegisterTest, FindSerialNoIsAPrefixInSerialOrder)
{
    ASSETREGISTER list;
    struct Case {
        const char* name;
        const char* typed;
        const char* current;
    };
    // The cases follow on from one another: "Z" matches nothing, so A1X from the case before stays
    // current. "A1" gives A10 because that is the first serial beginning with it. Typing here also
    // switches the list from product to serial order, which the checks in the loop confirm each
    // time.
    const std::vector<Case> cases = {
        {"first serial beginning with it", "A1", "A10"},
        {"a longer prefix", "A1X", "A1X"},
        {"nothing begins with it: the asset stays", "Z", "A1X"},
        {"typed in small letters", "c", "C1"},
    };
    for (const Case& c : cases) {
        support::typeInto(&list, "QuickAsset", c.typed);
        EXPECT_EQ(serialOf(list), c.current) << c.name;
        EXPECT_EQ(list.table().order(), "TVKASST2") << c.name;
        EXPECT_TRUE(list.findChild<QRadioButton*>("BySerial")->isChecked()) << c.name;
        // The grid's current row and the table's record must be the same one, or a button would
        // act on another asset than the one highlighted.
        EXPECT_EQ(list.grid()->gridModel()->recnoAt(list.grid()->currentIndex().row()), list.table().recno());
    }
    // Product order keeps the current asset.
    list.setOrderBy(1);
    // Changing the order moves no record: C1 stays current and only its place in the list differs.
    EXPECT_EQ(serialOf(list), "C1");
    EXPECT_EQ(list.table().order(), "TVKASST3");
    support::typeInto(&list, "QuickProduct", "VAL");
    EXPECT_EQ(serialOf(list), "A10");
    // A10 is the first asset by serial and the last by product, so this button and LastProduct
    // both stay on it. FirstProduct then goes to ANCHOR, which is A1X.
    EXPECT_TRUE(support::clickButton(&list, "FirstAsset"));
    EXPECT_EQ(serialOf(list), "A10");
    EXPECT_TRUE(support::clickButton(&list, "LastProduct"));
    EXPECT_EQ(serialOf(list), "A10");
    EXPECT_TRUE(support::clickButton(&list, "FirstProduct"));
    EXPECT_EQ(serialOf(list), "A1X");
}

TEST_F(RegisterTest, RtgAndReservedTicksWriteThePeriodAtOnce)
{
    ASSETREGISTER list;
    support::typeInto(&list, "QuickAsset", "B1");
    Grid* periods = list.periods()->grid();
    GridModel* model = periods->gridModel();
    // Column 6 is RTG and column 7 RESERVED; row 2 is the period from June and row 1 the one from
    // March. Setting the check state is what a click on the box does.
    ASSERT_TRUE(model->setData(model->index(2, 6), Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(model->setData(model->index(1, 7), Qt::Unchecked, Qt::CheckStateRole));
    // A separate handle sees only what has reached the table, so finding the new values here shows
    // that no later save is needed.
    store::Table stored = open("TVKASOW");
    stored.setOrder("TVKASOW1");
    ASSERT_TRUE(stored.seek(assets::periodKey("00000001", {2024, 6, 1})));
    EXPECT_TRUE(stored.logical("RTG"));
    ASSERT_TRUE(stored.seek(assets::periodKey("00000001", {2024, 3, 1})));
    EXPECT_FALSE(stored.logical("RESERVED"));
    // Writing RESERVED must leave the other tick of the same period as it was.
    EXPECT_TRUE(stored.logical("RTG"));
    EXPECT_TRUE(ticked(periods, 2, 6));

    // A period deleted at another workstation: nothing is written and the user is told.
    stored.remove();
    // The reply is lined up before the step that raises the message, because the message box would
    // otherwise wait for a user.
    answer();
    model->setData(model->index(1, 7), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(messages(), QStringList{"That owner seems to have disappeared"});
    // The tick must not stay in the grid when nothing could be written, and the count of 2 shows
    // that the deleted period was not created again.
    EXPECT_FALSE(ticked(periods, 1, 7));
    EXPECT_EQ(open("TVKASOW").count(), 2);
}

TEST_F(RegisterTest, QtyAndStatusAreWrittenFromTheGrid)
{
    ASSETREGISTER list;
    GridModel* model = list.grid()->gridModel();
    // Row 0 is A1X, the ANCHOR, with code 00000003. Column 5 is the quantity and column 6 the
    // status.
    ASSERT_TRUE(model->setData(model->index(0, 5), "12.5", Qt::EditRole));
    ASSERT_TRUE(model->setData(model->index(0, 6), "Rented", Qt::EditRole));
    store::Table assets = open("TVKASST");
    assets.setOrder("TVKASST1");
    ASSERT_TRUE(assets.seek("00000003"));
    EXPECT_EQ(assets.number("QTY").toString(2), "12.50");
    EXPECT_EQ(assets.text("STATUS").trimmed(), "Rented");
    ASSERT_TRUE(model->setData(model->index(0, 6), "", Qt::EditRole));
    // Finds the record again, so that the status is read afresh after the grid has written it.
    assets.seek("00000003");
    EXPECT_EQ(assets.text("STATUS").trimmed(), "");
}

TEST_F(RegisterTest, AnEmptyRegisterOffersOnlyAddAsset)
{
    store::Table assets = open("TVKASST");
    // Only the assets are removed; the three periods of B1 stay in their table and are counted
    // further down.
    for (assets.top(); !assets.eof(); assets.skip())
        assets.remove();
    ASSETREGISTER list;
    for (const char* name :
         {"EditAsset", "DeleteAsset", "AddOwner", "EditOwner", "DeleteOwner", "History", "Attachments"})
        EXPECT_FALSE(list.findChild<QPushButton*>(name)->isEnabled()) << name;
    EXPECT_TRUE(list.findChild<QPushButton*>("AddAsset")->isEnabled());
    // Called directly, past the disabled buttons, because the methods have their own guard: with
    // no current asset they return without a message and without touching a period.
    list.addOwner();
    list.deleteOwner();
    EXPECT_EQ(open("TVKASOW").count(), 3);
    EXPECT_TRUE(messages().isEmpty());
    // An asset without periods: Edit and Delete Owner wait for a period.
    asset("00000009", "D9");
    // The asset was added through another handle, so the register has to be moved to it and
    // redrawn before its buttons reflect it.
    list.table().top();
    list.redraw();
    EXPECT_TRUE(list.findChild<QPushButton*>("AddOwner")->isEnabled());
    EXPECT_FALSE(list.findChild<QPushButton*>("DeleteOwner")->isEnabled());
    answer();
    // This time there is an asset but no period, and the same call answers with a message instead
    // of returning silently.
    list.deleteOwner();
    EXPECT_EQ(messages(), QStringList{"Unable to delete - Ownership Detail Has Vansihed"});
}

TEST_F(RegisterTest, AddAssetSavesAndContinuesWithTheSameProduct)
{
    open("TVKPROD").append({{"CODE", "PUMP"}, {"DESCRIP", "Triplex mud pump"}});
    open("TVKPROD").append({{"CODE", "PUMPS"}, {"DESCRIP", "Pump spares"}});
    ASSETREGISTER list;
    support::ModalDriver driver;
    // The script is handed over before addAsset() is called, because that call does not return
    // until the form is closed. The steps run while the form is open, and it is they that close
    // it.
    driver.expect<QDialog>("ADDASSET", [&](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Add Asset");
        support::typeInto(form, "SerialNo", "a1");
        support::typeInto(form, "PRODUCTNO", "pump");
        // The description is looked up when the product box loses the focus, not while typing.
        // "pump" finds PUMP whatever the capitals, and not PUMPS.
        leave(form->findChild<QLineEdit*>("PRODUCTNO"));
        EXPECT_EQ(form->findChild<QPlainTextEdit*>("Descrip")->toPlainText(), "Triplex mud pump");
        form->findChild<QPlainTextEdit*>("Comments")->setPlainText("New\nstock");
        support::grabPng(form, Pictures, "ADDASSET");
        // Continue saves and leaves the form open for the next asset, with the product and
        // description kept.
        EXPECT_TRUE(support::clickButton(form, "Continue"));
        EXPECT_EQ(serialOf(list), "A1");  // the register follows each save
        support::typeInto(form, "SerialNo", "B1");  // taken
        answer();
        EXPECT_TRUE(support::clickButton(form, "Save"));
        // A refused save must leave the form open with what was typed, so that the user can
        // correct the serial.
        EXPECT_TRUE(form->isVisible());
        // Only the serial is typed anew; product and description come from the asset saved before,
        // as the checks on code 00000006 show.
        support::typeInto(form, "SerialNo", "A2");
        EXPECT_TRUE(support::clickButton(form, "Save"));
    });
    list.addAsset();
    EXPECT_EQ(messages(), QStringList{"That Serial No. Already exists."});
    EXPECT_EQ(serialOf(list), "A2");
    EXPECT_EQ(list.table().order(), "TVKASST3");
    store::Table assets = open("TVKASST");
    assets.setOrder("TVKASST1");
    // The highest code was 00000004, so the two saves got 00000005 and 00000006, and the refused
    // one in between used up none.
    ASSERT_TRUE(assets.seek("00000005"));
    // Serials are stored padded to 15 characters, and line breaks in the comments as CR LF, though
    // the box works with a bare LF.
    EXPECT_EQ(assets.text("SERIALNO"), "A1             ");
    EXPECT_EQ(assets.text("COMMENTS"), "New\r\nstock");
    ASSERT_TRUE(assets.seek("00000006"));
    EXPECT_EQ(assets.text("SERIALNO").trimmed(), "A2");
    EXPECT_EQ(assets.text("PRODUCTNO").trimmed(), "PUMP");
    EXPECT_EQ(assets.text("DESCRIP"), "Triplex mud pump");

    // A code no product has exactly empties the description (the code stays as typed).
    driver.expect<QDialog>("ADDASSET", [&](QDialog* form) {
        support::typeInto(form, "PRODUCTNO", "PUM");
        form->findChild<QPlainTextEdit*>("Descrip")->setPlainText("typed");
        leave(form->findChild<QLineEdit*>("PRODUCTNO"));
        EXPECT_EQ(form->findChild<QPlainTextEdit*>("Descrip")->toPlainText(), "");
        answer();
        EXPECT_TRUE(support::clickButton(form, "Save"));  // no serial
        EXPECT_TRUE(form->isVisible());
        // The failed save leaves the form open, so the script has to close it or addAsset() would
        // never return.
        form->reject();
    });
    list.addAsset();
    EXPECT_EQ(messages().last(), "You must complete the Serial No.");
    // Leaving the form without saving keeps the asset that was current before.
    EXPECT_EQ(serialOf(list), "A2");
}

TEST_F(RegisterTest, EditAssetKeepsItsCodeAndRefusesAnotherAssetsSerial)
{
    ASSETREGISTER list;
    support::typeInto(&list, "QuickAsset", "B1");
    support::ModalDriver driver;
    driver.expect<QDialog>("EDITASSET", [&](QDialog* form) {
        EXPECT_EQ(form->findChild<QLineEdit*>("SerialNo")->text(), "B1");
        // The stored CR LF shows as a single line break in the box, the reverse of what saving
        // does.
        EXPECT_EQ(form->findChild<QPlainTextEdit*>("Descrip")->toPlainText(), "Mud pump\nsecond line");
        support::typeInto(form, "SerialNo", "C1");
        answer();
        EXPECT_TRUE(support::clickButton(form, "Save"));
        EXPECT_TRUE(form->isVisible());
        // B1 is in the table already, but on this very asset, so the check for a taken serial must
        // pass over the record being edited.
        support::typeInto(form, "SerialNo", "B1");
        form->findChild<QPlainTextEdit*>("Descrip")->setPlainText("Mud pump, rebuilt");
        EXPECT_TRUE(support::clickButton(form, "Save"));
    });
    list.editAsset();
    EXPECT_EQ(messages(), QStringList{"That Serial No. Already Exists"});
    EXPECT_EQ(list.table().text("CODE"), "00000001");
    EXPECT_EQ(list.table().text("DESCRIP"), "Mud pump, rebuilt");

    // Changed at another workstation while the form was open: nothing saved, the form stays.
    driver.expect<QDialog>("EDITASSET", [&](QDialog* form) {
        // A second handle plays the other workstation: it changes the record after the form has
        // read it and before Save is pressed.
        store::Table other = open("TVKASST");
        other.setOrder("TVKASST1");
        other.seek("00000001");
        other.put("DESCRIP", "theirs");
        form->findChild<QPlainTextEdit*>("Descrip")->setPlainText("mine");
        answer();
        EXPECT_TRUE(support::clickButton(form, "Save"));
        EXPECT_TRUE(form->isVisible());
        form->reject();
    });
    list.editAsset();
    EXPECT_EQ(messages().last(), "That asset has been changed at another workstation - nothing saved");
    // Theirs is kept, and the register shows it without being reopened.
    EXPECT_EQ(list.table().text("DESCRIP"), "theirs");
}

TEST_F(RegisterTest, DeleteAssetWaitsUntilItsPeriodsAreGone)
{
    ASSETREGISTER list;
    support::typeInto(&list, "QuickAsset", "B1");
    // An asset with periods is refused at once, with no question asked, so the reply here only
    // closes the message.
    answer();
    EXPECT_TRUE(support::clickButton(&list, "DeleteAsset"));
    EXPECT_EQ(messages(), QStringList{"Unable to delete - Ownership Details Exist"});
    // One question for each of the three periods. After the last one the button is disabled, which
    // is why the click that follows reports false.
    for (int i = 0; i < 3; ++i) {
        answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(&list, "DeleteOwner"));
    }
    EXPECT_FALSE(support::clickButton(&list, "DeleteOwner"));
    // Message 0 is the refusal above, so the first question about a period is number 1.
    EXPECT_EQ(messages().at(1), "Delete Asset Ownership Record B1");
    EXPECT_EQ(open("TVKASOW").count(), 0);
    EXPECT_EQ(list.grid()->gridModel()->data(list.grid()->gridModel()->index(1, 2), Qt::DisplayRole).toString(), "");
    answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteAsset"));
    EXPECT_EQ(messages().last(), "Delete Asset Serial No. B1");
    EXPECT_EQ(open("TVKASST").count(), 3);
    // The asset before it in serial order becomes current.
    EXPECT_EQ(serialOf(list), "A1X");
}

TEST_F(RegisterTest, AddOwnerStartsTodayFromTheCurrentPeriodUnticked)
{
    ASSETREGISTER list;
    support::typeInto(&list, "QuickAsset", "B1");
    list.periods()->grid()->setCurrentIndex(list.periods()->grid()->gridModel()->index(1, 0));  // ACME, both ticked
    support::ModalDriver driver;
    driver.expect<QDialog>("ADDASOWNER", [&](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Add Asset Owner/Location");
        EXPECT_EQ(form->findChild<QLineEdit*>("Customer")->text(), "ACME");
        // The form copies the customer of the chosen period but not its start, which is today, 31
        // March 2024. RTG is cleared although it was set there, while Reserved is carried over.
        EXPECT_EQ(form->findChild<DateBox*>("StartDt")->date(), QDate(2024, 3, 31));
        EXPECT_FALSE(form->findChild<QCheckBox*>("RTG")->isChecked());
        EXPECT_TRUE(form->findChild<QCheckBox*>("Reserved")->isChecked());
        support::typeInto(form, "Location", "Workshop");
        support::grabPng(form, Pictures, "ADDASOWNER");
        EXPECT_TRUE(support::clickButton(form, "Save"));
    });
    EXPECT_TRUE(support::clickButton(&list, "AddOwner"));
    // The new period is fitted in between: the old ACME period now ends on 30 March, the day
    // before it, and the new one takes over the end of 31 May, the day before LATER.
    EXPECT_EQ(stored("00000001"), (QStringList{"WEMBA 01/01/2024-29/02/2024", "ACME 01/03/2024-30/03/2024",
                                               "ACME 31/03/2024-31/05/2024", "LATER 01/06/2024-"}));
    // The new period covers today, so the asset's own row shows its location straight away.
    EXPECT_EQ(cell(list.grid(), list.grid()->currentIndex().row(), 3), "Workshop");
    // The form proposes today again, and a period of this asset now starts on that day, so saving
    // without a change is refused.
    driver.expect<QDialog>("ADDASOWNER", [&](QDialog* form) {
        answer();
        EXPECT_TRUE(support::clickButton(form, "Save"));
        EXPECT_TRUE(form->isVisible());
        form->reject();
    });
    EXPECT_TRUE(support::clickButton(&list, "AddOwner"));
    EXPECT_EQ(messages(), QStringList{"Already an Owner starting on that day"});
}

TEST_F(RegisterTest, EditOwnerMovesAPeriodOnlyToAFreeDay)
{
    ASSETREGISTER list;
    support::typeInto(&list, "QuickAsset", "B1");
    list.periods()->grid()->setCurrentIndex(list.periods()->grid()->gridModel()->index(1, 0));
    support::ModalDriver driver;
    driver.expect<QDialog>("EDITASOWNER", [&](QDialog* form) {
        EXPECT_TRUE(form->findChild<QCheckBox*>("RTG")->isChecked());
        // 1 June is the start of LATER. Two periods of one asset cannot begin on the same day, so
        // the form stays open until the free 1 April is chosen.
        form->findChild<DateBox*>("StartDt")->setDate({2024, 6, 1});
        answer();
        EXPECT_TRUE(support::clickButton(form, "Save"));
        EXPECT_TRUE(form->isVisible());
        form->findChild<DateBox*>("StartDt")->setDate({2024, 4, 1});
        EXPECT_TRUE(support::clickButton(form, "Save"));
    });
    EXPECT_TRUE(support::clickButton(&list, "EditOwner"));
    EXPECT_EQ(messages(), QStringList{"Already an owner starting on that day"});
    // Moving a start also moves the end of the period before it: WEMBA now runs to 31 March
    // instead of 29 February, so no gap opens. The moved period keeps its own end.
    EXPECT_EQ(stored("00000001"),
              (QStringList{"WEMBA 01/01/2024-31/03/2024", "ACME 01/04/2024-31/05/2024", "LATER 01/06/2024-"}));
    // Deleted at another workstation meanwhile.
    list.periods()->grid()->setCurrentIndex(list.periods()->grid()->gridModel()->index(0, 0));
    driver.expect<QDialog>("EDITASOWNER", [&](QDialog* form) {
        store::Table other = open("TVKASOW");
        other.setOrder("TVKASOW1");
        // A failed ASSERT leaves only this lambda and not the test, so the form would then still
        // be open.
        ASSERT_TRUE(other.seek(assets::periodKey("00000001", {2024, 1, 1})));
        other.remove();
        answer();
        EXPECT_TRUE(support::clickButton(form, "Save"));
        EXPECT_TRUE(form->isVisible());
        form->reject();
    });
    EXPECT_TRUE(support::clickButton(&list, "EditOwner"));
    EXPECT_EQ(messages().last(), "That owner seems to have disappeared");
}

// Supplies the work table TMPASST, from which the picker takes its rows. They are added out of
// serial order, so that the order seen in the grid has to come from the index on SERIALNO.
class PickerTest : public AssetTest {
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        datasets::makeWorkTable(m.TEMPDIR, "TVKASST", "TMPASST", {{"TMPASST", {"SERIALNO"}}});
        // This handle goes out of scope with SetUp(), so it is not around when a test opens the
        // table for exclusive use.
        store::Table choices = store::Table::open(m.TEMPDIR, "TMPASST");
        choices.append({{"SERIALNO", "WEMBA-B1000"}, {"OWNER", "WEMBA"}, {"LOCATION", "Yard"}, {"RTG", true}});
        choices.append({{"SERIALNO", "SN2"}, {"OWNER", "ACME"}, {"LOCATION", "Rig"}});
        choices.append({{"SERIALNO", "A7"}, {"OWNER", "WEMBA"}, {"RESERVED", true}});
    }
};

TEST_F(PickerTest, RowsInSerialOrderAndTheChosenSerialPadded)
{
    // Starts with some text, to show that the picker replaces whatever the caller's string held.
    QString serial = "left over";
    {
        assets::SELASSET picker(serial);
        EXPECT_EQ(picker.windowTitle(), "Select Asset");
        Grid* grid = picker.grid();
        EXPECT_EQ((QStringList{cell(grid, 0, 0), cell(grid, 1, 0), cell(grid, 2, 0)}),
                  (QStringList{"A7", "SN2", "WEMBA-B1000"}));
        // Column 4 is the RESERVED tick, which only A7 has.
        EXPECT_TRUE(ticked(grid, 0, 4));
        EXPECT_EQ(grid->currentIndex().row(), 0);
        support::grabPng(&picker, Pictures, "SELASSET");
        grid->setCurrentIndex(grid->gridModel()->index(1, 0));
        EXPECT_TRUE(support::clickButton(&picker, "Select"));
    }
    // The serial comes back padded to 15 characters, as the asset table stores it. The check
    // stands outside the block because the picker is gone by then, and its work table must be
    // closed with it.
    EXPECT_EQ(serial, "SN2            ");
    EXPECT_EQ(store::tables().find("TMPASST"), nullptr);
    {
        assets::SELASSET picker(serial);
        // Leaving with Escape empties the string, so the serial of the earlier choice cannot pass
        // for a new one.
        support::pressKey(&picker, Qt::Key_Escape);
    }
    EXPECT_EQ(serial, "");
}

TEST_F(PickerTest, AnEmptyListHandsBackABlankSerial)
{
    // Emptying the table with zap() is done through a handle opened for exclusive use; being a
    // temporary, it is gone at the end of the statement, before the picker opens the table.
    store::Table::open(m.TEMPDIR, "TMPASST", store::Access::Exclusive).zap();
    QString serial;
    assets::SELASSET picker(serial);
    // Select can be pressed with no row to choose, and the result must then count as nothing
    // chosen.
    EXPECT_TRUE(support::clickButton(&picker, "Select"));
    EXPECT_TRUE(nothingChosen(serial));
}

}  // namespace

namespace {

using assettest::tabOrder;

TEST_F(RegisterTest, FormsTabThroughTheirBoxesInLayoutOrder)
{
    ASSETREGISTER list;
    support::typeInto(&list, "QuickAsset", "B1");
    list.show();
    // The order starts at the named box, so the expected list begins with it. A button added to
    // the form has to be entered here at its place in the layout.
    EXPECT_EQ(tabOrder(&list, "Grid"),
              QString("Grid,Periods,AddOwner,EditOwner,DeleteOwner,QuickAsset,QuickProduct,ByProduct,BySerial,"
                      "FirstAsset,LastAsset,FirstProduct,LastProduct,AddAsset,EditAsset,DeleteAsset,History,"
                      "Attachments,Reports,AddSeries,Find,Certification,RunHistory,Quit")
                  .split(','));
    QString assetNo;
    // The forms are shown without being run as dialogs, so no driver is needed and the test goes
    // on while they are open. assetNo is declared before the form that is given it, and so
    // outlives it.
    assets::ADDASSET add(assetNo, &list);
    add.show();
    QStringList order = tabOrder(&add, "SerialNo");
    EXPECT_EQ(order,
              (QStringList{"SerialNo", "PRODUCTNO", "Descrip", "Comments", "Products", "Save", "Continue", "Quit"}));
    assets::ADDASOWNER owner("00000001", &list);
    owner.show();
    order = tabOrder(&owner, "Customer");
    EXPECT_EQ(order, (QStringList{"Customer", "StartDt", "WELL", "CFIELD", "Location", "Comments", "RTG", "Reserved",
                                  "Customers", "SCalendar", "Save", "Quit"}));
}

}  // namespace
