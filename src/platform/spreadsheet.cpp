/*
 * Holds a sheet's cells in memory, picks the reader for a workbook file, and writes new .xlsx
 * workbooks through libxlsxwriter. A sheet stores only the cells that were put, row by row, each
 * row sorted by column so that lookups can use a binary search. Dates are day counts from 30
 * December 1899, and the conversions in both directions rely on that same origin. The writer
 * creates a sheet when one is first needed, remembers the first error of any step, and produces
 * the file on close.
 */
#include "platform/spreadsheet.h"

#include "platform/spreadsheet_readers.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool columnBefore(const std::pair<int, Cell>& cell, int column) { return cell.first < column; }

}  // namespace

// A missing cell gives a reference to one shared empty cell. A reference to a stored cell may
// dangle after the next put into the same row, as its vector can move.
const Cell& Sheet::at(int row, int column) const
{
    static const Cell empty;
    const auto cells = rows_.find(row);
    if (cells == rows_.end())
        return empty;
    const auto found = std::lower_bound(cells->second.begin(), cells->second.end(), column, columnBefore);
    return found != cells->second.end() && found->first == column ? found->second : empty;
}

void Sheet::put(int row, int column, Cell value)
{
    // Checked before rows_[row] is touched, so a position outside the limits is dropped silently
    // and leaves no empty row behind.
    if (row < 0 || column < 0 || row >= detail::mostRows || column >= detail::mostColumns)
        return;
    std::vector<std::pair<int, Cell>>& cells = rows_[row];
    // Cells mostly come in column order: appending is the usual case.
    if (cells.empty() || cells.back().first < column) {
        cells.emplace_back(column, std::move(value));
        return;
    }
    // Out of order, the cell goes in front of the first one with a higher column: with columns 0,
    // 2 and 5 stored, 3 lands before 5. A column already present is overwritten, so the last put
    // wins.
    const auto found = std::lower_bound(cells.begin(), cells.end(), column, columnBefore);
    if (found != cells.end() && found->first == column)
        found->second = std::move(value);
    else
        cells.emplace(found, column, std::move(value));
}

QString Sheet::text(int row, int column) const
{
    const Cell& cell = at(row, column);
    if (const auto* text = std::get_if<QString>(&cell))
        return *text;
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
    if (const auto* number = std::get_if<double>(&cell))
        return QString::number(*number, 'g', 15);
    if (const auto* flag = std::get_if<bool>(&cell))
        return *flag ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (const auto* date = std::get_if<Date>(&cell)) {
        // The serial's whole part counts days and its fraction is the time of day: 45382.5 becomes
        // 2024-03-31 12:00:00, and 45382 just 2024-03-31. Rounding to whole milliseconds keeps a
        // fraction such as one third from falling just short of 08:00:00, and UTC has no clock
        // changes to shift the result.
        const QDateTime moment =
            QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC).addMSecs(std::llround(date->serial * 86400000.0));
        return moment.toString(moment.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd")
                                                            : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return {};
}

namespace detail {

// The reverse of the conversion in Sheet::text: 2024-03-31 at 18:00 gives 45382.75.
Date dateOf(const QDate& day, const QTime& time)
{
    return {static_cast<double>(QDate(1899, 12, 30).daysTo(day)) + time.msecsSinceStartOfDay() / 86400000.0};
}

// Whether a number format shows a date or a time: it has a date or time letter outside quoted
// texts, escaped characters and bracketed colours, conditions and locales ([h] counts: elapsed hours).
bool isDateFormat(QStringView code)
{
    // Stops at the first date letter that counts. "[Red]0.00" is no date because the bracket is
    // skipped whole, while "[h]:mm" is one at its bracket already.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            // Lands on the closing quote, and the loop's own step moves past it. A quote or
            // bracket left open ends the search with no date found.
            i = code.indexOf(u'"', i + 1);
            if (i < 0)
                return false;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // Each of these three signs takes the next character as its operand, so that character
            // is skipped even if it is a date letter.
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            if (end < 0)
                return false;
            static const QRegularExpression elapsed(QStringLiteral("^(h+|m+|s+)$"),
                                                    QRegularExpression::CaseInsensitiveOption);
            if (elapsed.match(code.mid(i + 1, end - i - 1)).hasMatch())
                return true;
            i = end;
        } else if (QStringLiteral("dmyhsDMYHS").contains(c)) {
            return true;
        }
    }
    return false;
}

// The built-in number formats that show dates and times (those of East Asian locales among them).
bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

SheetResult failed(Problem problem, const QString& path)
{
    QString error;
    switch (problem) {
    case Problem::None:
    case Problem::Unreadable:
        error = QStringLiteral("The file %1 is not a workbook that can be read.");
        break;
    case Problem::Damaged:
        error = QStringLiteral("The workbook %1 is damaged.");
        break;
    case Problem::Protected:
        error = QStringLiteral("The workbook %1 is protected by a password.");
        break;
    case Problem::TooOld:
        error = QStringLiteral(
            "The workbook %1 was saved in a format older than Excel 97: save it again as .xls or .xlsx.");
        break;
    case Problem::TooLarge:
        error = QStringLiteral("The workbook %1 is too large to be read: a part of it holds more than 100 MB.");
        break;
    case Problem::TextTooLong:
        error = QStringLiteral("The workbook %1 holds a text longer than a cell can hold (32,767 characters).");
        break;
    }
    return {std::nullopt, error.arg(path)};
}

}  // namespace detail

SheetResult readActiveSheet(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return {std::nullopt, QStringLiteral("The file %1 does not exist.").arg(path)};
    // The suffix alone picks the reader, in upper or lower case: "BOOK.XLS" goes to readXls
    // whatever it contains.
    const QString suffix = file.suffix().toLower();
    if (suffix == u"xls")
        return detail::readXls(path);
    if (suffix == u"xlsx")
        return detail::readXlsx(path);
    return {std::nullopt,
            QStringLiteral("The file %1 cannot be read here: only .xls and .xlsx workbooks can be read.").arg(path)};
}

// --- writing -------------------------------------------------------------------------------------

SpreadsheetWriter::SpreadsheetWriter(const QString& path) : path_(path)
{
    // When this fails workbook_ stays null, so no sheet can be made and each later write returns
    // false, with the reason kept in error_.
    workbook_ = workbook_new(QFile::encodeName(path).constData());
    if (!workbook_) {
        error_ = QStringLiteral("The workbook %1 cannot be made.").arg(path);
        return;
    }
    // Both formats belong to the workbook and are freed with it, so they must not be used after
    // close().
    bold_ = workbook_add_format(workbook_);
    format_set_bold(bold_);
    date_ = workbook_add_format(workbook_);
    format_set_num_format(date_, "dd/mm/yyyy");
}

// An unclosed workbook is still saved here, but the outcome reaches nobody; a caller who needs it
// calls close() first.
SpreadsheetWriter::~SpreadsheetWriter()
{
    if (workbook_)
        close();
}

// Returns the outcome of this step alone, while error_ keeps the first failure, which later ones
// do not overwrite. The three texts go in with a single arg call, so a "%1" within the path is not
// taken for a placeholder.
bool SpreadsheetWriter::check(int result, const char* step)
{
    if (result == LXW_NO_ERROR)
        return true;
    if (error_.isEmpty())
        error_ =
            QStringLiteral("%1 failed in %2: %3")
                .arg(QString::fromLatin1(step), path_, QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(result))));
    return false;
}

bool SpreadsheetWriter::addSheet(const QString& name)
{
    if (!workbook_)
        return false;
    const QByteArray utf8 = name.toUtf8();
    // An empty name skips the check and lets the library name the sheet. Otherwise a name that is
    // invalid or already in use is refused before anything is added.
    if (!name.isEmpty() && !check(workbook_validate_sheet_name(workbook_, utf8.constData()), "Adding a sheet"))
        return false;
    lxw_worksheet* added = workbook_add_worksheet(workbook_, name.isEmpty() ? nullptr : utf8.constData());
    if (!added)
        return check(LXW_ERROR_MEMORY_MALLOC_FAILED, "Adding a sheet");
    // Set only on success: after a failed call, writing goes on in the sheet that was current
    // before.
    sheet_ = added;
    return true;
}

// Makes a sheet on first need, so callers may write without calling addSheet. The result is null
// only when there is no workbook or the sheet could not be added.
lxw_worksheet* SpreadsheetWriter::currentSheet()
{
    if (!sheet_ && workbook_)
        addSheet();
    return sheet_;
}

void SpreadsheetWriter::makeActive()
{
    if (lxw_worksheet* sheet = currentSheet())
        worksheet_activate(sheet);
}

bool SpreadsheetWriter::writeText(int row, int column, const QString& text)
{
    lxw_worksheet* sheet = currentSheet();
    return sheet
           && check(worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                           text.toUtf8().constData(), nullptr),
                    "Writing a cell");
}

bool SpreadsheetWriter::writeNumber(int row, int column, double number)
{
    lxw_worksheet* sheet = currentSheet();
    return sheet
           && check(worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), number,
                                           nullptr),
                    "Writing a cell");
}

bool SpreadsheetWriter::writeDate(int row, int column, const QDate& date)
{
    lxw_worksheet* sheet = currentSheet();
    if (!sheet)
        return false;
    // Excel keeps a date as a plain number, so the date_ format given below is what makes the cell
    // show as a day.
    lxw_datetime moment{date.year(), date.month(), date.day(), 0, 0, 0.0};
    return check(
        worksheet_write_datetime(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), &moment, date_),
        "Writing a cell");
}

bool SpreadsheetWriter::writeHeader(int row, const QStringList& headings)
{
    lxw_worksheet* sheet = currentSheet();
    if (!sheet)
        return false;
    // Stops at the first heading that fails; those already written stay in the sheet.
    for (int column = 0; column < headings.size(); ++column) {
        if (!check(worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                          headings[column].toUtf8().constData(), bold_),
                   "Writing a heading"))
            return false;
    }
    return true;
}

bool SpreadsheetWriter::setColumnWidth(int column, double width)
{
    lxw_worksheet* sheet = currentSheet();
    return sheet
           && check(worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width,
                                         nullptr),
                    "Setting a column width");
}

// Returns false if any checked step failed since the writer was made, even when the saving itself
// went well. A second call saves nothing and gives the same answer.
bool SpreadsheetWriter::close()
{
    if (!workbook_)
        return error_.isEmpty();
    currentSheet();  // a workbook needs at least one sheet
    const lxw_error saved = workbook_close(workbook_);
    // The library frees the workbook and its sheets whether or not the saving worked, so both
    // pointers are cleared at once; the destructor then does not close it again.
    workbook_ = nullptr;
    sheet_ = nullptr;
    check(saved, "Saving the workbook");
    return error_.isEmpty();
}

}  // namespace platform
