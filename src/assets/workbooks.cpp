/*
 * Names, clears and writes the workbooks of the asset forms. writeRows puts the headings in row 0
 * and the rows below it, choosing the cell type by each value's kind, and gathers column widths on
 * the way because they are set only after the last row.
 */
#include "assets/workbooks.h"

#include "common/files.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/spreadsheet.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace assets {

QString workbookPath(const QString& stem, const QString& typed)
{
    QString name;
    // Each character is replaced singly, so " AB/12 " becomes AB_12 and two different texts can
    // give one name. Letters beyond ASCII become "_" as well.
    for (const QChar c : typed.trimmed())
        name += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_' ? c : QChar(u'_');
    return QDir(localPath(m.TEMPDIR)).filePath(stem + name + QStringLiteral(".xlsx"));
}

bool clearWorkbook(const QString& path)
{
    QFile::remove(path);
    // Existence decides, not the result of remove, so a workbook that was never there counts as
    // cleared.
    return !QFile::exists(path);
}

QString writeRows(const QString& path, const QStringList& headings, const std::vector<store::Values>& rows,
                  const QStringList& fields)
{
    platform::SpreadsheetWriter writer(path);
    writer.addSheet();
    writer.writeHeader(0, headings);
    // Widths start from the headings and grow with the cells: a heading of 12 characters over a
    // text of 80 ends at 60, set as 62 with the margin.
    std::vector<int> widths(fields.size(), 0);
    for (int column = 0; column < headings.size() && column < int(widths.size()); ++column)
        widths[column] = int(headings.at(column).size());
    int r = 1;
    for (const store::Values& row : rows) {
        for (int column = 0; column < fields.size(); ++column) {
            const store::Value value = row.value(fields.at(column));
            switch (value.kind()) {
            case store::Value::Kind::Number:
                writer.writeNumber(r, column, value.number().toDouble());
                widths[column] = std::max(widths[column], 10);
                break;
            case store::Value::Kind::Date:
                // An invalid date leaves its cell unwritten.
                if (value.date().isValid())
                    writer.writeDate(r, column, value.date());
                widths[column] = std::max(widths[column], 11);
                break;
            case store::Value::Kind::Logical:
                writer.writeText(r, column, value.logical() ? "TRUE" : "FALSE");
                break;
            default: {
                const QString text = withLineFeeds(withoutTrailingBlanks(value.text()));
                if (!text.isEmpty())
                    writer.writeText(r, column, text.left(platform::mostCellText));
                widths[column] = std::max(widths[column], std::min<int>(60, text.size()));
            }
            }
        }
        ++r;
    }
    for (int column = 0; column < int(widths.size()); ++column)
        writer.setColumnWidth(column, widths[column] + 2);
    writer.close();
    return writer.error();
}

}  // namespace assets
