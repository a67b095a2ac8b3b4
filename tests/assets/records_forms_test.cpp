// The register's further forms driven as a user would: the certification codes and the right
// they ask for, an asset's certificates, its run history and its workbook, a series of assets,
// the finder and its workbook, and the register spreadsheet, each workbook read back.

#include "fixture.h"

#include "assets/assetrules.h"
#include "assets/assetsearch.h"
#include "assets/certification.h"
#include "assets/runhistory.h"
#include "assets/series.h"
#include "assets/workbooks.h"
#include "common/datebox.h"
#include "common/files.h"
#include "platform/spreadsheet.h"
#include "store/transaction.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <sqlite3.h>

using assets::ASSETREGISTER;
using assettest::AssetTest;

namespace {

// Pictures of the forms are saved here for looking at; no check reads them back.
const QString Pictures = QDir::tempPath() + "/tarvik-assets";

// Asks the model for the display text, so dates and codes are compared in the form the user sees,
// such as 01/03/2025.
QString cell(Grid* grid, int row, int column)
{
    return grid->gridModel()->data(grid->gridModel()->index(row, column), Qt::DisplayRole).toString();
}

// The name must belong to a line edit on the form, as the result of the lookup is used without a
// check.
QString boxText(QWidget* form, const char* name) { return form->findChild<QLineEdit*>(name)->text(); }

// Delivers the focus-out event directly, so the box's leaving code runs before this returns,
// whether or not the window really had the focus.
void leave(QWidget* box)
{
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
}

// Row r of a workbook's first sheet, its trailing empty cells dropped.
QStringList sheetRow(const platform::Sheet& sheet, int r, int columns = 10)
{
    QStringList cells;
    for (int c = 0; c < columns; ++c)
        cells << sheet.text(r, c);
    while (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    return cells;
}

// Two assets, of which only A1 has a period. B1 therefore serves as the asset without an ACME
// owner, without runs and without certificates.
class FormsTest : public AssetTest {
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        asset("00000001", "A1", "PUMP", "Mud pump");
        asset("00000002", "B1", "VALVE", "Gate valve");
        period("00000001", "ACME", {2024, 1, 1}, "Rig 7");
    }
    // A fatal check can't be used in a function that returns a value, so a failed read is recorded
    // and an empty sheet returned. The caller's own checks then fail without a crash.
    platform::Sheet workbook(const QString& path)
    {
        const platform::SheetResult read = platform::readActiveSheet(path);
        EXPECT_TRUE(read.sheet) << read.error.toStdString();
        return read.sheet ? *read.sheet : platform::Sheet();
    }
};

// Follows the codes through refusal, adding and deleting. The rows begin as LO and PT, become LO,
// PT and VI, and end as PT and VI.
TEST_F(FormsTest, CertificationCodesAskForTheRightAndKeepTheirCodes)
{
    open("TVKPM").append({{"DESIGNATOR", "C"}, {"CODE", "LO"}, {"DESCRIP", "Load test"}});
    open("TVKPM").append({{"DESIGNATOR", "C"}, {"CODE", "PT"}, {"DESCRIP", "Pressure test"}});
    // This certificate uses PT, which is what later blocks the deletion of that code.
    open("TVKCERT").append({{"CODE", "00000001"}, {"ASSETNO", "00000001"}, {"CTYPE", "PT"}});
    m.SUPERUSER = false;
    {
        // The refused list lives in its own block, so it is gone before the permitted one is
        // built.
        assets::CCODES list;
        answer();
        EXPECT_EQ(list.exec(), QDialog::Rejected);
        EXPECT_EQ(messages(), QStringList{"Sorry - only a superuser can keep the Certification Codes"});
    }
    m.SUPERUSER = true;
    assets::CCODES list;
    EXPECT_EQ(list.windowTitle(), "Certification Codes");
    ASSERT_EQ(list.grid()->gridModel()->rowCount(), 2);
    // The add form starts from the current row. With LO and PT in the table, the bottom one is PT.
    list.table().bottom();
    support::ModalDriver driver;
    driver.expect<QDialog>("ADDCCODE", [&](QDialog* form) {
        EXPECT_EQ(boxText(form, "Code"), "PT");  // the current row as a starting point
        // Typed in small letters on purpose: "lo" has to be recognised as the existing LO.
        support::typeInto(form, "Code", "lo");
        answer();
        EXPECT_TRUE(support::clickButton(form, "Save"));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(world.messages.shown().back().title, "Error");
        support::grabPng(form, Pictures, "ADDCCODE");
        support::typeInto(form, "Code", "vi");
        support::typeInto(form, "Description", "Visual inspection");
        EXPECT_TRUE(support::clickButton(form, "Save"));
    });
    list.addCode();
    EXPECT_EQ(messages().last(), "Sorry - Code Already exists");
    // "vi" is stored in capitals, and the list moves to the new code.
    EXPECT_EQ(list.table().text("CODE"), "VI");
    EXPECT_EQ(cell(list.grid(), 2, 1), "Visual inspection");
    support::grabPng(&list, Pictures, "CCODES");

    // The key is the designator followed by the code, so C and PT make CPT.
    ASSERT_TRUE(list.table().seek("CPT"));
    answer();
    list.deleteCode();
    EXPECT_EQ(messages().last(), "Unable to delete Certificates Exist");
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 3);
    // LO is on no certificate, so it can go: three rows become two, and the current row moves on
    // to PT.
    list.table().top();
    list.deleteCode();
    EXPECT_EQ(list.table().text("CODE"), "PT");
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 2);
}

// Works three dialogs deep: the register's certificates, the add form over them and the type
// picker over that. Each expectation is set inside the dialog that opens the next.
TEST_F(FormsTest, CertificatesOfTheCurrentAsset)
{
    m.SUPERUSER = true;
    open("TVKPM").append({{"DESIGNATOR", "C"}, {"CODE", "PT"}, {"DESCRIP", "Pressure test"}});
    ASSETREGISTER list;
    support::typeInto(&list, "QuickAsset", "A1");
    support::ModalDriver driver;
    driver.expect<QDialog>("CERTIFICATION", [&](QDialog* certificates) {
        auto* form = static_cast<assets::CERTIFICATION*>(certificates);
        // With no certificate there is no record for a comment to belong to. The box is expected
        // enabled further down, once one has been saved.
        EXPECT_FALSE(form->findChild<QPlainTextEdit*>("Comments")->isEnabled());
        driver.expect<QDialog>("CERTIFICATIONADD", [&](QDialog* add) {
            // The picker hands its type over.
            driver.expect<QDialog>("SELCTYPES", [&](QDialog* picker) { support::clickButton(picker, "Select"); });
            support::clickButton(add, "SelectType");
            EXPECT_EQ(boxText(add, "CTYPE"), "PT");
            EXPECT_EQ(boxText(add, "TypeDescription"), "Pressure test");
            support::typeInto(add, "DATE", "01/03/2024");
            support::typeInto(add, "RENEW", "01/03/2025");
            support::grabPng(add, Pictures, "CERTIFICATIONADD");
            // The form stays open with its values after this save, so the second click offers the
            // same type and date again and is refused.
            EXPECT_TRUE(support::clickButton(add, "SaveContinue"));
            answer();
            EXPECT_TRUE(support::clickButton(add, "SaveContinue"));  // the same again
            // Without a type the save is refused too, and the form has to stay open until it is
            // rejected here.
            support::typeInto(add, "CTYPE", "");
            answer();
            EXPECT_TRUE(support::clickButton(add, "Save"));
            EXPECT_TRUE(add->isVisible());
            add->reject();
        });
        form->addCertificate();
        EXPECT_EQ(messages(),
                  (QStringList{"Very Sorry, you can only have one certificate of a given type on a given date",
                               "Sorry, you must complete the Certification Type"}));
        // Of the three attempts to save only the first made a row.
        ASSERT_EQ(form->grid()->gridModel()->rowCount(), 1);
        EXPECT_EQ(cell(form->grid(), 0, 0), "PT - Pressure test");
        EXPECT_EQ(cell(form->grid(), 0, 2), "01/03/2025");
        EXPECT_TRUE(form->findChild<QPlainTextEdit*>("Comments")->isEnabled());
        support::grabPng(form, Pictures, "CERTIFICATION");

        // The attachment is tied to the certificate by type CER and the certificate's code,
        // 00000001, and has to block its deletion.
        open("TVKATTS").append({{"ATTTYPE", "CER"}, {"REFNO", "00000001"}, {"ATTNO", "00000001"}});
        answer();
        form->deleteCertificate();
        EXPECT_EQ(messages().last(), "Unable to delete - Attachments Exist");
        EXPECT_EQ(form->grid()->gridModel()->rowCount(), 1);
        form->reject();
    });
    // True leads to the certificates; the run history tests pass false. The call returns after the
    // dialog is closed, so the checks below see the final state.
    list.dependentList(true);
    // The star shows that the asset now has certificates.
    EXPECT_EQ(list.findChild<QPushButton*>("Certification")->text(), "Certification *");
    store::Table stored = open("TVKCERT");
    stored.top();
    EXPECT_EQ(stored.text("CODE"), "00000001");
    EXPECT_EQ(stored.text("ASSETNO"), "00000001");
    EXPECT_EQ(stored.date("RENEW"), QDate(2025, 3, 1));
    // The work table behind the form must be gone once the form has closed.
    EXPECT_FALSE(store::tables().find("TMPCERT"));
}

// Follows the totals through an add and an edit. Total Runs counts every record, while Recent Runs
// starts again after each full redress.
TEST_F(FormsTest, RunHistoryTotalsProposalsAndItsWorkbook)
{
    // The total is 5 + 3 + 2 + 4 + 1 = 15. The redress is on the 3rd, so the recent runs are those
    // of the 4th and 5th, 4 + 1 = 5.
    const std::vector<std::tuple<int, int, const char*>> days = {
        {1, 5, "JOE"}, {2, 3, "JOE"}, {3, 2, "FULL REDRESS"}, {4, 4, "ANN"}, {5, 1, "ANN"}};
    for (const auto& [day, runs, technician] : days)
        open("TVKRUNS").append({{"ASSETNO", "00000001"},
                                {"DATE", QDate(2024, 1, day)},
                                {"RUNS", store::Decimal(runs)},
                                {"TECHNICIAN", technician},
                                {"WELL", "W7"},
                                {"COMMENTS", "  note\r\n\r\n"}});
    ASSETREGISTER list;
    support::typeInto(&list, "QuickAsset", "A1");
    EXPECT_EQ(list.findChild<QPushButton*>("RunHistory")->text(), "Run History *");
    support::ModalDriver driver;
    driver.expect<QDialog>("RUNHISTORY", [&](QDialog* dialog) {
        auto* history = static_cast<assets::RUNHISTORY*>(dialog);
        EXPECT_EQ(history->totalRuns(), "15");
        EXPECT_EQ(history->recentRuns(), "5");
        EXPECT_EQ(history->table().date("DATE"), QDate(2024, 1, 5));  // the latest is current
        // Row 2 is the 3rd of January, the full redress, which the grid marks in yellow.
        EXPECT_EQ(history->grid()
                      ->gridModel()
                      ->data(history->grid()->gridModel()->index(2, 0), Qt::BackgroundRole)
                      .value<QColor>(),
                  QColor(255, 255, 128));
        support::grabPng(history, Pictures, "RUNHISTORY");

        // After a full redress the next day is proposed with no technician.
        history->table().setOrder("TMPRUNS");
        // The proposal is made from the current record, so the grid is put on the redress of the
        // 3rd first. That gives the 4th as the date and carries the well over.
        history->grid()->setCurrentIndex(history->grid()->gridModel()->index(2, 0));
        driver.expect<QDialog>("ADDRUNRECORD", [&](QDialog* add) {
            EXPECT_EQ(boxText(add, "DATE"), "04/01/2024");
            EXPECT_EQ(boxText(add, "TECHNICIAN"), "");
            EXPECT_EQ(boxText(add, "WELL"), "W7");
            // The reply is readied before each save that is expected to show a message, as the
            // message appears during the click.
            answer();
            EXPECT_TRUE(support::clickButton(add, "Save"));  // no technician
            answer();
            support::typeInto(add, "TECHNICIAN", "bob");
            EXPECT_TRUE(support::clickButton(add, "Save"));  // the 4th has a record
            // The 10th is free, so this save goes through. It is made a full redress, which starts
            // the recent runs afresh.
            support::typeInto(add, "DATE", "10/01/2024");
            support::clickButton(add, "FullRedress");
            EXPECT_TRUE(support::clickButton(add, "SaveContinue"));
            // Saving and continuing moves the date on by one day and, after a redress, leaves the
            // technician blank and the runs at 0.
            EXPECT_EQ(boxText(add, "DATE"), "11/01/2024");
            EXPECT_EQ(boxText(add, "TECHNICIAN"), "");
            EXPECT_EQ(boxText(add, "RUNS"), "0");
            support::typeInto(add, "TECHNICIAN", "bob");
            support::typeInto(add, "RUNS", "6");
            EXPECT_TRUE(support::clickButton(add, "Save"));
        });
        history->addRun();
        EXPECT_EQ(messages(), (QStringList{"Sorry - a Technician must be completed to add a run record",
                                           "Sorry - a run record already exists for that date"}));
        // The redress of the 10th adds nothing and the 11th adds 6, so 15 becomes 21. Only the
        // 11th follows the latest redress, hence 6 recent runs.
        EXPECT_EQ(history->totalRuns(), "21");
        EXPECT_EQ(history->recentRuns(), "6");

        // Runs that would take the total past what it can show are refused.
        driver.expect<QDialog>("EDITRUNRECORD", [&](QDialog* edit) {
            // The date identifies the record being edited, so its box is closed.
            EXPECT_FALSE(edit->findChild<QLineEdit*>("DATE")->isEnabled());
            support::typeInto(edit, "RUNS", "99999");
            EXPECT_TRUE(support::clickButton(edit, "Save"));
        });
        history->editRun();
        // The runs of the 11th go from 6 to 99999: 21 - 6 + 99999 = 100014. The form groups the
        // digits, while the workbook below gives them plain.
        EXPECT_EQ(history->totalRuns(), "100,014");

        history->spreadsheet();
        const QString path = assets::workbookPath("Run History for Asset Serial No. ", "A1");
        ASSERT_EQ(world.shell.opened().size(), 1u);
        EXPECT_EQ(world.shell.opened().back(), path);
        const platform::Sheet sheet = workbook(path);
        EXPECT_EQ(sheetRow(sheet, 0), (QStringList{"DATE", "WELL", "Field/Region", "LOCATION", "TECHNICIAN", "RUNS",
                                                   "Total Runs", "Recent Runs", "Comments"}));
        EXPECT_EQ(sheetRow(sheet, 1), (QStringList{"01 January 2024", "W7", "", "", "JOE", "5", "5", "5", "note"}));
        // A redress row leaves Runs and Recent Runs blank, but its 2 stored runs still count in
        // the total: 5 + 3 + 2 = 10.
        EXPECT_EQ(sheetRow(sheet, 3),
                  (QStringList{"03 January 2024", "W7", "", "", "FULL REDRESS", "", "10", "", "note"}));
        // Row 7 is the seventh record, after the five seeded ones and the redress of the 10th. Its
        // comment was carried over from the record the add form started from.
        EXPECT_EQ(sheetRow(sheet, 7),
                  (QStringList{"11 January 2024", "W7", "", "", "BOB", "99999", "100014", "99999", "note"}));
        history->reject();
    });
    list.dependentList(false);
    // The work table of the runs must not outlast the form.
    EXPECT_FALSE(store::tables().find("TMPRUNS"));
}

// B1 has no runs, so there is no record to edit or to take a date from.
TEST_F(FormsTest, WithoutRunRecordsEditAddsFromToday)
{
    ASSETREGISTER list;
    support::typeInto(&list, "QuickAsset", "B1");
    support::ModalDriver driver;
    driver.expect<QDialog>("RUNHISTORY", [&](QDialog* dialog) {
        auto* history = static_cast<assets::RUNHISTORY*>(dialog);
        EXPECT_EQ(history->totalRuns(), "0");
        EXPECT_EQ(history->recentRuns(), "0");
        EXPECT_FALSE(history->findChild<QPushButton*>("DeleteRunRecord")->isEnabled());
        driver.expect<QDialog>("ADDRUNRECORD", [&](QDialog* add) {
            // The fixture's current day takes the place of the day after the last record.
            EXPECT_EQ(boxText(add, "DATE"), "31/03/2024");
            EXPECT_EQ(boxText(add, "RUNS"), "0");
            add->reject();
        });
        // The Edit button opens the add form here, which is why ADDRUNRECORD is the dialog
        // expected.
        EXPECT_TRUE(support::clickButton(history, "EditRunRecord"));
        history->reject();
    });
    list.dependentList(false);
}

// The calendar stands in for the calendar form: it counts its openings and gives back 14/02/2024.
int calendarOpenings = 0;
// Ignores the date it is given, so a box showing 14/02/2024 can only have got it from here.
QDate stubCalendar(const QDate&)
{
    ++calendarOpenings;
    return {2024, 2, 14};
}

// Checks the calendar from both forms, then reads the stored table to see which record the edit
// reached.
TEST_F(FormsTest, RunRecordCalendarOnF7WhenAddingAndNeverOnAnEditsDate)
{
    for (int day : {1, 2})
        open("TVKRUNS").append({{"ASSETNO", "00000001"},
                                {"DATE", QDate(2024, 1, day)},
                                {"RUNS", store::Decimal(day)},
                                {"TECHNICIAN", "JOE"}});
    // The calendar function is shared by the whole program, so the test takes its own out again at
    // the end.
    setCalendarFunction(&stubCalendar);
    calendarOpenings = 0;
    ASSETREGISTER list;
    support::typeInto(&list, "QuickAsset", "A1");
    support::ModalDriver driver;
    driver.expect<QDialog>("RUNHISTORY", [&](QDialog* dialog) {
        auto* history = static_cast<assets::RUNHISTORY*>(dialog);
        driver.expect<QDialog>("ADDRUNRECORD", [&](QDialog* add) {
            // Pairs the box that has the focus with the number of openings F7 should cause. The
            // date is filled even when the key is pressed in RUNS or TECHNICIAN, but not from
            // WELL.
            struct Case {
                const char* box;
                int openings;
            };
            for (const Case& c : {Case{"DATE", 1}, Case{"RUNS", 1}, Case{"TECHNICIAN", 1}, Case{"WELL", 0}}) {
                // Count and date are both reset for each case, otherwise a date left by the case
                // before would pass for a new one.
                calendarOpenings = 0;
                add->findChild<QLineEdit*>("DATE")->clear();
                support::pressKey(add->findChild<QLineEdit*>(c.box), Qt::Key_F7);
                EXPECT_EQ(calendarOpenings, c.openings) << c.box;
                // An emptied date box reads "//", so that text means the calendar gave nothing.
                EXPECT_EQ(boxText(add, "DATE"), c.openings ? "14/02/2024" : "//") << c.box;
            }
            add->reject();
        });
        history->addRun();

        // The edit of the 1st: its date can be reached neither by the button nor by F7, and the
        // save goes to the record of the day it opened on, whatever the box shows.
        history->table().top();
        history->grid()->setCurrentIndex(history->grid()->gridModel()->index(0, 0));
        driver.expect<QDialog>("EDITRUNRECORD", [&](QDialog* edit) {
            calendarOpenings = 0;
            // False means the button could not be clicked.
            EXPECT_FALSE(support::clickButton(edit, "SCalendar"));
            for (const char* box : {"RUNS", "TECHNICIAN"})
                support::pressKey(edit->findChild<QLineEdit*>(box), Qt::Key_F7);
            EXPECT_EQ(calendarOpenings, 0);
            support::grabPng(edit, Pictures, "EDITRUNRECORD");
            // Sets the date from code, past the closed box, to a day that has a record of its own.
            // A save that trusted the box would change the 2nd.
            edit->findChild<DateBox*>("DATE")->setDate({2024, 1, 2});
            support::typeInto(edit, "TECHNICIAN", "ann");
            EXPECT_TRUE(support::clickButton(edit, "Save"));
        });
        history->editRun();
        history->reject();
    });
    list.dependentList(false);
    setCalendarFunction(nullptr);
    store::Table stored = open("TVKRUNS");
    QStringList days;
    // Returning true keeps the walk going to the next row.
    stored.forEach([&](const store::Row& row) {
        days << row.date("DATE").toString("dd/MM") + " " + row.text("TECHNICIAN").trimmed();
        return true;
    });
    // The 1st has the new technician and the 2nd is untouched, so the save went by the day the
    // form opened on.
    EXPECT_EQ(days, (QStringList{"01/01 ANN", "02/01 JOE"}));
}

// Checks the numbering of a series, the limits on it and where the register stands afterwards.
TEST_F(FormsTest, ASeriesOfAssetsLeavesTheRegisterOnTheLastOneMade)
{
    // Chosen close to the end of its letter, so that the series has to run over from A9999 to
    // B1000.
    asset("00000003", "SN-A9995", "PUMP");
    open("TVKPROD").append({{"CODE", "PUMPS"}, {"DESCRIP", "Pump spares"}});
    ASSETREGISTER list;
    support::ModalDriver driver;
    driver.expect<QDialog>("ADDSERIES", [&](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Add Series of Assets");
        // No asset has a WEMBA serial yet, so that series starts at A1000. Ten items end at A1009.
        EXPECT_EQ(boxText(form, "SerialNo"), "WEMBA-A1000");
        EXPECT_EQ(boxText(form, "EndSerialNo"), "WEMBA-A1009");
        form->findChild<QRadioButton*>("StartSN")->click();
        EXPECT_EQ(boxText(form, "SerialNo"), "SN-A9996");
        // Ten items from A9996 take four numbers under A and six under B, B1000 to B1005.
        EXPECT_EQ(boxText(form, "EndSerialNo"), "SN-B1005");
        support::grabPng(form, Pictures, "ADDSERIES");
        answer();
        EXPECT_TRUE(support::clickButton(form, "AddSeries"));  // no product
        support::typeInto(form, "PRODUCTNO", "PUMP");
        // The description is filled when the product box is left. The one product stored is PUMPS,
        // and typing PUMP is enough to bring its text.
        leave(form->findChild<QLineEdit*>("PRODUCTNO"));
        EXPECT_EQ(form->findChild<QPlainTextEdit*>("Descrip")->toPlainText(), "Pump spares");
        // 101 is the first number refused and 100 the last one taken, so both sides of the limit
        // are tried.
        support::typeInto(form, "NoItems", "101");
        answer();
        EXPECT_TRUE(support::clickButton(form, "AddSeries"));
        EXPECT_TRUE(form->isVisible());
        support::typeInto(form, "NoItems", "100");
        EXPECT_TRUE(support::clickButton(form, "AddSeries"));
    });
    support::clickButton(&list, "AddSeries");
    EXPECT_EQ(messages(), (QStringList{"To add a series of assets - you must specify a product number",
                                       "Sorry, you can only add a series of up to 100 items"}));
    // Three assets were there before and 100 were added.
    EXPECT_EQ(open("TVKASST").count(), 103);
    EXPECT_TRUE(list.findChild<QRadioButton*>("BySerial")->isChecked());
    // The hundred numbers are A9996 to A9999 and then 96 under B, from B1000 to B1095.
    EXPECT_EQ(list.table().text("SERIALNO").trimmed(), "SN-B1095");
    EXPECT_EQ(list.table().text("CODE"), "00000103");
    EXPECT_EQ(list.table().text("DESCRIP"), "Pump spares");
}

// Opens the finder twice from the same register: once to select an asset and once to quit, which
// must leave the register where it was.
TEST_F(FormsTest, TheFinderSelectsAnAssetAndWritesItsResults)
{
    // The last text searched for is kept in the shared state and fills the box when the finder
    // opens.
    m.SEARCHFOR = "GATE";
    ASSETREGISTER list;
    support::typeInto(&list, "QuickAsset", "A1");
    support::ModalDriver driver;
    driver.expect<QDialog>("FINDASSETS", [&](QDialog* dialog) {
        auto* finder = static_cast<assets::FINDASSETS*>(dialog);
        EXPECT_EQ(boxText(finder, "SearchFor"), "GATE");
        // There is no result to select yet.
        EXPECT_FALSE(finder->findChild<QPushButton*>("Select")->isEnabled());
        support::typeInto(finder, "SearchFor", "nothing like it");
        finder->search(true);
        finder->exportToExcel();
        // A search without hits still gives a workbook, with its heading row and nothing under it.
        const platform::Sheet empty = workbook(assets::workbookPath("TMPSRCH", ""));
        EXPECT_EQ(sheetRow(empty, 0),
                  (QStringList{"CODE", "SERIALNO", "PRODUCTNO", "OWNER", "LOCATION", "DESCRIP", "COMMENTS"}));
        EXPECT_EQ(sheetRow(empty, 1), QStringList{});

        support::typeInto(finder, "SearchFor", "pump");
        finder->search(false);
        // The text is turned into capitals and kept for the next opening.
        EXPECT_EQ(m.SEARCHFOR, "PUMP");
        ASSERT_EQ(finder->grid()->gridModel()->rowCount(), 1);
        // The owner comes from the asset's period, not from the asset itself.
        EXPECT_EQ(cell(finder->grid(), 0, 2), "ACME");
        finder->exportToExcel();
        const platform::Sheet found = workbook(assets::workbookPath("TMPSRCH", ""));
        EXPECT_EQ(sheetRow(found, 1), (QStringList{"00000001", "A1", "PUMP", "ACME", "Rig 7", "Mud pump"}));

        support::typeInto(finder, "SearchFor", "VALVE");
        // The button puts its prefix before the text in the box, or before WEMBA when the box is
        // empty.
        support::clickButton(finder, "CurrentOwner");
        EXPECT_EQ(boxText(finder, "SearchFor"), "CURRENT OWNER:VALVE");
        support::typeInto(finder, "SearchFor", "");
        support::clickButton(finder, "CurrentOwner");
        EXPECT_EQ(boxText(finder, "SearchFor"), "CURRENT OWNER:WEMBA");
        support::typeInto(finder, "SearchFor", "valve");
        finder->search(true);
        support::grabPng(finder, Pictures, "FINDASSETS");
        EXPECT_TRUE(support::clickButton(finder, "Select"));
    });
    support::clickButton(&list, "Find");
    EXPECT_EQ(list.table().text("SERIALNO").trimmed(), "B1");
    // One opening for each of the two exports; selecting an asset opens nothing.
    EXPECT_EQ(world.shell.opened().size(), 2u);

    // Quit puts the register back on the asset it stood on; the results stay for the next time.
    driver.expect<QDialog>("FINDASSETS", [&](QDialog* dialog) {
        auto* finder = static_cast<assets::FINDASSETS*>(dialog);
        // The one row is B1, left from the search for valve.
        EXPECT_EQ(finder->grid()->gridModel()->rowCount(), 1);
        support::typeInto(finder, "SearchFor", "PUMP");
        finder->search(true);
        // The second search is for PUMP, so a register that followed the finder on quitting would
        // stand on A1.
        finder->reject();
    });
    support::clickButton(&list, "Find");
    EXPECT_EQ(list.table().text("SERIALNO").trimmed(), "B1");
}

// Whether another connection gets the table's file for itself at once (no read of ours open).
bool otherCanWrite(const QString& table)
{
    // Each table is a database file of its own, so the lock is tried on exactly the table named.
    sqlite3* db = nullptr;
    sqlite3_open(QDir(localPath(m.DATALOCATION)).filePath(table + ".DBF").toUtf8().constData(), &db);
    // Takes the exclusive lock and gives it back at once, changing nothing. No busy timeout is set
    // on this connection, so a lock held elsewhere gives an error straight away instead of a wait.
    const bool ok = sqlite3_exec(db, "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closed whatever the result, so this probe can't hold up the search it is looking at.
    sqlite3_close(db);
    return ok;
}

// 600 hits: at the second point where the search lets the user in, the 500 found are listed and
// a double-click on one of them ends the search and makes it the register's asset.
TEST_F(FormsTest, TheFinderListsItsHitsWhileItSearchesAndTakesADoubleClickOnOne)
{
    {
        // The block ends the table and the transaction before the register opens, so neither can
        // be behind a lock found later.
        store::Table assets = open("TVKASST");
        // One transaction for all 600 rows spares a commit for each.
        store::Transaction transaction(assets);
        for (int i = 1; i <= 600; ++i)
            assets.append({{"CODE", QString::number(100 + i).rightJustified(8, u'0')},
                           {"SERIALNO", "S" + QString::number(i).rightJustified(4, u'0')},
                           {"PRODUCTNO", "HOSE"}});
        transaction.commit();
    }
    ASSETREGISTER list;
    support::ModalDriver driver;
    // The callback adds to this from inside the search and the checks read it after the dialogs
    // have closed, so it lives outside both.
    std::vector<int> listed;  // at each point where the search let the user in
    QString doubleClicked;
    driver.expect<QDialog>("FINDASSETS", [&](QDialog* dialog) {
        auto* finder = static_cast<assets::FINDASSETS*>(dialog);
        Grid* grid = finder->grid();
        // Kept in a named std::function because it queues itself again. It has to live until the
        // search ends, which it does, as the click that runs the search returns first.
        std::function<void()> look = [&] {
            listed.push_back(grid->gridModel()->rowCount());
            // The Select button stays closed during the search, so the double-click is the way to
            // take a hit early.
            EXPECT_FALSE(finder->findChild<QPushButton*>("Select")->isEnabled());
            if (listed.size() < 2) {
                QMetaObject::invokeMethod(finder, look, Qt::QueuedConnection);  // taken at the next point
                return;
            }
            // No read of the search is open while the user is in: another workstation could save.
            for (const char* file : {"TVKASST", "TVKASOW", "TVKCERT"})
                EXPECT_TRUE(otherCanWrite(file)) << file;
            // Takes whatever row is drawn near the top left corner, so the test doesn't rely on
            // where the grid has scrolled to.
            const QModelIndex shown = grid->indexAt(QPoint(5, 5));
            ASSERT_TRUE(shown.isValid());
            // Moves to column 1 of that row, the serial, which is compared with the register's
            // asset afterwards.
            const QModelIndex serial = grid->gridModel()->index(shown.row(), 1);
            doubleClicked = support::cell(grid, serial.row(), 1);
            const QPoint middle = grid->visualRect(serial).center();
            // A plain click goes before the double-click, as it would from a real mouse.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, middle);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, middle);
        };
        support::typeInto(finder, "SearchFor", "hose");
        // Queued before the click, because the click doesn't return until the search is over. The
        // call is taken when the search first handles events.
        QMetaObject::invokeMethod(finder, look, Qt::QueuedConnection);
        EXPECT_TRUE(support::clickButton(finder, "SRCHFWD"));  // the hoses come first
    });
    support::clickButton(&list, "Find");
    // Nothing was listed at the first point and 500 hits at the second; a third entry would mean
    // that the search went on.
    EXPECT_EQ(listed, (std::vector<int>{0, 500}));
    ASSERT_FALSE(doubleClicked.isEmpty());
    EXPECT_EQ(list.table().text("SERIALNO").trimmed(), doubleClicked);
    // The 100 hits not yet found are missing, so the double-click really ended the search.
    EXPECT_EQ(store::tables().get("TMPASST").count(), 500);
}

// Asks first for a customer without assets and then for ACME, and reads back the one row that
// gives.
TEST_F(FormsTest, TheRegisterSpreadsheetOfOneOwner)
{
    // Both customers are marked self and WEMBA is stored first, so the form's choice of ACME shows
    // that it goes by code and not by order of entry.
    open("TVKCUST").append({{"CODE", "WEMBA"}, {"SELF", true}});
    open("TVKCUST").append({{"CODE", "ACME"}, {"SELF", true}});
    // The quantity and the order number of the row come from this line, found by the serial it
    // holds.
    open("TVKODT").append({{"ORDERNO", "00000010"},
                           {"ITEMTYPE", "ASA"},
                           {"ITEMNO", "001"},
                           {"QTY", store::Decimal(2)},
                           {"SERIALNOS", "A1             \r\n"}});
    open("TVKRCDT").append(
        {{"RECEIPTNO", "00000005"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}, {"SERIALNOS", "A1             \r\n"}});
    // Gives the date received: the receipt line leads here by its receipt number.
    open("TVKRCPT").append({{"CODE", "00000005"}, {"DATERAISED", QDate(2024, 2, 2)}});
    ASSETREGISTER list;
    support::ModalDriver driver;
    driver.expect<QDialog>("PRNASSETREGISTER", [&](QDialog* form) {
        EXPECT_EQ(boxText(form, "Customer"), "ACME");  // the lowest code marked self
        support::grabPng(form, Pictures, "PRNASSETREGISTER");
        support::typeInto(form, "Customer", "NOBODY");
        answer();
        support::clickButton(form, "btnPrnt");
        EXPECT_EQ(world.messages.shown().back().title, "Problem?");
        support::typeInto(form, "Customer", "ACME");
        support::clickButton(form, "btnPrnt");
        // The form stays open after printing, so it has to be closed here for the click on Reports
        // to return.
        form->reject();
    });
    support::clickButton(&list, "Reports");
    // The customer is shown at its full width of eight, so NOBODY is followed by two blanks.
    EXPECT_EQ(messages(), QStringList{"No Assets Located for NOBODY  "});
    const QString path = assets::workbookPath("Asset Register for ", "ACME");
    EXPECT_EQ(QFileInfo(path).fileName(), "Asset Register for ACME.xlsx");
    // The refused request opened nothing; the one opening belongs to ACME.
    ASSERT_EQ(world.shell.opened().size(), 1u);
    const platform::Sheet sheet = workbook(path);
    EXPECT_EQ(sheetRow(sheet, 0), (QStringList{"SERIALNO", "PRODUCTNO", "OWNER", "LOCATION", "QTY", "STATUS", "ORDERNO",
                                               "DATERECD", "Description"}));
    EXPECT_EQ(sheetRow(sheet, 1),
              (QStringList{"A1", "PUMP", "ACME", "Rig 7", "2", "", "00000010", "2024-02-02", "Mud pump"}));
    // The cell holds a real date, not text that looks like one, so a spreadsheet can sort and
    // reckon with it.
    EXPECT_TRUE(std::holds_alternative<platform::Date>(sheet.at(1, 7)));
    // B1 has no period with ACME and must not be listed.
    EXPECT_EQ(sheetRow(sheet, 2), QStringList{});
}

// Builds the forms directly, without the register's buttons, so the test has to prepare the work
// tables they stand on.
TEST_F(FormsTest, FormsTabThroughTheirBoxesInLayoutOrder)
{
    ASSETREGISTER list;
    assets::ADDSERIES series(&list);
    series.show();
    EXPECT_EQ(assettest::tabOrder(&series, "PRODUCTNO"),
              (QStringList{"PRODUCTNO", "Descrip", "Comments", "NoItems", "StartWEMBA", "StartSN", "Products",
                           "AddSeries", "Quit"}));
    // The certificate form works on TMPCERT, so the rows of the asset are opened before it is
    // built.
    assets::openAssetRows("TMPCERT", "TVKCERT", {"ASSETNO", "CTYPE", "DATE"}, "TVKCERT2", "00000001");
    assets::CERTIFICATIONADD certificate("00000001", &list);
    certificate.show();
    // SCalendar comes twice because two buttons have that name on this form, which has two date
    // boxes.
    EXPECT_EQ(assettest::tabOrder(&certificate, "CTYPE"),
              (QStringList{"CTYPE", "DATE", "RENEW", "Comments", "SelectType", "SCalendar", "SCalendar", "Save",
                           "SaveContinue", "Quit"}));
    assets::openAssetRows("TMPRUNS", "TVKRUNS", {"ASSETNO", "DATE"}, "TVKRUNS1", "00000001");
    // The run form is given the history form as its parent, so that one has to exist first, though
    // it is never shown.
    assets::RUNHISTORY history("00000001", "A1", &list);
    assets::ADDRUNRECORD run("00000001", &history);
    run.show();
    EXPECT_EQ(assettest::tabOrder(&run, "DATE"),
              (QStringList{"DATE", "RUNS", "WELL", "CFIELD", "LOCATION", "TECHNICIAN", "Comments", "SCalendar", "Save",
                           "FullRedress", "SaveContinue", "Quit"}));
    support::grabPng(&run, Pictures, "ADDRUNRECORD");
}

}  // namespace
