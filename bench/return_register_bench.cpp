// The rental return register on 5,000 and 50,000 notes of 3 lines each: opening it, moving to the
// last note and one quick-find keystroke, each with the header and line grids asked for every cell
// on screen as painting asks. Beside each, X_Bare: bare SQLite reading what the same screen shows
// — the screenful of headers and the current note's lines. The figures at the two sizes show
// whether the cost grows with the table.

#include "bench_support.h"
#include "common/globals.h"
#include "datasets/schema.h"
#include "datasets/worktables.h"
#include "despatch/returns.h"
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

constexpr int linesPerNote = 3;
constexpr int rowsShown = 20;

QString number(int n) { return QString::number(n).rightJustified(8, u'0'); }

const QStringList Tables = {"TVKATTS", "TVKCONT", "TVKCURR", "TVKCUST", "TVKEMPL", "TVKHOL",   "TVKJOBS",  "TVKJSDT",
                            "TVKPJ",   "TVKPM",   "TVKPROD", "TVKQSDT", "TVKQUOT", "TVKRATES", "TVKROLES", "TVKSUPP",
                            "TVKUSER", "TVKDDT",  "TVKDESP", "TVKASOW", "TVKASST", "TVKRETN",  "TVKRTDT"};

struct DataSet {
    QTemporaryDir dir;

    QString folder() const { return dir.path(); }

    void make(int count)
    {
        for (const QString& name : Tables)
            store::createTable(folder(), *datasets::layoutAt(name, "1.19"));
        bench::fill(folder(), *datasets::layoutAt("TVKRETN", "1.19"),
                    {{"CODE", "printf('%08d', i)"},
                     {"JOBNO", "printf('%08d', i / 2 + 1)"},
                     {"CUSTOMER", "'C' || (i % 500)"},
                     {"CUSTREF", "'REF'"},
                     {"DATERAISED", bench::dateAfter2020("i % 1500")}},
                    count);
        // Line n of note d: rows 3 * (d - 1) + 1 to 3 * d, all rental lines.
        const QString note = QStringLiteral("((i - 1) / %1 + 1)").arg(linesPerNote);
        const QString item = QStringLiteral("((i - 1) % %1 + 1)").arg(linesPerNote);
        bench::fill(folder(), *datasets::layoutAt("TVKRTDT", "1.19"),
                    {{"RETURNNO", "printf('%08d', " + note + ")"},
                     {"ITEMTYPE", "'BRE'"},
                     {"ITEMNO", "printf('%03d', " + item + ")"},
                     {"JOBNO", "printf('%08d', " + note + " / 2 + 1)"},
                     {"JOBITEMNO", "printf('%03d', " + item + ")"},
                     {"DESCRIP", "'Line ' || " + item + " || ' of note ' || " + note},
                     {"SERIALNOS", "'SN-' || " + note + " || '-' || " + item},
                     {"QTY", item + " * 1.0"}},
                    count * linesPerNote);
        QDir().mkpath(folder() + "/TEMP");
    }

    void use() const
    {
        store::tables().closeAll();
        m.DATALOCATION = QDir::toNativeSeparators(folder()) + QDir::separator();
        m.TEMPDIR = QDir::toNativeSeparators(folder() + "/TEMP") + QDir::separator();
        datasets::makeWorkTables(despatch::RENTALRETURNS::workTables());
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

// What painting asks of a grid's model: each cell of the rows on screen.
void paint(Grid* grid)
{
    GridModel* model = grid->gridModel();
    const int top = std::max(grid->rowAt(0), 0);
    const int bottom = grid->rowAt(grid->viewport()->height() - 1);
    for (int row = top; row <= (bottom < 0 ? model->rowCount() - 1 : bottom); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            for (int role : {Qt::DisplayRole, Qt::CheckStateRole, Qt::BackgroundRole})
                benchmark::DoNotOptimize(model->data(model->index(row, column), role));
}

void paint(despatch::RENTALRETURNS& list)
{
    paint(list.grid());
    paint(list.rentalLines()->grid());
}

// The bare queries of what the screen shows.
class Bare {
public:
    explicit Bare(const DataSet& set)
    {
        sqlite3_open_v2((set.folder() + "/TVKRETN.DBF").toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        const QByteArray lines = (set.folder() + "/TVKRTDT.DBF").toUtf8();
        sqlite3_exec(db_, ("ATTACH '" + lines + "' AS TVKRTDT").constData(), nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(
            db_, "SELECT * FROM \"TVKRETN\" WHERE \"_DELETED\" = 0 AND \"CODE\" <= ?1 ORDER BY \"CODE\" DESC LIMIT ?2",
            -1, &screen_, nullptr);
        sqlite3_prepare_v2(db_,
                           "SELECT * FROM TVKRTDT.\"TVKRTDT\" WHERE \"RETURNNO\"||\"ITEMTYPE\"||\"ITEMNO\" >= ?1 AND "
                           "\"RETURNNO\"||\"ITEMTYPE\"||\"ITEMNO\" < ?2 AND \"_DELETED\" = 0 ORDER BY "
                           "\"RETURNNO\"||\"ITEMTYPE\"||\"ITEMNO\"",
                           -1, &lines_, nullptr);
    }
    ~Bare()
    {
        sqlite3_finalize(screen_);
        sqlite3_finalize(lines_);
        sqlite3_close(db_);
    }
    // The screenful ending at `code` and the note's rental lines.
    void screen(const QString& code)
    {
        const QByteArray last = code.toUtf8();
        sqlite3_bind_text(screen_, 1, last.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(screen_, 2, rowsShown);
        read(screen_);
        const QByteArray low = (code + "BRE").toUtf8();
        const QByteArray high = (code + "BRF").toUtf8();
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
    sqlite3* db_ = nullptr;
    sqlite3_stmt* screen_ = nullptr;
    sqlite3_stmt* lines_ = nullptr;
};

void shown(despatch::RENTALRETURNS& list)
{
    list.resize(1300, 700);
    list.show();
    QApplication::processEvents();
}

void Open_Register(benchmark::State& state)
{
    dataSet(int(state.range(0)));
    for (auto _ : state) {
        despatch::RENTALRETURNS list;
        list.resize(1300, 700);
        paint(list);
        benchmark::DoNotOptimize(list.currentNumber());
    }
}

void Open_Bare(benchmark::State& state)
{
    Bare bare(dataSet(int(state.range(0))));
    for (auto _ : state)
        bare.screen(number(int(state.range(0))));
}

void MoveToLast_Register(benchmark::State& state)
{
    dataSet(int(state.range(0)));
    despatch::RENTALRETURNS list;
    shown(list);
    auto* first = list.findChild<QToolButton*>("FirstReturn");
    auto* last = list.findChild<QToolButton*>("LastReturn");
    for (auto _ : state) {
        state.PauseTiming();
        first->click();
        state.ResumeTiming();
        last->click();
        paint(list);
    }
}

void MoveToLast_Bare(benchmark::State& state)
{
    Bare bare(dataSet(int(state.range(0))));
    for (auto _ : state)
        bare.screen(number(int(state.range(0))));
}

void QuickFind_Register(benchmark::State& state)
{
    const int count = int(state.range(0));
    dataSet(count);
    despatch::RENTALRETURNS list;
    shown(list);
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
