/*
 * Checks how a date selects a value: first the plain interval test BETWEENDATES, then the owner,
 * location and flags of an asset from TVKASOW and the exchange rate from TVKRATES. The two tables
 * follow different rules. For an asset the last period started by the date decides, whatever its
 * end date, while a rate applies only up to the end of its period. An empty date selects the
 * latest period in both. The last two tests check where callers stand in their tables after such
 * look-ups.
 */
#include "common/periods.h"

#include "tables.h"

#include "printing.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using lookuptest::OpenTables;
using lookuptest::padded;
using lookuptest::Place;
using lookuptest::placeOf;
using store::Decimal;

// A default-constructed QDate is null. Here it serves as an open bound, as a period without a
// start or end, and as a question asked without a date.
const QDate Empty;

struct BetweenCase {
    const char* name;
    QDate date, from, to;
    bool expected;
};

// Both bounds belong to the period, and an empty bound leaves its side open. An empty date is
// accepted before the bounds matter, even when they are the wrong way round.
TEST(Betweendates, BoundsInsideEmptyBoundsOpen)
{
    const QDate d1(2024, 3, 1), d2(2024, 3, 15), d3(2024, 3, 31);
    // With from d3 and to d1 no real date can pass: d2 fails the lower bound, and d3 meets the
    // lower bound but lies after the upper one.
    const std::vector<BetweenCase> cases = {
        {"inside", d2, d1, d3, true},
        {"on the from date", d1, d1, d3, true},
        {"on the to date", d3, d1, d3, true},
        {"before", d1, d2, d3, false},
        {"after", d3, d1, d2, false},
        {"both bounds empty", d2, Empty, Empty, true},
        {"no from date", d1, Empty, d2, true},
        {"no from date, after the end", d3, Empty, d2, false},
        {"no to date", d3, d2, Empty, true},
        {"no to date, before the start", d1, d2, Empty, false},
        {"from after to: false for a date", d2, d3, d1, false},
        {"from after to, on one bound", d3, d3, d1, false},
        {"empty date lies in every period", Empty, d3, d1, true},
        {"empty date, closed period", Empty, d1, d2, true},
    };
    for (const BetweenCase& c : cases)
        EXPECT_EQ(BETWEENDATES(c.date, c.from, c.to), c.expected) << c.name;
}

class Periods : public testing::Test {
protected:
    void SetUp() override
    {
        // Builds one ownership row. Both flags are off unless given, so a case that expects true
        // can only get it from a row that sets it.
        const auto period = [](const char* asset, const char* owner, QDate start, QDate end, const char* location,
                               bool ready = false, bool reserved = false) {
            return store::Values{{"ASSETNO", asset},     {"OWNER", owner}, {"STARTDT", start},    {"ENDDT", end},
                                 {"LOCATION", location}, {"RTG", ready},   {"RESERVED", reserved}};
        };
        // Rows are not stored in start order. For asset 1 the older period A is the second record,
        // so taking the last stored row that has started would give A where B is expected.
        store::Table& ownership = tables.open(
            "TVKASOW", {
                           // Asset 1: owner B for the second half of 2021 over an open-ended period of A.
                           period("00000001", "B", {2021, 6, 1}, {2021, 12, 31}, "Dubai", false, true),
                           period("00000001", "A", {2020, 1, 1}, Empty, "Aberdeen", true, false),
                           // Asset 2: two periods with one start date; the later added decides.
                           period("00000002", "C", {2022, 1, 1}, Empty, "Yard"),
                           period("00000002", "D", {2022, 1, 1}, Empty, "Workshop"),
                           // Asset 3: without a start date up to the end of 2023, March 2023 dated, and 2025.
                           period("00000003", "F", {2023, 3, 1}, {2023, 3, 31}, "Site F"),
                           period("00000003", "E", Empty, {2023, 12, 31}, "Site E"),
                           period("00000003", "G", {2025, 1, 1}, {2025, 12, 31}, "Site G"),
                       });
        // Asset 4's only period has been deleted.
        ownership.append(period("00000004", "H", {2020, 1, 1}, Empty, "Gone", true, true));
        // Deletes the row just appended. It has both flags set, so reading it by mistake would
        // show up as true in the flag cases.
        ownership.remove();

        // The later USD period is stored first and has no end date. 1300 units with 3 decimals is
        // a rate of 1.300.
        tables.open("TVKRATES",
                    {
                        {{"CURRENCY", "USD"}, {"STARTDT", QDate(2024, 7, 1)}, {"RATE", Decimal::fromUnits(1300, 3)}},
                        {{"CURRENCY", "USD"},
                         {"STARTDT", QDate(2024, 1, 1)},
                         {"ENDDT", QDate(2024, 6, 30)},
                         {"RATE", Decimal::fromUnits(1250, 3)}},
                        {{"CURRENCY", "EUR"},
                         {"STARTDT", QDate(2024, 1, 1)},
                         {"ENDDT", QDate(2024, 1, 31)},
                         {"RATE", Decimal::fromUnits(1170, 3)}},
                    });
    }

    OpenTables tables;
};

struct OwnerCase {
    const char* name;
    QString asset;
    QDate date;
    // Without a matching period this is an empty string, not eight blanks; an owner that is found
    // comes padded to 8.
    QString expected;
};

// An asset's state comes from the start dates alone: stored end dates (stale or not) are not read.
TEST_F(Periods, OwnerFromTheLastPeriodStartedByTheDate)
{
    // For asset 3 the start order is E without a date, F from March 2023, G from 2025. On 1
    // January 2024 F and E have started and G has not, so F is the answer although its stored end
    // is 31 March 2023. Asset 2 has two equal starts, and D wins as the later record.
    const std::vector<OwnerCase> cases = {
        {"first day of the later period", "00000001", {2021, 6, 1}, padded("B", 8)},
        {"inside the later period", "00000001", {2021, 7, 1}, padded("B", 8)},
        {"on its stored end date", "00000001", {2021, 12, 31}, padded("B", 8)},
        {"past a stale stored end date: still the latest period", "00000001", {2022, 1, 1}, padded("B", 8)},
        {"day before it", "00000001", {2021, 5, 31}, padded("A", 8)},
        {"first day of the first period", "00000001", {2020, 1, 1}, padded("A", 8)},
        {"before every period: no owner", "00000001", {2019, 12, 31}, ""},
        {"same start date: the one added later", "00000002", {2023, 5, 5}, padded("D", 8)},
        {"no start date: every day before the next start", "00000003", {1990, 1, 1}, padded("E", 8)},
        {"a dated period takes over from its start", "00000003", {2023, 3, 15}, padded("F", 8)},
        {"a period moved elsewhere leaves no gap (stale end date)", "00000003", {2024, 1, 1}, padded("F", 8)},
        {"the latest period from its start", "00000003", {2025, 1, 1}, padded("G", 8)},
        {"the latest period past its stored end date", "00000003", {2026, 6, 1}, padded("G", 8)},
        {"empty date: the last period in start order", "00000003", Empty, padded("G", 8)},
        {"empty date, asset 1", "00000001", Empty, padded("B", 8)},
        {"deleted period is invisible", "00000004", {2021, 1, 1}, ""},
        {"asset without periods", "00000005", {2021, 1, 1}, ""},
    };
    for (const OwnerCase& c : cases)
        EXPECT_EQ(GETASSETOWNER(c.asset, c.date), c.expected) << c.name;
}

// The three getters must choose the same period as GETASSETOWNER, or an asset could show one
// period's location with another's flags. With no period the location is empty and both flags are
// false.
TEST_F(Periods, LocationAndFlagsFollowThePeriod)
{
    struct Case {
        const char* name;
        QString asset;
        QDate date;
        QString location;
        bool ready, reserved;
    };
    const std::vector<Case> cases = {
        {"the later period", "00000001", {2021, 8, 1}, padded("Dubai", 30), false, true},
        {"the first period", "00000001", {2021, 1, 1}, padded("Aberdeen", 30), true, false},
        {"past the later period's stored end", "00000001", {2022, 8, 1}, padded("Dubai", 30), false, true},
        // Without a period on the date an asset is never offered as ready to go.
        {"before every period", "00000001", {2019, 8, 1}, "", false, false},
        {"deleted period", "00000004", {2021, 8, 1}, "", false, false},
        {"no start date", "00000003", {2000, 1, 1}, padded("Site E", 30), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GETASSETLOCATION(c.asset, c.date), c.location) << c.name;
        EXPECT_EQ(GETASSETRTG(c.asset, c.date), c.ready) << c.name;
        EXPECT_EQ(GETASSETRESERVED(c.asset, c.date), c.reserved) << c.name;
    }
}

struct RateCase {
    const char* name;
    QString currency;
    QDate date;
    Decimal expected;
};

// Here the end date does count. EUR ends on 31 January 2024, so 1 February gives 1, the value for
// no rate, which leaves an amount unchanged when multiplied. An empty date skips that check and
// still gives the closed period's 1.170.
TEST_F(Periods, RateOnTheDate)
{
    const std::vector<RateCase> cases = {
        {"first period", "USD", {2024, 3, 1}, Decimal::fromUnits(1250, 3)},
        {"its last day", "USD", {2024, 6, 30}, Decimal::fromUnits(1250, 3)},
        {"first day of the open period", "USD", {2024, 7, 1}, Decimal::fromUnits(1300, 3)},
        {"before every period: 1", "USD", {2023, 12, 31}, Decimal(1)},
        {"after a closed period: 1", "EUR", {2024, 2, 1}, Decimal(1)},
        {"currency without rates: 1", "CHF", {2024, 3, 1}, Decimal(1)},
        {"empty date: the latest period's rate", "USD", Empty, Decimal::fromUnits(1300, 3)},
        {"empty date, closed period", "EUR", Empty, Decimal::fromUnits(1170, 3)},
    };
    for (const RateCase& c : cases)
        EXPECT_EQ(GETCURRRATE(c.currency, c.date), c.expected) << c.name;
}

// Two places are at stake: that in the asset table, which drives the loop, and that in the
// ownership table, which the getters search.
TEST_F(Periods, CallerWalkingTheAssetsKeepsItsPlace)
{
    store::Table& assets = tables.open("TVKASST", {
                                                      {{"CODE", "00000003"}, {"PRODUCTNO", "PUMP"}},
                                                      {{"CODE", "00000001"}, {"PRODUCTNO", "PUMP"}},
                                                      {{"CODE", "00000002"}, {"PRODUCTNO", "PUMP"}},
                                                  });
    store::Table& ownership = store::tables().get("TVKASOW");
    ownership.setOrder({});
    // Puts the caller on a row none of the looked-up assets 1 and 3 owns, so a place left behind
    // by their search would be noticed.
    ownership.go(3);
    // Code order, 1, 2, 3, which differs from the stored order 3, 1, 2 and is the order of the
    // owners expected below.
    assets.setOrder("TVKASST1");

    QStringList owners;
    for (assets.top(); !assets.eof(); assets.skip()) {
        const Place before = placeOf(assets);
        owners << GETASSETOWNER(assets.text("CODE"), {2021, 8, 1}).trimmed();
        GETASSETLOCATION(assets.text("CODE"), {2021, 8, 1});
        GETASSETRTG(assets.text("CODE"), {2021, 8, 1});
        ASSERT_EQ(placeOf(assets), before);
    }
    // On 1 August 2021 asset 1 belongs to B, asset 2 has no period until 2022, and asset 3 is
    // still in E's undated period.
    EXPECT_EQ(owners, (QStringList{"B", "", "E"}));
    EXPECT_EQ(placeOf(ownership), (Place{"", 3}));
}

// The rate look-up walks through all periods of a currency, and a caller who began at end of file
// is left where that walk stopped, not on the period that supplied the rate.
TEST_F(Periods, CallerAtEndOfFileEndsWhereTheWalkStopped)
{
    struct Case {
        const char* name;
        QString currency;
        std::int64_t expectedRecord;
    };
    // By currency and start date the records run 3 (EUR), 2 and 1 (USD). The EUR walk leaves its
    // last period and stops on record 2. The USD walk passes record 1, although that starts after
    // the date asked for, and ends at end of file, which is 4 for three rows.
    const std::vector<Case> cases = {
        {"walk stops on the next currency's first period", "EUR", 2},
        {"walk of the last currency runs to the end of file", "USD", 4},
        {"currency not found: still at end of file", "CHF", 4},
    };
    store::Table& rates = store::tables().get("TVKRATES");
    for (const Case& c : cases) {
        rates.setOrder({});
        rates.bottom();
        // bottom stands on the last row, and one skip more reaches end of file. This is repeated
        // for each case because the previous look-up may have left the table on a row.
        rates.skip();
        GETCURRRATE(c.currency, {2024, 1, 15});
        EXPECT_EQ(placeOf(rates), (Place{"", c.expectedRecord})) << c.name;
    }
}

}  // namespace
