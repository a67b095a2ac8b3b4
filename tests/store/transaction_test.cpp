// Transactions on one table's file: all or nothing.

#include "fixture.h"

#include "store/table.h"
#include "store/transaction.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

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

// Another workstation writing a row to a file, without waiting: refused while a reader holds
// the file's lock.
bool writesAtOnce(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const QByteArray table = QFileInfo(path).completeBaseName().toUtf8();
    const int rc = sqlite3_exec(db, "INSERT INTO \"" + table + "\" (\"CODE\") VALUES ('W')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

TEST_F(Transactions, ReadsTogetherHoldEachFileReadUntilTheyEndAndAWriteIsNeverHeldBack)
{
    createTable(folder(), {"OTHER", {character("CODE", 3)}, {}});
    Table other = Table::open(folder(), "OTHER");
    const QString lines = QDir(folder()).filePath("LINES.DBF");
    const QString others = QDir(folder()).filePath("OTHER.DBF");
    {
        const ReadTogether together;
        EXPECT_TRUE(writesAtOnce(lines));  // nothing read yet, nothing held
        table->top();
        other.top();
        EXPECT_FALSE(writesAtOnce(lines));
        EXPECT_FALSE(writesAtOnce(others));
        // Written here, committed at once: nothing is held for the other workstation.
        table->append({{"CODE", "B"}});
        EXPECT_TRUE(writesAtOnce(lines));
        table->top();
        {
            Transaction transaction(*table);
            table->append({{"CODE", "C"}});
            transaction.commit();
        }
        EXPECT_TRUE(writesAtOnce(lines));
        table->top();  // read again, and held again
        EXPECT_FALSE(writesAtOnce(lines));
    }
    EXPECT_TRUE(writesAtOnce(lines));
    EXPECT_TRUE(writesAtOnce(others));
    EXPECT_EQ(table->count(), 7);
}

}  // namespace
