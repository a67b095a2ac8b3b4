// Transactions on one table's file: all or nothing.

#include "fixture.h"

#include "store/table.h"
#include "store/transaction.h"

using namespace store;
using storetest::StoreTest;
using storetest::walk;

namespace {

class Transactions : public StoreTest {
protected:
    void SetUp() override
    {
        createTable(folder(), {"LINES", {character("CODE", 3)}, {{"LINES1", {"CODE"}, false}}});
        table = std::make_unique<Table>(Table::open(folder(), "LINES"));
        table->append({{"CODE", "A"}});
    }
    std::unique_ptr<Table> table;
};

TEST_F(Transactions, NotCommittedLeavesNothing)
{
    {
        Transaction transaction(*table);
        table->append({{"CODE", "B"}});
        table->top();
        table->put("CODE", "Z");
        table->remove();
    }
    // A second opening of the file (its own cursor) sees the file as it was.
    Table other = Table::open(folder(), "LINES");
    EXPECT_EQ(other.recordCount(), 1);
    EXPECT_EQ(walk(other, "CODE"), QStringList({"A"}));
}

TEST_F(Transactions, CommittedKeepsEveryRow)
{
    Transaction transaction(*table);
    for (const char* code : {"B", "C", "D"})
        table->append({{"CODE", code}});
    transaction.commit();
    EXPECT_EQ(Table::open(folder(), "LINES").recordCount(), 4);
}

TEST_F(Transactions, AnInnerTransactionIsPartOfTheOuter)
{
    Transaction outer(*table);
    table->append({{"CODE", "B"}});
    {
        Transaction inner(*table);
        table->append({{"CODE", "C"}});
    }  // only the inner part goes
    {
        Transaction inner(*table);
        table->append({{"CODE", "D"}});
        inner.commit();
    }
    outer.commit();
    table->setOrder("LINES1");
    EXPECT_EQ(walk(*table, "CODE"), QStringList({"A", "B", "D"}));
}

}  // namespace
