/*
 * Gathers what the tables hold about one asset and lays it out on a single worksheet. The head
 * comes from the asset's row, the ownership periods are read by the asset's code, and the document
 * lines are found by walking whole line tables for its serial number. A list of section
 * descriptions drives that last part, so one loop serves orders, receipts, despatches and rental
 * returns. Texts are collected in memory together with the column widths they need, and the
 * workbook is written only at the end. The tables are shared with the caller, so each walk keeps
 * the place it found.
 */
#include "assets/assethistory.h"

#include "assets/assetrules.h"
#include "assets/workbooks.h"
#include "common/dates.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/lookups.h"
#include "common/opentables.h"
#include "common/text.h"
#include "platform/spreadsheet.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QDir>

#include <functional>
#include <vector>

namespace assets {

namespace {

QString longDate(const QDate& date) { return withoutTrailingBlanks(DTOL(date)); }

// The breaks have to be plain line feeds, because the width of a cell is measured by splitting its
// text at them.
QString memoText(const QString& memo) { return withLineFeeds(MEMOTRIM(memo, true)); }

// A header row found by its number, read through `read`; blank cells when it is not there.
QStringList headerCells(const QString& table, const QString& tag, const QString& number, int cells,
                        const std::function<QStringList(const store::Row&)>& read)
{
    store::Table& headers = opened(table);
    store::KeepPlace place(headers);
    headers.setOrder(tag);
    // The number of blanks matters: cells that follow the header's must stay under their headings.
    // A despatch line whose note is not found gives one blank in column E, and its customer and
    // type still land in F and G.
    if (!headers.seek(number))
        return QStringList(cells, QString());
    return read(headers);
}

// Any item type other than exactly "BRE", a blank one included, is shown as a sale.
QString itemKind(const store::Row& line) { return line.text("ITEMTYPE") == u"BRE" ? "Rental" : "Sale"; }

QString jobCustomer(const store::Row& line) { return GETCUSTOMERBYJOBNO(line.text("JOBNO")); }

// One section of document lines: its title, headings, lines and the cells of a matching line.
struct Section {
    QString title;
    // The headings and the cells of a line are matched by position alone, so both lists need the
    // same length and order.
    QStringList headings;
    QString lines;
    QString tag;
    QString none;
    // Rows left free above the title, counted from the row after the previous block.
    int emptyRowsBefore;
    std::function<QStringList(const store::Row&)> cells;
};

QList<Section> sections()
{
    // For orders, four cells come from the line and three from the order's header, which makes the
    // seven headings. The sections appear on the sheet in the order of this list.
    return {
        {"Orders",
         {"Order No.", "Item No", "Job No", "Job Item", "Date Raised", "Customer", "Supplier"},
         "TVKODT",
         "TVKODT1",
         "No Orders",
         2,
         [](const store::Row& line) {
             return QStringList{line.text("ORDERNO"), line.text("ITEMNO"), line.text("JOBNO"), line.text("JOBITEMNO")}
                    + headerCells("TVKORDR", "TVKORDR1", line.text("ORDERNO"), 3, [](const store::Row& order) {
                          return QStringList{longDate(order.date("DATERAISED")), order.text("CUSTOMER"),
                                             order.text("SUPPLIER")};
                      });
         }},
        {"Receipts",
         {"Receipt No.", "Item No", "Order No", "Order Item", "Date Received", "Customer", "Job No", "Supplier"},
         "TVKRCDT",
         "TVKRCDT1",
         "No Receipts",
         2,
         [](const store::Row& line) {
             return QStringList{line.text("RECEIPTNO"), line.text("ITEMNO"), line.text("ORDERNO"),
                                line.text("ORDITEMNO")}
                    + headerCells("TVKRCPT", "TVKRCPT1", line.text("RECEIPTNO"), 4, [](const store::Row& receipt) {
                          return QStringList{longDate(receipt.date("DATERAISED")), receipt.text("CUSTOMER"),
                                             receipt.text("JOBNO"), receipt.text("SUPPLIER")};
                      });
         }},
        {"Despatches",
         {"Despatch No.", "Item No", "Job No", "Job Item", "Despatch Date", "Customer", "Type"},
         "TVKDDT",
         "TVKDDT1",
         "No Despatches",
         1,
         [](const store::Row& line) {
             // Here the header gives only the date. The customer is looked up through the line's
             // job number, where orders and receipts take it from their header.
             return QStringList{line.text("DESPNO"), line.text("ITEMNO"), line.text("JOBNO"), line.text("JOBITEMNO")}
                    + headerCells("TVKDESP", "TVKDESP1", line.text("DESPNO"), 1,
                                  [](const store::Row& note) { return QStringList{longDate(note.date("DATERAISED"))}; })
                    + QStringList{jobCustomer(line), itemKind(line)};
         }},
        {"Rental Returns",
         {"Return No.", "Item No", "Job No", "Job Item", "Return Date", "Customer", "Type"},
         "TVKRTDT",
         "TVKRTDT1",
         "No Rental Returns",
         1,
         [](const store::Row& line) {
             return QStringList{line.text("RETURNNO"), line.text("ITEMNO"), line.text("JOBNO"), line.text("JOBITEMNO")}
                    + headerCells("TVKRETN", "TVKRETN1", line.text("RETURNNO"), 1,
                                  [](const store::Row& note) { return QStringList{longDate(note.date("DATERAISED"))}; })
                    + QStringList{jobCustomer(line), itemKind(line)};
         }},
    };
}

// The sheet's cells before they are written: rows of texts from column A, and the widths they need.
class SheetText {
public:
    // A field's value, without the blanks that pad it.
    void put(int row, int column, const QString& text) { putExactly(row, column, withoutTrailingBlanks(text)); }
    // A caption, as it is written.
    void putExactly(int row, int column, const QString& value)
    {
        // An empty text makes no cell and does not widen its column, so callers can pass "" to
        // skip a column.
        if (value.isEmpty())
            return;
        cells_.push_back({row, column, value});
        if (int(widths_.size()) <= column)
            widths_.resize(column + 1, 0);
        // Only the longest line of a text counts: "abc" over "abcdef" needs six characters, not
        // ten.
        int longest = 0;
        for (const QString& line : value.split(u'\n'))
            longest = std::max<int>(longest, line.size());
        widths_[column] = std::max(widths_[column], longest);
    }
    void putRow(int row, const QStringList& texts)
    {
        for (int column = 0; column < texts.size(); ++column)
            put(row, column, texts.at(column));
    }

    QString write(const QString& path) const
    {
        platform::SpreadsheetWriter writer(path);
        writer.addSheet();
        for (const Cell& cell : cells_)
            writer.writeText(cell.row, cell.column, cell.text);
        // Column H takes the description and the comments and has a fixed width. Other columns get
        // their longest line plus two, up to 70: 12 gives 14, and 90 gives 70.
        for (int column = 0; column < int(widths_.size()); ++column)
            writer.setColumnWidth(column, column == 7 ? 70 : std::min(widths_[column] + 2, 70));
        // An empty result means success to the caller, so a close that fails without a message
        // still has to return some text.
        return writer.close() ? QString() : (writer.error().isEmpty() ? QStringLiteral("not written") : writer.error());
    }

private:
    struct Cell {
        int row;
        int column;
        QString text;
    };
    std::vector<Cell> cells_;
    std::vector<int> widths_;
};

}  // namespace

QString historyPath(const QString& serial) { return workbookPath(QStringLiteral("Asset History "), serial); }

QString writeAssetHistory(const store::Row& asset, const QString& path)
{
    SheetText sheet;
    const QString serial = asset.text("SERIALNO");
    sheet.putExactly(0, 0, "Asset Serial No : ");
    sheet.put(0, 1, serial);
    sheet.put(1, 0, "Product No. : " + withoutTrailingBlanks(asset.text("PRODUCTNO")));
    sheet.putExactly(0, 6, "Description : ");
    sheet.put(0, 7, memoText(asset.text("DESCRIP")));
    sheet.putExactly(1, 6, "Comments : ");
    sheet.put(1, 7, memoText(asset.text("COMMENTS")));

    // The empty seventh heading leaves column G free and puts the comments in H, the wide column.
    // The period rows below skip the same column.
    sheet.putRow(3, {"Owner", "Start Date", "End date", "Well", "Field", "Location", "", "Comments"});
    int row = 4;
    {
        store::Table& periods = opened("TVKASOW");
        store::KeepPlace place(periods);
        periods.setOrder("TVKASOW1");
        const QString code = asset.text("CODE");
        if (periods.seek(code))
            periods.scan([&](const store::Row& period) {
                // The walk starts at the asset's first period and ends at the first row of another
                // asset, so it relies on this order keeping an asset's periods together.
                if (period.text("ASSETNO") != code)
                    return false;
                sheet.putRow(row++, {period.text("OWNER"), longDate(period.date("STARTDT")),
                                     longDate(period.date("ENDDT")), period.text("WELL"), period.text("CFIELD"),
                                     period.text("LOCATION"), "", memoText(period.text("COMMENTS"))});
                return true;
            });
    }

    for (const Section& section : sections()) {
        // Rows count from zero. Two periods fill rows 4 and 5 and leave `row` at 6; the Orders
        // title then goes to row 8, its headings to 9 and its first line to 10.
        row += section.emptyRowsBefore;
        sheet.put(row++, 0, section.title);
        sheet.putRow(row++, section.headings);
        bool any = false;
        store::Table& lines = opened(section.lines);
        store::KeepPlace place(lines);
        lines.setOrder(section.tag);
        // The walk reads to its end; the headers are looked up after it.
        std::vector<std::int64_t> records;
        // The serial number is one line within a longer text, so it cannot be sought by key and
        // the whole table is read.
        lines.forEach([&](const store::Row& line) {
            if (serialOnLine(line.text("SERIALNOS"), serial))
                records.push_back(line.recno());
            return true;
        });
        for (const std::int64_t record : records) {
            lines.go(record);
            sheet.putRow(row++, section.cells(lines));
            any = true;
        }
        if (!any)
            sheet.put(row++, 0, section.none);
    }
    return sheet.write(path);
}

}  // namespace assets
