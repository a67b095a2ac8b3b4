/*
 * Gives the receipt tests a seeded document set, row writers, and readers that boil tables down to
 * short strings for comparing. SetUp comes before any row is added, as it builds the work tables
 * and the supplier, contact and product that added rows name by default. Each writer appends to
 * one table and carries nothing over to another, so a test that adds receipt lines must set the
 * order item's RECEIVED to match. The readers open a handle on each call, so they show what is
 * stored rather than what a form holds.
 */
#pragma once
// The document set with the receipt register's work tables built as the main menu builds them,
// and the tables seeding reads open; orders, their items, receipts, their items and assets added
// through handles of the test's own, as another workstation would write them.

#include "common/globals.h"
#include "common/grid.h"
#include "datasets/worktables.h"
#include "purchasing/seeding.h"
#include "store/decimal.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/documentset.h"
#include "support/printing.h"
#include "support/widgets.h"

#include <QDir>

#include <gtest/gtest.h>

namespace receipttest {

// A constant at namespace scope in a header is private to each source file, so including this from
// several tests causes no clash when they are linked.
const QString Pictures = QDir::tempPath() + "/tarvik-receipts";

using store::Decimal;
inline QString number(int n) { return support::documentNumber(n); }
inline Decimal n(int value) { return Decimal(value); }
// A text longer than 15 characters is left whole, since leftJustified does not cut unless asked
// to.
inline QString serial(const QString& text) { return text.leftJustified(15, u' '); }
// A serial text as the item forms store it: each line padded to 15 and ended by CR LF.
inline QString serials(const QStringList& lines)
{
    // "SN77" gets 11 blanks and CR LF, 17 characters in all; an empty list gives an empty text.
    QString text;
    for (const QString& line : lines)
        text += serial(line) + "\r\n";
    return text;
}

class ReceiptsTest : public support::DocumentSet {
public:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so each level has to call the one below
        // it, and do so before using what it prepares.
        support::DocumentSet::SetUp();
        datasets::makeWorkTables(datasets::registers::Receipts);
        append("TVKCUST", {{"CODE", "ACME"}, {"CUSTNAME", "Acme Drilling"}});
        append("TVKCUST", {{"CODE", "OURS"}, {"SELF", true}});
        append("TVKSUPP", {{"CODE", "PUMPS"}, {"SUPPNAME", "Pump Supplies"}, {"INVADDRESS", "1 Dock Road"}});
        append("TVKCONT", {{"CTYPE", "SU"}, {"REFNO", "PUMPS"}, {"CODE", "SAM"}, {"TELNO", "0123"}});
        append("TVKPROD", {{"CODE", "GAUGE"}, {"DESCRIP", "Pressure gauge"}, {"SENDABLE", true}});
        // SENDABLE is the only flag that differs from GAUGE, which lets a test show that an item
        // of this product is left out when the remaining items are taken.
        append("TVKPROD", {{"CODE", "KEEP"}, {"DESCRIP", "Kept back"}, {"SENDABLE", false}});
    }

    // The rule tests' registry: what a receipt or order register opens.
    void openRuleTables() const
    {
        for (const char* table :
             {"TVKASST", "TVKASOW", "TVKODT", "TVKORDR", "TVKRCDT", "TVKRCPT", "TVKCUST", "TVKPROD"})
            store::tables().open(folder(), table);
    }

    // The values are taken by copy and a default goes in only where the caller gave none:
    // addOrder(5) is raised on 1 February 2024 for PUMPS and SAM, while a SUPPLIER passed in is
    // kept.
    void addOrder(int order, store::Values more = {}) const
    {
        more.insert("CODE", number(order));
        if (!more.contains("SUPPLIER"))
            more.insert("SUPPLIER", "PUMPS");
        if (!more.contains("CONTACT"))
            more.insert("CONTACT", "SAM");
        if (!more.contains("DATERAISED"))
            more.insert("DATERAISED", QDate(2024, 2, 1));
        append("TVKORDR", more);
    }
    // RECEIVED is stored as given, with no receipt line behind it. A test that compares it with
    // receivedByLines has to add lines that make up the same sum.
    void addOrderItem(int order, const QString& itemNo, int qty, int received = 0, store::Values more = {}) const
    {
        more.insert("ORDERNO", number(order));
        more.insert("ITEMTYPE", "ASA");
        more.insert("ITEMNO", itemNo);
        more.insert("QTY", n(qty));
        more.insert("RECEIVED", n(received));
        if (!more.contains("DESCRIP"))
            more.insert("DESCRIP", "Item " + itemNo);
        append("TVKODT", more);
    }
    void addReceipt(int receipt, int order, store::Values more = {}) const
    {
        more.insert("CODE", number(receipt));
        // Order 0 stands for no order and leaves ORDERNO empty, where number(0) would have been
        // formatted like any other number.
        more.insert("ORDERNO", order ? number(order) : QString());
        if (!more.contains("SUPPLIER"))
            more.insert("SUPPLIER", "PUMPS");
        if (!more.contains("CONTACT"))
            more.insert("CONTACT", "SAM");
        if (!more.contains("DATERAISED"))
            more.insert("DATERAISED", QDate(2024, 3, 10));
        append("TVKRCPT", more);
    }
    // Appends the line alone: the order item's RECEIVED does not move, unlike a line saved through
    // the item form.
    void addReceiptItem(int receipt, const QString& itemNo, int order, const QString& orderItem, int qty,
                        store::Values more = {}) const
    {
        more.insert("RECEIPTNO", number(receipt));
        more.insert("ITEMTYPE", "ASA");
        more.insert("ITEMNO", itemNo);
        more.insert("ORDERNO", order ? number(order) : QString());
        more.insert("ORDITEMNO", orderItem);
        more.insert("QTY", n(qty));
        append("TVKRCDT", more);
    }
    void addAsset(const QString& code, const QString& serialNo, const QString& product = "GAUGE") const
    {
        append("TVKASST", {{"CODE", code}, {"SERIALNO", serialNo}, {"PRODUCTNO", product}});
    }
    void addPeriod(const QString& asset, const QDate& start, const QString& location,
                   const QString& owner = "OURS") const
    {
        append("TVKASOW", {{"ASSETNO", asset}, {"STARTDT", start}, {"LOCATION", location}, {"OWNER", owner}});
    }

    // "CODE SERIAL PRODUCT" of every asset in code order, the serial without its blanks.
    QStringList assets() const
    {
        QStringList found;
        store::Table rows = open("TVKASST");
        rows.setOrder("TVKASST1");
        rows.forEach([&](const store::Row& row) {
            found << row.text("CODE").trimmed() + " " + row.text("SERIALNO").trimmed() + " "
                         + row.text("PRODUCTNO").trimmed();
            return true;
        });
        return found;
    }
    // "OWNER yyyy-mm-dd LOCATION" of the asset's periods in start-date order.
    QStringList periods(const QString& asset) const
    {
        QStringList found;
        store::Table rows = open("TVKASOW");
        rows.setOrder("TVKASOW1");
        rows.forEach([&](const store::Row& row) {
            // The stored number is trimmed before comparing, so the asset has to be passed without
            // padding blanks.
            if (row.text("ASSETNO").trimmed() == asset)
                found << row.text("OWNER").trimmed() + " " + row.date("STARTDT").toString(Qt::ISODate) + " "
                             + row.text("LOCATION").trimmed();
            return true;
        });
        return found;
    }
    Decimal received(int order, const QString& itemNo) const
    {
        store::Table items = open("TVKODT");
        items.setOrder("TVKODT1");
        // The key is order number, item type and item number run together, as in number(5) +
        // "ASA001". A missing item gives -1, so it cannot be mistaken for one with nothing
        // received.
        return items.seek(number(order) + "ASA" + itemNo) ? items.number("RECEIVED") : Decimal(-1);
    }
    // The QTY of every receipt line naming the order item, added up.
    Decimal receivedByLines(int order, const QString& itemNo) const
    {
        Decimal sum;
        store::Table lines = open("TVKRCDT");
        lines.forEach([&](const store::Row& row) {
            // Lines of all receipts count, not just one note's, because an order item may be
            // received in several deliveries.
            if (row.text("ORDERNO") == number(order) && row.text("ORDITEMNO") == itemNo)
                sum = sum + row.number("QTY");
            return true;
        });
        return sum;
    }
    // "ITEMNO ORDITEMNO QTY" of a receipt's lines in item order.
    QStringList receiptLines(int receipt) const
    {
        QStringList found;
        store::Table lines = open("TVKRCDT");
        lines.setOrder("TVKRCDT1");
        lines.forEach([&](const store::Row& row) {
            // A line that names no order item keeps its place in the text as two blanks in a row,
            // as in "001  2".
            if (row.text("RECEIPTNO") == number(receipt))
                found << row.text("ITEMNO") + " " + row.text("ORDITEMNO").trimmed() + " "
                             + row.number("QTY").toString(0);
            return true;
        });
        return found;
    }
    QStringList receipts() const { return codes("TVKRCPT"); }
};

using support::cell;

inline QColor background(Grid* grid, int row, int column = 0)
{
    // When the model gives no background the result is an invalid colour, which does not equal
    // white, so a check for white also proves that the model answered.
    return grid->gridModel()->data(grid->gridModel()->index(row, column), Qt::BackgroundRole).value<QColor>();
}

}  // namespace receipttest
