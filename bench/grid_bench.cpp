// The grid of a list form over 5,000 and 50,000 rows (with --large also 200,000 and 1,000,000)
// against bare SQLite doing the least the same screen needs: the rows shown (30) read with one
// statement, and SQLite's own count of the rows (a scroll bar needs it). Each grid figure X_Grid
// has X_Bare (the rows shown) and Count_Bare beside it. The grid is asked for every cell on screen,
// as painting asks.
//
//   Open: a catalogue-like form opening (its grid, row colours, a refresh) and painting.
//   QuickFind: one keystroke of a quick find, a seek to a code, the grid following and painting.
//   Places_Count: what the first such find after opening adds, once: the order's places counted.
//   Last: the Last button, a move to the bottom, the grid following and painting.
//   AddRedraw: a row appended and sought, as adding a customer does, then the form's redraw.
//   Memory: kB an open grid holds (counter KB) apart from SQLite's page cache (PageCacheKB).

#include "bench_support.h"
#include "common/grid.h"
#include "store/table.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace store;

namespace {

constexpr int Shown = 30;

Layout productLayout(const QString& name)
{
    return {name,
            {character("CODE", 30), memo("DESCRIP"), logical("WITHDRAWN"), numeric("BUYPRICE", 12, 2),
             numeric("SELLPRICE", 12, 2), memo("MOBNOTES")},
            {{"BYCODE", {"CODE"}, false}}};
}

struct Data {
    QTemporaryDir dir;
    std::map<int, QString> tables;
    std::map<int, std::vector<QString>> codes;  // some codes of each table, in random order

    QString folder() const { return dir.path(); }

    const QString& table(int rows)
    {
        auto it = tables.find(rows);
        if (it != tables.end())
            return it->second;
        const QString name = QStringLiteral("PROD%1").arg(rows);
        createTable(folder(), productLayout(name));
        // Codes in no order of their own: a multiplicative hash of the row's number.
        bench::fill(
            folder(), productLayout(name),
            {{"CODE", "printf('P%08d', i * 2654435761 % 100000000)"},
             {"DESCRIP", "'Field equipment item ' || (i - 1) || char(13, 10) || 'second line of the description'"},
             {"WITHDRAWN", "(i - 1) % 13 = 0"},
             {"BUYPRICE", "(i * 48271 % 1000000) / 100.0"},
             {"SELLPRICE", "(i * 69621 % 1000000) / 100.0"},
             {"MOBNOTES", "'Notes on other charges for the rental of item ' || (i - 1)"}},
            rows);
        Table t = Table::open(folder(), name);
        std::vector<QString>& some = codes[rows];
        for (std::int64_t recno = 1; recno <= rows; recno += 97) {
            t.go(recno);
            some.push_back(t.text("CODE").trimmed());
        }
        std::shuffle(some.begin(), some.end(), std::mt19937(rows));
        return tables.emplace(rows, name).first->second;
    }

    std::string path(int rows) { return QDir(folder()).filePath(table(rows) + ".DBF").toStdString(); }
};

Data& data()
{
    static Data d;
    return d;
}

// The catalogue's grid: shown columns, a multi-line description, the withdrawn colour.
std::unique_ptr<Grid> openGrid(Table& table)
{
    auto grid = std::make_unique<Grid>(
        table, QList<GridColumn>{{"CODE", "Item Code", 150},
                                 {"DESCRIP", "Item Description", 280, false,
                                  [](const Row& row) { return row.text("DESCRIP").replace("\r\n", "\n").trimmed(); }},
                                 {"WITHDRAWN", "W/D", 40, true},
                                 {"BUYPRICE", "Buy Price", 80},
                                 {"SELLPRICE", "Sell Price", 80}});
    grid->setRowHeight(20);
    grid->resize(700, grid->horizontalHeader()->sizeHint().height() + Shown * 20 + 4);
    grid->show();
    grid->gridModel()->setRowColour(
        [](const Row& row) { return row.logical("WITHDRAWN") ? QColor(192, 192, 192) : QColor(Qt::white); });
    grid->refresh();
    return grid;
}

// What painting the grid asks of its model: each cell of the rows on screen. Painting itself (a
// fixed 7 ms here whatever the table's size) is Qt's drawing, not reading, and is left out.
void paint(Grid& grid)
{
    GridModel* model = grid.gridModel();
    const int top = std::max(grid.rowAt(0), 0);
    // No rows are on a screen of no height (a form not laid out yet).
    if (grid.viewport()->height() <= 0)
        return;
    const int bottom = grid.rowAt(grid.viewport()->height() - 1);
    for (int row = top; row <= (bottom < 0 ? model->rowCount() - 1 : bottom); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            for (int role : {Qt::DisplayRole, Qt::CheckStateRole, Qt::BackgroundRole})
                benchmark::DoNotOptimize(model->data(model->index(row, column), role));
}

Table openTable(int rows)
{
    Table t = Table::open(data().folder(), data().table(rows));
    t.setOrder("BYCODE");
    t.top();
    return t;
}

// A bare connection, as the store sets its own up.
struct Bare {
    sqlite3* db = nullptr;
    std::string table;
    explicit Bare(int rows) : table("\"" + data().table(rows).toStdString() + "\"")
    {
        sqlite3_open_v2(data().path(rows).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    }
    ~Bare() { sqlite3_close_v2(db); }
    sqlite3_stmt* prepare(const std::string& sql)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        return stmt;
    }
    // The rows shown, read as the grid shows them.
    static void readShown(sqlite3_stmt* rows)
    {
        int n = 0;
        while (n < Shown && sqlite3_step(rows) == SQLITE_ROW) {
            for (int c = 1; c <= 2; ++c)
                benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, c)),
                                                           sqlite3_column_bytes(rows, c)));
            for (int c = 3; c <= 5; ++c)
                benchmark::DoNotOptimize(sqlite3_column_double(rows, c));
            ++n;
        }
        sqlite3_reset(rows);
    }
    std::string shownFrom(const char* where, const char* order)
    {
        return "SELECT \"_RECNO\", \"CODE\", \"DESCRIP\", \"WITHDRAWN\", \"BUYPRICE\", \"SELLPRICE\" FROM " + table
               + " WHERE \"_DELETED\" = 0" + where + " ORDER BY \"CODE\"" + order + ", \"_RECNO\"" + order
               + " LIMIT 30";
    }
};

void Open_Grid(benchmark::State& state)
{
    Table table = openTable(int(state.range(0)));
    for (auto _ : state) {
        table.top();
        std::unique_ptr<Grid> grid = openGrid(table);
        paint(*grid);
    }
}

void Open_Bare(benchmark::State& state)
{
    Bare bare(int(state.range(0)));
    for (auto _ : state) {
        sqlite3_stmt* rows = bare.prepare(bare.shownFrom("", ""));
        Bare::readShown(rows);
        sqlite3_finalize(rows);
    }
}

void Count_Bare(benchmark::State& state)
{
    Bare bare(int(state.range(0)));
    sqlite3_stmt* count = bare.prepare("SELECT count(*) FROM " + bare.table + " WHERE \"_DELETED\" = 0");
    for (auto _ : state) {
        sqlite3_step(count);
        benchmark::DoNotOptimize(sqlite3_column_int64(count, 0));
        sqlite3_reset(count);
    }
    sqlite3_finalize(count);
}

void QuickFind_Grid(benchmark::State& state)
{
    const int rows = int(state.range(0));
    Table table = openTable(rows);
    std::unique_ptr<Grid> grid = openGrid(table);
    paint(*grid);
    const std::vector<QString>& codes = data().codes[rows];
    // The order's places are counted at the first find after opening (Places_Count), not again.
    table.seek(codes.back());
    grid->refresh();
    paint(*grid);
    std::size_t next = 0;
    for (auto _ : state) {
        // As the catalogue's quick find: a seek, the grid shown again with the focus left in the box.
        if (!table.seek(codes[next++ % codes.size()]))
            state.SkipWithError("a code was not found");
        grid->refresh();
        paint(*grid);
    }
}

// The first place asked in the middle of an order after the table is opened: its places counted.
void Places_Count(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QString middle = data().codes[rows].front();
    for (auto _ : state) {
        state.PauseTiming();
        Table table = openTable(rows);
        table.seek(middle);
        state.ResumeTiming();
        benchmark::DoNotOptimize(table.place());
    }
}

void QuickFind_Bare(benchmark::State& state)
{
    const int rows = int(state.range(0));
    Bare bare(rows);
    sqlite3_stmt* seek = bare.prepare(bare.shownFrom(" AND \"CODE\" >= ?1", ""));
    const std::vector<QString>& codes = data().codes[rows];
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string code = codes[next++ % codes.size()].toStdString();
        sqlite3_bind_text(seek, 1, code.data(), int(code.size()), SQLITE_TRANSIENT);
        Bare::readShown(seek);
    }
    sqlite3_finalize(seek);
}

void Last_Grid(benchmark::State& state)
{
    Table table = openTable(int(state.range(0)));
    std::unique_ptr<Grid> grid = openGrid(table);
    paint(*grid);
    for (auto _ : state) {
        state.PauseTiming();
        table.top();
        grid->followTable();
        paint(*grid);
        state.ResumeTiming();
        table.bottom();
        grid->refresh();
        paint(*grid);
    }
}

void Last_Bare(benchmark::State& state)
{
    Bare bare(int(state.range(0)));
    sqlite3_stmt* last = bare.prepare(bare.shownFrom("", " DESC"));
    for (auto _ : state)
        Bare::readShown(last);
    sqlite3_finalize(last);
}

void AddRedraw_Grid(benchmark::State& state)
{
    Table table = openTable(int(state.range(0)));
    std::unique_ptr<Grid> grid = openGrid(table);
    paint(*grid);
    int n = 0;
    for (auto _ : state) {
        const QString code = QStringLiteral("N%1").arg(n++, 8, 10, QLatin1Char('0'));
        table.append({{"CODE", code}, {"DESCRIP", QStringLiteral("added")}});
        table.seek(code);
        grid->refresh();
        paint(*grid);
    }
}

void AddRedraw_Bare(benchmark::State& state)
{
    Bare bare(int(state.range(0)));
    sqlite3_stmt* insert = bare.prepare("INSERT INTO " + bare.table + " (\"CODE\", \"DESCRIP\") VALUES (?1, 'added')");
    sqlite3_stmt* seek = bare.prepare(bare.shownFrom(" AND \"CODE\" >= ?1", ""));
    int n = 0;
    for (auto _ : state) {
        const std::string code =
            QStringLiteral("M%1").arg(n++, 8, 10, QLatin1Char('0')).leftJustified(30).toStdString();
        sqlite3_bind_text(insert, 1, code.data(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_bind_text(seek, 1, code.data(), int(code.size()), SQLITE_TRANSIENT);
        Bare::readShown(seek);
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(seek);
}

// The heap in use, in kB.
long heldKb()
{
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);  // small blocks and mapped large ones
}

void Memory_Grid(benchmark::State& state)
{
    Table table = openTable(int(state.range(0)));
    long grown = 0, pageCache = 0;
    for (auto _ : state) {
        const long before = heldKb();
        const long sqliteBefore = long(sqlite3_memory_used() / 1024);
        std::unique_ptr<Grid> grid = openGrid(table);
        paint(*grid);
        table.bottom();
        grid->refresh();
        paint(*grid);
        pageCache = long(sqlite3_memory_used() / 1024) - sqliteBefore;
        grown = heldKb() - before - pageCache;
    }
    // The grid's own memory, and SQLite's page cache (bounded by the connection's cache size).
    state.counters["KB"] = double(grown);
    state.counters["PageCacheKB"] = double(pageCache);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> sizes = bench::sizes(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::registerAt(sizes, {{"Count_Bare", Count_Bare},
                              {"Open_Grid", Open_Grid},
                              {"Open_Bare", Open_Bare},
                              {"QuickFind_Grid", QuickFind_Grid},
                              {"QuickFind_Bare", QuickFind_Bare},
                              {"Places_Count", Places_Count, 5},
                              {"Last_Grid", Last_Grid},
                              {"Last_Bare", Last_Bare},
                              {"AddRedraw_Grid", AddRedraw_Grid, 50},
                              {"AddRedraw_Bare", AddRedraw_Bare, 50},
                              {"Memory_Grid", Memory_Grid, 1}});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
