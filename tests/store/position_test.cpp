// Places in an order: rows before and after the current one, moving to a place, and the version
// that tells a reader the file has been written.

#include "fixture.h"

#include "store/table.h"
#include "store/transaction.h"

#include <QDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace store;
using storetest::failureNumber;
using storetest::StoreTest;

namespace {

// The record numbers along the table's order, walked.
std::vector<std::int64_t> walked(Table& table)
{
    std::vector<std::int64_t> recnos;
    table.forEach([&](const Row& row) {
        recnos.push_back(row.recno());
        return true;
    });
    return recnos;
}

class Position : public StoreTest {
protected:
    void SetUp() override
    {
        createTable(folder(), {QStringLiteral("RATES"),
                               {character("CODE", 4), character("NOTE", 6)},
                               {{"KEY", {"CODE"}, false}, {"NEWEST", {"CODE"}, true}}});
        table = std::make_unique<Table>(Table::open(folder(), "RATES"));
        // Equal keys (AB twice, and again after the mark) are ordered by record number.
        for (const char* code : {"Ab", "AB", "a", "AB", "B1", "AB", "C"})
            table->append({{"CODE", code}});
        table->go(7);
        table->remove();
    }

    std::vector<std::int64_t> order() { return walked(*table); }

    std::unique_ptr<Table> table;
};

TEST_F(Position, CountsAndMovesMatchTheWalkInEveryOrderWithAndWithoutAFilter)
{
    for (const char* tag : {"", "KEY", "NEWEST"}) {
        for (bool filtered : {false, true}) {
            SCOPED_TRACE(std::string(tag) + (filtered ? " filtered" : ""));
            table->setOrder(tag);
            table->setFilter(
                filtered ? std::function<bool(const Row&)>([](const Row& row) { return row.text("CODE") != "a   "; })
                         : std::function<bool(const Row&)>());
            EXPECT_EQ(table->hasFilter(), filtered);
            const std::vector<std::int64_t> recnos = order();
            const auto n = std::int64_t(recnos.size());
            ASSERT_EQ(n, filtered ? 5 : 6);
            for (std::int64_t i = 0; i < n; ++i) {
                table->go(recnos[i]);
                EXPECT_EQ(table->rowsBefore(), i);
                EXPECT_EQ(table->rowsAfter(), n - 1 - i);
                EXPECT_EQ(table->rowsBefore(2), std::min<std::int64_t>(i, 2));
                EXPECT_EQ(table->rowsAfter(1), std::min<std::int64_t>(n - 1 - i, 1));
                table->goPosition(i);
                EXPECT_EQ(table->recno(), recnos[i]);
                table->goPosition(-i - 1);
                EXPECT_EQ(table->recno(), recnos[n - 1 - i]);
            }
            table->goPosition(n);
            EXPECT_TRUE(table->eof());
            EXPECT_EQ(table->rowsBefore(), n);
            EXPECT_EQ(table->rowsAfter(), 0);
            table->goPosition(-n - 1);
            EXPECT_TRUE(table->eof());
        }
    }
}

// A table long enough for places counted every 256 rows, with runs of equal keys longer than
// that and marked rows among them.
class ManyPositions : public StoreTest {
protected:
    static constexpr int Rows = 3000;

    void SetUp() override
    {
        createTable(folder(), {QStringLiteral("RATES"),
                               {character("CODE", 4), character("NOTE", 6)},
                               {{"KEY", {"CODE"}, false}, {"NEWEST", {"CODE"}, true}}});
        table = std::make_unique<Table>(Table::open(folder(), "RATES"));
        Transaction transaction(*table);
        for (int i = 0; i < Rows; ++i) {
            // One code in three is "SAME"; the others spread out of record order.
            const QString code = i % 3 == 0 ? QStringLiteral("SAME") : QString::number(i * 7919 % 997);
            table->append({{"CODE", code}});
            if (i % 11 == 0)
                table->remove();
        }
        transaction.commit();
    }

    std::vector<std::int64_t> order() { return walked(*table); }

    // Another workstation's writes: rows added at the top of the key order and one marked.
    void elsewhere(const char* sql)
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(folder()).filePath("RATES.DBF").toUtf8().constData(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }

    std::unique_ptr<Table> table;
};

TEST_F(ManyPositions, PlacesMatchTheWalkInEveryOrderWithAndWithoutAFilterBeforeAndAfterWrites)
{
    const auto everyThird = [](const Row& row) { return row.recno() % 3 != 1; };
    // A filter; a key range longer than the places' spacing, and a short one.
    enum class Shown { All, Filtered, LongRange, ShortRange };
    for (const char* tag : {"", "KEY", "NEWEST"}) {
        for (Shown shown : {Shown::All, Shown::Filtered, Shown::LongRange, Shown::ShortRange}) {
            const bool ranged = shown == Shown::LongRange || shown == Shown::ShortRange;
            if (ranged && *tag == 0)
                continue;  // a range is of keys
            for (bool written : {false, true}) {
                SCOPED_TRACE(std::string(tag) + " shown " + std::to_string(int(shown)) + (written ? " written" : ""));
                table->setOrder(tag);
                table->setFilter(shown == Shown::Filtered ? std::function<bool(const Row&)>(everyThird)
                                                          : std::function<bool(const Row&)>());
                table->setKeyRange(shown == Shown::LongRange ? "SAME" : shown == Shown::ShortRange ? "5" : "");
                if (written) {
                    // After the places were counted: they are now out by up to three rows.
                    elsewhere("INSERT INTO \"RATES\" (\"CODE\") VALUES ('    '), ('SAME');"
                              "UPDATE \"RATES\" SET \"_DELETED\" = 0 WHERE \"_RECNO\" = 12");
                }
                const std::vector<std::int64_t> recnos = order();
                const auto n = std::int64_t(recnos.size());
                ASSERT_EQ(n, table->count());
                ASSERT_GT(n, shown == Shown::ShortRange ? 100 : 600);
                const ReadTogether together(*table);  // one read of the lock, not one per statement
                // Within a range both of its ends are places that may be out.
                const std::int64_t allowed = (ranged ? 2 : 1) * (Rows + 12) / 1024;
                // Rows near the ends, where counting starts from an end, and rows between; a
                // filter's rows are walked for each answer, so fewer of them.
                const int nearEnds = ranged ? 3 : 1;
                const bool filtered = shown == Shown::Filtered;
                for (std::int64_t i = 0; i < n; i += filtered ? 211 : i < 260 || n - i <= 260 ? nearEnds : 7) {
                    table->go(recnos[i]);
                    const Table::Place place = table->place();
                    EXPECT_LE(std::abs(place.before - i), place.drift) << i;
                    EXPECT_LE(place.drift, allowed);
                    if (i < 256 || n - i <= 256) {
                        EXPECT_EQ(place.drift, 0) << i;  // near either end it is counted
                    }
                    EXPECT_EQ(table->rowsBefore(), i);
                    EXPECT_EQ(table->rowsAfter(), n - 1 - i);
                    table->goPosition(i);
                    EXPECT_EQ(table->recno(), recnos[i]);
                    table->goPosition(-i - 1);
                    EXPECT_EQ(table->recno(), recnos[n - 1 - i]);
                }
                for (std::int64_t i = 0; i < n; i += 41) {
                    const std::int64_t drift = table->goNearPosition(i);
                    const auto at = std::find(recnos.begin(), recnos.end(), table->recno()) - recnos.begin();
                    EXPECT_LE(std::abs(at - i), drift) << i;
                }
            }
        }
    }
    table->setKeyRange({});
}

// A key range shows its rows to every move, seek and walk, in its own order only.
TEST_F(ManyPositions, AKeyRangeShowsOnlyItsKeysInItsOrder)
{
    table->setOrder("KEY");
    const std::int64_t all = table->count();
    table->setKeyRange("5");
    const QStringList codes = storetest::walk(*table, "CODE");
    ASSERT_FALSE(codes.isEmpty());
    for (const QString& code : codes)
        EXPECT_TRUE(code.startsWith(u'5')) << code.toStdString();
    EXPECT_EQ(table->count(), codes.size());
    EXPECT_FALSE(table->seek("SAME"));
    EXPECT_TRUE(table->eof());
    EXPECT_TRUE(table->seek("5"));
    table->bottom();
    EXPECT_EQ(table->text("CODE").trimmed(), codes.last());
    table->skip();
    EXPECT_TRUE(table->eof());
    table->setOrder("NEWEST");
    EXPECT_EQ(table->count(), all);
    table->setOrder("KEY");
    EXPECT_EQ(table->count(), codes.size());
    table->setKeyRange({});
    EXPECT_EQ(table->count(), all);
    table->setOrder({});
    EXPECT_EQ(failureNumber([&] { table->setKeyRange("5"); }), tarvik::errors::NoOrderSet);
}

TEST_F(ManyPositions, AWalkBackMeetsTheRowsOfTheOrderInTurn)
{
    for (const char* tag : {"", "KEY", "NEWEST"}) {
        for (bool filtered : {false, true}) {
            SCOPED_TRACE(std::string(tag) + (filtered ? " filtered" : ""));
            table->setOrder(tag);
            table->setFilter(
                filtered ? std::function<bool(const Row&)>([](const Row& row) { return row.text("CODE") != "SAME"; })
                         : std::function<bool(const Row&)>());
            const std::vector<std::int64_t> recnos = order();
            for (std::size_t from : {std::size_t(0), std::size_t(1), recnos.size() / 2, recnos.size() - 1}) {
                table->go(recnos[from]);
                std::vector<std::int64_t> back;
                table->scanBack([&](const Row& row) {
                    back.push_back(row.recno());
                    return true;
                });
                EXPECT_TRUE(std::equal(back.begin(), back.end(), recnos.rbegin() + std::ptrdiff_t(recnos.size() - from),
                                       recnos.rend()));
                EXPECT_EQ(back.size(), from);
                EXPECT_TRUE(table->bof());
            }
            // From end of file the walk starts at the last row; a walk stopped stands where it stopped.
            table->bottom();
            table->skip();
            int seen = 0;
            table->scanBack([&](const Row&) { return ++seen < 3; });
            EXPECT_EQ(table->recno(), recnos[recnos.size() - 3]);
        }
    }
}

TEST_F(Position, VersionMovesWithEveryWriteFromHereOrElsewhere)
{
    const std::uint64_t first = table->version();
    EXPECT_EQ(table->version(), first);  // reading changes nothing
    table->top();
    table->put("NOTE", "mine");
    const std::uint64_t second = table->version();
    EXPECT_NE(second, first);

    // Another workstation's connection to the same file.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(folder()).filePath("RATES.DBF").toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "UPDATE \"RATES\" SET \"NOTE\" = 'theirs'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_NE(table->version(), second);
}

}  // namespace
