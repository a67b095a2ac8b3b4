#pragma once
// A 1.19 data set in a temporary folder with the job register's work tables built as the main menu
// builds them, scripted services and the program-wide variables put back after each test. Rows
// are written through handles of the test's own, as another workstation would write them.

#include "common/globals.h"
#include "datasets/schema.h"
#include "datasets/worktables.h"
#include "jobs/jobs.h"
#include "store/decimal.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/printing.h"
#include "support/scripted_world.h"
#include "support/widgets.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace jobstest {

const QString Pictures = QDir::tempPath() + "/tarvik-jobs";

inline QString jobNo(int number) { return QString::number(number).rightJustified(8, u'0'); }
inline store::Decimal n(int value) { return store::Decimal(value); }

inline const QStringList DataTables = {
    "TVKATTS", "TVKCONT", "TVKCURR", "TVKCUST",  "TVKEMPL",  "TVKHOL",  "TVKJOBS", "TVKJSDT", "TVKPJ",   "TVKPM",
    "TVKPROD", "TVKQSDT", "TVKQUOT", "TVKRATES", "TVKROLES", "TVKSUPP", "TVKUSER", "TVKDDT",  "TVKDESP", "TVKASOW",
    "TVKASST", "TVKORDR", "TVKODT",  "TVKRCDT",  "TVKRCPT",  "TVKRETN", "TVKRTDT", "TVKINDT", "TVKINV"};

// Makes the data set's tables in `folder` (and its TEMP folder) and points m at it.
inline void makeJobsDataSet(const QString& folder)
{
    for (const QString& name : DataTables)
        store::createTable(folder, *datasets::layoutAt(name, "1.19"));
    QDir().mkpath(folder + "/TEMP");
}

inline void useDataSet(const QString& folder)
{
    m.DATALOCATION = QDir::toNativeSeparators(folder) + QDir::separator();
    m.TEMPDIR = QDir::toNativeSeparators(folder + "/TEMP") + QDir::separator();
}

class JobsTest : public testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        makeJobsDataSet(folder());
        useDataSet(folder());
        m.USERNAME = "TESTER  ";
        m.ACROBAT.clear();
        datasets::makeWorkTables(jobs::JOBLIST::workTables());
    }

    void TearDown() override
    {
        store::tables().closeAll();
        jobs::jobDocumentLists() = {};
        m = saved_;
    }

    QString folder() const { return dir_.path(); }
    store::Table open(const QString& name) const { return store::Table::open(folder(), name); }

    void addJob(int number, const QString& customer = "ABC", store::Values more = {})
    {
        more.insert("CODE", jobNo(number));
        more.insert("CUSTOMER", customer);
        if (!more.contains("DATERAISED"))
            more.insert("DATERAISED", QDate(2024, 1, number % 28 + 1));
        open("TVKJOBS").append(more);
    }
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
            if (row.text("JOBNO") == jobNo(job))
                found << row.text("ITEMTYPE") + " " + row.text("ITEMNO") + " " + row.text("DESCRIP");
            return true;
        });
        return found;
    }
    QStringList codes() const
    {
        QStringList found;
        store::Table rows = open("TVKJOBS");
        rows.setOrder("TVKJOBS1");
        rows.forEach([&](const store::Row& row) {
            found << row.text("CODE");
            return true;
        });
        return found;
    }
    QString lastMessage() const
    {
        if (world.messages.shown().empty())
            return {};
        const platform::Message& message = world.messages.shown().back();
        return message.title + ": " + message.text;
    }

    support::ScriptedWorld world;

private:
    QTemporaryDir dir_;
    ProgramVariables saved_ = m;
};

using support::cell;

// A cell's background.
inline QColor background(Grid* grid, int row, int column = 0)
{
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
