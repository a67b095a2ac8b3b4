// The quotation register on 5,000 and 50,000 quotations of 5 items each (with --large also
// 200,000 and 1,000,000): opening it, moving to the last quotation and one quick-find keystroke,
// each beside the bare SQLite queries for what the screen shows (the last screenful of headers,
// one quotation's items). X_Register has X_Bare beside it; the figures at the sizes show whether
// the cost grows with the table.

#include "bench_support.h"
#include "common/globals.h"
#include "datasets/schema.h"
#include "datasets/worktables.h"
#include "quotations/quotations.h"
#include "store/registry.h"
#include "store/table.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>

namespace {

constexpr int itemsPerQuotation = 5;
constexpr int rowsShown = 20;

QString number(int n) { return QString::number(n).rightJustified(8, u'0'); }

struct DataSet {
    QTemporaryDir dir;
    int quotations = 0;

    QString folder() const { return dir.path(); }

    void make(int count)
    {
        quotations = count;
        for (const char* name :
             {"TVKQUOT", "TVKQSDT", "TVKJOBS", "TVKATTS", "TVKCUST", "TVKCONT", "TVKCURR", "TVKRATES", "TVKPROD",
              "TVKUSER", "TVKEMPL", "TVKROLES", "TVKSUPP", "TVKHOL", "TVKPJ", "TVKPM"})
            store::createTable(folder(), *datasets::layoutAt(name, "1.19"));
        bench::fillDocuments(folder(), *datasets::layoutAt("TVKQUOT", "1.19"), *datasets::layoutAt("TVKQSDT", "1.19"),
                             "QUOTENO", count, itemsPerQuotation, "Item", "quotation");
        QDir().mkpath(folder() + "/TEMP");
    }

    void use() const
    {
        store::tables().closeAll();
        m.DATALOCATION = QDir::toNativeSeparators(folder()) + QDir::separator();
        m.TEMPDIR = QDir::toNativeSeparators(folder() + "/TEMP") + QDir::separator();
        datasets::makeWorkTables(quotations::QUOTATIONS::workTables());
    }
};

DataSet& dataSet(int count)
{
    static std::map<int, std::unique_ptr<DataSet>> sets;
    auto& set = sets[count];
    if (!set) {
        set = std::make_unique<DataSet>();
        set->make(count);
    }
    set->use();
    return *set;
}

// The bare queries of what the screen shows: the last screenful of headers in number order and
// one quotation's items through the item tag's own expression.
class Bare {
public:
    explicit Bare(const DataSet& set)
    {
        sqlite3_open_v2((set.folder() + "/TVKQUOT.DBF").toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        const QByteArray lines = (set.folder() + "/TVKQSDT.DBF").toUtf8();
        sqlite3_exec(db_, ("ATTACH '" + lines + "' AS l").constData(), nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "SELECT * FROM \"TVKQUOT\" WHERE \"_DELETED\" = 0 ORDER BY \"CODE\" DESC LIMIT ?1", -1,
                           &last_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT * FROM \"TVKQUOT\" WHERE \"CODE\" = ?1 AND \"_DELETED\" = 0", -1, &one_,
                           nullptr);
        sqlite3_prepare_v2(db_,
                           "SELECT * FROM l.\"TVKQSDT\" WHERE \"QUOTENO\"||\"ITEMTYPE\"||\"ITEMNO\" >= ?1 AND "
                           "\"QUOTENO\"||\"ITEMTYPE\"||\"ITEMNO\" < ?2 AND \"_DELETED\" = 0 "
                           "ORDER BY \"QUOTENO\"||\"ITEMTYPE\"||\"ITEMNO\"",
                           -1, &items_, nullptr);
    }
    ~Bare()
    {
        for (sqlite3_stmt* statement : {last_, one_, items_})
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    int lastScreen()
    {
        sqlite3_bind_int(last_, 1, rowsShown);
        return drain(last_);
    }
    int quotation(const QString& code)
    {
        const QByteArray key = code.toUtf8();
        sqlite3_bind_text(one_, 1, key.constData(), -1, SQLITE_TRANSIENT);
        return drain(one_);
    }
    int itemsOf(const QString& code)
    {
        const QByteArray from = (code + "ASA").toUtf8();
        const QByteArray to = (code + "BRF").toUtf8();
        sqlite3_bind_text(items_, 1, from.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(items_, 2, to.constData(), -1, SQLITE_TRANSIENT);
        return drain(items_);
    }

private:
    static int drain(sqlite3_stmt* statement)
    {
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(statement); ++c, ++rows)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        sqlite3_reset(statement);
        return rows;
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* last_ = nullptr;
    sqlite3_stmt* one_ = nullptr;
    sqlite3_stmt* items_ = nullptr;
};

void Open_Register(benchmark::State& state)
{
    dataSet(int(state.range(0)));
    for (auto _ : state) {
        quotations::QUOTATIONS list;
        benchmark::DoNotOptimize(list.currentNumber());
    }
}

void Open_Bare(benchmark::State& state)
{
    Bare bare(dataSet(int(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bare.lastScreen());
        benchmark::DoNotOptimize(bare.itemsOf(number(int(state.range(0)))));
    }
}

void MoveToLast_Register(benchmark::State& state)
{
    dataSet(int(state.range(0)));
    quotations::QUOTATIONS list;
    auto* first = list.findChild<QToolButton*>("FirstQuote");
    auto* last = list.findChild<QToolButton*>("LastQuote");
    for (auto _ : state) {
        state.PauseTiming();
        first->click();
        state.ResumeTiming();
        last->click();
    }
}

void MoveToLast_Bare(benchmark::State& state)
{
    Bare bare(dataSet(int(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bare.lastScreen());
        benchmark::DoNotOptimize(bare.itemsOf(number(int(state.range(0)))));
    }
}

void QuickFind_Register(benchmark::State& state)
{
    const int count = int(state.range(0));
    dataSet(count);
    quotations::QUOTATIONS list;
    list.quickFind(QString::number(count / 2));  // the order's places counted once, at the first find
    int n = 0;
    for (auto _ : state) {
        // Somewhere else each time, so each keystroke moves the register.
        n = n % (count - 1) + 1;
        list.quickFind(QString::number(n * 7919 % count + 1));
    }
}

void QuickFind_Bare(benchmark::State& state)
{
    const int count = int(state.range(0));
    Bare bare(dataSet(count));
    int n = 0;
    for (auto _ : state) {
        n = n % (count - 1) + 1;
        const QString code = number(n * 7919 % count + 1);
        benchmark::DoNotOptimize(bare.quotation(code));
        benchmark::DoNotOptimize(bare.itemsOf(code));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> sizes = bench::sizes(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::registerAt(sizes, {{"Open_Register", Open_Register},
                              {"Open_Bare", Open_Bare},
                              {"MoveToLast_Register", MoveToLast_Register},
                              {"MoveToLast_Bare", MoveToLast_Bare},
                              {"QuickFind_Register", QuickFind_Register},
                              {"QuickFind_Bare", QuickFind_Bare}});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    store::tables().closeAll();
    return 0;
}
