// The register's further forms driven as a user would: the certification codes and the right
// they ask for, an asset's certificates, its run history and its workbook, a series of assets,
// the finder and its workbook, and the register spreadsheet, each workbook read back.

#include "fixture.h"

#include "assets/assetforms.h"
#include "assets/assetrecords.h"
#include "platform/spreadsheet.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QRadioButton>

using assets::ASSETREGISTER;
using assettest::AssetTest;

namespace {

const QString Pictures = QDir::tempPath() + "/tarvik-assets";

QString cell(Grid* grid, int row, int column)
{
    return grid->gridModel()->data(grid->gridModel()->index(row, column), Qt::DisplayRole).toString();
}

QString boxText(QWidget* form, const char* name) { return form->findChild<QLineEdit*>(name)->text(); }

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

class FormsTest : public AssetTest {
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        asset("00000001", "A1", "PUMP", "Mud pump");
        asset("00000002", "B1", "VALVE", "Gate valve");
        period("00000001", "ACME", {2024, 1, 1}, "Rig 7");
    }
    platform::Sheet workbook(const QString& path)
    {
        const platform::SheetResult read = platform::readActiveSheet(path);
        EXPECT_TRUE(read.sheet) << read.error.toStdString();
        return read.sheet ? *read.sheet : platform::Sheet();
    }
};

TEST_F(FormsTest, CertificationCodesAskForTheRightAndKeepTheirCodes)
{
    open("TVKPM").append({{"DESIGNATOR", "C"}, {"CODE", "LO"}, {"DESCRIP", "Load test"}});
    open("TVKPM").append({{"DESIGNATOR", "C"}, {"CODE", "PT"}, {"DESCRIP", "Pressure test"}});
    open("TVKCERT").append({{"CODE", "00000001"}, {"ASSETNO", "00000001"}, {"CTYPE", "PT"}});
    m.SUPERUSER = false;
    {
        assets::CCODES list;
        answer();
        EXPECT_EQ(list.exec(), QDialog::Rejected);
        EXPECT_EQ(messages(), QStringList{"Sorry - only a superuser can keep the Certification Codes"});
    }
    m.SUPERUSER = true;
    assets::CCODES list;
    EXPECT_EQ(list.windowTitle(), "Certification Codes");
    ASSERT_EQ(list.grid()->gridModel()->rowCount(), 2);
    list.table().bottom();
    support::ModalDriver driver;
    driver.expect<QDialog>("ADDCCODE", [&](QDialog* form) {
        EXPECT_EQ(boxText(form, "Code"), "PT");  // the current row as a starting point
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
    EXPECT_EQ(list.table().text("CODE"), "VI");
    EXPECT_EQ(cell(list.grid(), 2, 1), "Visual inspection");
    support::grabPng(&list, Pictures, "CCODES");

    ASSERT_TRUE(list.table().seek("CPT"));
    answer();
    list.deleteCode();
    EXPECT_EQ(messages().last(), "Unable to delete Certificates Exist");
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 3);
    list.table().top();
    list.deleteCode();
    EXPECT_EQ(list.table().text("CODE"), "PT");
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 2);
}

TEST_F(FormsTest, CertificatesOfTheCurrentAsset)
{
    m.SUPERUSER = true;
    open("TVKPM").append({{"DESIGNATOR", "C"}, {"CODE", "PT"}, {"DESCRIP", "Pressure test"}});
    ASSETREGISTER list;
    support::typeInto(&list, "QuickAsset", "A1");
    support::ModalDriver driver;
    driver.expect<QDialog>("CERTIFICATION", [&](QDialog* certificates) {
        auto* form = static_cast<assets::CERTIFICATION*>(certificates);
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
            EXPECT_TRUE(support::clickButton(add, "SaveContinue"));
            answer();
            EXPECT_TRUE(support::clickButton(add, "SaveContinue"));  // the same again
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
        ASSERT_EQ(form->grid()->gridModel()->rowCount(), 1);
        EXPECT_EQ(cell(form->grid(), 0, 0), "PT - Pressure test");
        EXPECT_EQ(cell(form->grid(), 0, 2), "01/03/2025");
        EXPECT_TRUE(form->findChild<QPlainTextEdit*>("Comments")->isEnabled());
        support::grabPng(form, Pictures, "CERTIFICATION");

        open("TVKATTS").append({{"ATTTYPE", "CER"}, {"REFNO", "00000001"}, {"ATTNO", "00000001"}});
        answer();
        form->deleteCertificate();
        EXPECT_EQ(messages().last(), "Unable to delete - Attachments Exist");
        EXPECT_EQ(form->grid()->gridModel()->rowCount(), 1);
        form->reject();
    });
    list.dependentList(true);
    EXPECT_EQ(list.findChild<QPushButton*>("Certification")->text(), "Certification *");
    store::Table stored = open("TVKCERT");
    stored.top();
    EXPECT_EQ(stored.text("CODE"), "00000001");
    EXPECT_EQ(stored.text("ASSETNO"), "00000001");
    EXPECT_EQ(stored.date("RENEW"), QDate(2025, 3, 1));
    EXPECT_FALSE(store::tables().find("TMPCERT"));
}

TEST_F(FormsTest, RunHistoryTotalsProposalsAndItsWorkbook)
{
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
        EXPECT_EQ(history->grid()
                      ->gridModel()
                      ->data(history->grid()->gridModel()->index(2, 0), Qt::BackgroundRole)
                      .value<QColor>(),
                  QColor(255, 255, 128));
        support::grabPng(history, Pictures, "RUNHISTORY");

        // After a full redress the next day is proposed with no technician.
        history->table().setOrder("TMPRUNS");
        history->grid()->setCurrentIndex(history->grid()->gridModel()->index(2, 0));
        driver.expect<QDialog>("ADDRUNRECORD", [&](QDialog* add) {
            EXPECT_EQ(boxText(add, "DATE"), "04/01/2024");
            EXPECT_EQ(boxText(add, "TECHNICIAN"), "");
            EXPECT_EQ(boxText(add, "WELL"), "W7");
            answer();
            EXPECT_TRUE(support::clickButton(add, "Save"));  // no technician
            answer();
            support::typeInto(add, "TECHNICIAN", "bob");
            EXPECT_TRUE(support::clickButton(add, "Save"));  // the 4th has a record
            support::typeInto(add, "DATE", "10/01/2024");
            support::clickButton(add, "FullRedress");
            EXPECT_TRUE(support::clickButton(add, "SaveContinue"));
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
        EXPECT_EQ(history->totalRuns(), "21");
        EXPECT_EQ(history->recentRuns(), "6");

        // Runs that would take the total past what it can show are refused.
        driver.expect<QDialog>("EDITRUNRECORD", [&](QDialog* edit) {
            EXPECT_FALSE(edit->findChild<QLineEdit*>("DATE")->isEnabled());
            support::typeInto(edit, "RUNS", "99999");
            EXPECT_TRUE(support::clickButton(edit, "Save"));
        });
        history->editRun();
        EXPECT_EQ(history->totalRuns(), "100,014");

        history->spreadsheet();
        const QString path = assets::workbookPath("Run History for Asset Serial No. ", "A1");
        ASSERT_EQ(world.shell.opened().size(), 1u);
        EXPECT_EQ(world.shell.opened().back(), path);
        const platform::Sheet sheet = workbook(path);
        EXPECT_EQ(sheetRow(sheet, 0), (QStringList{"DATE", "WELL", "Field/Region", "LOCATION", "TECHNICIAN", "RUNS",
                                                   "Total Runs", "Recent Runs", "Comments"}));
        EXPECT_EQ(sheetRow(sheet, 1), (QStringList{"01 January 2024", "W7", "", "", "JOE", "5", "5", "5", "note"}));
        EXPECT_EQ(sheetRow(sheet, 3),
                  (QStringList{"03 January 2024", "W7", "", "", "FULL REDRESS", "", "10", "", "note"}));
        EXPECT_EQ(sheetRow(sheet, 7),
                  (QStringList{"11 January 2024", "W7", "", "", "BOB", "99999", "100014", "99999", "note"}));
        history->reject();
    });
    list.dependentList(false);
    EXPECT_FALSE(store::tables().find("TMPRUNS"));
}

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
            EXPECT_EQ(boxText(add, "DATE"), "31/03/2024");
            EXPECT_EQ(boxText(add, "RUNS"), "0");
            add->reject();
        });
        EXPECT_TRUE(support::clickButton(history, "EditRunRecord"));
        history->reject();
    });
    list.dependentList(false);
}

TEST_F(FormsTest, ASeriesOfAssetsLeavesTheRegisterOnTheLastOneMade)
{
    asset("00000003", "SN-A9995", "PUMP");
    open("TVKPROD").append({{"CODE", "PUMPS"}, {"DESCRIP", "Pump spares"}});
    ASSETREGISTER list;
    support::ModalDriver driver;
    driver.expect<QDialog>("ADDSERIES", [&](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Add Series of Assets");
        EXPECT_EQ(boxText(form, "SerialNo"), "WEMBA-A1000");
        EXPECT_EQ(boxText(form, "EndSerialNo"), "WEMBA-A1009");
        form->findChild<QRadioButton*>("StartSN")->click();
        EXPECT_EQ(boxText(form, "SerialNo"), "SN-A9996");
        EXPECT_EQ(boxText(form, "EndSerialNo"), "SN-B1005");
        support::grabPng(form, Pictures, "ADDSERIES");
        answer();
        EXPECT_TRUE(support::clickButton(form, "AddSeries"));  // no product
        support::typeInto(form, "PRODUCTNO", "PUMP");
        leave(form->findChild<QLineEdit*>("PRODUCTNO"));
        EXPECT_EQ(form->findChild<QPlainTextEdit*>("Descrip")->toPlainText(), "Pump spares");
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
    EXPECT_EQ(open("TVKASST").count(), 103);
    EXPECT_TRUE(list.findChild<QRadioButton*>("BySerial")->isChecked());
    EXPECT_EQ(list.table().text("SERIALNO").trimmed(), "SN-B1095");
    EXPECT_EQ(list.table().text("CODE"), "00000103");
    EXPECT_EQ(list.table().text("DESCRIP"), "Pump spares");
}

TEST_F(FormsTest, TheFinderSelectsAnAssetAndWritesItsResults)
{
    m.SEARCHFOR = "GATE";
    ASSETREGISTER list;
    support::typeInto(&list, "QuickAsset", "A1");
    support::ModalDriver driver;
    driver.expect<QDialog>("FINDASSETS", [&](QDialog* dialog) {
        auto* finder = static_cast<assets::FINDASSETS*>(dialog);
        EXPECT_EQ(boxText(finder, "SearchFor"), "GATE");
        EXPECT_FALSE(finder->findChild<QPushButton*>("Select")->isEnabled());
        support::typeInto(finder, "SearchFor", "nothing like it");
        finder->search(true);
        finder->exportToExcel();
        const platform::Sheet empty = workbook(assets::workbookPath("TMPSRCH", ""));
        EXPECT_EQ(sheetRow(empty, 0),
                  (QStringList{"CODE", "SERIALNO", "PRODUCTNO", "OWNER", "LOCATION", "DESCRIP", "COMMENTS"}));
        EXPECT_EQ(sheetRow(empty, 1), QStringList{});

        support::typeInto(finder, "SearchFor", "pump");
        finder->search(false);
        EXPECT_EQ(m.SEARCHFOR, "PUMP");
        ASSERT_EQ(finder->grid()->gridModel()->rowCount(), 1);
        EXPECT_EQ(cell(finder->grid(), 0, 2), "ACME");
        finder->exportToExcel();
        const platform::Sheet found = workbook(assets::workbookPath("TMPSRCH", ""));
        EXPECT_EQ(sheetRow(found, 1), (QStringList{"00000001", "A1", "PUMP", "ACME", "Rig 7", "Mud pump"}));

        support::typeInto(finder, "SearchFor", "VALVE");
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
    EXPECT_EQ(world.shell.opened().size(), 2u);

    // Quit puts the register back on the asset it stood on; the results stay for the next time.
    driver.expect<QDialog>("FINDASSETS", [&](QDialog* dialog) {
        auto* finder = static_cast<assets::FINDASSETS*>(dialog);
        EXPECT_EQ(finder->grid()->gridModel()->rowCount(), 1);
        support::typeInto(finder, "SearchFor", "PUMP");
        finder->search(true);
        finder->reject();
    });
    support::clickButton(&list, "Find");
    EXPECT_EQ(list.table().text("SERIALNO").trimmed(), "B1");
}

TEST_F(FormsTest, TheRegisterSpreadsheetOfOneOwner)
{
    open("TVKCUST").append({{"CODE", "WEMBA"}, {"SELF", true}});
    open("TVKCUST").append({{"CODE", "ACME"}, {"SELF", true}});
    open("TVKODT").append({{"ORDERNO", "00000010"},
                           {"ITEMTYPE", "ASA"},
                           {"ITEMNO", "001"},
                           {"QTY", store::Decimal(2)},
                           {"SERIALNOS", "A1             \r\n"}});
    open("TVKRCDT").append(
        {{"RECEIPTNO", "00000005"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}, {"SERIALNOS", "A1             \r\n"}});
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
        form->reject();
    });
    support::clickButton(&list, "Reports");
    EXPECT_EQ(messages(), QStringList{"No Assets Located for NOBODY  "});
    const QString path = assets::workbookPath("Asset Register for ", "ACME");
    EXPECT_EQ(QFileInfo(path).fileName(), "Asset Register for ACME.xlsx");
    ASSERT_EQ(world.shell.opened().size(), 1u);
    const platform::Sheet sheet = workbook(path);
    EXPECT_EQ(sheetRow(sheet, 0), (QStringList{"SERIALNO", "PRODUCTNO", "OWNER", "LOCATION", "QTY", "STATUS", "ORDERNO",
                                               "DATERECD", "Description"}));
    EXPECT_EQ(sheetRow(sheet, 1),
              (QStringList{"A1", "PUMP", "ACME", "Rig 7", "2", "", "00000010", "2024-02-02", "Mud pump"}));
    EXPECT_TRUE(std::holds_alternative<platform::Date>(sheet.at(1, 7)));
    EXPECT_EQ(sheetRow(sheet, 2), QStringList{});
}

TEST_F(FormsTest, FormsTabThroughTheirBoxesInLayoutOrder)
{
    ASSETREGISTER list;
    assets::ADDSERIES series(&list);
    series.show();
    EXPECT_EQ(assettest::tabOrder(&series, "PRODUCTNO"),
              (QStringList{"PRODUCTNO", "Descrip", "Comments", "NoItems", "StartWEMBA", "StartSN", "Products",
                           "AddSeries", "Quit"}));
    assets::openAssetRows("TMPCERT", "TVKCERT", {"ASSETNO", "CTYPE", "DATE"}, "TVKCERT2", "00000001");
    assets::CERTIFICATIONADD certificate("00000001", &list);
    certificate.show();
    EXPECT_EQ(assettest::tabOrder(&certificate, "CTYPE"),
              (QStringList{"CTYPE", "DATE", "RENEW", "Comments", "SelectType", "SCalendar", "SCalendar", "Save",
                           "SaveContinue", "Quit"}));
    assets::openAssetRows("TMPRUNS", "TVKRUNS", {"ASSETNO", "DATE"}, "TVKRUNS1", "00000001");
    assets::RUNHISTORY history("00000001", "A1", &list);
    assets::ADDRUNRECORD run("00000001", &history);
    run.show();
    EXPECT_EQ(assettest::tabOrder(&run, "DATE"),
              (QStringList{"DATE", "RUNS", "WELL", "CFIELD", "LOCATION", "TECHNICIAN", "Comments", "SCalendar", "Save",
                           "FullRedress", "SaveContinue", "Quit"}));
    support::grabPng(&run, Pictures, "ADDRUNRECORD");
}

}  // namespace
