// Two programs on one data set: the second program is tests/store/peer.

#include "fixture.h"

#include "store/database.h"
#include "store/failure.h"
#include "store/heldfile.h"
#include "store/table.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <sqlite3.h>

#include <functional>

using namespace store;
using storetest::StoreTest;

using storetest::failureNumber;

namespace {

constexpr int waitMs = 20000;

// A peer that holds something until it is told to go.
class Holder {
public:
    explicit Holder(const QStringList& args)
    {
        process_.start(QStringLiteral(STORE_PEER), args);
        ready_ = process_.waitForStarted(waitMs) && process_.waitForReadyRead(waitMs)
                 && process_.readLine().trimmed() == "ready";
    }
    ~Holder() { finish(); }
    bool ready() const { return ready_; }
    void finish()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(waitMs))
            process_.kill();
        process_.waitForFinished(waitMs);
    }

private:
    QProcess process_;
    bool ready_ = false;
};

struct Result {
    int exitCode = -1;
    QString output;
    bool ended = false;  // returned from main rather than crashed
    QString errors;
};

Result runPeer(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(STORE_PEER), args);
    process.waitForStarted(waitMs);
    process.closeWriteChannel();  // a peer that holds something lets go at once
    if (!process.waitForFinished(waitMs)) {
        process.kill();
        process.waitForFinished(waitMs);
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            process.exitStatus() == QProcess::NormalExit, QString::fromUtf8(process.readAllStandardError())};
}

class TwoPrograms : public StoreTest {
protected:
    void SetUp() override
    {
        Database db = Database::create(folder());
        db.addTable({"TVKJOBS", {character("CODE", 8), character("WHO", 1)}, {{"CODE", {"CODE"}, false}}});
    }
};

TEST_F(TwoPrograms, EachSeesTheOthersWritesAtOnce)
{
    Table jobs = Table::open(folder(), "TVKJOBS");
    jobs.append({{"CODE", "MINE"}});
    EXPECT_EQ(runPeer({"last", folder(), "TVKJOBS", "CODE"}).output, "MINE");

    jobs.top();
    ASSERT_EQ(runPeer({"append", folder(), "TVKJOBS", "CODE", "THEIRS"}).exitCode, 0);
    EXPECT_EQ(jobs.recordCount(), 2);
    jobs.skip(1);  // the open cursor moves onto the other program's row
    EXPECT_EQ(jobs.text("CODE").trimmed(), "THEIRS");
}

// The registry, the connections and the data-set claims are statics of one program: whatever
// order they end in, a program returning with tables open ends cleanly.
TEST_F(TwoPrograms, AProgramReturningWithTablesOpenEndsCleanly)
{
    const Result result = runPeer({"registry-exit", folder(), "TVKJOBS"});
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(runPeer({"exclusive", folder()}).exitCode, 0);  // and nothing of it is still held
}

TEST_F(TwoPrograms, ExclusiveUseIsRefusedWhileTheOtherHasTheDataSetOpen)
{
    for (const QStringList& hold :
         {QStringList{"hold-dataset", folder()}, QStringList{"hold-table", folder(), "TVKJOBS"}}) {
        Holder peer(hold);
        ASSERT_TRUE(peer.ready());
        EXPECT_EQ(failureNumber([&] { Database::open(folder(), Access::Exclusive); }),
                  tarvik::errors::CannotOpenExclusively);
        // Shared use alongside is the rule, and a refused attempt leaves it intact.
        EXPECT_EQ(failureNumber([&] { Database::open(folder()); }), 0);
        peer.finish();
        EXPECT_EQ(failureNumber([&] { Database::open(folder(), Access::Exclusive); }), 0);
    }
    {
        Holder peer({"hold-table", folder(), "TVKJOBS"});
        ASSERT_TRUE(peer.ready());
        EXPECT_EQ(failureNumber([&] { Table::open(folder(), "TVKJOBS", Access::Exclusive); }),
                  tarvik::errors::CannotOpenExclusively);
    }

    // This program's open table keeps the other from exclusive use, also after this program's own
    // exclusive use was refused or has ended.
    {
        Table jobs = Table::open(folder(), "TVKJOBS");
        EXPECT_EQ(runPeer({"exclusive", folder()}).exitCode, 1);
        {
            Holder peer({"hold-dataset", folder()});
            ASSERT_TRUE(peer.ready());
            EXPECT_EQ(failureNumber([&] { Database::open(folder(), Access::Exclusive); }),
                      tarvik::errors::CannotOpenExclusively);
        }
        EXPECT_EQ(runPeer({"exclusive", folder()}).exitCode, 1);
        Database::open(folder(), Access::Exclusive);
        EXPECT_EQ(runPeer({"exclusive", folder()}).exitCode, 1);
    }
    // And its exclusive use keeps the other from opening at all.
    EXPECT_EQ(runPeer({"exclusive", folder()}).exitCode, 0);
    Database db = Database::open(folder(), Access::Exclusive);
    Table jobs = Table::open(folder(), "TVKJOBS", Access::Exclusive);  // inside the exclusive data set
    EXPECT_EQ(runPeer({"hold-table", folder(), "TVKJOBS"}).exitCode, 2);
}

TEST_F(TwoPrograms, ATableHeldByTheOtherHoldsTheContainerItBelongsTo)
{
    const Layout list{"TVKFiles", {character("DESC", 60)}, {}};
    const struct {
        const char* name;
        std::function<void(const QString& folder)> make;
        QString table;
        QString container;
    } cases[] = {
        {"made in a container of another name",
         [&](const QString& in) { Database::create(in, Access::Shared, "TVKFiles").addTable(list); }, "TVKFiles",
         "TVKFiles"},
        {"taken over by it",
         [&](const QString& in) {
             createTable(in, list);
             Database::create(in, Access::Shared, "TVKFiles").adoptTable("TVKFiles");
         },
         "TVKFiles", "TVKFiles"},
        {"lying alone beside the data set",
         [](const QString& in) {
             createTable(in, {"TVKBLOCK", {character("CODE", 8)}, {}});
         },
         "TVKBLOCK", "Tarvik"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = QDir(folder()).filePath(c.name);
        Database::create(in);
        c.make(in);
        Holder peer({"hold-table", in, c.table});
        ASSERT_TRUE(peer.ready());
        EXPECT_EQ(failureNumber([&] { Database::open(in, Access::Exclusive, c.container); }),
                  tarvik::errors::CannotOpenExclusively);
        if (c.container != "Tarvik")  // the data set beside it is another container, free
            EXPECT_EQ(failureNumber([&] { Database::open(in, Access::Exclusive); }), 0);
        peer.finish();
        EXPECT_EQ(failureNumber([&] { Database::open(in, Access::Exclusive, c.container); }), 0);
    }
}

TEST_F(TwoPrograms, AContainerOfAnotherNameHasALockOfItsOwn)
{
    Database::create(folder(), Access::Shared, "TVKFiles").addTable({"TVKFiles", {character("DESC", 60)}, {}});
    {
        Holder peer({"hold-dataset", folder(), "TVKFiles"});
        ASSERT_TRUE(peer.ready());
        EXPECT_EQ(failureNumber([&] { Database::open(folder(), Access::Exclusive, "TVKFiles"); }),
                  tarvik::errors::CannotOpenExclusively);
        EXPECT_EQ(failureNumber([&] { Database::open(folder(), Access::Shared, "TVKFiles"); }), 0);
        EXPECT_EQ(failureNumber([&] { Database::open(folder(), Access::Exclusive); }), 0);
    }
    {
        // This program's exclusive use, of the container or of its table, keeps the other out.
        Database files = Database::open(folder(), Access::Exclusive, "TVKFiles");
        EXPECT_EQ(runPeer({"exclusive", folder(), "TVKFiles"}).exitCode, 1);
        EXPECT_EQ(runPeer({"hold-table", folder(), "TVKFiles"}).exitCode, 2);
        EXPECT_EQ(runPeer({"exclusive", folder()}).exitCode, 0);
    }
    {
        Table table = Table::open(folder(), "TVKFiles", Access::Exclusive);
        EXPECT_EQ(runPeer({"exclusive", folder(), "TVKFiles"}).exitCode, 1);
    }
    EXPECT_EQ(runPeer({"exclusive", folder(), "TVKFiles"}).exitCode, 0);
}

TEST_F(TwoPrograms, AHeldFileCannotBeTakenAndAStaleOneCan)
{
    const QString lockFile = QDir(folder()).filePath("Locked.DCT");
    {
        HeldFile held(lockFile);
        EXPECT_TRUE(isHeld(lockFile));
        EXPECT_EQ(runPeer({"take-file", lockFile}).exitCode, 1);
    }
    EXPECT_FALSE(isHeld(lockFile));
    EXPECT_EQ(runPeer({"take-file", lockFile}).exitCode, 0);

    const QString marker = QDir(folder()).filePath("USER1");
    Holder peer({"hold-file", marker});
    ASSERT_TRUE(peer.ready());
    EXPECT_TRUE(isHeld(marker));
    HeldFile mine;
    EXPECT_FALSE(mine.hold(marker));
    peer.finish();
    // The peer has ended: its file is stale and may be taken (or erased).
    EXPECT_FALSE(isHeld(marker));
    EXPECT_TRUE(mine.hold(marker));
    EXPECT_FALSE(isHeld(QDir(folder()).filePath("NOSUCHFILE")));
}

// The count the file keeps (counts_test.cpp) against SQLite's own count of the rows.
std::int64_t countedBySqlite(const QString& folder)
{
    sqlite3* db = nullptr;
    sqlite3_open(QDir(folder).filePath("TVKJOBS.DBF").toUtf8().constData(), &db);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM \"TVKJOBS\" WHERE \"_DELETED\" = 0", -1, &count, nullptr);
    const std::int64_t n = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
    sqlite3_finalize(count);
    sqlite3_close(db);
    return n;
}

TEST_F(TwoPrograms, TheKeptCountFollowsTheOthersWrites)
{
    Table jobs = Table::open(folder(), "TVKJOBS");
    jobs.append({{"CODE", "MINE"}});
    EXPECT_EQ(jobs.count(), 1);
    ASSERT_EQ(runPeer({"churn", folder(), "TVKJOBS", "30"}).exitCode, 0);
    EXPECT_EQ(jobs.count(), 21);
    EXPECT_EQ(jobs.count(), countedBySqlite(folder()));
}

// The other program is killed in the middle of a transaction: its rows and the count it was
// keeping are rolled back together from the journal it left.
TEST_F(TwoPrograms, AWriteKilledHalfWayLeavesTheCountExact)
{
    const QString journal = QDir(folder()).filePath("TVKJOBS.DBF-journal");
    bool killedInsideAWrite = false;
    for (int attempt = 0; attempt < 20 && !killedInsideAWrite; ++attempt) {
        QProcess writer;
        writer.start(QStringLiteral(STORE_PEER), {"write-until-killed", folder(), "TVKJOBS"});
        ASSERT_TRUE(writer.waitForStarted(waitMs));
        // Past a commit, so the next transaction is under way.
        ASSERT_TRUE(writer.waitForReadyRead(waitMs)) << writer.readAllStandardError().toStdString();
        writer.kill();
        writer.waitForFinished(waitMs);
        killedInsideAWrite = QFile::exists(journal);
        Table jobs = Table::open(folder(), "TVKJOBS");  // a journal left is rolled back
        EXPECT_EQ(jobs.count(), countedBySqlite(folder()));
        // Whole transactions only: 300 rows left unmarked by each.
        EXPECT_GT(jobs.count(), 0);
        EXPECT_EQ(jobs.count() % 300, 0);
    }
    EXPECT_TRUE(killedInsideAWrite);
}

TEST_F(TwoPrograms, CheckThenWriteInATransactionGivesNoDuplicates)
{
    QProcess first, second;
    first.start(QStringLiteral(STORE_PEER), {"number", folder(), "TVKJOBS", "30", "1"});
    second.start(QStringLiteral(STORE_PEER), {"number", folder(), "TVKJOBS", "30", "2"});
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    Table jobs = Table::open(folder(), "TVKJOBS");
    QSet<QString> codes;
    QSet<QString> writers;
    jobs.forEach([&](const Row& row) {
        codes.insert(row.text("CODE"));
        writers.insert(row.text("WHO"));
        return true;
    });
    EXPECT_EQ(jobs.recordCount(), 60);
    EXPECT_EQ(codes.size(), 60);
    EXPECT_TRUE(codes.contains("00000060"));
    EXPECT_EQ(writers.size(), 2);
}

}  // namespace
