// The asset history workbook, read back with the platform's reader: its head, the periods with
// long dates, and the four sections of document lines carrying the serial number on a line.

#include "fixture.h"

#include "assets/assethistory.h"
#include "platform/spreadsheet.h"
#include "support/widgets.h"

using assettest::AssetTest;

namespace {

// Seeds one serial, "=1+1", into every kind of document line in a different shape: padded with
// blanks, after a leading blank, without a closing line break, and inside a longer serial. The
// tests then press History in the register and read the workbook back, so the rows found show how
// the lines were matched. Asset XX is the sparse case, with no periods and a single despatch line.
class HistoryTest : public AssetTest {
protected:
    void SetUp() override
    {
        // The rows below go in through the base fixture's helpers, so its own set-up has to run
        // first.
        AssetTest::SetUp();
        // A serial that a spreadsheet would take for a formula stays text.
        asset("00000001", "=1+1", "PUMP", "Mud pump\r\nrebuilt 2023\r\n");
        asset("00000002", "XX", "PUMP");
        period("00000001", "WEMBA", {2024, 1, 5}, "Yard", false, false, {2024, 3, 4});
        period("00000001", "ACME", {2024, 3, 5}, "Rig 7");
        open("TVKORDR").append(
            {{"CODE", "00000012"}, {"DATERAISED", QDate(2023, 12, 1)}, {"CUSTOMER", "ACME"}, {"SUPPLIER", "PUMPCO"}});
        // The serial stands on the second line of the field, padded with blanks, so a match needs
        // both the split into lines and the trim.
        open("TVKODT").append({{"ORDERNO", "00000012"},
                               {"ITEMTYPE", "ASA"},
                               {"ITEMNO", "001"},
                               {"JOBNO", "00000007"},
                               {"JOBITEMNO", "002"},
                               {"SERIALNOS", "A1             \r\n=1+1           \r\n"}});
        // X=1+1 contains the serial but is another one. A plain substring search would add order
        // 00000013 to the expected Orders section.
        open("TVKODT").append(
            {{"ORDERNO", "00000013"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}, {"SERIALNOS", "X=1+1\r\n"}});
        open("TVKRCPT").append(
            {{"CODE", "00000003"}, {"DATERAISED", QDate(2024, 1, 5)}, {"JOBNO", "00000007"}, {"SUPPLIER", "PUMPCO"}});
        // Two items of one receipt both hold the serial, so the receipt has to give two rows, not
        // one per document.
        for (const char* item : {"001", "002"})
            open("TVKRCDT").append({{"RECEIPTNO", "00000003"},
                                    {"ITEMTYPE", "ASA"},
                                    {"ITEMNO", item},
                                    {"ORDERNO", "00000012"},
                                    {"ORDITEMNO", "001"},
                                    {"SERIALNOS", " =1+1 \r\n"}});
        // The customer of despatch 00000020 comes from this job. The receipt names the same job,
        // yet its Customer cell is expected blank.
        open("TVKJOBS").append({{"CODE", "00000007"}, {"CUSTOMER", "ACME"}});
        open("TVKDESP").append({{"CODE", "00000020"}, {"DATERAISED", QDate(2024, 3, 5)}});
        // Item type BRE is expected as "Rental" and ASA as "Sale". The serial here has no line
        // break after it and must still match.
        open("TVKDDT").append({{"DESPNO", "00000020"},
                               {"ITEMTYPE", "BRE"},
                               {"ITEMNO", "001"},
                               {"JOBNO", "00000007"},
                               {"JOBITEMNO", "001"},
                               {"SERIALNOS", "=1+1"}});
        // A despatch of a note that is gone: its date stays blank.
        open("TVKDDT").append({{"DESPNO", "00000021"},
                               {"ITEMTYPE", "ASA"},
                               {"ITEMNO", "001"},
                               {"JOBNO", "00000099"},
                               {"SERIALNOS", "XX\r\n=1+1\r\n"}});
    }
};

TEST_F(HistoryTest, HeadPeriodsAndTheFourSections)
{
    assets::ASSETREGISTER list;
    // The first two characters are enough to bring the register to "=1+1"; the next line stops the
    // test if it stands elsewhere.
    support::typeInto(&list, "QuickAsset", "=1");
    ASSERT_EQ(list.table().text("CODE"), "00000001");
    EXPECT_TRUE(support::clickButton(&list, "History"));
    const QString path = assets::historyPath("=1+1");
    // The equals and plus signs of the serial each become an underscore in the file name, while
    // the cell inside the workbook keeps them.
    EXPECT_EQ(QFileInfo(path).fileName(), "Asset History _1_1.xlsx");
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(QDir(folder()).filePath("TEMP")).absoluteFilePath());
    ASSERT_EQ(world.shell.opened().size(), 1u);
    EXPECT_EQ(world.shell.opened().front(), path);

    const platform::SheetResult read = platform::readActiveSheet(path);
    // A fatal check, because the sheet is dereferenced on the next line.
    ASSERT_TRUE(read.sheet) << read.error.toStdString();
    const platform::Sheet& sheet = *read.sheet;
    // Reads the eight columns the widest heading fills and drops the empty cells at the end, so
    // the expected rows can be short. Blanks between filled cells stay, which keeps each value
    // tied to its column.
    const auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < 8; ++c)
            cells << sheet.text(r, c);
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        return cells;
    };
    // The text alone would not tell a string from a formula, so the type held by the cell is
    // checked as well.
    EXPECT_TRUE(std::holds_alternative<QString>(sheet.at(0, 1)));
    // Blank rows are part of the layout and are listed as empty. The description loses its closing
    // line break, and the inner one is read back as a bare newline.
    const std::vector<QStringList> expected = {
        {"Asset Serial No : ", "=1+1", "", "", "", "", "Description : ", "Mud pump\nrebuilt 2023"},
        {"Product No. : PUMP", "", "", "", "", "", "Comments : "},
        {},
        {"Owner", "Start Date", "End date", "Well", "Field", "Location", "", "Comments"},
        {"WEMBA", "05 January 2024", "04 March 2024", "", "", "Yard"},
        {"ACME", "05 March 2024", "", "", "", "Rig 7"},
        {},
        {},
        {"Orders"},
        {"Order No.", "Item No", "Job No", "Job Item", "Date Raised", "Customer", "Supplier"},
        {"00000012", "001", "00000007", "002", "01 December 2023", "ACME", "PUMPCO"},
        {},
        {},
        {"Receipts"},
        {"Receipt No.", "Item No", "Order No", "Order Item", "Date Received", "Customer", "Job No", "Supplier"},
        {"00000003", "001", "00000012", "001", "05 January 2024", "", "00000007", "PUMPCO"},
        {"00000003", "002", "00000012", "001", "05 January 2024", "", "00000007", "PUMPCO"},
        {},
        {"Despatches"},
        {"Despatch No.", "Item No", "Job No", "Job Item", "Despatch Date", "Customer", "Type"},
        {"00000020", "001", "00000007", "001", "05 March 2024", "ACME", "Rental"},
        {"00000021", "001", "00000099", "", "", "", "Sale"},
        {},
        {"Rental Returns"},
        {"Return No.", "Item No", "Job No", "Job Item", "Return Date", "Customer", "Type"},
        {"No Rental Returns"},
    };
    // Rows count from 0 here, and the message adds 1 to give the number a spreadsheet shows.
    for (int r = 0; r < int(expected.size()); ++r)
        EXPECT_EQ(row(r), expected.at(r)) << "row " << r + 1;
    // The row after the last expected one must be empty, so an extra line in the last section
    // would be noticed.
    EXPECT_EQ(row(int(expected.size())), QStringList{});
}

// XX appears only in the second despatch, so the other three sections have to fall back to their
// "No ..." texts.
TEST_F(HistoryTest, NoLinesGiveTheNoneTextsAndAFailedOpenIsTold)
{
    assets::ASSETREGISTER list;
    support::typeInto(&list, "QuickAsset", "XX");
    // Only the opening is made to fail. The workbook is still written, which is why it can be read
    // back below.
    world.shell.result = false;
    answer();
    EXPECT_TRUE(support::clickButton(&list, "History"));
    EXPECT_EQ(messages(), QStringList{"Unable to load Excel"});
    const platform::SheetResult read = platform::readActiveSheet(assets::historyPath("XX"));
    ASSERT_TRUE(read.sheet);
    QStringList firstColumn;
    // The blank rows between sections are skipped, so the checks that follow don't depend on the
    // row where a section begins.
    for (int r = 0; r < 30; ++r)
        if (!read.sheet->text(r, 0).isEmpty())
            firstColumn << read.sheet->text(r, 0);
    EXPECT_TRUE(firstColumn.contains("No Orders"));
    EXPECT_TRUE(firstColumn.contains("No Receipts"));
    EXPECT_TRUE(firstColumn.contains("00000021"));  // its line holds XX on a line of its own
    EXPECT_TRUE(firstColumn.contains("No Rental Returns"));
}

}  // namespace
