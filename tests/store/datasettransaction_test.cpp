// One transaction over several table files of a data set and its container.

#include "fixture.h"

#include "store/database.h"
#include "store/datasettransaction.h"
#include "store/failure.h"
#include "store/table.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

using namespace store;
using storetest::failureNumber;
using storetest::StoreTest;
using storetest::walk;

namespace {

// CODE and NOMINAL pad to eight and two characters. change() rebuilds this table: NOMINAL gives
// way to SALENOM, and TVKCUST1 comes back with its last flag true instead of false.
const Layout customers{"TVKCUST", {character("CODE", 8), character("NOMINAL", 2)}, {{"TVKCUST1", {"CODE"}, false}}};
const Layout parameters{"TVKPM", {character("CODE", 2), character("DESCRIP", 30)}, {{"TVKPM", {"CODE"}, false}}};
const Layout orders{"TVKORDR", {character("CODE", 8)}, {{"TVKORDR1", {"CODE"}, false}}};

// Each test starts from a data set of two tables, a live and a marked row in TVKCUST and version
// 1.11 in TVKPM, held exclusively through db. TVKORDR is left out on purpose, so that a
// transaction can name a table that does not exist yet.
class DataSetTransactions : public StoreTest {
protected:
    void SetUp() override
    {
        Database created = Database::create(folder());
        created.addTable(customers);
        created.addTable(parameters);
        {
            Table cust = Table::open(folder(), "TVKCUST");
            cust.append({{"CODE", "ACME"}, {"NOMINAL", "40"}});
            cust.append({{"CODE", "GONE"}});
            // An append leaves the table on the new row, so this marks GONE. recordCount() still
            // counts it, while a walk passes it over.
            cust.remove();
            Table pm = Table::open(folder(), "TVKPM");
            pm.append({{"CODE", "-1"}, {"DESCRIP", "1.11"}});
        }
        // A transaction needs the exclusive opening: one made on a shared Database is refused with
        // ExclusiveRequired.
        db = std::make_unique<Database>(Database::open(folder(), Access::Exclusive));
    }

    // One step of an upgrade: a field added and filled, one removed, a tag replaced, a table made
    // and the version row moved on.
    void change(DataSetTransaction& transaction)
    {
        Table cust = transaction.open("TVKCUST");
        // SALENOM has to be added and filled before NOMINAL is removed, because the fill reads
        // NOMINAL from the row the walk stands on. The marked row is not visited, so its SALENOM
        // stays blank.
        cust.addField(character("SALENOM", 2));
        cust.forEach([&](const Row& row) {
            cust.put("SALENOM", row.text("NOMINAL"));
            return true;
        });
        cust.removeField("NOMINAL");
        cust.addTag({"TVKCUST1", {"CODE"}, true});
        // The name TVKORDR was already given to the transaction when it was made, which lets the
        // new table be opened through it on the next line.
        transaction.createTable(orders);
        Table made = transaction.open("TVKORDR");
        made.append({{"CODE", "00000001"}});
        Table pm = transaction.open("TVKPM");
        pm.setOrder("TVKPM");
        // put() writes to the current row and writes nothing at end of file, so a seek that missed
        // would leave the version at 1.11 without any failure.
        pm.seek("-1");
        pm.put("DESCRIP", "1.12");
    }

    // Opens TVKPM by folder, apart from db and the transaction, so it shows what an ordinary
    // reader finds. A newly opened table stands on its first row, here the sole one, and the text
    // is trimmed because DESCRIP is padded to 30 characters.
    QString version() const
    {
        Table pm = Table::open(folder(), "TVKPM");
        return pm.text("DESCRIP").trimmed();
    }

    std::unique_ptr<Database> db;
};

TEST_F(DataSetTransactions, CommitChangesEveryFileAndTheContainerTogether)
{
    {
        DataSetTransaction transaction(*db, {"TVKCUST", "TVKORDR", "TVKPM"});
        change(transaction);
        // Inside, the transaction sees its own changes.
        EXPECT_EQ(transaction.layout("TVKCUST")->fields, QList<Field>({character("CODE", 8), character("SALENOM", 2)}));
        transaction.commit();
    }
    EXPECT_EQ(version(), "1.12");
    // The new table comes last, after the two that SetUp added.
    EXPECT_EQ(db->tables(), QStringList({"TVKCUST", "TVKPM", "TVKORDR"}));
    EXPECT_EQ(db->layout("TVKCUST").fields, QList<Field>({character("CODE", 8), character("SALENOM", 2)}));
    Table cust = Table::open(folder(), "TVKCUST");
    // The layout is kept by the container and by the table file. Opening the file directly shows
    // that both moved together.
    EXPECT_EQ(cust.layout(), db->layout("TVKCUST"));
    EXPECT_EQ(cust.recordCount(), 2);  // the marked row travels with the rebuilds
    cust.setOrder("TVKCUST1");
    EXPECT_EQ(walk(cust, "SALENOM"), QStringList({"40"}));
    Table made = Table::open(folder(), "TVKORDR");
    EXPECT_EQ(walk(made, "CODE"), QStringList({"00000001"}));
}

TEST_F(DataSetTransactions, WithoutCommitNoFileChangesAndNoTableIsLeftBehind)
{
    const Layout before = db->layout("TVKCUST");
    // The exception leaves the block before any commit(), so the transaction is destroyed with its
    // changes pending. That destruction is what has to undo them, the created file included.
    EXPECT_THROW(
        {
            DataSetTransaction transaction(*db, {"TVKCUST", "TVKORDR", "TVKPM"});
            change(transaction);
            throw std::runtime_error("the step fails after all its changes");
        },
        std::runtime_error);
    EXPECT_EQ(version(), "1.11");
    EXPECT_EQ(db->tables(), QStringList({"TVKCUST", "TVKPM"}));
    EXPECT_FALSE(tableExists(folder(), "TVKORDR"));
    EXPECT_EQ(db->layout("TVKCUST"), before);
    Table cust = Table::open(folder(), "TVKCUST");
    EXPECT_EQ(cust.layout(), before);
    EXPECT_EQ(walk(cust, "NOMINAL"), QStringList({"40"}));
}

TEST_F(DataSetTransactions, AMissingTableNamedButNotCreatedGetsNoFile)
{
    {
        DataSetTransaction transaction(*db, {"TVKORDR", "TVKPM"});
        // layout() gives an empty result for a named table that does not exist, rather than
        // raising a failure.
        EXPECT_FALSE(transaction.layout("TVKORDR"));
        EXPECT_EQ(transaction.layout("TVKPM"), parameters);
        transaction.commit();
    }
    EXPECT_FALSE(tableExists(folder(), "TVKORDR"));
}

TEST_F(DataSetTransactions, AnEmptyFileLeftByAnInterruptedCreationCountsAsMissing)
{
    QFile empty(QDir(folder()).filePath("TVKORDR.DBF"));
    // Opening for writing creates the file with no bytes in it, which is all this test needs.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    {
        DataSetTransaction transaction(*db, {"TVKORDR"});
        EXPECT_FALSE(transaction.layout("TVKORDR"));
        transaction.createTable(orders);
        // A table made earlier in the same transaction already counts as existing. The refusal
        // does not spoil the transaction, which still commits the first creation.
        EXPECT_EQ(failureNumber([&] { transaction.createTable(orders); }), tarvik::errors::FileExists);
        transaction.commit();
    }
    EXPECT_EQ(Table::open(folder(), "TVKORDR").layout(), orders);
}

TEST_F(DataSetTransactions, NeedExclusiveUseAndTheirOwnTables)
{
    // The fixture's exclusive hold has to go first, or the shared opening would meet it.
    db.reset();
    const Database shared = Database::open(folder());
    EXPECT_EQ(failureNumber([&] { DataSetTransaction(shared, {"TVKPM"}); }), tarvik::errors::ExclusiveRequired);

    const Database exclusive = Database::open(folder(), Access::Exclusive);
    DataSetTransaction transaction(exclusive, {"TVKPM"});
    // TVKCUST exists in the data set, but this transaction was not given its name.
    EXPECT_EQ(failureNumber([&] { transaction.open("TVKCUST"); }), tarvik::errors::TableNotOpen);
}

}  // namespace
