// Places in an order: rows before and after the current one, moving to a place, and the version
// that tells a reader the file has been written.

#include "fixture.h"

#include "store/table.h"

#include <QDir>

#include <sqlite3.h>

#include <vector>

using namespace store;
using storetest::StoreTest;

namespace {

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

    // The record numbers along the order, walked.
    std::vector<std::int64_t> order()
    {
        std::vector<std::int64_t> recnos;
        table->forEach([&](const Row& row) {
            recnos.push_back(row.recno());
            return true;
        });
        return recnos;
    }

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
