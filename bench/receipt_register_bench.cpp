// The goods-receipt register on 5,000 and 50,000 receipt notes of 3 items each (with --large
// also 200,000 and 1,000,000): opening it, moving to the last note and one quick-find keystroke,
// each with the header grid and the item grid asked for every cell on screen as painting asks.
// Beside each, X_Bare: bare SQLite reading what the same screen shows — the screenful of notes
// and the current note's items. The figures at the sizes show whether the cost grows with the
// table.

#include "bench_support.h"
#include "common/globals.h"
#include "datasets/schema.h"
#include "datasets/worktables.h"
#include "purchasing/receipts.h"
#include "register_support.h"
#include "store/registry.h"
#include "store/table.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>

namespace {

constexpr int itemsPerNote = 3;
constexpr int rowsShown = 20;

QString number(int n) { return QString::number(n).rightJustified(8, u'0'); }

const QStringList Tables = {"TVKATTS",  "TVKCONT", "TVKCURR", "TVKCUST", "TVKEMPL", "TVKHOL",  "TVKJOBS",
                            "TVKJSDT",  "TVKPJ",   "TVKPM",   "TVKPROD", "TVKQSDT", "TVKQUOT", "TVKRATES",
                            "TVKROLES", "TVKSUPP", "TVKUSER", "TVKDDT",  "TVKDESP", "TVKASOW", "TVKASST",
                            "TVKORDR",  "TVKODT",  "TVKRCDT", "TVKRCPT"};

struct DataSet {
    QTemporaryDir dir;

    QString folder() const { return dir.path(); }

    void make(int count)
    {
        for (const QString& name : Tables)
            store::createTable(folder(), *datasets::layoutAt(name, "1.19"));
        // One note for each order, its items receiving the order's.
        bench::fill(folder(), *datasets::layoutAt("TVKRCPT", "1.19"),
                    {{"CODE", "printf('%08d', i)"},
                     {"ORDERNO", "printf('%08d', i)"},
                     {"SUPPLIER", "'S' || (i % 300)"},
                     {"SUPPREF", "'DN ' || i"},
                     {"DATERAISED", bench::dateAfter2020("i % 1500")}},
                    count);
        const QString note = QStringLiteral("((i - 1) / %1 + 1)").arg(itemsPerNote);
        const QString item = QStringLiteral("printf('%03d', (i - 1) % %1 + 1)").arg(itemsPerNote);
        bench::fill(folder(), *datasets::layoutAt("TVKRCDT", "1.19"),
                    {{"RECEIPTNO", "printf('%08d', " + note + ")"},
                     {"ITEMTYPE", "'ASA'"},
                     {"ITEMNO", item},
                     {"ORDERNO", "printf('%08d', " + note + ")"},
                     {"ORDITEMNO", item},
                     {"PRODUCTNO", "'GAUGE'"},
                     {"DESCRIP", "'Item of receipt ' || " + note},
                     {"QTY", "2.0"}},
                    count * itemsPerNote);
        QDir().mkpath(folder() + "/TEMP");
    }

    void use() const { bench::useDataSet(folder(), purchasing::RECEIPTS::workTables()); }
};

DataSet& dataSet(int count) { return bench::madeOnce<DataSet>(count); }

void paint(purchasing::RECEIPTS& list)
{
    bench::paint(list.grid());
    bench::paint(list.saleLines()->grid());
}

// The bare queries of what the screen shows.
class Bare {
public:
    explicit Bare(const DataSet& set)
    {
        sqlite3_open_v2((set.folder() + "/TVKRCPT.DBF").toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        const QByteArray file = (set.folder() + "/TVKRCDT.DBF").toUtf8();
        sqlite3_exec(db_, ("ATTACH '" + file + "' AS TVKRCDT").constData(), nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "SELECT * FROM \"TVKRCPT\" WHERE \"_DELETED\" = 0 AND \"CODE\" <= ?1 ORDER BY \"CODE\" "
                           "DESC LIMIT ?2",
                           -1, &screen_, nullptr);
        sqlite3_prepare_v2(db_,
                           "SELECT * FROM TVKRCDT.\"TVKRCDT\" WHERE \"RECEIPTNO\"||\"ITEMTYPE\"||\"ITEMNO\" >= ?1 AND "
                           "\"RECEIPTNO\"||\"ITEMTYPE\"||\"ITEMNO\" < ?2 AND \"_DELETED\" = 0 ORDER BY "
                           "\"RECEIPTNO\"||\"ITEMTYPE\"||\"ITEMNO\"",
                           -1, &items_, nullptr);
    }
    ~Bare()
    {
        sqlite3_finalize(screen_);
        sqlite3_finalize(items_);
        sqlite3_close(db_);
    }
    // The screenful ending at `code` and the note's items.
    void screen(const QString& code)
    {
        const QByteArray last = code.toUtf8();
        sqlite3_bind_text(screen_, 1, last.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(screen_, 2, rowsShown);
        while (sqlite3_step(screen_) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(screen_); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(screen_, c));
        sqlite3_reset(screen_);
        const QByteArray low = (code + "ASA").toUtf8();
        const QByteArray high = (code + "ASB").toUtf8();
        sqlite3_bind_text(items_, 1, low.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(items_, 2, high.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(items_) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(items_); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(items_, c));
        sqlite3_reset(items_);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* screen_ = nullptr;
    sqlite3_stmt* items_ = nullptr;
};

void shown(purchasing::RECEIPTS& list)
{
    list.resize(1300, 760);
    list.show();
    QApplication::processEvents();
}

void Open_Register(benchmark::State& state)
{
    dataSet(int(state.range(0)));
    for (auto _ : state) {
        purchasing::RECEIPTS list;
        list.resize(1300, 760);
        paint(list);
        benchmark::DoNotOptimize(list.currentNumber());
    }
}

void Screen_Bare(benchmark::State& state)
{
    Bare bare(dataSet(int(state.range(0))));
    for (auto _ : state)
        bare.screen(number(int(state.range(0))));
}

void MoveToLast_Register(benchmark::State& state)
{
    dataSet(int(state.range(0)));
    purchasing::RECEIPTS list;
    shown(list);
    auto* first = list.findChild<QToolButton*>("FirstReceipt");
    auto* last = list.findChild<QToolButton*>("LastReceipt");
    for (auto _ : state) {
        state.PauseTiming();
        first->click();
        state.ResumeTiming();
        last->click();
        paint(list);
    }
}

void QuickFind_Register(benchmark::State& state)
{
    const int count = int(state.range(0));
    dataSet(count);
    purchasing::RECEIPTS list;
    shown(list);
    list.quickFind(QString::number(count / 2));
    int n = 0;
    for (auto _ : state) {
        // Somewhere else each time, so each keystroke moves the register.
        n = n % (count - 1) + 1;
        list.quickFind(QString::number(n * 7919 % count + 1));
        paint(list);
    }
}

void QuickFind_Bare(benchmark::State& state)
{
    const int count = int(state.range(0));
    Bare bare(dataSet(count));
    int n = 0;
    for (auto _ : state) {
        n = n % (count - 1) + 1;
        bare.screen(number(n * 7919 % count + 1));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> sizes = bench::sizes(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::registerAt(sizes, {{"Open_Register", Open_Register},
                              {"MoveToLast_Register", MoveToLast_Register},
                              {"QuickFind_Register", QuickFind_Register},
                              {"Screen_Bare", Screen_Bare},
                              {"QuickFind_Bare", QuickFind_Bare}});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    store::tables().closeAll();
    return 0;
}
