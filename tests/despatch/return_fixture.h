/*
 * Prepares a fresh document set for each return test and gives the tests short ways to fill and
 * read it. SetUp builds on the support fixture and then makes the return register's work tables,
 * so a test can construct the register at once. The add helpers append rows directly and do not
 * adjust related tables: a return line added here leaves the job line's RETURNED as it was, and a
 * test that needs both must set both. The readers open tables of their own, so they see what was
 * stored and not what a form holds.
 */
#pragma once
// The document set with the return register's work tables built as the main menu builds them;
// jobs, their lines, despatch and return notes added through handles of the test's own, as
// another workstation would write them.

#include "datasets/worktables.h"
#include "despatch/returns.h"
#include "store/decimal.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/documentset.h"
#include "support/widgets.h"

#include <QDir>

#include <gtest/gtest.h>

namespace returnstest {

using store::Decimal;
using support::documentNumber;

// Folder for the pictures the tests take of forms, below the system's temporary directory.
const QString Pictures = QDir::tempPath() + "/tarvik-returns";

inline Decimal n(int value) { return Decimal(value); }

class ReturnsTest : public support::DocumentSet {
public:
    void SetUp() override
    {
        support::DocumentSet::SetUp();
        datasets::makeWorkTables(despatch::RENTALRETURNS::workTables());
    }

    // The named arguments are put into more after the caller's values; more is taken by value, so
    // the caller's own set stays unchanged.
    void addJob(int job, const QString& customer = "ABC", store::Values more = {}) const
    {
        more.insert("CODE", documentNumber(job));
        more.insert("CUSTOMER", customer);
        append("TVKJOBS", more);
    }
    void addJobLine(int job, const QString& type, const QString& itemNo, int qty, int delivered, int returned = 0,
                    store::Values more = {}) const
    {
        more.insert("JOBNO", documentNumber(job));
        more.insert("ITEMTYPE", type);
        more.insert("ITEMNO", itemNo);
        more.insert("QTY", n(qty));
        more.insert("DELIVERED", n(delivered));
        more.insert("RETURNED", n(returned));
        // DESCRIP is filled in just when the caller gave none: type BRE and item 001 give
        // "BRE001".
        if (!more.contains("DESCRIP"))
            more.insert("DESCRIP", type + itemNo);
        append("TVKJSDT", more);
    }
    void addReturn(int number, int job, const QString& customer = "ABC", store::Values more = {}) const
    {
        more.insert("CODE", documentNumber(number));
        // Job 0 stands for a note without a job and is stored as an empty JOBNO, not as 00000000.
        more.insert("JOBNO", job ? documentNumber(job) : QString());
        more.insert("CUSTOMER", customer);
        append("TVKRETN", more);
    }
    void addReturnLine(int number, const QString& itemNo, int job, const QString& jobItem, int qty,
                       store::Values more = {}) const
    {
        more.insert("RETURNNO", documentNumber(number));
        if (!more.contains("ITEMTYPE"))
            more.insert("ITEMTYPE", "BRE");
        more.insert("ITEMNO", itemNo);
        more.insert("JOBNO", documentNumber(job));
        more.insert("JOBITEMNO", jobItem);
        more.insert("QTY", n(qty));
        append("TVKRTDT", more);
    }
    Decimal returned(int job, const QString& itemNo, const QString& type = "BRE") const
    {
        store::Table lines = open("TVKJSDT");
        lines.setOrder("TVKJSDT1");
        // The key is number, type and item joined without separators, such as 00000012BRE001.
        // EXPECT is used because gtest's ASSERT macros cannot return from a function that gives a
        // value.
        EXPECT_TRUE(lines.seek(documentNumber(job) + type + itemNo));
        return lines.number("RETURNED");
    }
    // "ITEMNO JOBITEMNO QTY" of a note's lines in key order.
    QStringList lines(int number) const
    {
        QStringList found;
        store::Table rows = open("TVKRTDT");
        rows.setOrder("TVKRTDT1");
        // Goes through the whole table and picks out the note's lines; returning true carries the
        // walk on past rows of other notes.
        rows.forEach([&](const store::Row& row) {
            if (row.text("RETURNNO") == documentNumber(number))
                found << row.text("ITEMNO") + " " + row.text("JOBITEMNO") + " " + row.number("QTY").toString(0);
            return true;
        });
        return found;
    }
    QStringList notes() const { return codes("TVKRETN"); }
};

// What a grid shows in one column, top to bottom.
inline QStringList column(const QAbstractItemView* grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        texts << support::cell(grid, row, column);
    return texts;
}

}  // namespace returnstest
