/*
 * Runs the date helpers against tables of named cases; the name is printed when a row fails. The
 * helpers that work on dates alone get their date, and for year ends also today, as arguments, so
 * their results do not hang on the machine's clock. The double-click tests drive a scripted clock
 * instead, and the day-off test gives each case a table in a temporary folder of its own.
 */
#include "common/dates.h"

#include "common/globals.h"
#include "store/registry.h"
#include "support/scripted_world.h"

#include <QTemporaryDir>

#include "printing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FirstDayCase {
    const char* name;
    QDate date;
    QDate expected;
};

TEST(FirstDay, GivesDayOneOfTheMonth)
{
    const std::vector<FirstDayCase> cases = {
        {"31 January", {2024, 1, 31}, {2024, 1, 1}},
        {"29 February of a leap year", {2024, 2, 29}, {2024, 2, 1}},
        {"first day itself", {2024, 3, 1}, {2024, 3, 1}},
        {"end of the year", {2023, 12, 31}, {2023, 12, 1}},
        {"empty date", QDate(), QDate()},
    };
    for (const FirstDayCase& c : cases)
        EXPECT_EQ(FIRST_DAY(c.date), c.expected) << c.name;
}

struct YearEndCase {
    const char* name;
    QString month;
    QDate today;
    QDate expected;
};

// The month counts as past only once today lies in a later month: for "09", 1 October 2024 gives
// 30 September 2024, but 30 September 2024 itself still gives 2023. The day is 30 even in a month
// of 31 days, and the last day of February where there is no 30th.
TEST(YearEnd, DayThirtyOfTheMonthJustPast)
{
    const std::vector<YearEndCase> cases = {
        {"September, today in October", "09", {2024, 10, 1}, {2024, 9, 30}},
        {"September, today in September: last year's", "09", {2024, 9, 30}, {2023, 9, 30}},
        {"September, today in March", "09", {2024, 3, 31}, {2023, 9, 30}},
        {"February of a leap year has no 30th", "02", {2024, 3, 1}, {2024, 2, 29}},
        {"February of a common year", "02", {2023, 3, 1}, {2023, 2, 28}},
        {"December is always last year's", "12", {2024, 12, 31}, {2023, 12, 30}},
        {"single digit", "6", {2024, 7, 1}, {2024, 6, 30}},
        {"not a month", "13", {2024, 7, 1}, QDate()},
        {"not a number", "SV", {2024, 7, 1}, QDate()},
    };
    for (const YearEndCase& c : cases)
        EXPECT_EQ(YEAREND_DATE(c.month, c.today), c.expected) << c.name;
}

struct LongDateCase {
    const char* name;
    QDate date;
    QString emptyText;
    QString expected;
};

// Seventeen is the length of "30 September 2024": 2 + 1 + 9 + 1 + 4. Shorter results are filled
// with spaces on the right, and a longer text for an empty date is cut there, even just after a
// space.
TEST(Dtol, SeventeenCharacters)
{
    const std::vector<LongDateCase> cases = {
        {"empty date, no text", QDate(), "", QString(17, u' ')},
        {"empty date, four letters", QDate(), "None", "None" + QString(13, u' ')},
        {"empty date, long text cut", QDate(), "No date has been given", "No date has been "},
        {"single-digit day gets its zero", {2024, 3, 5}, "", "05 March 2024    "},
        {"1 December 2025", {2025, 12, 1}, "", "01 December 2025 "},
        {"longest date fills the width", {2024, 9, 30}, "", "30 September 2024"},
        {"text ignored for a date", {2024, 1, 10}, "None", "10 January 2024  "},
    };
    for (const LongDateCase& c : cases)
        EXPECT_EQ(DTOL(c.date, c.emptyText), c.expected) << c.name;
}

struct ClickStep {
    const char* name;
    qint64 afterMs;  // since the previous call
    bool doubleClick;
};

TEST(Dblclick, HalfSecondSinceThePreviousCall)
{
    support::ScriptedWorld world;
    // LASTCLICKT counts tenths of a second, the clock milliseconds, hence the division by 100.
    // Setting it to the present makes the first step measure exactly its own 10 seconds.
    m.LASTCLICKT = static_cast<int>(world.clock.monotonic / 100);
    // The steps share one clock and one LASTCLICKT, so their order matters. 590 ms count as 5
    // tenths, which is already the limit and no longer a double click.
    const std::vector<ClickStep> steps = {
        {"first after a pause", 10'000, false},
        {"0.4 s later", 400, true},
        {"0.3 s after that: each call restarts", 300, true},
        {"exactly 0.5 s later", 500, false},
        {"0.1 s later", 100, true},
        {"0.59 s later counts whole tenths only", 590, false},
        {"no time at all", 0, true},
    };
    for (const ClickStep& step : steps) {
        world.clock.advance(step.afterMs);
        EXPECT_EQ(DBLCLICK(), step.doubleClick) << step.name;
    }
}

TEST(Dblclick, MidnightBetweenTheClicks)
{
    support::ScriptedWorld world;
    world.clock.time = QTime(23, 59, 59, 900);
    // The answer of this call does not matter; it only sets the moment the second call is measured
    // from.
    DBLCLICK();
    world.clock.time = QTime(0, 0, 0, 200);
    world.clock.advance(300);
    EXPECT_TRUE(DBLCLICK());
}

struct ToggleCase {
    const char* name;
    std::vector<QDate> rows;
    QDate day;
    std::vector<QDate> expectedRows;  // in record order
    // Counted from 1, as record numbers are, so the matching entry of expectedRows is one lower.
    qint64 expectedRecord;
};

TEST(Toggle, AddsOrRemovesTheDayOff)
{
    const QDate first(2024, 3, 1), fifth(2024, 3, 5), tenth(2024, 3, 10);
    const std::vector<ToggleCase> cases = {
        {"new day fills the blank row", {first, QDate(), fifth}, tenth, {first, tenth, fifth}, 2},
        {"day off again is blanked in place", {first, tenth, fifth}, tenth, {first, QDate(), fifth}, 2},
        {"no blank row: one is added", {fifth, first}, tenth, {fifth, first, tenth}, 3},
        {"empty table", {}, tenth, {tenth}, 1},
    };
    const store::Layout layout{"TVKHOL", {store::date("HDATE")}, {store::Tag{"TVKHOL", {"HDATE"}}}};
    for (const ToggleCase& c : cases) {
        QTemporaryDir folder;
        store::createTable(folder.path(), layout);
        store::Table& days = store::tables().open(folder.path(), "TVKHOL");
        for (const QDate& row : c.rows)
            days.append({{"HDATE", row}});
        // Starts without an order and on the first row, so the checks below show that TOGGLE
        // itself chose the order and moved to the changed row.
        days.setOrder({});
        days.top();

        EXPECT_TRUE(TOGGLE(c.day)) << c.name;

        EXPECT_EQ(days.order(), "TVKHOL") << c.name;
        EXPECT_EQ(days.recno(), c.expectedRecord) << c.name;
        EXPECT_EQ(days.date("HDATE"), c.expectedRows.at(c.expectedRecord - 1)) << c.name;
        std::vector<QDate> rows;
        // Back to record order for the comparison. This comes after the checks of order and record
        // number, because the walk changes both.
        days.setOrder({});
        days.forEach([&](const store::Row& row) {
            rows.push_back(row.date("HDATE"));
            return true;
        });
        EXPECT_EQ(rows, c.expectedRows) << c.name;
        // Closed before the next case opens the same name from another folder, and before this
        // case's folder is deleted.
        store::tables().close("TVKHOL");
    }
}

}  // namespace
