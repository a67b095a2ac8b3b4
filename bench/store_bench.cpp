// The store against bare SQLite doing the same work on the same file: a table with a three-field
// tag, walked in tag order, stepped one row at a time, sought by random keys, and appended to.
// Each store figure X_Store has its bare figure X_Bare beside it; the ratio is the store's cost.

#include "store/table.h"
#include "store/transaction.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <random>
#include <string>
#include <vector>

using namespace store;

namespace {

// The key is the three fields run together at full width, 4 + 8 + 8 = 20 characters, so comparing
// keys as text compares REGION first, then CODE, then START.
Layout benchLayout(const QString& name)
{
    return {
        name,
        {character("REGION", 4), character("CODE", 8), date("START"), character("NOTE", 20), numeric("AMOUNT", 12, 2)},
        {{"BYKEY", {"REGION", "CODE", "START"}, false}}};
}

// The bare program's own SQL for the tag: the key expression the index was built on.
const char* keySql = "\"REGION\"||\"CODE\"||\"START\"";

// The tables the benchmarks share, in one temporary folder that goes when the object does. A table
// is made when first asked for and then reused, so the first benchmark to need a size pays for
// filling it, before its timed loop.
struct Data {
    QTemporaryDir dir;
    std::map<int, QString> tables;  // rows -> table name
    // Filled while the table of 100,000 rows is made and empty until then. It takes every tenth
    // row, 10,000 keys, and those are the rows without a START, so the date part of each is what
    // dateKey gives for a null date.
    std::vector<QString> keys;  // whole keys of existing rows of the largest table

    QString folder() const { return dir.path(); }

    // The reference stays good while other sizes are added, as a std::map does not move its
    // entries.
    const QString& table(int rows)
    {
        auto it = tables.find(rows);
        if (it != tables.end())
            return it->second;
        const QString name = QStringLiteral("BENCH%1").arg(rows);
        createTable(folder(), benchLayout(name));
        Table t = Table::open(folder(), name);
        // Seeded with the row count, so a size gets the same rows in every run.
        std::mt19937 random(rows);
        // One transaction for all the rows, so filling does not pay for a commit at each.
        Transaction transaction(t);
        for (int i = 0; i < rows; ++i) {
            // Two digits with a leading zero, R00 to R39: three characters in a field of four,
            // which is why the key below pads the region.
            const QString region = QStringLiteral("R%1").arg(random() % 40, 2, 10, QLatin1Char('0'));
            const QString code = QStringLiteral("%1").arg(random() % 100000000, 8, 10, QLatin1Char('0'));
            // The other rows get a day from 1 January 2020 to 1499 days later, 8 February 2024.
            const QDate start = i % 10 == 0 ? QDate() : QDate(2020, 1, 1).addDays(random() % 1500);
            t.append({{"REGION", region},
                      {"CODE", code},
                      {"START", start},
                      {"NOTE", QStringLiteral("row %1").arg(i)},
                      {"AMOUNT", Decimal::fromUnits(random() % 1000000, 2)}});
            if (rows == 100000 && i % 10 == 0)
                keys.push_back(region.leftJustified(4) + code + dateKey(start));
        }
        transaction.commit();
        // Entered after the commit, so a name found in the map stands for a table filled in full.
        return tables.emplace(rows, name).first->second;
    }

    // Asking for the path makes the table if need be, so the file is there before a bare
    // connection opens it.
    std::string path(int rows) { return QDir(folder()).filePath(table(rows) + ".DBF").toStdString(); }
};

Data& data()
{
    static Data d;
    return d;
}

// A bare connection with its prepared statements.
struct Bare {
    sqlite3* db = nullptr;
    // Set up as the store sets up its own connections.
    explicit Bare(const std::string& path)
    {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // A negative cache size is in KiB, so this is 16 MiB. With synchronous FULL a commit waits
        // for the disk, which weighs on the append figures.
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-16384;", nullptr,
                     nullptr, nullptr);
    }
    ~Bare() { sqlite3_close_v2(db); }
    // The caller finalizes the statement. Bad SQL throws here, so no benchmark steps a null
    // statement.
    sqlite3_stmt* prepare(const std::string& sql)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        return stmt;
    }
};

std::string tableSql(int rows) { return "\"" + data().table(rows).toStdString() + "\""; }

void Walk_Store(benchmark::State& state)
{
    Table t = Table::open(data().folder(), data().table(int(state.range(0))));
    t.setOrder("BYKEY");
    for (auto _ : state) {
        std::int64_t n = 0;
        t.forEach([&](const Row& row) {
            benchmark::DoNotOptimize(row.text("NOTE"));
            ++n;
            return true;
        });
        // The setter replaces the total, so the rows of this pass are added to it: 5 passes over
        // 100,000 rows report 500,000.
        state.SetItemsProcessed(state.items_processed() + n);
    }
}

void Walk_Bare(benchmark::State& state)
{
    Bare bare(data().path(int(state.range(0))));
    // The ORDER BY repeats the index's expression, which lets SQLite follow the index instead of
    // sorting; the record number settles the order of equal keys.
    sqlite3_stmt* walk = bare.prepare("SELECT \"_RECNO\", \"NOTE\" FROM " + tableSql(int(state.range(0)))
                                      + " WHERE \"_DELETED\" = 0 ORDER BY " + keySql + ", \"_RECNO\"");
    for (auto _ : state) {
        std::int64_t n = 0;
        while (sqlite3_step(walk) == SQLITE_ROW) {
            // Made into a QString so the bare walk also pays for decoding the text.
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(walk, 1)),
                                                       sqlite3_column_bytes(walk, 1)));
            ++n;
        }
        sqlite3_reset(walk);
        state.SetItemsProcessed(state.items_processed() + n);
    }
    sqlite3_finalize(walk);
}

void Step_Store(benchmark::State& state)
{
    Table t = Table::open(data().folder(), data().table(int(state.range(0))));
    t.setOrder("BYKEY");
    for (auto _ : state) {
        std::int64_t n = 0;
        for (t.top(); !t.eof(); t.skip(1))
            ++n;
        state.SetItemsProcessed(state.items_processed() + n);
    }
}

// The bare two-search step: a later row of the same key, else the first row of the next key.
void Step_Bare(benchmark::State& state)
{
    const int rows = int(state.range(0));
    Bare bare(data().path(rows));
    const std::string select =
        "SELECT \"_RECNO\", " + std::string(keySql) + " FROM " + tableSql(rows) + " WHERE \"_DELETED\" = 0";
    sqlite3_stmt* top = bare.prepare(select + " ORDER BY " + keySql + ", \"_RECNO\" LIMIT 1");
    sqlite3_stmt* same =
        bare.prepare(select + " AND " + keySql + " = ?1 AND \"_RECNO\" > ?2 ORDER BY \"_RECNO\" LIMIT 1");
    sqlite3_stmt* next = bare.prepare(select + " AND " + keySql + " > ?1 ORDER BY " + keySql + ", \"_RECNO\" LIMIT 1");
    std::string key;
    std::int64_t recno = 0;
    auto fetch = [&](sqlite3_stmt* stmt) {
        // The statements take different parameters: top none, next the key, same both. Binding one
        // a statement lacks returns an error and changes nothing, so one lambda serves all three.
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 2, recno);
        const bool found = sqlite3_step(stmt) == SQLITE_ROW;
        if (found) {
            recno = sqlite3_column_int64(stmt, 0);
            // Copied before the reset, which ends the life of the column's text. On a miss key and
            // recno stay as they were, so next can search from the row where same found nothing.
            key.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)), sqlite3_column_bytes(stmt, 1));
        }
        sqlite3_reset(stmt);
        return found;
    };
    for (auto _ : state) {
        std::int64_t n = 0;
        // Rows A/3, A/9 and B/1 (key/record number) go: top gives A/3, same gives A/9, same misses
        // and next gives B/1, then both miss and the loop ends with n at 3. Trying next first
        // would pass over A/9.
        for (bool on = fetch(top); on; on = fetch(same) || fetch(next))
            ++n;
        state.SetItemsProcessed(state.items_processed() + n);
    }
    for (sqlite3_stmt* stmt : {top, same, next})
        sqlite3_finalize(stmt);
}

std::vector<QString> randomKeys()
{
    std::vector<QString> keys;
    // Makes the table if no benchmark has yet; without it keys could be empty and the remainder
    // below a division by zero.
    data().table(100000);
    // A fixed seed gives the store and the bare seek the same 10,000 keys in the same order; a key
    // may come twice.
    std::mt19937 random(7);
    for (int i = 0; i < 10000; ++i)
        keys.push_back(data().keys[random() % data().keys.size()]);
    return keys;
}

void Seek_Store(benchmark::State& state)
{
    const std::vector<QString> keys = randomKeys();
    Table t = Table::open(data().folder(), data().table(100000));
    t.setOrder("BYKEY");
    for (auto _ : state) {
        std::int64_t found = 0;
        for (const QString& key : keys)
            found += t.seek(key);
        // The keys come from existing rows, so a miss means the seek went wrong and its time would
        // mean nothing.
        if (found != std::int64_t(keys.size()))
            state.SkipWithError("a key was not found");
        state.SetItemsProcessed(state.items_processed() + std::int64_t(keys.size()));
    }
}

void Seek_Bare(benchmark::State& state)
{
    std::vector<std::string> keys;
    // Converted ahead of the loop, so the bare figure leaves the conversion out.
    for (const QString& key : randomKeys())
        keys.push_back(key.toStdString());
    Bare bare(data().path(100000));
    // Answers the first key at or after the one sought, which need not be a match; the comparison
    // of its beginning below decides that.
    sqlite3_stmt* seek =
        bare.prepare("SELECT \"_RECNO\", " + std::string(keySql) + " FROM " + tableSql(100000)
                     + " WHERE \"_DELETED\" = 0 AND " + keySql + " >= ?1 ORDER BY " + keySql + ", \"_RECNO\" LIMIT 1");
    for (auto _ : state) {
        std::int64_t found = 0;
        for (const std::string& key : keys) {
            sqlite3_bind_text(seek, 1, key.data(), int(key.size()), SQLITE_STATIC);
            if (sqlite3_step(seek) == SQLITE_ROW) {
                const std::string_view k(reinterpret_cast<const char*>(sqlite3_column_text(seek, 1)),
                                         sqlite3_column_bytes(seek, 1));
                found += k.substr(0, key.size()) == key;
            }
            // Must follow the comparison, as k points into the statement's own memory.
            sqlite3_reset(seek);
        }
        if (found != std::int64_t(keys.size()))
            state.SkipWithError("a key was not found");
        state.SetItemsProcessed(state.items_processed() + std::int64_t(keys.size()));
    }
    sqlite3_finalize(seek);
}

// Store and bare append to tables of their own, so neither meets the other's rows. The table is
// kept between passes and grows by 10,000 rows in each.
QString appendTable(const char* name)
{
    const QString table = QString::fromLatin1(name);
    if (!tableExists(data().folder(), table))
        createTable(data().folder(), benchLayout(table));
    return table;
}

void Append_Store(benchmark::State& state)
{
    Table t = Table::open(data().folder(), appendTable("APPENDSTORE"));
    for (auto _ : state) {
        // Begun and committed within the timed pass, so the figure includes one commit for 10,000
        // rows, as the bare one does.
        Transaction transaction(t);
        for (int i = 0; i < 10000; ++i)
            t.append({{"REGION", "R01"},
                      {"CODE", QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'))},
                      {"START", QDate(2024, 3, 31)},
                      {"NOTE", "appended"},
                      {"AMOUNT", Decimal::fromUnits(i, 2)}});
        transaction.commit();
        state.SetItemsProcessed(state.items_processed() + 10000);
    }
}

void Append_Bare(benchmark::State& state)
{
    Bare bare(QDir(data().folder()).filePath(appendTable("APPENDBARE") + ".DBF").toStdString());
    sqlite3_stmt* insert =
        bare.prepare("INSERT INTO \"APPENDBARE\" (\"REGION\", \"CODE\", \"START\", \"NOTE\", \"AMOUNT\") "
                     "VALUES (?1, ?2, ?3, ?4, ?5)");
    for (auto _ : state) {
        sqlite3_exec(bare.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < 10000; ++i) {
            const std::string code = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')).toStdString();
            // Bare SQLite pads nothing, so the text is given at the full width of its field, 4
            // here and 20 for the note; a shorter region would shift the rest of the key.
            sqlite3_bind_text(insert, 1, "R01 ", 4, SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, code.data(), int(code.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, "20240331", 8, SQLITE_STATIC);
            sqlite3_bind_text(insert, 4, "appended            ", 20, SQLITE_STATIC);
            // The same amount as the store's two-decimal units: 1234 gives 12.34.
            sqlite3_bind_double(insert, 5, i / 100.0);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(bare.db, "COMMIT", nullptr, nullptr, nullptr);
        state.SetItemsProcessed(state.items_processed() + 10000);
    }
    sqlite3_finalize(insert);
}

}  // namespace

BENCHMARK(Walk_Store)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(Walk_Bare)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
// Two sizes, to show whether the cost of a step grows with the table.
BENCHMARK(Step_Store)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Step_Bare)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Seek_Store)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(Seek_Bare)->Iterations(5)->Unit(benchmark::kMillisecond);
// The fixed count keeps the library from choosing its own number of passes, so both append tables
// grow by the same 30,000 rows.
BENCHMARK(Append_Store)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Append_Bare)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
