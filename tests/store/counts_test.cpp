// The count of visible rows that a table file keeps itself: equal to SQLite's own count after
// every kind of write, by this program or by another (an older version, a bare SQLite tool), and
// taken up again in files made or rebuilt without it.

#include "fixture.h"

#include "store/database.h"
#include "store/datasettransaction.h"
#include "store/table.h"
#include "store/transaction.h"

#include <QDir>

#include <sqlite3.h>

#include <functional>

using namespace store;
using storetest::StoreTest;

namespace {

// Another program on the same file: its own connection, knowing nothing of the store.
class Bare {
public:
    // SQLite takes the file name as UTF-8. An open that fails shows up later, as failed
    // statements.
    explicit Bare(const QString& path) { sqlite3_open(path.toUtf8().constData(), &db_); }
    // Closing succeeds only when no statement is left open, which is why the readers below
    // finalize theirs even on failure.
    ~Bare() { sqlite3_close(db_); }
    // A copy would close the same connection twice.
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;

    // Accepts several statements separated by semicolons. A failure is recorded against the test
    // but does not stop it.
    void exec(const QByteArray& sql)
    {
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &error);
        // The message is read here, before it is freed; it is null when all went well, and freeing
        // null does nothing.
        check(rc == SQLITE_OK, error, sql);
        sqlite3_free(error);
    }
    std::int64_t number(const QByteArray& sql)
    {
        sqlite3_stmt* statement = nullptr;
        // Returned when the statement fails or gives no row. No count can be -1, so an error does
        // not pass for an empty table.
        std::int64_t n = -1;
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            n = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return n;
    }
    // Counts the rows afresh, as the yardstick for the number the file keeps.
    std::int64_t visible() { return number("SELECT count(*) FROM \"ITEMS\" WHERE \"_DELETED\" = 0"); }
    // Gives -1 when the file has no _COUNTS table.
    std::int64_t kept() { return number("SELECT \"VISIBLE\" FROM \"_COUNTS\""); }
    std::int64_t triggers() { return number("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"); }

    // What an older version's pack does: the table made again from its visible rows, numbered
    // 1..n, and its indexes, which drops the triggers with the old table.
    void packAsAnOlderVersionDoes()
    {
        // The statements that made the table and its indexes are read first, because dropping the
        // table removes them from sqlite_master.
        const QByteArray create = text("SELECT sql FROM sqlite_master WHERE name = 'ITEMS'");
        QByteArray indexes;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'ITEMS'", -1,
                           &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            indexes += QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) + ";";
        sqlite3_finalize(statement);
        // Runs as one transaction. _RECNO and _DELETED are left out of the insert, so rows are
        // numbered afresh and take the default mark: of twelve rows with the fifth deleted, eleven
        // remain as 1 to 11. The indexes come last, once the old table has freed their names. Only
        // CODE and NOTE are copied, so a table with further fields would lose them.
        exec("BEGIN; " + QByteArray(create).replace("\"ITEMS\"", "\"_REBUILD\"")
             + "; INSERT INTO \"_REBUILD\" (\"CODE\", \"NOTE\") SELECT \"CODE\", \"NOTE\" FROM \"ITEMS\" WHERE "
               "\"_DELETED\" = 0 ORDER BY \"_RECNO\"; DROP TABLE \"ITEMS\"; ALTER TABLE \"_REBUILD\" RENAME TO "
               "\"ITEMS\"; "
             + indexes + " COMMIT");
    }

private:
    static void check(bool done, const char* error, const QByteArray& sql)
    {
        if (!done)
            ADD_FAILURE() << (error ? error : "") << " in " << sql.toStdString();
    }
    // The result is empty when there is no row. The text is copied before the statement is
    // finalized, since SQLite's pointer is no longer valid after that.
    QByteArray text(const QByteArray& sql)
    {
        sqlite3_stmt* statement = nullptr;
        QByteArray result;
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return result;
    }
    sqlite3* db_ = nullptr;
};

class KeptCount : public StoreTest {
protected:
    void SetUp() override
    {
        Database::create(folder()).addTable(
            {"ITEMS", {character("CODE", 6), character("NOTE", 10)}, {{"BYCODE", {"CODE"}, false}}});
    }
    // The table's .DBF file is itself an SQLite database, which lets Bare open it directly.
    QString path() const { return QDir(folder()).filePath("ITEMS.DBF"); }

    static void appendSome(Table& table, int n, const QString& stem)
    {
        for (int i = 0; i < n; ++i)
            table.append({{"CODE", QStringLiteral("%1%2").arg(stem).arg(i)}});
    }
};

TEST_F(KeptCount, EqualsSQLitesCountAfterEveryKindOfWrite)
{
    Table table = Table::open(folder(), "ITEMS", Access::Exclusive);
    // Stays open through all the steps, so each write by the store has to become visible to a
    // second connection, and the other way round.
    Bare other(path());
    // The steps run in order on the same table, each starting from what the last one left, so
    // moving one changes the record numbers and counts of those after it.
    const struct {
        const char* name;
        std::function<void()> write;
    } steps[] = {
        {"appends, blank and with values",
         [&] {
             // Leaves 21 visible rows: twenty with a code, and one appended blank and then filled,
             // which must count once.
             appendSome(table, 20, "A");
             table.append();
             table.put("CODE", "BLANK");
         }},
        {"deletes, one of them twice",
         [&] {
             // Record 3 comes up twice, and the second delete must not lower the count again: 21
             // becomes 18, not 17.
             for (std::int64_t recno : {3, 7, 9, 3}) {
                 table.go(recno);
                 table.remove();
             }
         }},
        {"a recall by another program",
         [&] { other.exec("UPDATE \"ITEMS\" SET \"_DELETED\" = 0 WHERE \"_RECNO\" = 7"); }},
        {"another program's inserts, marks and a row taken out of the file",
         [&] {
             // Starting from 19 after the recall, three inserts give 22, the mark takes one off
             // and so does removing the still visible record 2, leaving 20.
             other.exec("INSERT INTO \"ITEMS\" (\"CODE\") VALUES ('X1'), ('X2'), ('X3')");
             other.exec("UPDATE \"ITEMS\" SET \"_DELETED\" = 1 WHERE \"CODE\" = 'X2'");
             other.exec("DELETE FROM \"ITEMS\" WHERE \"_RECNO\" = 2");
         }},
        {"a transaction rolled back",
         [&] {
             // Leaving the lambda without a commit rolls everything back, so the kept count must
             // return to its old value along with the rows.
             Transaction transaction(table);
             appendSome(table, 5, "R");
             table.remove();
         }},
        {"a transaction committed",
         [&] {
             // The count has to take in the appends and the delete together once they are
             // committed.
             Transaction transaction(table);
             appendSome(table, 10, "C");
             table.remove();
             transaction.commit();
         }},
        {"a field added (the rows made again)", [&] { table.addField(character("MORE", 4)); }},
        {"a tag added",
         [&] {
             table.addTag({"BYNOTE", {"NOTE"}, false});
         }},
        {"pack", [&] { table.pack(); }},
        {"deletes after the pack",
         [&] {
             // Picks the record to delete, since remove works on the current one.
             table.top();
             table.remove();
         }},
        {"zap", [&] { table.zap(); }},
        {"appends after the zap", [&] { appendSome(table, 4, "Z"); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.write();
        // Both numbers come from the second connection, so they describe what is in the file and
        // not what the store holds in memory.
        EXPECT_EQ(other.kept(), other.visible());
        EXPECT_EQ(table.count(), other.visible());
    }
    // One each for insert, delete and update. Adding a field and packing make the table again, so
    // this also shows that the triggers are put back, and not doubled.
    EXPECT_EQ(other.triggers(), 3);

    // What is asked is read from the file, not counted.
    other.exec("UPDATE \"_COUNTS\" SET \"VISIBLE\" = 12345");
    // Four rows are visible after the last step, so counting them would give 4.
    EXPECT_EQ(table.count(), 12345);
}

TEST_F(KeptCount, FilesMadeOrPackedWithoutItTakeItUpWhenOpened)
{
    const struct {
        const char* name;
        std::function<void(Bare&)> before;
    } cases[] = {
        {"made by an older version",
         [](Bare& file) {
             file.exec("DROP TRIGGER \"_COUNTS_INSERT\"; DROP TRIGGER \"_COUNTS_DELETE\"; DROP TRIGGER "
                       "\"_COUNTS_UPDATE\"; DROP TABLE \"_COUNTS\"");
         }},
        {"packed by an older version", [](Bare& file) { file.packAsAnOlderVersionDoes(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The block closes this table before the file is changed beneath it, so the later open
            // has to notice the change.
            Table table = Table::open(folder(), "ITEMS");
            appendSome(table, 12, "A");
            table.go(5);
            table.remove();
        }
        {
            Bare file(path());
            c.before(file);
            // The older version goes on writing, its writes uncounted.
            file.exec("INSERT INTO \"ITEMS\" (\"CODE\") VALUES ('OLD1'), ('OLD2')");
            // Eleven rows were visible, the two inserts make 13 and this mark leaves 12, which is
            // what the store must find on opening.
            file.exec("UPDATE \"ITEMS\" SET \"_DELETED\" = 1 WHERE \"_RECNO\" = 1");
            // Confirms the setup: without triggers none of these writes can have reached a kept
            // count.
            EXPECT_EQ(file.triggers(), 0);
        }
        Table table = Table::open(folder(), "ITEMS", Access::Exclusive);
        Bare file(path());
        // Opening has to count the rows anew; the next insert then shows that the restored
        // triggers carry on from there.
        EXPECT_EQ(table.count(), file.visible());
        EXPECT_EQ(file.triggers(), 3);
        file.exec("INSERT INTO \"ITEMS\" (\"CODE\") VALUES ('NEW')");
        EXPECT_EQ(file.kept(), file.visible());
        EXPECT_EQ(table.count(), file.visible());
        // Empties the table, so the next case starts without these rows.
        table.zap();
    }
}

TEST_F(KeptCount, IsKeptForTablesMadeAndRebuiltInADataSetTransaction)
{
    Database db = Database::open(folder(), Access::Exclusive);
    {
        // EXTRA is named although it does not exist yet; it is created inside the transaction.
        DataSetTransaction transaction(db, {"ITEMS", "EXTRA"});
        transaction.createTable({"EXTRA", {character("CODE", 4)}, {}});
        Table items = transaction.open("ITEMS");
        appendSome(items, 6, "I");
        items.go(2);
        items.remove();
        // Makes the rows again after the append and delete, so the count must survive a rebuild
        // within the same transaction: six rows less one gives 5.
        items.resizeField("CODE", 8);
        Table extra = transaction.open("EXTRA");
        appendSome(extra, 3, "E");
        transaction.commit();
    }
    // Opened only after the commit, so it reads what the transaction really left in the file.
    Bare items(path());
    EXPECT_EQ(items.kept(), 5);
    EXPECT_EQ(Table::open(folder(), "EXTRA").count(), 3);
    Bare extra(QDir(folder()).filePath("EXTRA.DBF"));
    // Read past the store as well, to show that the 3 is kept in the new file itself.
    EXPECT_EQ(extra.number("SELECT \"VISIBLE\" FROM \"_COUNTS\""), 3);
}

}  // namespace
