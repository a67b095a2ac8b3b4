// The asset register over many assets (five ownership periods each) against the bare SQLite
// queries of what its screen shows: opening it (the count, the first screen of assets with today's
// owner and location, the first asset's periods and the marks of its certificates, run records and
// attachments) and moving to the next asset (the screen read again, as the grid does at each move
// to show other workstations' writes, and the new asset's periods and marks). Each figure runs at
// 2,000 and 20,000 assets: the register's cost should stay near the bare queries' and not grow with
// the number of assets.

#include "assets/assetregister.h"
#include "common/globals.h"
#include "datasets/schema.h"
#include "datasets/worktables.h"
#include "store/registry.h"
#include "store/table.h"
#include "store/transaction.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

// Times opening the asset register and moving through it, first with the package's own screen
// object and then with prepared SQLite statements that read the same kind of rows. A data set is
// made once for each size and shared by the benchmarks that ask for that size. The package's side
// needs use() called before a register is constructed, as that sets the folders and makes the work
// tables; the bare side only takes file paths from the set. Both sides read screens of the same
// number of rows and keep their moves within the first half of one.
const QStringList Tables{"TVKASOW", "TVKASST", "TVKCUST", "TVKPROD", "TVKDESP", "TVKDDT",  "TVKJOBS",
                         "TVKORDR", "TVKODT",  "TVKRETN", "TVKRTDT", "TVKRCPT", "TVKRCDT", "TVKATTS",
                         "TVKCERT", "TVKPM",   "TVKRUNS", "TVKCONT", "TVKSUPP", "TVKCURR"};
// Gives 10,000 periods at 2,000 assets and 100,000 at 20,000.
constexpr int PeriodsPerAsset = 5;
constexpr int ScreenRows = 30;  // the rows a grid of the register reads at a time

// One data set of `assets` assets in a temporary folder, made once.
struct DataSet {
    QTemporaryDir dir;

    // Creates every table but fills only TVKASST and TVKASOW. The others stay empty, so the
    // searches for certificates, runs and attachments find no row.
    explicit DataSet(int assets)
    {
        for (const QString& name : Tables)
            store::createTable(dir.path(), *datasets::layoutAt(name, "1.19"));
        // Seeded with the number of assets, so a given size gets the same values in every run and
        // its figures can be compared between runs.
        std::mt19937 random(assets);
        store::Table assetTable = store::Table::open(dir.path(), "TVKASST");
        store::Table periods = store::Table::open(dir.path(), "TVKASOW");
        // Two transactions, one for each table, stay open together because the loop writes to both
        // by turns. Each table is then committed once.
        store::Transaction assetWrites(assetTable);
        store::Transaction periodWrites(periods);
        for (int i = 1; i <= assets; ++i) {
            // Eight digits with leading zeros keep the text order of the codes equal to their
            // numeric order.
            const QString code = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
            assetTable.append({{"CODE", code},
                               {"SERIALNO", QStringLiteral("S%1").arg(random() % 100000000, 8, 10, QLatin1Char('0'))},
                               {"PRODUCTNO", QStringLiteral("P%1").arg(random() % 500, 4, 10, QLatin1Char('0'))},
                               {"DESCRIP", QStringLiteral("Asset %1").arg(i)}});
            const QDate first = QDate(2019, 1, 1).addDays(random() % 300);
            for (int p = 0; p < PeriodsPerAsset; ++p) {
                const QDate start = first.addDays(p * 400);
                // A period ends the day before the next one starts, 399 days after its own start,
                // so there is neither gap nor overlap. The fifth starts 1,600 days after the first
                // and has a null end date, which leaves it open.
                const QDate end = p + 1 < PeriodsPerAsset ? first.addDays((p + 1) * 400 - 1) : QDate();
                periods.append({{"ASSETNO", code},
                                {"OWNER", QStringLiteral("OWN%1").arg(random() % 90, 2, 10, QLatin1Char('0'))},
                                {"STARTDT", start},
                                {"ENDDT", end},
                                {"LOCATION", QStringLiteral("Site %1").arg(p)}});
            }
        }
        assetWrites.commit();
        periodWrites.commit();
    }

    QString folder() const { return dir.path(); }
    std::string file(const char* table) const { return QDir(folder()).filePath(QString(table) + ".DBF").toStdString(); }

    // The program's variables pointing at this data set, its work tables made.
    void use() const
    {
        m.DATALOCATION = QDir::toNativeSeparators(folder()) + QDir::separator();
        QDir().mkpath(folder() + "/TEMP");
        m.TEMPDIR = QDir::toNativeSeparators(folder() + "/TEMP") + QDir::separator();
        datasets::makeWorkTables(assets::ASSETREGISTER::workTables());
    }
};

DataSet& dataSet(int assets)
{
    // The benchmark library may call a function several times while it settles the number of
    // iterations, and each call asks for its set again. Holding the sets by pointer keeps the
    // returned references good when another size is added.
    static std::map<int, std::unique_ptr<DataSet>> made;
    auto& set = made[assets];
    if (!set)
        set = std::make_unique<DataSet>(assets);
    return *set;
}

// A bare connection on one table file, set up as the store sets up its own.
struct Bare {
    sqlite3* db = nullptr;
    explicit Bare(const std::string& path)
    {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // A negative cache_size is in KiB, so this allows 16 MiB of pages for each connection.
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-16384;", nullptr,
                     nullptr, nullptr);
    }
    ~Bare() { sqlite3_close_v2(db); }
    // The caller owns the statement and has to finalize it. SQL that can't be prepared throws with
    // SQLite's message.
    sqlite3_stmt* prepare(const char* sql) const
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        return stmt;
    }
};

// The bare queries of the register's screen.
struct BareRegister {
    // One connection for each table file. The destructor's body finalizes the statements before
    // these members are destroyed, so no connection closes with a statement still open.
    Bare assets, periods, certificates, runs, attachments;
    sqlite3_stmt* count;
    sqlite3_stmt* screen;
    sqlite3_stmt* next;
    sqlite3_stmt* ownPeriods;
    sqlite3_stmt* anyCertificate;
    sqlite3_stmt* anyRun;
    sqlite3_stmt* anyAttachment;
    // Taken once, in the same yyyyMMdd form as the stored dates, so that the two can be compared
    // as text.
    const std::string today = QDate::currentDate().toString("yyyyMMdd").toStdString();

    explicit BareRegister(const DataSet& set)
        : assets(set.file("TVKASST")), periods(set.file("TVKASOW")), certificates(set.file("TVKCERT")),
          runs(set.file("TVKRUNS")), attachments(set.file("TVKATTS"))
    {
        count = assets.prepare("SELECT count(*) FROM TVKASST WHERE _DELETED = 0");
        // The order is by product and serial number joined, with _RECNO settling equal keys.
        // open() and move() pick out code, product and serial by position (0, 1 and 2).
        screen =
            assets.prepare("SELECT CODE, PRODUCTNO, SERIALNO, DESCRIP, QTY, STATUS FROM TVKASST WHERE _DELETED = 0 "
                           "ORDER BY PRODUCTNO||SERIALNO, _RECNO LIMIT ?");
        // Finds the neighbour by key, not by offset, so the index can lead straight to it however
        // far down the list it lies.
        next = assets.prepare("SELECT CODE, PRODUCTNO, SERIALNO, DESCRIP, QTY, STATUS FROM TVKASST WHERE _DELETED = 0 "
                              "AND PRODUCTNO||SERIALNO > ? ORDER BY PRODUCTNO||SERIALNO, _RECNO LIMIT 1");
        // periodsOf() reads OWNER, STARTDT and LOCATION as columns 0, 1 and 3, so those places
        // have to be kept.
        ownPeriods = periods.prepare("SELECT OWNER, STARTDT, ENDDT, LOCATION, WELL, CFIELD, RTG, RESERVED, COMMENTS "
                                     "FROM TVKASOW WHERE _DELETED = 0 AND ASSETNO||STARTDT >= ? AND "
                                     "ASSETNO||STARTDT < ? ORDER BY ASSETNO||STARTDT, _RECNO");
        // This and the two queries after it take a lower bound and stop at the first row, so they
        // never read through a whole table of matches.
        anyCertificate = certificates.prepare("SELECT 1 FROM TVKCERT WHERE _DELETED = 0 AND ASSETNO||CTYPE||DATE >= ? "
                                              "ORDER BY ASSETNO||CTYPE||DATE LIMIT 1");
        anyRun = runs.prepare("SELECT 1 FROM TVKRUNS WHERE _DELETED = 0 AND ASSETNO||DATE >= ? ORDER BY ASSETNO||DATE "
                              "LIMIT 1");
        anyAttachment = attachments.prepare("SELECT 1 FROM TVKATTS WHERE _DELETED = 0 AND ATTTYPE||REFNO||ATTNO >= ? "
                                            "ORDER BY ATTTYPE||REFNO||ATTNO LIMIT 1");
    }
    ~BareRegister()
    {
        for (sqlite3_stmt* stmt : {count, screen, next, ownPeriods, anyCertificate, anyRun, anyAttachment})
            sqlite3_finalize(stmt);
    }

    static void bindText(sqlite3_stmt* stmt, int at, const std::string& text)
    {
        sqlite3_bind_text(stmt, at, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
    }
    static std::string column(sqlite3_stmt* stmt, int at)
    {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, at)),
                           sqlite3_column_bytes(stmt, at));
    }
    // Takes one step at most. The reset ends the statement's read and allows its parameters to be
    // bound again.
    static void once(sqlite3_stmt* stmt)
    {
        benchmark::DoNotOptimize(sqlite3_step(stmt));
        sqlite3_reset(stmt);
    }

    // The owner and location on today: the last period started by then.
    std::string periodsOf(const std::string& code)
    {
        bindText(ownPeriods, 1, code);
        bindText(ownPeriods, 2, code + "~");
        std::string owner;
        // The periods come in order of start, and each one already begun replaces the one before,
        // so the last such period is left at the end. With starts in 2019, 2020 and 2030, today's
        // owner is that of 2020. The loop reads on through future periods, and if none has begun
        // the result is empty.
        while (sqlite3_step(ownPeriods) == SQLITE_ROW)
            if (column(ownPeriods, 1) <= today)
                owner = column(ownPeriods, 0) + column(ownPeriods, 3);
        sqlite3_reset(ownPeriods);
        return owner;
    }
    void marksOf(const std::string& code)
    {
        bindText(anyCertificate, 1, code);
        once(anyCertificate);
        bindText(anyRun, 1, code);
        once(anyRun);
        // Attachments are keyed by type before number, so the asset's code is preceded by "ASS".
        bindText(anyAttachment, 1, "ASS" + code);
        once(anyAttachment);
    }

    // Returns the sort key of the first asset, product and serial joined, which move() needs as
    // its starting point.
    std::string open()
    {
        once(count);
        sqlite3_bind_int(screen, 1, ScreenRows);
        std::string first, key;
        while (sqlite3_step(screen) == SQLITE_ROW) {
            const std::string code = column(screen, 0);
            if (first.empty()) {
                first = code;
                key = column(screen, 1) + column(screen, 2);
            }
            benchmark::DoNotOptimize(periodsOf(code));
        }
        sqlite3_reset(screen);
        // The first asset's periods are read a second time on purpose: once for its row in the
        // list, and here for the panel of its own periods.
        periodsOf(first);
        marksOf(first);
        return key;
    }
    // Rereads the whole screen with its owners, up to 30 rows and as many period queries, then
    // steps to the first asset whose key is greater than the one given. The key returned is passed
    // to the next call.
    std::string move(const std::string& key)
    {
        sqlite3_bind_int(screen, 1, ScreenRows);
        while (sqlite3_step(screen) == SQLITE_ROW)
            benchmark::DoNotOptimize(periodsOf(column(screen, 0)));
        sqlite3_reset(screen);
        bindText(next, 1, key);
        std::string nextKey, code;
        if (sqlite3_step(next) == SQLITE_ROW) {
            code = column(next, 0);
            nextKey = column(next, 1) + column(next, 2);
        }
        sqlite3_reset(next);
        periodsOf(code);
        marksOf(code);
        return nextKey;
    }
};

void Open_Register(benchmark::State& state)
{
    const DataSet& set = dataSet(int(state.range(0)));
    set.use();
    for (auto _ : state) {
        // Constructed inside the loop, so each iteration pays for making the register and for
        // destroying it.
        assets::ASSETREGISTER list;
        list.grid()->gridModel()->setWindowRows(ScreenRows);
        benchmark::DoNotOptimize(list.grid()->gridModel()->recnoAt(0));
    }
}

// The same with the data tables already open (as a caller that has them open opens it): the
// register's own reads and widgets, without opening the files.
void Open_RegisterTablesOpen(benchmark::State& state)
{
    const DataSet& set = dataSet(int(state.range(0)));
    set.use();
    // Opened once before the timing and closed after it, so that a later benchmark doesn't start
    // with the tables already open.
    for (const QString& name : Tables)
        store::tables().open(m.DATALOCATION, name);
    for (auto _ : state) {
        assets::ASSETREGISTER list;
        list.grid()->gridModel()->setWindowRows(ScreenRows);
        benchmark::DoNotOptimize(list.grid()->gridModel()->recnoAt(0));
    }
    store::tables().closeAll();
}

void Open_Bare(benchmark::State& state)
{
    // The connections and statements are made before the loop, so the figure holds the queries
    // alone.
    BareRegister bare(dataSet(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(bare.open());
}

void Move_Register(benchmark::State& state)
{
    const DataSet& set = dataSet(int(state.range(0)));
    set.use();
    assets::ASSETREGISTER list;
    Grid* grid = list.grid();
    grid->gridModel()->setWindowRows(ScreenRows);
    int row = 0;
    for (auto _ : state) {
        // Runs 1, 2 and so on to 14, then 0 again. The row differs at every step, which matters
        // because setting the index that is already current would cause no move.
        row = (row + 1) % (ScreenRows / 2);
        grid->setCurrentIndex(grid->gridModel()->index(row, 0));
    }
}

void Move_Bare(benchmark::State& state)
{
    BareRegister bare(dataSet(int(state.range(0))));
    const std::string first = bare.open();
    std::string key = first;
    int row = 0;
    for (auto _ : state) {
        // Every fifteenth move starts again from the first asset, so the moves stay among the
        // first 15 assets, as they do in Move_Register.
        if (++row % (ScreenRows / 2) == 0)
            key = first;
        key = bare.move(key);
    }
}

BENCHMARK(Open_Register)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(Open_RegisterTablesOpen)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(Open_Bare)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(Move_Register)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(Move_Bare)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin. With offscreen the widgets need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
