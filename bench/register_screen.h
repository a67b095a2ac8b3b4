#pragma once
// What the benchmarks of a document register share: a data set made once per size, what painting
// asks of the register's grids, the bare SQLite queries of one screen (a screenful of headers and
// one document's lines) and the three timed actions (open, Last, a quick-find keystroke), each
// with its bare twin. A register's benchmark says how its data set is filled and which register
// it times:
//
//     return bench::runRegisterBenchmarks(argc, argv, [] {
//         return bench::registerBenchmarks<despatch::DESPATCHES>(notes, "FirstDespatch", "LastDespatch");
//     });

#include "bench_support.h"
#include "common/documentregister.h"
#include "common/globals.h"
#include "datasets/worktables.h"
#include "store/registry.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace bench {

constexpr int RowsShown = 20;

inline QString documentNumber(int n) { return QString::number(n).rightJustified(8, u'0'); }

// The data set of one register: its tables filled by `make` once per size, made current with
// the register's work tables at each use.
struct RegisterData {
    std::function<void(const QString& folder, int count)> make;
    datasets::WorkTables workTables;
    QString headers;  // TVKDESP
    QString lines;  // TVKDDT
    QString documentField;  // DESPNO
    QString firstType;  // the line types shown, from the first ("ASA")
    QString pastLastType;  // to the one past the last ("BRF")
};

inline QString dataFolder(const RegisterData& data, int count)
{
    static std::map<std::pair<QString, int>, std::unique_ptr<QTemporaryDir>> sets;
    auto& set = sets[{data.headers, count}];
    if (!set) {
        set = std::make_unique<QTemporaryDir>();
        data.make(set->path(), count);
        QDir().mkpath(set->path() + "/TEMP");
    }
    store::tables().closeAll();
    m.DATALOCATION = QDir::toNativeSeparators(set->path()) + QDir::separator();
    m.TEMPDIR = QDir::toNativeSeparators(set->path() + "/TEMP") + QDir::separator();
    datasets::makeWorkTables(data.workTables);
    return set->path();
}

// What painting asks of a grid's model: each cell of the rows on screen.
inline void paint(Grid* grid)
{
    GridModel* model = grid->gridModel();
    const int top = std::max(grid->rowAt(0), 0);
    const int bottom = grid->rowAt(grid->viewport()->height() - 1);
    for (int row = top; row <= (bottom < 0 ? model->rowCount() - 1 : bottom); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            for (int role : {Qt::DisplayRole, Qt::CheckStateRole, Qt::BackgroundRole})
                benchmark::DoNotOptimize(model->data(model->index(row, column), role));
}

inline void paint(DocumentRegister& list)
{
    paint(list.grid());
    for (const QString& type : {SaleItems, RentalItems})
        if (LineGrid* lines = list.items(type))
            paint(lines->grid());
}

// The bare queries of what the screen shows.
class BareScreen {
public:
    BareScreen(const RegisterData& data, const QString& folder) : data_(data)
    {
        sqlite3_open_v2((folder + "/" + data.headers + ".DBF").toUtf8().constData(), &db_, SQLITE_OPEN_READONLY,
                        nullptr);
        const QByteArray lines = (folder + "/" + data.lines + ".DBF").toUtf8();
        sqlite3_exec(db_, ("ATTACH '" + lines + "' AS LINES").constData(), nullptr, nullptr, nullptr);
        const QByteArray screen = QStringLiteral("SELECT * FROM \"%1\" WHERE \"_DELETED\" = 0 AND \"CODE\" <= ?1 "
                                                 "ORDER BY \"CODE\" DESC LIMIT ?2")
                                      .arg(data.headers)
                                      .toUtf8();
        sqlite3_prepare_v2(db_, screen.constData(), -1, &screen_, nullptr);
        const QString key = QStringLiteral("\"%1\"||\"ITEMTYPE\"||\"ITEMNO\"").arg(data.documentField);
        const QByteArray lineQuery = QStringLiteral("SELECT * FROM LINES.\"%1\" WHERE %2 >= ?1 AND %2 < ?2 AND "
                                                    "\"_DELETED\" = 0 ORDER BY %2")
                                         .arg(data.lines, key)
                                         .toUtf8();
        sqlite3_prepare_v2(db_, lineQuery.constData(), -1, &lines_, nullptr);
    }
    ~BareScreen()
    {
        sqlite3_finalize(screen_);
        sqlite3_finalize(lines_);
        sqlite3_close(db_);
    }
    // The screenful ending at `code` and the document's lines.
    void screen(const QString& code)
    {
        const QByteArray last = code.toUtf8();
        sqlite3_bind_text(screen_, 1, last.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(screen_, 2, RowsShown);
        read(screen_);
        const QByteArray low = (code + data_.firstType).toUtf8();
        const QByteArray high = (code + data_.pastLastType).toUtf8();
        sqlite3_bind_text(lines_, 1, low.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(lines_, 2, high.constData(), -1, SQLITE_TRANSIENT);
        read(lines_);
    }

private:
    static void read(sqlite3_stmt* statement)
    {
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        sqlite3_reset(statement);
    }
    const RegisterData& data_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* screen_ = nullptr;
    sqlite3_stmt* lines_ = nullptr;
};

// The register's timed actions and their bare twins, for `List` over `data` (which must outlive
// the run); `first` and `last` name its First and Last buttons.
template <class List>
std::vector<Benchmark> registerBenchmarks(const RegisterData& data, const char* first, const char* last)
{
    static const RegisterData* shared = nullptr;
    static const char* firstButton = nullptr;
    static const char* lastButton = nullptr;
    shared = &data;
    firstButton = first;
    lastButton = last;
    static const auto shown = [](List& list) {
        list.resize(1300, 700);
        list.show();
        QApplication::processEvents();
    };
    static const auto bare = [](benchmark::State& state) {
        const int count = int(state.range(0));
        BareScreen screen(*shared, dataFolder(*shared, count));
        for (auto _ : state)
            screen.screen(documentNumber(count));
    };
    return {
        {"Open_Register",
         [](benchmark::State& state) {
             dataFolder(*shared, int(state.range(0)));
             for (auto _ : state) {
                 List list;
                 list.resize(1300, 700);
                 paint(list);
                 benchmark::DoNotOptimize(list.currentNumber());
             }
         }},
        {"Open_Bare", bare},
        {"MoveToLast_Register",
         [](benchmark::State& state) {
             dataFolder(*shared, int(state.range(0)));
             List list;
             shown(list);
             auto* firstOne = list.template findChild<QToolButton*>(firstButton);
             auto* lastOne = list.template findChild<QToolButton*>(lastButton);
             for (auto _ : state) {
                 state.PauseTiming();
                 firstOne->click();
                 state.ResumeTiming();
                 lastOne->click();
                 paint(list);
             }
         }},
        {"MoveToLast_Bare", bare},
        {"QuickFind_Register",
         [](benchmark::State& state) {
             const int count = int(state.range(0));
             dataFolder(*shared, count);
             List list;
             shown(list);
             int n = 0;
             for (auto _ : state) {
                 // Somewhere else each time, so each keystroke moves the register.
                 n = n % (count - 1) + 1;
                 list.quickFind(QString::number(n * 7919 % count + 1));
                 paint(list);
             }
         }},
        {"QuickFind_Bare",
         [](benchmark::State& state) {
             const int count = int(state.range(0));
             BareScreen screen(*shared, dataFolder(*shared, count));
             int n = 0;
             for (auto _ : state) {
                 n = n % (count - 1) + 1;
                 screen.screen(documentNumber(n * 7919 % count + 1));
             }
         }},
    };
}

// Runs `benchmarks` at the sizes of the command line, offscreen.
inline int runRegisterBenchmarks(int argc, char** argv, const std::function<std::vector<Benchmark>()>& benchmarks)
{
    const std::vector<int> sizes = bench::sizes(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::vector<Benchmark> all = benchmarks();
    for (const Benchmark& b : all) {
        benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(b.name, b.run);
        for (int rows : sizes)
            registered->Arg(rows);
        registered->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    store::tables().closeAll();
    return 0;
}

}  // namespace bench
