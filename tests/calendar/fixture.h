#pragma once
// A data set holding only the days-off table, with scripted services (today is 2024-03-31 unless a
// test says otherwise), the program-wide variables of a fresh start and the data set open.

#include "common/globals.h"
#include "datasets/schema.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/printing.h"
#include "support/scripted_world.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Failed comparisons show texts and dates as they read, not as bytes.
inline void PrintTo(const QDate& date, std::ostream* out)
{
    *out << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("(empty date)"));
}

namespace calendartest {

class DaysOffTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        store::createTable(folder(), *datasets::layoutAt("TVKHOL", "1.19"));
        m.DATALOCATION = QDir::toNativeSeparators(folder()) + QDir::separator();
        m.INHIBITDAYS = "SAT,SUN,";
        m.INHIBITHOLS = true;
        m.CALENDARLCK = false;
        // Long enough ago that the first click is never taken for a second one.
        m.LASTCLICKT = static_cast<int>(world.clock.monotonic / 100) - 100;
    }

    void TearDown() override
    {
        store::tables().closeAll();
        m = saved_;
    }

    QString folder() const { return dir_.path(); }

    // Rows as the table holds them, in record order; the empty date is a free row.
    void addRows(const std::vector<QDate>& rows)
    {
        store::Table days = store::Table::open(folder(), "TVKHOL");
        for (const QDate& row : rows)
            days.append({{"HDATE", row}});
    }
    void clearRows()
    {
        store::Table days = store::Table::open(folder(), "TVKHOL");
        for (days.top(); !days.eof(); days.skip())
            days.remove();
    }
    std::vector<QDate> rows() const
    {
        std::vector<QDate> found;
        store::Table days = store::Table::open(folder(), "TVKHOL");
        days.forEach([&](const store::Row& row) {
            found.push_back(row.date("HDATE"));
            return true;
        });
        return found;
    }

    support::ScriptedWorld world;

private:
    ProgramVariables saved_ = m;
    QTemporaryDir dir_;
};

}  // namespace calendartest
