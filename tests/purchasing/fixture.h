/*
 * Gives the purchasing tests a common fixture that fills the tables with small, predictable rows
 * and reads stored rows back. SetUp builds on the base document set, and a derived fixture calls
 * it first and then adds its own data. The adders take plain integers and turn them into document
 * numbers, so a row added as 3 is found again as orderNo(3). The readers open a table handle for
 * each call, so a test checks what was stored and not what a form still shows. TearDown resets
 * state that outlives a single test.
 */
#pragma once
// The document set with the order register's work tables built as the main menu builds them and
// two currencies; orders, their items, receipt notes and lines, jobs and job lines added through
// handles of the test's own, as another workstation would add them.

#include "common/globals.h"
#include "datasets/worktables.h"
#include "purchasing/orders.h"
#include "store/decimal.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/documentset.h"
#include "support/widgets.h"

#include <QDir>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one. Without it a failed comparison would not print the strings as
// readable text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace purchasingtest {

const QString Pictures = QDir::tempPath() + "/tarvik-purchasing";

// Pads to eight digits, so 7 gives "00000007". Jobs and receipts are numbered through it as well.
inline QString orderNo(int number) { return support::documentNumber(number); }
inline store::Decimal n(int value) { return store::Decimal(value); }
// Built from text so that a rate such as 1.150 never passes through a binary floating-point value.
inline store::Decimal dec(const char* value) { return store::Decimal::fromString(QString(value)); }

class OrdersTest : public support::DocumentSet {
public:
    // The base comes first because the tables must exist before anything is appended to them.
    void SetUp() override
    {
        support::DocumentSet::SetUp();
        datasets::makeWorkTables(purchasing::ORDERS::workTables());
        store::Table currencies = open("TVKCURR");
        // GBP goes in ahead of EUR, and the header tests expect GBP when a supplier gives no
        // currency of its own.
        currencies.append({{"CODE", "GBP"}, {"DESCRIP", "Pound Sterling"}});
        currencies.append({{"CODE", "EUR"}, {"DESCRIP", "Euro"}});
    }
    void TearDown() override
    {
        // Both functions return a reference to something shared between tests, so a value set by
        // one test would otherwise still be there in the next.
        purchasing::orderItemAssets() = {};
        purchasing::orderReceiptsList() = {};
        support::DocumentSet::TearDown();
    }

    // The number and supplier come from the arguments, and any other field can be passed in
    // `more`, which is taken by value and so can be added to freely.
    void addOrder(int number, const QString& supplier = "PUMPS", store::Values more = {}) const
    {
        more.insert("CODE", orderNo(number));
        more.insert("SUPPLIER", supplier);
        // A date given by the caller wins. Otherwise the number picks a day from 1 to 28, valid in
        // January whatever the number: order 3 gets 4 January and order 28 gets 1 January.
        if (!more.contains("DATERAISED"))
            more.insert("DATERAISED", QDate(2024, 1, number % 28 + 1));
        append("TVKORDR", more);
    }
    // The type is fixed to ASA, and item() below builds its key on that. Quantity, received and
    // description are defaults that `more` can override.
    void addItem(int order, const QString& itemNo, int qty = 1, int received = 0, store::Values more = {}) const
    {
        more.insert("ORDERNO", orderNo(order));
        more.insert("ITEMTYPE", "ASA");
        more.insert("ITEMNO", itemNo);
        if (!more.contains("QTY"))
            more.insert("QTY", n(qty));
        if (!more.contains("RECEIVED"))
            more.insert("RECEIVED", n(received));
        if (!more.contains("DESCRIP"))
            more.insert("DESCRIP", "Item " + itemNo);
        append("TVKODT", more);
    }
    void addReceipt(int receipt, int order) const
    {
        append("TVKRCPT", {{"CODE", orderNo(receipt)}, {"ORDERNO", orderNo(order)}, {"SUPPLIER", "PUMPS"}});
    }
    // Two item numbers are stored: `itemNo` is the line's own number on the receipt, and
    // `orderItem` names the item of the order it belongs to.
    void addReceiptLine(int receipt, const QString& itemNo, int order, const QString& orderItem, int qty = 1,
                        const QString& comments = {}) const
    {
        append("TVKRCDT", {{"RECEIPTNO", orderNo(receipt)},
                           {"ITEMTYPE", "ASA"},
                           {"ITEMNO", itemNo},
                           {"ORDERNO", orderNo(order)},
                           {"ORDITEMNO", orderItem},
                           {"QTY", n(qty)},
                           {"COMMENTS", comments}});
    }
    void addJob(int number, const QString& customer = "ACME") const
    {
        append("TVKJOBS", {{"CODE", orderNo(number)}, {"CUSTOMER", customer}});
    }
    void addJobLine(int job, const QString& type, const QString& itemNo, const QString& product = {}) const
    {
        append("TVKJSDT", {{"JOBNO", orderNo(job)},
                           {"ITEMTYPE", type},
                           {"ITEMNO", itemNo},
                           {"PRODUCTNO", product},
                           {"DESCRIP", "Job line " + type + itemNo},
                           {"QTY", n(2)}});
    }
    // "ITEMNO DESCRIP" of an order's items in key order.
    QStringList items(int order) const
    {
        QStringList found;
        store::Table rows = open("TVKODT");
        rows.setOrder("TVKODT1");
        rows.forEach([&](const store::Row& row) {
            if (row.text("ORDERNO") == orderNo(order))
                found << row.text("ITEMNO") + " " + row.text("DESCRIP");
            // Returning true keeps the walk going, so rows of other orders are passed over without
            // ending it.
            return true;
        });
        return found;
    }
    // A field of the stored row that `tag` finds by `key`.
    store::Value stored(const QString& table, const QString& tag, const QString& key, const QString& field) const
    {
        store::Table rows = open(table);
        rows.setOrder(tag);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; after a
        // failed seek the test is marked failed and the read still goes ahead.
        EXPECT_TRUE(rows.seek(key)) << key.toStdString();
        return rows.value(field);
    }
    store::Value order(int number, const QString& field) const
    {
        return stored("TVKORDR", "TVKORDR1", orderNo(number), field);
    }
    store::Value item(int order, const QString& itemNo, const QString& field) const
    {
        // The key joins order number, type and item number, so item 001 of order 3 is sought as
        // "00000003ASA001". The item number must therefore be passed with its leading zeros.
        return stored("TVKODT", "TVKODT1", orderNo(order) + "ASA" + itemNo, field);
    }
    QStringList orders() const { return codes("TVKORDR"); }
};

}  // namespace purchasingtest
