#pragma once
// Spreadsheets without a spreadsheet program: workbooks written with libxlsxwriter, sheets read from
// .xls (our BIFF8 reader over libgsf) and .xlsx (our reader over libzip). Rows and columns count from
// 0 (row 0, column 0 is A1).

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace platform {

// A number shown as a date or a time: its serial number (days since 30/12/1899, the time of day as
// the fraction), as the spreadsheet program itself stores it.
struct Date {
    double serial = 0;
    bool operator==(const Date&) const = default;
};

// A cell is empty, a text, a number, a logical or a date.
using Cell = std::variant<std::monostate, QString, double, bool, Date>;

// A formula cell holds the value its program last worked out for it.
class Sheet {
public:
    QString name;

    // Empty for a cell that holds nothing.
    const Cell& at(int row, int column) const;
    // The cell as a user would read it: numbers without a trailing ".0", logicals as TRUE/FALSE,
    // dates as 2024-03-31 (with " 14:30:00" when there is a time of day).
    QString text(int row, int column) const;
    // A cell outside the largest sheet a workbook can hold is not kept.
    void put(int row, int column, Cell value);

private:
    // Only the cells that hold something, each row's sorted by column: a sheet that reaches its last
    // row or column costs no more than its cells.
    std::map<int, std::vector<std::pair<int, Cell>>> rows_;
};

struct SheetResult {
    std::optional<Sheet> sheet;
    QString error;  // set when the sheet could not be read
};

// Reads the sheet that the workbook opens on. .xls (Excel 97 and later) and .xlsx only; anything else
// (.xlsb among them) gives an error, and so does a workbook with a part or a text larger than a
// spreadsheet program writes (see mostPartBytes, mostCellText).
SheetResult readActiveSheet(const QString& path);

// A workbook part (an .xlsx zip entry, the .xls workbook stream) larger than this is refused unread.
constexpr qint64 mostPartBytes = 100 * 1024 * 1024;
// The longest text a cell can hold in the spreadsheet programs.
constexpr int mostCellText = 32767;

// Writes a new workbook; the file is written by close(). A write that fails (a bad sheet name, a text
// too long for a cell) is remembered and reported by close(), which still tries to save the rest.
class SpreadsheetWriter {
public:
    explicit SpreadsheetWriter(const QString& path);
    ~SpreadsheetWriter();  // closes when close() was not called
    SpreadsheetWriter(const SpreadsheetWriter&) = delete;
    SpreadsheetWriter& operator=(const SpreadsheetWriter&) = delete;

    // Adds a sheet (an empty name gives Sheet1, Sheet2 …); the writes that follow go to it.
    bool addSheet(const QString& name = {});
    // The workbook opens on the current sheet.
    void makeActive();

    bool writeText(int row, int column, const QString& text);
    bool writeNumber(int row, int column, double number);
    bool writeDate(int row, int column, const QDate& date);  // shown as dd/mm/yyyy
    bool writeHeader(int row, const QStringList& headings);  // bold texts from column 0 on
    bool setColumnWidth(int column, double width);  // in characters

    // Saves the workbook: false when it could not be written or an earlier step failed.
    bool close();
    const QString& error() const { return error_; }

private:
    lxw_worksheet* currentSheet();
    bool check(int result, const char* step);

    QString path_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* date_ = nullptr;
    QString error_;
};

}  // namespace platform
