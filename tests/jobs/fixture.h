/*
 * Gives the job tests a document set with the register's work tables built, and short ways to put
 * jobs, lines and documents into the stored tables. Tests derive from JobsTest, add their rows,
 * then build a form or the register and read the results back through handles opened afresh. The
 * free functions after the class read a grid's colours and texts as the user would see them.
 */
#pragma once
// The document set with the job register's work tables built as the main menu builds them; jobs,
// their lines and documents added through handles of the test's own.

#include "common/globals.h"
#include "datasets/schema.h"
#include "datasets/worktables.h"
#include "jobs/jobs.h"
#include "store/decimal.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/documentset.h"
#include "support/printing.h"
#include "support/widgets.h"

#include <QDir>

#include <gtest/gtest.h>

namespace jobstest {

const QString Pictures = QDir::tempPath() + "/tarvik-jobs";

inline QString jobNo(int number) { return support::documentNumber(number); }
inline store::Decimal n(int value) { return store::Decimal(value); }

class JobsTest : public support::DocumentSet {
public:
    void SetUp() override
    {
        support::DocumentSet::SetUp();
        // The base set-up comes first, since the work tables are made within the document set it
        // prepares.
        datasets::makeWorkTables(jobs::JOBLIST::workTables());
    }

    void TearDown() override
    {
        // These lists are not a member of the fixture, so they are emptied here, or entries from
        // one test could reach the next.
        jobs::jobDocumentLists() = {};
        support::DocumentSet::TearDown();
    }

    void addJob(int number, const QString& customer = "ABC", store::Values more = {})
    {
        more.insert("CODE", jobNo(number));
        more.insert("CUSTOMER", customer);
        // A date is made up only if the caller gave none. The remainder keeps the day between 1
        // and 28, valid in January: job 1 gets the 2nd, job 28 the 1st.
        if (!more.contains("DATERAISED"))
            more.insert("DATERAISED", QDate(2024, 1, number % 28 + 1));
        open("TVKJOBS").append(more);
    }
    // DELIVERED has its own argument and is written each time; RETURNED, INVOICED and other fields
    // go in through more.
    void addLine(int job, const QString& type, const QString& itemNo, int qty = 1, int delivered = 0,
                 store::Values more = {})
    {
        more.insert("JOBNO", jobNo(job));
        more.insert("ITEMTYPE", type);
        more.insert("ITEMNO", itemNo);
        more.insert("QTY", n(qty));
        more.insert("DELIVERED", n(delivered));
        if (!more.contains("DESCRIP"))
            more.insert("DESCRIP", type + itemNo);
        open("TVKJSDT").append(more);
    }
    // A header of one of the job's documents: TVKORDR, TVKDESP, TVKRETN or TVKINV.
    void addDocument(const QString& table, const QString& code, int job, store::Values more = {})
    {
        more.insert("CODE", code);
        more.insert("JOBNO", jobNo(job));
        open(table).append(more);
    }
    // "TYPE ITEMNO DESCRIP" of a job's lines in key order.
    QStringList lines(int job) const
    {
        QStringList found;
        store::Table rows = open("TVKJSDT");
        rows.setOrder("TVKJSDT1");
        rows.forEach([&](const store::Row& row) {
            // Lines of other jobs are passed over and the walk goes on, so a job without lines
            // gives an empty list.
            if (row.text("JOBNO") == jobNo(job))
                found << row.text("ITEMTYPE") + " " + row.text("ITEMNO") + " " + row.text("DESCRIP");
            return true;
        });
        return found;
    }
    QStringList codes() const { return DocumentSet::codes("TVKJOBS"); }
};

using support::cell;

// A cell's background.
inline QColor background(Grid* grid, int row, int column = 0)
{
    // Asks the model rather than the painted widget, so the grid need not be shown.
    return grid->gridModel()->data(grid->gridModel()->index(row, column), Qt::BackgroundRole).value<QColor>();
}
inline QStringList column(Grid* grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid->gridModel()->rowCount(); ++row)
        texts << cell(grid, row, column);
    return texts;
}

}  // namespace jobstest
