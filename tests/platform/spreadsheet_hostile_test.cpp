// Hand-made workbooks: BIFF8 record forms that a writer may use, and files built to make a reader
// allocate what they claim rather than what they hold. Those are read in a child run of this program
// under an address-space limit.

#include "platform/spreadsheet.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <zip.h>

#include <sys/resource.h>

#include <cstring>

using platform::Cell;
using platform::readActiveSheet;

namespace {

// --- BIFF8 records ---------------------------------------------------------------------------

QByteArray u8(int value) { return QByteArray(1, static_cast<char>(value)); }
QByteArray u16(int value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(static_cast<quint16>(value), bytes.data());
    return bytes;
}
QByteArray u32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}
QByteArray f64(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, '\0');
    qToLittleEndian(bits, bytes.data());
    return bytes;
}
QByteArray wide(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes += u16(c.unicode());
    return bytes;
}
QByteArray zeros(int count) { return QByteArray(count, '\0'); }

QByteArray record(int type, const QByteArray& data) { return u16(type) + u16(int(data.size())) + data; }
// A string with a two-byte count, in two-byte characters.
QByteArray string16(const QString& text) { return u16(int(text.size())) + u8(1) + wide(text); }
QByteArray cell(int row, int column, int style) { return u16(row) + u16(column) + u16(style); }

enum : int {
    BOF = 0x0809,
    EOFRecord = 0x000A,
    Window1 = 0x003D,
    BoundSheet = 0x0085,
    SST = 0x00FC,
    Continue = 0x003C,
    XF = 0x00E0,
    Format = 0x041E,
    DateMode = 0x0022,
    FilePass = 0x002F,
    Dimensions = 0x0200,
    LabelSst = 0x00FD,
    Label = 0x0204,
    Number = 0x0203,
    RK = 0x027E,
    MulRK = 0x00BD,
    BoolErr = 0x0205,
    Formula = 0x0006,
    String = 0x0207,
    SharedFormula = 0x04BC,
};

QByteArray bof(int kind, int version = 0x0600) { return record(BOF, u16(version) + u16(kind) + zeros(12)); }

struct BiffSheet {
    QString name;
    QByteArray records;  // between its BOF and EOF
    int kind = 0x0010;  // a worksheet
};

// The workbook stream: globals (BOF, the first window on the active tab, the records given, one
// BOUNDSHEET a sheet, EOF), then each sheet's substream.
QByteArray workbookStream(const QByteArray& globals, const std::vector<BiffSheet>& sheets, int activeTab)
{
    QByteArray head = bof(0x0005) + record(Window1, zeros(10) + u16(activeTab) + zeros(6)) + globals;
    qint64 offset = head.size() + 4;
    for (const BiffSheet& sheet : sheets)
        offset += 4 + 8 + 2 * sheet.name.size();
    QByteArray bounds;
    QByteArray substreams;
    for (const BiffSheet& sheet : sheets) {
        bounds += record(BoundSheet, u32(quint32(offset + substreams.size())) + u8(0) + u8(0)
                                         + u8(int(sheet.name.size())) + u8(1) + wide(sheet.name));
        substreams += bof(sheet.kind) + sheet.records + record(EOFRecord, {});
    }
    return head + bounds + record(EOFRecord, {}) + substreams;
}

// A compound file holding one stream, written by libgsf.
void writeCompoundFile(const QString& path, const QByteArray& stream, const char* streamName = "Workbook")
{
    GError* error = nullptr;
    GsfOutput* file = gsf_output_stdio_new(QFile::encodeName(path).constData(), &error);
    ASSERT_TRUE(file) << (error ? error->message : "");
    GsfOutfile* container = gsf_outfile_msole_new(file);
    GsfOutput* child = gsf_outfile_new_child(container, streamName, FALSE);
    EXPECT_TRUE(gsf_output_write(child, size_t(stream.size()), reinterpret_cast<const guint8*>(stream.constData())));
    gsf_output_close(child);
    g_object_unref(child);
    gsf_output_close(GSF_OUTPUT(container));
    g_object_unref(container);
    g_object_unref(file);
}

// --- xlsx parts ------------------------------------------------------------------------------

const QByteArray workbookXml =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const QByteArray relationsXml =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";

QByteArray worksheetXml(const QByteArray& rows)
{
    return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + rows
           + "</sheetData></worksheet>";
}

void writeXlsx(const QString& path, const QByteArray& sheet, const QByteArray& sharedStrings = "<sst/>")
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_TRUE(archive);
    const std::vector<std::pair<const char*, const QByteArray*>> parts = {
        {"xl/workbook.xml", &workbookXml},
        {"xl/_rels/workbook.xml.rels", &relationsXml},
        {"xl/worksheets/sheet1.xml", &sheet},
        {"xl/sharedStrings.xml", &sharedStrings},
    };
    for (const auto& [name, data] : parts) {
        zip_source_t* source = zip_source_buffer(archive, data->constData(), zip_uint64_t(data->size()), 0);
        ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// --- reading in a child under a memory bound -------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;  // the sanitizer reserves more address space than any bound
#else
constexpr bool sanitized = false;
#endif

// Above what the program already uses: a reader that allocates by a file's claims needs gigabytes.
constexpr rlim_t boundBytes = 256u * 1024 * 1024;

struct ChildRead {
    bool finished = false;  // ended by itself, neither killed nor aborted for want of memory
    QString outcome;  // "read <cell text>" or "refused <error>"
};

ChildRead readInChild(const QString& path, int row, int column)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARVIK_BOUNDED_READ"), path);
    environment.insert(QStringLiteral("TARVIK_BOUNDED_CELL"), QStringLiteral("%1,%2").arg(row).arg(column));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=SpreadsheetChild.DISABLED_ReadsWithinTheBound")});
    ChildRead read;
    read.finished = child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("OUTCOME ")))
            read.outcome = line.mid(8);
    }
    return read;
}

}  // namespace

// The child's part: set the bound, read, say what came of it.
TEST(SpreadsheetChild, DISABLED_ReadsWithinTheBound)
{
    const QString path = qEnvironmentVariable("TARVIK_BOUNDED_READ");
    const QStringList where = qEnvironmentVariable("TARVIK_BOUNDED_CELL").split(QLatin1Char(','));
    ASSERT_EQ(where.size(), 2);
    if (!sanitized) {
        QFile statm(QStringLiteral("/proc/self/statm"));
        ASSERT_TRUE(statm.open(QIODevice::ReadOnly));
        const rlim_t used = statm.readAll().split(' ').value(0).toULongLong() * rlim_t(getpagesize());
        const rlimit limit{used + boundBytes, used + boundBytes};
        ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    }
    const platform::SheetResult result = readActiveSheet(path);
    const QString outcome = result.sheet
                                ? QStringLiteral("read ") + result.sheet->text(where[0].toInt(), where[1].toInt())
                                : QStringLiteral("refused ") + result.error;
    std::printf("OUTCOME %s\n", outcome.toUtf8().constData());
}

// Files that claim far more than they hold: each is read or refused, within the bound.
TEST(Spreadsheet, HostileWorkbooksStayWithinBoundedMemory)
{
    QTemporaryDir temp;
    struct Case {
        const char* name;
        QString file;
        int row, column;  // the cell whose text a read gives
        QString outcome;  // what the child says, from its start
    };
    std::vector<Case> cases;

    {  // one cell at column XFD on each of 2000 rows
        QByteArray rows;
        for (int r = 1; r <= 2000; ++r)
            rows += QStringLiteral(R"(<row r="%1"><c r="XFD%1"><v>%1</v></c></row>)").arg(r).toLatin1();
        const QString path = temp.filePath(QStringLiteral("last-column.xlsx"));
        writeXlsx(path, worksheetXml(rows));
        cases.push_back({"cells at the last column", path, 1999, 16383, QStringLiteral("read 2000")});
    }
    {  // shared strings that expand past the part bound
        const QByteArray item = "<si><t>x</t></si>";
        QByteArray strings = "<sst>" + item.repeated(int(platform::mostPartBytes / item.size()) + 1000) + "</sst>";
        const QString path = temp.filePath(QStringLiteral("strings.xlsx"));
        writeXlsx(path, worksheetXml(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"), strings);
        cases.push_back({"shared strings past the part bound", path, 0, 0, QStringLiteral("refused The workbook")});
    }
    {  // eight sheets, each declaring and reaching the last cell of a BIFF8 sheet
        std::vector<BiffSheet> sheets;
        for (int s = 0; s < 8; ++s) {
            const QByteArray records = record(Dimensions, u32(0) + u32(65536) + u16(0) + u16(256) + u16(0))
                                       + record(Number, cell(65535, 255, 0) + f64(s + 1));
            sheets.push_back({QStringLiteral("Sheet%1").arg(s + 1), records});
        }
        const QString path = temp.filePath(QStringLiteral("last-cells.xls"));
        writeCompoundFile(path, workbookStream(record(XF, zeros(20)), sheets, 7));
        cases.push_back({"sheets to their last cell", path, 65535, 255, QStringLiteral("read 8")});
    }
    {  // a shared-string table claiming four thousand million strings
        const QString path = temp.filePath(QStringLiteral("string-count.xls"));
        writeCompoundFile(path, workbookStream(record(SST, u32(0xFFFFFFFF) + u32(0xFFFFFFFF) + string16("a")),
                                               {{QStringLiteral("S"), record(LabelSst, cell(0, 0, 0) + u32(0))}}, 0));
        cases.push_back({"string count", path, 0, 0, QStringLiteral("refused The workbook")});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildRead read = readInChild(c.file, c.row, c.column);
        EXPECT_TRUE(read.finished);
        EXPECT_TRUE(read.outcome.startsWith(c.outcome)) << read.outcome.toStdString();
    }
}

// BIFF8 forms that writers use: strings split across CONTINUE records (changing from one-byte to
// two-byte characters, rich-text runs split too), RK and MULRK numbers, the 1904 date system, custom
// date formats, logicals and errors, formula results (a text in its own record after a shared
// formula), an embedded chart's records, a chart sheet among the tabs, and a stream small enough to
// lie in the compound file's mini stream.
TEST(Spreadsheet, XlsRecordFormsOfOtherWriters)
{
    const QByteArray globals =
        record(DateMode, u16(1)) + record(Format, u16(164) + string16(QStringLiteral("yyyy\\-mm\\-dd")))
        + record(Format, u16(165) + string16(QStringLiteral("0.0 \"days\""))) + record(XF, u16(0) + u16(0) + zeros(16))
        + record(XF, u16(0) + u16(14) + zeros(16)) + record(XF, u16(0) + u16(164) + zeros(16))
        + record(XF, u16(0) + u16(165) + zeros(16))
        + record(SST, u32(4) + u32(4) + u16(2) + u8(0) + "ab" + u16(6) + u8(0) + "abc")
        + record(Continue, u8(1) + wide(QStringLiteral("ΩΩΩ")) + u16(3) + u8(0x08) + u16(1) + "xyz" + u16(0))
        + record(Continue, u16(0) + u16(1) + u8(0) + "!");
    const QByteArray cells =
        record(LabelSst, cell(0, 0, 0) + u32(0)) + record(LabelSst, cell(0, 1, 0) + u32(1))
        + record(LabelSst, cell(0, 2, 0) + u32(2)) + record(LabelSst, cell(0, 3, 0) + u32(3))
        + record(LabelSst, cell(0, 4, 0) + u32(99)) + record(RK, cell(1, 0, 0) + u32(42 << 2 | 2))
        + record(RK, cell(1, 1, 0) + u32(150 << 2 | 3)) + record(RK, cell(1, 2, 0) + u32(0x40040000))
        + record(MulRK, u16(2) + u16(0) + u16(0) + u32(1 << 2 | 2) + u16(1) + u32(1 << 2 | 2) + u16(3) + u32(2 << 2 | 2)
                            + u16(2))
        + record(Number, cell(3, 0, 2) + f64(43555)) + record(BoolErr, cell(3, 1, 0) + u8(1) + u8(0))
        + record(BoolErr, cell(3, 2, 0) + u8(0x07) + u8(1))
        + record(Formula, cell(4, 0, 0) + u8(0) + zeros(5) + u16(0xFFFF) + zeros(6)) + record(SharedFormula, zeros(10))
        + record(String, string16(QStringLiteral("Ω formula")))
        + record(Formula, cell(4, 1, 0) + u8(1) + u8(0) + u8(1) + zeros(3) + u16(0xFFFF) + zeros(6))
        + record(Formula, cell(4, 2, 3) + f64(7.5) + zeros(6))
        + record(Formula, cell(4, 3, 0) + u8(3) + zeros(5) + u16(0xFFFF) + zeros(6))
        + record(Label, cell(5, 0, 0) + string16(QStringLiteral("label text"))) + bof(0x0020)
        + record(Number, cell(6, 0, 0) + f64(99)) + record(EOFRecord, {}) + record(Number, cell(7, 0, 0) + f64(1));
    const std::vector<BiffSheet> sheets = {
        {QStringLiteral("Other"), record(Number, cell(0, 0, 0) + f64(-1))},
        {QStringLiteral("Chart"), {}, 0x0020},
        {QStringLiteral("Ürün"), cells},
    };
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("forms.xls"));
    writeCompoundFile(path, workbookStream(globals, sheets, 2));
    ASSERT_LT(QFileInfo(path).size(), 8192);

    const platform::SheetResult result = readActiveSheet(path);
    ASSERT_TRUE(result.sheet) << result.error.toStdString();
    const platform::Sheet& sheet = *result.sheet;
    EXPECT_EQ(sheet.name, QStringLiteral("Ürün"));
    const Cell empty;
    const auto text = [](const char* value) { return Cell(QString::fromUtf8(value)); };
    // Serial numbers of the 1904 system, as those of 1900.
    const auto date1904 = [](double serial) { return Cell(platform::Date{serial + 1462}); };
    const std::vector<std::vector<Cell>> expected = {
        {text("ab"), text("abcΩΩΩ"), text("xyz"), text("!"), empty},
        {42.0, 1.5, 2.5},
        {1.0, date1904(1), 2.0},
        {date1904(43555), true, text("#DIV/0!")},
        {text("Ω formula"), true, 7.5, empty},
        {text("label text")},
        {empty},
        {1.0},
    };
    for (size_t row = 0; row < expected.size(); ++row)
        for (size_t column = 0; column < expected[row].size(); ++column)
            EXPECT_EQ(sheet.at(int(row), int(column)), expected[row][column])
                << "row " << row << " column " << column << ": " << sheet.text(int(row), int(column)).toStdString();
}

// Workbooks refused with a reason, not read wrong.
TEST(Spreadsheet, XlsAndXlsxThatAreRefused)
{
    QTemporaryDir temp;
    const std::vector<BiffSheet> one = {{QStringLiteral("S"), record(Number, cell(0, 0, 0) + f64(1))}};
    const QString longText(platform::mostCellText + 1, QLatin1Char('x'));
    struct Case {
        const char* name;
        QString file;
        QByteArray stream;  // the workbook stream of an .xls; for an .xlsx, its worksheet
        const char* streamName;
        QString error;
    };
    QByteArray truncated = workbookStream({}, one, 0);
    truncated.chop(3);
    QByteArray old = workbookStream({}, one, 0);
    old[4] = 0x00;  // the BOF's version: 0x0500
    old[5] = 0x05;
    const std::vector<Case> cases = {
        {"password", QStringLiteral("password.xls"), workbookStream(record(FilePass, zeros(54)), one, 0), "Workbook",
         QStringLiteral("protected by a password")},
        {"Excel 95 stream", QStringLiteral("book.xls"), workbookStream({}, one, 0), "Book",
         QStringLiteral("older than Excel 97")},
        {"Excel 95 records", QStringLiteral("old.xls"), old, "Workbook", QStringLiteral("older than Excel 97")},
        {"record past the end", QStringLiteral("truncated.xls"), truncated, "Workbook", QStringLiteral("damaged")},
        {"sheet past the end", QStringLiteral("far.xls"),
         bof(0x0005) + record(BoundSheet, u32(1u << 30) + u16(0) + u8(1) + u8(1) + wide(QStringLiteral("S")))
             + record(EOFRecord, {}),
         "Workbook", QStringLiteral("damaged")},
        {"no sheets", QStringLiteral("none.xls"), workbookStream({}, {}, 0), "Workbook", QStringLiteral("no sheet")},
        {"long shared string", QStringLiteral("long.xls"),
         workbookStream(record(SST, u32(1) + u32(1) + u16(40000) + u8(0) + QByteArray(8000, 'x')), one, 0), "Workbook",
         QStringLiteral("longer than a cell can hold")},
        {"long inline string", QStringLiteral("long.xlsx"),
         worksheetXml(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + longText.toLatin1() + "</t></is></c></row>"),
         nullptr, QStringLiteral("longer than a cell can hold")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = temp.filePath(c.file);
        if (c.streamName)
            writeCompoundFile(path, c.stream, c.streamName);
        else
            writeXlsx(path, c.stream);
        const platform::SheetResult result = readActiveSheet(path);
        EXPECT_FALSE(result.sheet);
        EXPECT_TRUE(result.error.contains(c.error)) << result.error.toStdString();
    }
}

// A formula's text result comes in a record of its own, as short as its text: one or two characters
// make a record shorter than any cell record.
TEST(Spreadsheet, XlsFormulaTextResultsOfEveryLength)
{
    const QByteArray textResult = u8(0) + zeros(5) + u16(0xFFFF) + zeros(6);
    struct Case {
        const char* name;
        QByteArray string;  // the STRING record's data
        Cell expected;
    };
    const std::vector<Case> cases = {
        {"one character", u16(1) + u8(0) + "Y", QStringLiteral("Y")},
        {"two characters", u16(2) + u8(0) + "No", QStringLiteral("No")},
        {"one wide character", u16(1) + u8(1) + wide(QStringLiteral("Ω")), QStringLiteral("Ω")},
        {"three characters", u16(3) + u8(0) + "Yes", QStringLiteral("Yes")},
        {"nothing", u16(0) + u8(0), Cell()},  // as an empty text result of the formula record itself
    };
    QTemporaryDir temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray cells = record(Formula, cell(0, 1, 0) + textResult) + record(String, c.string)
                                 + record(Number, cell(0, 2, 0) + f64(3));
        const QString path = temp.filePath(QStringLiteral("formula.xls"));
        writeCompoundFile(path, workbookStream(record(XF, zeros(20)), {{QStringLiteral("S"), cells}}, 0));
        const platform::SheetResult result = readActiveSheet(path);
        ASSERT_TRUE(result.sheet) << result.error.toStdString();
        EXPECT_EQ(result.sheet->at(0, 1), c.expected) << result.sheet->text(0, 1).toStdString();
        EXPECT_EQ(result.sheet->at(0, 2), Cell(3.0));
    }
}

// Rows and cells without a reference follow the one before them; counting on from the largest row
// number must neither wrap nor put a later cell back at the top of the sheet.
TEST(Spreadsheet, XlsxRowsCountedOnPastTheLastRow)
{
    const QByteArray top = R"(<row r="1"><c r="A1"><v>1</v></c></row>)";
    const QByteArray counted = R"(<row/><row/><row><c><v>99</v></c></row>)";
    struct Case {
        const char* name;
        QByteArray rows;
    };
    const std::vector<Case> cases = {
        {"largest row number", top + R"(<row r="2147483647"/>)" + counted},
        {"largest cell row", top + R"(<row><c r="A2147483647"><v>5</v></c></row>)" + counted},
        {"row number past an int", top + R"(<row r="99999999999"/>)" + counted},
    };
    QTemporaryDir temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = temp.filePath(QStringLiteral("rows.xlsx"));
        writeXlsx(path, worksheetXml(c.rows));
        const platform::SheetResult result = readActiveSheet(path);
        ASSERT_TRUE(result.sheet) << result.error.toStdString();
        EXPECT_EQ(result.sheet->at(0, 0), Cell(1.0)) << result.sheet->text(0, 0).toStdString();
        for (int row = 1; row < 6; ++row)
            EXPECT_EQ(result.sheet->at(row, 0), Cell()) << "row " << row;
    }
}
