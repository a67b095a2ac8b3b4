// The cursor: orders, seeks, skips, filters, marked rows, walks and keeping a caller's place.

#include "fixture.h"

#include "store/failure.h"
#include "store/keepplace.h"
#include "store/table.h"

#include <QDir>

#include <sqlite3.h>

#include <functional>
#include <optional>

using namespace store;
using storetest::padded;
using storetest::StoreTest;
using storetest::walk;

namespace {

// A date takes eight characters inside a key, and an empty one is all blanks. Added to a CODE
// padded to four, this makes the full twelve-character key of a row without a START.
const QString noDate(8, u' ');

// Record numbers 1..6 in this order. By KEY (CODE + START, bytes): 2, 5, 4, 1, 6, 3 — "AB" < "Ab"
// < "B1" < "a", an empty date before any date, equal keys by record number. NEWEST is the same
// key descending: 3, 6, 1, 4, 2, 5.
class Cursor : public StoreTest {
protected:
    void SetUp() override
    {
        // Both tags use the same two fields and differ only in direction, so a move that goes
        // differently under NEWEST does so because of the order alone.
        createTable(folder(), {QStringLiteral("RATES"),
                               {character("CODE", 4), date("START"), character("NOTE", 6)},
                               {{"KEY", {"CODE", "START"}, false}, {"NEWEST", {"CODE", "START"}, true}}});
        // Opened for shared use. That is why pack() is refused later, and why this handle must be
        // closed before an exclusive open.
        table = std::make_unique<Table>(Table::open(folder(), "RATES"));
        const struct {
            const char* code;
            QDate start;
        } rows[] = {{"Ab", {2024, 1, 5}}, {"AB", {}}, {"a", {2023, 12, 31}},
                    {"AB", {2024, 2, 1}}, {"AB", {}}, {"B1", {2024, 3, 1}}};
        int n = 0;
        // Record numbers follow the order of appending, and NOTE repeats the number as "r1" to
        // "r6". A row can thus still be recognised by its text after a pack has given it another
        // number.
        for (const auto& row : rows)
            table->append({{"CODE", row.code}, {"START", row.start}, {"NOTE", QStringLiteral("r%1").arg(++n)}});
        table->setOrder("KEY");
    }
    // Held by pointer so that a test can close the table early with reset() and open the file
    // again for exclusive use.
    std::unique_ptr<Table> table;
};

struct MoveCase {
    const char* name;
    const char* order;
    // Seeks answer true or false. Plain moves answer nullopt, which is not equal to false, so the
    // comparison also tells a failed seek from a move that sought nothing.
    std::function<std::optional<bool>(Table&)> move;  // answers what a seek found
    std::int64_t recno;  // 7 is end of file
    bool bof = false;
    std::optional<bool> found = std::nullopt;
};

class Move : public Cursor, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Move, LandsWhereTheOrderSays)
{
    const MoveCase& c = GetParam();
    // The order is set before the move runs. The starting row is not part of a case: each list of
    // steps first places the cursor with top, bottom, seek or go.
    table->setOrder(c.order);
    const std::optional<bool> found = c.move(*table);
    EXPECT_EQ(table->recno(), c.recno);
    // End of file is worked out from the expected number: six records, so 7 is one past the last
    // and no case needs a flag of its own for it.
    EXPECT_EQ(table->eof(), c.recno == 7);
    EXPECT_EQ(table->bof(), c.bof);
    EXPECT_EQ(found, c.found);
}

auto seek(QString key)
{
    // The key is captured by value because the lambda is kept in the case and runs long after this
    // function has returned.
    return [key](Table& t) -> std::optional<bool> { return t.seek(key); };
}
auto seekNear(QString key)
{
    return [key](Table& t) -> std::optional<bool> { return t.seekNear(key); };
}
auto moves(std::function<void(Table&)> steps)
{
    return [steps](Table& t) -> std::optional<bool> {
        steps(t);
        return std::nullopt;
    };
}

// Seeks compare only as many bytes as the key given. "AB  2024" therefore passes the two undated
// AB rows and finds record 4, whose key is "AB  20240201". A near seek for "AC" stops at "Ab"
// going up, since 'b' is above 'C' in bytes, but at "AB" going down. Its answer is true only when
// the row reached matches the key.
INSTANTIATE_TEST_SUITE_P(
    Orders, Move,
    ::testing::Values(MoveCase{"WholeKeyWithEmptyDate", "KEY", seek("AB  " + noDate), 2, false, true},
                      MoveCase{"PrefixFindsEmptyDateFirst", "KEY", seek("AB"), 2, false, true},
                      MoveCase{"PrefixWithPartOfTheDate", "KEY", seek("AB  2024"), 4, false, true},
                      MoveCase{"UpperCaseBeforeLower", "KEY", seek("Ab"), 1, false, true},
                      MoveCase{"LowerCaseSortsAfterEveryUpper", "KEY", seek("a"), 3, false, true},
                      MoveCase{"MissIsEndOfFile", "KEY", seek("ab"), 7, false, false},
                      MoveCase{"NearSeekStopsAtTheNextKey", "KEY", seekNear("AC"), 1, false, false},
                      MoveCase{"NearSeekPastTheEndIsEndOfFile", "KEY", seekNear("b"), 7, false, false},
                      MoveCase{"NearSeekThatMatches", "KEY", seekNear("B1"), 6, false, true},
                      MoveCase{"TopIsTheEmptyDate", "KEY", moves([](Table& t) { t.top(); }), 2},
                      MoveCase{"EqualKeysInRecordOrder", "KEY", moves([](Table& t) {
                                   t.top();
                                   // Records 2 and 5 have the same key, so the step goes from 2 to
                                   // 5 by record number alone.
                                   t.skip(1);
                               }),
                               5},
                      MoveCase{"SkipTwo", "KEY", moves([](Table& t) {
                                   t.top();
                                   t.skip(2);
                               }),
                               4},
                      MoveCase{"SkipBackAcrossEqualKeys", "KEY", moves([](Table& t) {
                                   t.seek("AB  2");
                                   // The seek lands on 4, the first dated AB row. One step back
                                   // must reach 5, the nearer of the two equal keys, not 2.
                                   t.skip(-1);
                               }),
                               5},
                      MoveCase{"BackFromTheFirstStaysWithBof", "KEY", moves([](Table& t) {
                                   t.top();
                                   t.skip(-1);
                               }),
                               2, true},
                      MoveCase{"FarBackStaysOnTheFirst", "KEY", moves([](Table& t) {
                                   t.seek("B1");
                                   // B1 is fifth in KEY order with four rows before it. Ten steps
                                   // back stop at the first row and set bof instead of failing.
                                   t.skip(-10);
                               }),
                               2, true},
                      MoveCase{"BackFromEndOfFileLandsOnTheLast", "KEY", moves([](Table& t) {
                                   t.bottom();
                                   t.skip(1);
                                   // End of file counts as one place after the last row, so a
                                   // single step back from it returns to record 3 and not to the
                                   // row before.
                                   t.skip(-1);
                               }),
                               3},
                      MoveCase{"PastTheEndIsEndOfFile", "KEY", moves([](Table& t) {
                                   t.top();
                                   // Five steps from the first of six rows would reach the last;
                                   // the sixth goes past it.
                                   t.skip(6);
                               }),
                               7},
                      MoveCase{"BottomIsLowerCase", "KEY", moves([](Table& t) { t.bottom(); }), 3},
                      MoveCase{"DescendingTopIsTheHighestKey", "NEWEST", moves([](Table& t) { t.top(); }), 3},
                      MoveCase{"DescendingSeekFindsTheFirstInItsOrder", "NEWEST", seek("AB"), 4, false, true},
                      MoveCase{"DescendingSeekOfEqualKeysFindsTheFirstAdded", "NEWEST", seek("AB  " + noDate), 2, false,
                               true},
                      MoveCase{"DescendingEqualKeysInRecordOrder", "NEWEST", moves([](Table& t) {
                                   t.seek("AB  " + noDate);
                                   // A descending tag reverses the keys but not the ties: 2 still
                                   // comes before 5.
                                   t.skip(1);
                               }),
                               5},
                      MoveCase{"DescendingNearSeekGoesToTheNextLowerKey", "NEWEST", seekNear("AC"), 4, false, false},
                      MoveCase{"DescendingNearSeekPastTheEnd", "NEWEST", seekNear("A "), 7, false, false},
                      MoveCase{"DescendingBackFromEndOfFile", "NEWEST", moves([](Table& t) {
                                   t.bottom();
                                   t.skip(1);
                                   // Bottom is the last row in the order, here 5, the later of the
                                   // two lowest equal keys.
                                   t.skip(-1);
                               }),
                               5},
                      MoveCase{"DescendingBackFromTheFirst", "NEWEST", moves([](Table& t) {
                                   t.top();
                                   t.skip(-1);
                               }),
                               3, true},
                      MoveCase{"RecordOrder", "", moves([](Table& t) {
                                   t.top();
                                   // An empty order name means record-number order, so two steps
                                   // from 1 end on 3.
                                   t.skip(2);
                               }),
                               3},
                      MoveCase{"ChangingOrderKeepsTheRecord", "KEY", moves([](Table& t) {
                                   t.go(4);
                                   t.setOrder("NEWEST");
                                   // After 4 comes 2 in NEWEST but 1 in KEY, so landing on 2 shows
                                   // that the new order took effect from the row already held.
                                   t.skip(1);
                               }),
                               2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cursor, SeekNeedsATagAndOrdersMustExist)
{
    // Record order has no key to look for, so a seek fails outright instead of ending at end of
    // file.
    table->setOrder("");
    EXPECT_THROW(table->seek("AB"), tarvik::Failure);
    EXPECT_THROW(table->setOrder("NOSUCH"), tarvik::Failure);
    // 8 lies beyond even the end-of-file number 7, so it names no place in the table.
    EXPECT_THROW(table->go(8), tarvik::Failure);
}

TEST_F(Cursor, FilterHidesRowsFromEveryMoveAndCount)
{
    table->setFilter(
        [](const Row& row) { return row.text("NOTE").trimmed() != "r4" && row.text("NOTE").trimmed() != "r5"; });
    EXPECT_EQ(walk(*table, "NOTE"), QStringList({"r2", "r1", "r6", "r3"}));
    EXPECT_EQ(table->count(), 4);
    // recordCount() takes in hidden rows too, whereas count() gives what a walk would visit.
    EXPECT_EQ(table->recordCount(), 6);

    EXPECT_FALSE(table->seek("AB  2024"));  // only r4 has that key
    EXPECT_TRUE(table->eof());
    // The near seek passes over hidden r4 and rests on r1, the next visible row. The answer is
    // still false, because r1 does not match the key.
    EXPECT_FALSE(table->seekNear("AB  2024"));
    EXPECT_EQ(table->text("NOTE").trimmed(), "r1");
    // Going back from r1, the step passes both r4 and r5 and counts only the visible r2.
    table->skip(-1);
    EXPECT_EQ(table->text("NOTE").trimmed(), "r2");
    table->bottom();
    EXPECT_EQ(table->text("NOTE").trimmed(), "r3");

    // An empty function takes the filter off.
    table->setFilter({});
    EXPECT_EQ(table->count(), 6);
}

TEST_F(Cursor, AFailedStepBackStaysOnTheFirstVisibleRow)
{
    // r2 and r5 come first in KEY order; hidden, r4 is the first row the view shows.
    table->setFilter(
        [](const Row& row) { return row.text("NOTE").trimmed() != "r2" && row.text("NOTE").trimmed() != "r5"; });
    table->top();
    ASSERT_EQ(table->recno(), 4);
    // Two rows do lie before record 4 in the order, but both are hidden. The search back finds
    // nothing to show, and the cursor must return to 4 instead of resting on a hidden row.
    table->skip(-1);
    EXPECT_TRUE(table->bof());
    EXPECT_EQ(table->recno(), 4);
    EXPECT_EQ(table->text("NOTE").trimmed(), "r4");
    // The step forward starts from r4 itself, so the failed step back has not moved the place it
    // counts from.
    table->skip(1);
    EXPECT_EQ(table->text("NOTE").trimmed(), "r1");

    // The last visible row, with r3 after it hidden: a failed step forward is end of file.
    table->setFilter([](const Row& row) { return row.text("NOTE").trimmed() != "r3"; });
    table->bottom();
    EXPECT_EQ(table->text("NOTE").trimmed(), "r6");
    table->skip(1);
    EXPECT_TRUE(table->eof());
}

// Another connection wants the file for itself, without waiting.
bool otherCanWrite(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    // With a rollback journal, an exclusive lock is refused while another connection so much as
    // reads. No busy timeout is set, so the refusal comes at once. When the lock is granted,
    // COMMIT gives it up again and the probe leaves nothing held.
    const bool ok = sqlite3_exec(db, "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

TEST_F(StoreTest, AFailedReadLeavesNoReadRunning)
{
    createTable(folder(), {"PRICES", {numeric("PRICE", 7, 2)}, {}});
    Table table = Table::open(folder(), "PRICES");
    table.append({{"PRICE", Decimal::fromString(u"1.25")}});
    table.append({{"PRICE", Decimal::fromString(u"7.50")}});
    const QString file = QDir(folder()).filePath("PRICES.DBF");
    {
        // A value no number of ours can hold, as another tool might leave it.
        sqlite3* db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        // Written through SQLite directly, because the store's own put would have to accept the
        // value first. _RECNO is the column that holds the record number.
        sqlite3_exec(db, "UPDATE PRICES SET PRICE = 1e300 WHERE _RECNO = 1", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    table.go(1);
    EXPECT_THROW(table.number("PRICE"), tarvik::Failure);
    EXPECT_THROW(table.scatter(), tarvik::Failure);
    // The exceptions above leave in the middle of a read. If the statement were still active, its
    // shared lock would keep this probe out.
    EXPECT_TRUE(otherCanWrite(file));
    // Neither failure spoils the table object: the next good row reads normally, by field and as a
    // whole.
    table.go(2);
    EXPECT_EQ(table.number("PRICE").toString(), "7.50");
    EXPECT_EQ(table.scatter().value("PRICE").number().toString(), "7.50");
}

TEST_F(Cursor, MarkedRowsAreInvisibleUntilPackRenumbers)
{
    table->go(2);
    // remove() only marks the row. The cursor stays on it, which is why isDeleted() can be asked
    // afterwards.
    table->remove();
    table->go(6);
    table->remove();
    EXPECT_TRUE(table->isDeleted());

    // Record 2 has this key too and comes first, but it is marked, so the seek passes on to 5.
    EXPECT_TRUE(table->seek("AB  " + noDate));
    EXPECT_EQ(table->recno(), 5);
    table->skip(-1);
    EXPECT_TRUE(table->bof());
    EXPECT_EQ(table->recno(), 5);
    EXPECT_FALSE(table->seek("B1"));
    EXPECT_EQ(walk(*table, "NOTE"), QStringList({"r5", "r4", "r1", "r3"}));
    EXPECT_EQ(table->count(), 4);
    EXPECT_EQ(table->recordCount(), 6);
    EXPECT_EQ(table->recno(), 7);  // end of file still counts the marked rows

    // A deleted row's key may be taken again at once.
    table->append({{"CODE", "B1"}, {"NOTE", "r7"}});
    EXPECT_TRUE(table->seek("B1"));
    EXPECT_EQ(table->recno(), 7);

    // The lambda turns the outcome into a number, 0 for no failure, so the reason for the refusal
    // is compared and not just the fact of it.
    EXPECT_EQ(
        [&] {
            try {
                table->pack();
            } catch (const tarvik::Failure& failure) {
                return failure.number();
            }
            return 0;
        }(),
        tarvik::errors::ExclusiveRequired);

    // The shared handle must go first, as exclusive use is refused while the file is open
    // elsewhere.
    table.reset();
    Table exclusive = Table::open(folder(), "RATES", Access::Exclusive);
    // Seven rows less the two marked ones leaves five.
    exclusive.pack();
    EXPECT_EQ(exclusive.recordCount(), 5);
    exclusive.setOrder("KEY");
    QStringList order;
    exclusive.forEach([&](const Row& row) {
        order.append(QStringLiteral("%1:%2").arg(row.recno()).arg(row.text("NOTE").trimmed()));
        return true;
    });
    // Old records 1, 3, 4, 5, 7 became 1..5 in that order; the tag order is unchanged.
    EXPECT_EQ(order, QStringList({"4:r5", "3:r4", "1:r1", "5:r7", "2:r3"}));
}

TEST_F(Cursor, ScanReadsFromTheCurrentRowToTheEndOfTheOrder)
{
    auto notesFromHere = [&](std::function<bool(const QString&)> keepGoing = {}) {
        QStringList notes;
        table->scan([&](const Row& row) {
            notes.append(row.text("NOTE").trimmed());
            // Without a keepGoing function each row answers true and the scan runs to the end. The
            // note is added before the question is put, so the row that stops a scan is in the
            // list as well.
            return !keepGoing || keepGoing(notes.last());
        });
        return notes;
    };
    // A scan has to start from this very record. Starting from its key would bring in record 2,
    // which has the same key and comes earlier.
    table->go(5);  // the second of two equal keys
    EXPECT_EQ(notesFromHere(), QStringList({"r5", "r4", "r1", "r6", "r3"}));
    EXPECT_TRUE(table->eof());

    table->seek("AB  2");
    EXPECT_EQ(notesFromHere([](const QString& note) { return note != "r6"; }), QStringList({"r4", "r1", "r6"}));
    EXPECT_EQ(table->recno(), 6);  // stopped there

    table->setOrder("NEWEST");
    table->go(4);
    EXPECT_EQ(notesFromHere(), QStringList({"r4", "r2", "r5"}));

    table->setOrder("");
    table->go(3);
    // The filter applies to a scan as to any move: from 3 in record order, r5 is left out.
    table->setFilter([](const Row& row) { return row.text("NOTE").trimmed() != "r5"; });
    EXPECT_EQ(notesFromHere(), QStringList({"r3", "r4", "r6"}));
}

TEST_F(Cursor, ScanLeavesNoLockBehind)
{
    const QString file = QDir(folder()).filePath("RATES.DBF");
    // Starts as true so that the test fails if the callback is never called.
    bool duringScan = true;
    table->forEach([&](const Row&) {
        duringScan = otherCanWrite(file);
        // Stopping at the first row leaves the reading statement unfinished, so the lock goes only
        // if the walk ends the statement itself.
        return false;
    });
    EXPECT_FALSE(duringScan);
    EXPECT_TRUE(otherCanWrite(file));
}

TEST_F(Cursor, KeepPlacePutsBackOrderAndRecord)
{
    table->seek("AB  2");
    {
        // The order and record are noted here and put back when the block ends, whatever the
        // look-up did in between.
        KeepPlace keep(*table);
        table->setOrder("NEWEST");
        table->seek("a");
    }
    EXPECT_EQ(table->order(), "KEY");
    EXPECT_EQ(table->recno(), 4);
    // From record 4, KEY leads to 1 and NEWEST would lead to 2.
    table->skip(1);
    EXPECT_EQ(table->recno(), 1);  // and the order really is KEY again
}

TEST_F(Cursor, KeepPlaceLeavesATableFromEndOfFileWhereTheLookUpEnded)
{
    table->bottom();
    table->skip(1);
    {
        KeepPlace keep(*table);
        table->setOrder("NEWEST");
        // The place kept was end of file, which is no record to go back to. The order is restored,
        // but the cursor stays on 6, where this seek left it.
        table->seek("B1");
    }
    EXPECT_EQ(table->order(), "KEY");
    EXPECT_FALSE(table->eof());
    EXPECT_EQ(table->recno(), 6);

    // After an append the remembered end-of-file number is the new row's.
    table->skip(10);
    {
        KeepPlace keep(*table);
        // The place kept is number 7, end of file for six rows. This append creates a record 7, so
        // going back finds a real row although top() has moved away.
        table->append({{"CODE", "ZZ"}});
        table->top();
    }
    EXPECT_EQ(table->recno(), 7);
    EXPECT_EQ(table->text("CODE"), padded("ZZ", 4));
}

}  // namespace
