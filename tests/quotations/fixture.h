/*
 * Gives each quotation test its starting data and short helpers for adding rows and reading them
 * back. The set-up runs the document set's own first, then makes the work tables and adds the
 * currencies, so they exist before a test builds a register or a form. The add helpers fill in the
 * key fields, turn plain numbers into document numbers and append through a handle opened for that
 * call alone. Rows are normally added before the register is built, and the stored items are read
 * back in index order for comparison.
 */
#pragma once
// The document set with the quotation register's work tables built as the main menu builds them
// and three currencies; quotations and their items added through handles of the test's own.

#include "common/globals.h"
#include "datasets/schema.h"
#include "datasets/worktables.h"
#include "quotations/quotations.h"
#include "store/decimal.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/documentset.h"

#include <QDir>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by the argument's type, so it has to stay in the global namespace with
// QString; without it a failed comparison would not print as readable text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace quotationstest {

const QString Pictures = QDir::tempPath() + "/tarvik-quotations";

inline QString quoteNo(int number) { return support::documentNumber(number); }

class QuotationsTest : public support::DocumentSet {
protected:
    void SetUp() override
    {
        support::DocumentSet::SetUp();
        datasets::makeWorkTables(quotations::QUOTATIONS::workTables());
        store::Table currencies = open("TVKCURR");
        // GBP has to go in first: the header tests expect it for a customer without a currency,
        // although EUR sorts before it.
        currencies.append({{"CODE", "GBP"}, {"DESCRIP", "Pound"}});
        currencies.append({{"CODE", "EUR"}, {"DESCRIP", "Euro"}});
        currencies.append({{"CODE", "USD"}, {"DESCRIP", "US Dollar"}});
    }

    void addQuote(int number, const QString& customer = "ABC", store::Values more = {})
    {
        more.insert("CODE", quoteNo(number));
        more.insert("CUSTOMER", customer);
        // The remainder keeps the day between 1 and 28: number 4 gives 5 January, 28 gives the
        // 1st. The test is for the key and not for a value, so a caller can pass an empty date and
        // keep it.
        if (!more.contains("DATERAISED"))
            more.insert("DATERAISED", QDate(2024, 1, number % 28 + 1));
        open("TVKQUOT").append(more);
    }
    void addItem(int quote, const QString& type, const QString& itemNo, const QString& description = {},
                 store::Values more = {})
    {
        more.insert("QUOTENO", quoteNo(quote));
        more.insert("ITEMTYPE", type);
        more.insert("ITEMNO", itemNo);
        // Without a description the item is named after its key, so ASA and 001 give ASA001.
        more.insert("DESCRIP", description.isEmpty() ? type + itemNo : description);
        open("TVKQSDT").append(more);
    }
    void addJob(const QString& job, int quote) { open("TVKJOBS").append({{"CODE", job}, {"QUOTENO", quoteNo(quote)}}); }
    void addAttachment(int quote)
    {
        open("TVKATTS").append({{"ATTTYPE", "QUO"}, {"REFNO", quoteNo(quote)}, {"ATTNO", "1"}});
    }
    void addRate(const QString& currency, const QDate& start, const char* rate)
    {
        open("TVKRATES")
            .append({{"CURRENCY", currency}, {"STARTDT", start}, {"RATE", store::Decimal::fromString(QString(rate))}});
    }
    // "TYPE ITEMNO DESCRIP" of a quotation's items in key order.
    QStringList items(int quote) const
    {
        QStringList found;
        store::Table lines = open("TVKQSDT");
        // This index sorts by quotation, type and item number, so the order of the result does not
        // depend on the order in which the rows were added.
        lines.setOrder("TVKQSDT1");
        lines.forEach([&](const store::Row& row) {
            if (row.text("QUOTENO") == quoteNo(quote))
                found << row.text("ITEMTYPE") + " " + row.text("ITEMNO") + " " + row.text("DESCRIP");
            return true;
        });
        return found;
    }
    QStringList codes() const { return DocumentSet::codes("TVKQUOT"); }
};

}  // namespace quotationstest
