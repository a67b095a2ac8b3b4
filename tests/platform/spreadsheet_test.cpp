/*
 * Writes workbooks, or takes ready-made ones, reads them with readActiveSheet() and compares the
 * cells with expected rows. The workbooks come from SpreadsheetWriter, from hand-written XML
 * packed by ZipWriter, from libxlsxwriter directly and from files in the source tree, so the
 * reader is not judged by its own writer alone. A result carries a sheet or an error text, and the
 * tests assert the sheet before they dereference it. Rows and columns count from 0. A workbook
 * made by a test has to be closed before it is read.
 */
#include "platform/spreadsheet.h"
#include "platform/zip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

using platform::Cell;
using platform::readActiveSheet;
using platform::Sheet;
using platform::SpreadsheetWriter;

namespace {

// Decodes the literal as UTF-8, so the five bytes of "Café" become four characters and compare
// equal to text read from a workbook.
Cell text(const char* value) { return QString::fromUtf8(value); }
// A default-constructed Cell, expected wherever a sheet holds no value.
const Cell empty;

// A date cell: the date's serial number as the spreadsheet program counts it.
Cell date(QDate day, double timeOfDay = 0)
{
    // Day 0 is 30 December 1899, which gives 45382 for 31 March 2024. The time is a fraction of a
    // day added to it: 0.5 is noon, 0.75 is 18:00.
    return platform::Date{static_cast<double>(QDate(1899, 12, 30).daysTo(day)) + timeOfDay};
}

// ASSERT_TRUE leaves only this helper, so after a failed open the test is marked failed but its
// caller goes on. The file is flushed and closed when it goes out of scope, before the caller
// reads it.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Compares the sheet cell for cell against rows of expected cells (an expected row may be shorter),
// dates to well within a millisecond.
void expectCells(const Sheet& sheet, const std::vector<std::vector<Cell>>& expected)
{
    // Only the expected cells are looked up. A value to the right of an expected row or below the
    // last one goes unnoticed, so a test that cares about a gap has to list it as empty.
    for (size_t row = 0; row < expected.size(); ++row) {
        for (size_t column = 0; column < expected[row].size(); ++column) {
            const Cell& cell = sheet.at(static_cast<int>(row), static_cast<int>(column));
            // get_if gives null when the cell holds another kind of value. Two dates are compared
            // with a tolerance; a date against a plain number falls through to the exact
            // comparison and fails, even when the serial and the number are equal.
            const auto* readDate = std::get_if<platform::Date>(&cell);
            const auto* expectedDate = std::get_if<platform::Date>(&expected[row][column]);
            // Programs round a time of day in the last bit of its serial number differently.
            if (readDate && expectedDate)
                EXPECT_NEAR(readDate->serial, expectedDate->serial, 1e-9) << "row " << row << " column " << column;
            else
                EXPECT_EQ(cell, expected[row][column])
                    << "row " << row << " column " << column << ": " << sheet.text(int(row), int(column)).toStdString();
        }
    }
}

}  // namespace

// Round trip through our own writer: text, number and date cells, a row left out, a gap within a
// row, and characters beyond ASCII.
TEST(Spreadsheet, WrittenWorkbookReadsBackCellForCell)
{
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("assets.xlsx"));
    {
        // The block ends the writer's life before the workbook is read.
        SpreadsheetWriter writer(path);
        // Asserted rather than expected, because the cell calls that follow need a sheet to write
        // to.
        ASSERT_TRUE(writer.addSheet(QStringLiteral("Register")));
        EXPECT_TRUE(
            writer.writeHeader(0, {QStringLiteral("SERIALNO"), QStringLiteral("QTY"), QStringLiteral("DATERECD")}));
        EXPECT_TRUE(writer.writeText(1, 0, QStringLiteral("SN-001")));
        EXPECT_TRUE(writer.writeNumber(1, 1, 12.5));
        EXPECT_TRUE(writer.writeDate(1, 2, QDate(2024, 3, 31)));
        // row 2 left out; row 3 has a gap in column 1
        EXPECT_TRUE(writer.writeText(3, 0, QStringLiteral("Café – £5 ø")));
        EXPECT_TRUE(writer.writeNumber(3, 2, -3));
        EXPECT_TRUE(writer.setColumnWidth(0, 30));
        ASSERT_TRUE(writer.close()) << writer.error().toStdString();
    }
    const platform::SheetResult result = readActiveSheet(path);
    ASSERT_TRUE(result.sheet) << result.error.toStdString();
    EXPECT_EQ(result.sheet->name, QStringLiteral("Register"));
    // The third expected row is the one left out, and the last lies below everything written: at()
    // has to give an empty cell for both.
    expectCells(*result.sheet, {
                                   {text("SERIALNO"), text("QTY"), text("DATERECD")},
                                   {text("SN-001"), 12.5, date(QDate(2024, 3, 31))},
                                   {empty, empty, empty},
                                   {text("Café – £5 ø"), empty, -3.0},
                                   {empty},
                               });
    // text() shows a number without padding zeros, so -3.0 reads "-3", and a date whose serial has
    // no fraction without a time.
    EXPECT_EQ(result.sheet->text(1, 1), QStringLiteral("12.5"));
    EXPECT_EQ(result.sheet->text(3, 2), QStringLiteral("-3"));
    EXPECT_EQ(result.sheet->text(1, 2), QStringLiteral("2024-03-31"));
}

TEST(Spreadsheet, ReaderOpensTheActiveSheet)
{
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("two.xlsx"));
    {
        SpreadsheetWriter writer(path);
        // The results of these calls go unchecked; WriterFailuresAreReportedNotThrown expects
        // close() to fail after refused calls, so the check of close() stands for them.
        writer.addSheet(QStringLiteral("First"));
        writer.writeText(0, 0, QStringLiteral("not this one"));
        writer.addSheet(QStringLiteral("Second"));
        writer.writeText(0, 0, QStringLiteral("this one"));
        // Acts on the sheet added last, "Second". The first sheet holds a different text in the
        // same cell, so reading the wrong one shows in the name and in the content.
        writer.makeActive();
        ASSERT_TRUE(writer.close()) << writer.error().toStdString();
    }
    const platform::SheetResult result = readActiveSheet(path);
    ASSERT_TRUE(result.sheet) << result.error.toStdString();
    EXPECT_EQ(result.sheet->name, QStringLiteral("Second"));
    expectCells(*result.sheet, {{text("this one")}});
}

// Cell forms other programs write and libxlsxwriter does not: rich-text shared strings, inline
// strings, logicals, formula texts, cells and rows without references, a sheet reached through an
// absolute relationship target.
TEST(Spreadsheet, ReaderTakesTheCellFormsOfOtherWriters)
{
    QTemporaryDir temp;
    const QString parts = temp.filePath(QStringLiteral("parts"));
    QDir().mkpath(parts);
    // Each pair is an entry name in the package and its content. activeTab counts from 0, so 1
    // selects "Products", whose relationship target begins with a slash and is taken from the
    // package root, while "worksheets/sheet1.xml" is relative to xl/. The relationship prefix is
    // "rel" instead of the customary "r", so attributes have to be matched by namespace or local
    // name. The second shared string joins its runs to "Big widget" and leaves out the phonetic
    // text in rPh.
    const std::vector<std::pair<QString, QByteArray>> files = {
        {QStringLiteral("xl/workbook.xml"),
         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
                      xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
              <bookViews><workbookView activeTab="1"/></bookViews>
              <sheets><sheet name="Hidden" sheetId="1" rel:id="rId1"/><sheet name="Products" sheetId="2" rel:id="rId2"/></sheets>
            </workbook>)"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
              <Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
              <Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/products.xml"/>
              <Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
            </Relationships>)"},
        {QStringLiteral("xl/sharedStrings.xml"),
         R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3">
              <si><t>ABC1</t></si>
              <si><r><rPr><b/></rPr><t xml:space="preserve">Big </t></r><r><t>widget</t></r><rPh sb="0" eb="1"><t>ignored</t></rPh></si>
              <si><t>Line &amp; more</t></si>
            </sst>)"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
              <row r="1"><c r="A1" t="inlineStr"><is><t>wrong sheet</t></is></c></row></sheetData></worksheet>)"},
        {QStringLiteral("xl/worksheets/products.xml"),
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
              <row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="D1" t="s"><v>2</v></c></row>
              <row r="3"><c r="A3"><v>42</v></c><c r="B3" t="b"><v>1</v></c><c r="C3" t="b"><v>0</v></c>
                         <c r="D3" t="str"><f>A3&amp;"x"</f><v>42x</v></c><c r="E3" t="d"><v>2024-03-31T12:00:00</v></c></row>
              <row><c t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c><c s="3"/><c><v>1.5E3</v></c></row>
              <row r="6"><c r="AA6" t="e"><v>#N/A</v></c></row>
            </sheetData></worksheet>)"},
    };
    const QString path = temp.filePath(QStringLiteral("others.xlsx"));
    platform::ZipWriter zip(path);
    for (const auto& [name, content] : files) {
        // The slashes become underscores, so "xl/workbook.xml" is stored as "xl_workbook.xml" and
        // no subfolders are needed. replace() changes its string in place, hence the copy of the
        // name; the entry in the archive keeps the slashes.
        const QString file = QDir(parts).filePath(QString(name).replace(QLatin1Char('/'), QLatin1Char('_')));
        writeFile(file, content);
        ASSERT_TRUE(zip.addFile(file, name));
    }
    // zip lives on to the end of the test, so it has to be closed explicitly before the reader
    // opens the file.
    ASSERT_TRUE(zip.close()) << zip.error().toStdString();

    const platform::SheetResult result = readActiveSheet(path);
    ASSERT_TRUE(result.sheet) << result.error.toStdString();
    const Sheet& sheet = *result.sheet;
    EXPECT_EQ(sheet.name, QStringLiteral("Products"));
    // Row 2 and cell C1 are absent from the XML and read as empty. The row without a number
    // follows row 3 and so becomes row 4, index 3; its cells without references fill columns 0, 1
    // and 2, and the one with only a style still takes up column 1.
    expectCells(sheet, {
                           {text("ABC1"), text("Big widget"), empty, text("Line & more")},
                           {empty},
                           {42.0, true, false, text("42x"), date(QDate(2024, 3, 31), 0.5)},
                           {text("inline"), empty, 1500.0},
                       });
    // Column letters count in base 26 without a zero: Z is index 25, so AA is 26. An error value
    // is read as its text.
    EXPECT_EQ(sheet.at(5, 26), text("#N/A"));
    EXPECT_EQ(sheet.text(2, 1), QStringLiteral("TRUE"));
    EXPECT_EQ(sheet.text(2, 0), QStringLiteral("42"));
    EXPECT_EQ(sheet.text(2, 4), QStringLiteral("2024-03-31 12:00:00"));
}

// A number is a date when its format shows a date or a time, whatever other letters the format holds.
TEST(Spreadsheet, NumberFormatTellsADateFromANumber)
{
    // One row of the workbook per case; the position in the list is also the row number.
    struct Case {
        const char* name;
        const char* format;  // custom format code; null: the built-in format of builtIn
        int builtIn;
        bool isDate;
    };
    // The cases that are not dates hold letters that look like date codes: the d in quoted "days",
    // the d after a backslash, the d of [Red], the E of an exponent. Brackets cannot simply be
    // skipped either, since [h] is elapsed time while [$-409] is only a locale.
    const std::vector<Case> cases = {
        {"no format", nullptr, 0, false},
        {"built-in date", nullptr, 14, true},
        {"built-in time", nullptr, 21, true},
        {"built-in decimals", nullptr, 2, false},
        {"built-in text", nullptr, 49, false},
        {"custom date and time", "yyyy-mm-dd hh:mm", 0, true},
        {"time with AM/PM", "h:mm AM/PM", 0, true},
        {"elapsed hours", "[h]:mm", 0, true},
        {"locale then date", "[$-409]d-mmm-yy", 0, true},
        {"decimals", "0.00", 0, false},
        {"quoted letters", "#,##0 \"days\"", 0, false},
        {"escaped letter", "0\\d", 0, false},
        {"colour", "[Red]0.0;[Blue]-0.0", 0, false},
        {"scientific", "0.00E+00", 0, false},
    };
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("formats.xlsx"));
    // The same number goes into every row, so the format alone decides what is read back.
    const double value = 45382.75;  // 31/03/2024 18:00
    {
        lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
        ASSERT_NE(workbook, nullptr);
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
        for (size_t row = 0; row < cases.size(); ++row) {
            // Stays null for the first case, which writes a cell with no format at all.
            lxw_format* format = nullptr;
            if (cases[row].format || cases[row].builtIn) {
                format = workbook_add_format(workbook);
                // A custom code takes precedence; the index is used only when there is none.
                if (cases[row].format)
                    format_set_num_format(format, cases[row].format);
                else
                    format_set_num_format_index(format, static_cast<uint8_t>(cases[row].builtIn));
            }
            worksheet_write_number(sheet, static_cast<lxw_row_t>(row), 0, value, format);
        }
        // Writes the file and frees the workbook with its sheets and formats, so none of those
        // pointers may be used afterwards.
        ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    }
    const platform::SheetResult result = readActiveSheet(path);
    ASSERT_TRUE(result.sheet) << result.error.toStdString();
    for (size_t row = 0; row < cases.size(); ++row) {
        SCOPED_TRACE(cases[row].name);
        // Exact comparison works here because .75 has an exact binary form. The kind has to match
        // too: Cell(value) is a number and does not equal a Date with the same serial.
        const Cell expected = cases[row].isDate ? date(QDate(2024, 3, 31), 0.75) : Cell(value);
        EXPECT_EQ(result.sheet->at(static_cast<int>(row), 0), expected)
            << result.sheet->text(int(row), 0).toStdString();
    }
    // Row 1 has the built-in date format. The time still appears, because text() goes by the
    // fraction in the serial.
    EXPECT_EQ(result.sheet->text(1, 0), QStringLiteral("2024-03-31 18:00:00"));
}

// products.xls is a BIFF8 workbook made once by another program.
TEST(Spreadsheet, XlsOfAnotherProgramIsRead)
{
    // The macro is a string literal joined to the rest at compile time, so the path does not
    // depend on the folder the test is run from.
    const platform::SheetResult result =
        readActiveSheet(QStringLiteral(TARVIK_SOURCE_DIR "/tests/platform/data/products.xls"));
    ASSERT_TRUE(result.sheet) << result.error.toStdString();
    EXPECT_EQ(result.sheet->name, QStringLiteral("Products"));
    // The first column mixes text, a number and a date, so the kind has to be settled cell by cell
    // and not by column. The number 42 must read as "42" in text form, as a product code would be
    // written.
    expectCells(*result.sheet, {
                                   {text("CODE"), text("Line one"), text("Line two"), text("Line three")},
                                   {text("ABC123"), text("Widget, large"), text("Blue"), empty},
                                   {42.0, text("Numbered product"), empty, text("Café Ø")},
                                   {date(QDate(2024, 3, 31)), 2.5, empty, empty},
                               });
    EXPECT_EQ(result.sheet->text(2, 0), QStringLiteral("42"));
}

TEST(Spreadsheet, FilesThatCannotBeReadGiveAnError)
{
    QTemporaryDir temp;
    struct Case {
        const char* name;
        QString file;
        QByteArray content;  // not written when null
    };
    // A well-formed archive holding only note.txt, kept as bytes so that the loop can write it
    // under an .xlsx name.
    QByteArray zipWithoutWorkbook;
    {
        writeFile(temp.filePath(QStringLiteral("note.txt")), "hello");
        platform::ZipWriter zip(temp.filePath(QStringLiteral("plain.zip")));
        zip.addFile(temp.filePath(QStringLiteral("note.txt")), QStringLiteral("note.txt"));
        // The archive has to be complete on disk before its bytes are read below.
        ASSERT_TRUE(zip.close());
        QFile file(temp.filePath(QStringLiteral("plain.zip")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        zipWithoutWorkbook = file.readAll();
    }
    // The first content starts with the signature of a zip entry and then breaks off, so a look at
    // the first four bytes would not be enough to reject it.
    const std::vector<Case> cases = {
        {"corrupt xlsx", QStringLiteral("corrupt.xlsx"), QByteArray("PK\x03\x04 garbage that is no zip")},
        {"zip without a workbook", QStringLiteral("plain.xlsx"), zipWithoutWorkbook},
        {"corrupt xls", QStringLiteral("corrupt.xls"), "not a compound document"},
        {"xlsb", QStringLiteral("binary.xlsb"), "anything"},
        {"other extension", QStringLiteral("list.csv"), "a,b,c"},
        {"missing file", QStringLiteral("absent.xlsx"), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = temp.filePath(c.file);
        // A default QByteArray is null, which leaves absent.xlsx uncreated; a test of isEmpty()
        // would not tell a missing file from an empty one.
        if (!c.content.isNull())
            writeFile(path, c.content);
        const platform::SheetResult result = readActiveSheet(path);
        EXPECT_FALSE(result.sheet);
        EXPECT_FALSE(result.error.isEmpty());
    }
    // Uses the file the loop has written. This format has a message of its own, so it is checked
    // beyond being present.
    EXPECT_TRUE(readActiveSheet(temp.filePath(QStringLiteral("binary.xlsb")))
                    .error.contains(QStringLiteral("cannot be read here")));
}

TEST(Spreadsheet, WriterFailuresAreReportedNotThrown)
{
    QTemporaryDir temp;
    {
        // Neither the folder nor a sheet exists. The constructor and the write must not throw; the
        // failure has to show in close() and error().
        SpreadsheetWriter writer(temp.filePath(QStringLiteral("no/such/folder/out.xlsx")));
        writer.writeText(0, 0, QStringLiteral("x"));
        EXPECT_FALSE(writer.close());
        EXPECT_FALSE(writer.error().isEmpty());
    }
    {
        SpreadsheetWriter writer(temp.filePath(QStringLiteral("names.xlsx")));
        EXPECT_TRUE(writer.addSheet(QStringLiteral("Data")));
        // Refused in turn: a name already taken, a name with a slash, which sheet names may not
        // hold, and a negative row.
        EXPECT_FALSE(writer.addSheet(QStringLiteral("Data")));
        EXPECT_FALSE(writer.addSheet(QStringLiteral("bad/name")));
        EXPECT_FALSE(writer.writeText(-1, 0, QStringLiteral("x")));
        // Fails although the sheet "Data" was added: a refused call is remembered, so a caller
        // that checks only close() still learns of it.
        EXPECT_FALSE(writer.close());
        EXPECT_FALSE(writer.error().isEmpty());
    }
}

namespace {

QString fixture(const char* name) { return QStringLiteral(TARVIK_SOURCE_DIR "/tests/platform/fixtures/") + name; }

// The long text of the fixtures, as make_workbooks.py builds it.
QString longFixtureText()
{
    // Each piece is 19 characters, the number padded to five digits as in "00007", which makes
    // 9500 in all. The Ω forces two bytes per character in an .xls file, so the text outgrows the
    // 8224 bytes of one BIFF8 record and has to be put together from several.
    QString text;
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("%1 Ωmega línea; ").arg(i, 5, 10, QLatin1Char('0'));
    return text;
}

}  // namespace

// Workbooks that other programs made (fixtures/make-fixtures.sh): every kind of cell, on the active
// second sheet of a workbook whose sheet names are not ASCII. openpyxl keeps no formula results, so
// its formulas read empty; LibreOffice's files hold them.
TEST(Spreadsheet, WorkbooksOfOtherProgramsReadCellForCell)
{
    struct Case {
        const char* file;
        bool formulaResults;
    };
    const std::vector<Case> cases = {
        {"cells.xlsx", false},
        {"cells-libreoffice.xlsx", true},
        {"cells.xls", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const platform::SheetResult result = readActiveSheet(fixture(c.file));
        ASSERT_TRUE(result.sheet) << result.error.toStdString();
        const Sheet& sheet = *result.sheet;
        EXPECT_EQ(sheet.name, QStringLiteral("Cells – Ωmega"));
        // Gives the expected result only for files that store one: formula(84.0) is 84 for
        // cells.xls and empty for cells.xlsx.
        const auto formula = [&c](Cell value) { return c.formulaResults ? value : empty; };
        // 14.5 / 24 is 14:30, a fraction with no exact binary form, which is where the tolerance
        // of expectCells() matters. The serial 0.25 is a time without a day, 06:00. Digits stored
        // as text keep their leading zeros, as in "000123". Of the merged cells B9:D9 only the
        // first holds the text.
        expectCells(sheet, {
                               {text("Text"), text("plain text"), text("Bold and plain"), text("Café Ø – €5")},
                               {text("Dates"), date(QDate(2024, 3, 31)), date(QDate(2024, 3, 31), 14.5 / 24),
                                date(QDate(2000, 2, 29)), platform::Date{0.25}, date(QDate(1999, 12, 31))},
                               {text("Numbers"), 42.0, -3.25, 1234567.891, 0.125, 1e-7},
                               {text("As text"), text("000123"), text("42"), text("7")},
                               {text("Logicals"), true, false},
                               {text("Formulas"), formula(84.0), formula(text("plain text!")), formula(true),
                                formula(date(QDate(2024, 3, 31))), formula(text("#DIV/0!")), empty},
                               {empty, empty, empty, empty, empty, empty},
                               {text("Gaps"), empty, text("after a gap"), empty, 5.0},
                               {text("Merged"), text("merged B9:D9"), empty, empty, text("after merge")},
                               {text("Long"), Cell(longFixtureText())},
                               {text("Lines"), text("first line\nsecond line")},
                               {text("End")},
                           });
        // Z12, far right of "End" in the same row: the cells between must not shift it.
        EXPECT_EQ(sheet.at(11, 25), text("last column"));
        EXPECT_EQ(sheet.text(1, 2), QStringLiteral("2024-03-31 14:30:00"));
    }
}
