// The job register on 5,000 and 50,000 jobs of 5 lines each (with --large also 200,000 and
// 1,000,000; every tenth job with a despatch note and an invoice): opening it, moving to the last
// job and one quick-find keystroke, each with the header grid and the line grids asked for every
// cell on screen as painting asks (the row colours and despatch pictures read for each row
// shown). Beside each, X_Bare: bare SQLite reading what the same screen shows — the screenful of
// headers, for each of them its invoices, lines and despatch notes by index (the colour and
// picture), and the current job's lines. The figures at the sizes show whether the cost grows
// with the table.

#include "bench_support.h"
#include "common/globals.h"
#include "datasets/schema.h"
#include "datasets/worktables.h"
#include "jobs/jobs.h"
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

constexpr int linesPerJob = 5;
constexpr int rowsShown = 20;

QString number(int n) { return QString::number(n).rightJustified(8, u'0'); }

const QStringList Tables = {"TVKATTS", "TVKCONT", "TVKCURR", "TVKCUST", "TVKEMPL", "TVKHOL",   "TVKJOBS",  "TVKJSDT",
                            "TVKPJ",   "TVKPM",   "TVKPROD", "TVKQSDT", "TVKQUOT", "TVKRATES", "TVKROLES", "TVKSUPP",
                            "TVKUSER", "TVKDDT",  "TVKDESP", "TVKASOW", "TVKASST", "TVKORDR",  "TVKODT",   "TVKRCDT",
                            "TVKRCPT", "TVKRETN", "TVKRTDT", "TVKINDT", "TVKINV"};

struct DataSet {
    QTemporaryDir dir;
    int jobs = 0;

    QString folder() const { return dir.path(); }

    void make(int count)
    {
        jobs = count;
        for (const QString& name : Tables)
            store::createTable(folder(), *datasets::layoutAt(name, "1.19"));
        bench::fillDocuments(folder(), *datasets::layoutAt("TVKJOBS", "1.19"), *datasets::layoutAt("TVKJSDT", "1.19"),
                             "JOBNO", count, linesPerJob, "Line", "job",
                             {{"DELIVERED", "CASE WHEN {document} % 3 = 0 THEN {item} * 1.0 ELSE 0 END"}});
        // Every tenth job.
        bench::fill(folder(), *datasets::layoutAt("TVKDESP", "1.19"),
                    {{"CODE", "printf('%08d', i * 10)"}, {"JOBNO", "printf('%08d', i * 10)"}}, count / 10);
        bench::fill(folder(), *datasets::layoutAt("TVKINV", "1.19"),
                    {{"CODE", "printf('%08d', i * 10)"},
                     {"JOBNO", "printf('%08d', i * 10)"},
                     {"COMMENTS", "'[Part Invoiced]'"}},
                    count / 10);
        QDir().mkpath(folder() + "/TEMP");
    }

    void use() const
    {
        store::tables().closeAll();
        m.DATALOCATION = QDir::toNativeSeparators(folder()) + QDir::separator();
        m.TEMPDIR = QDir::toNativeSeparators(folder() + "/TEMP") + QDir::separator();
        datasets::makeWorkTables(jobs::JOBLIST::workTables());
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
    // No rows are on a screen of no height (a form not laid out yet).
    if (grid->viewport()->height() <= 0)
        return;
    const int bottom = grid->rowAt(grid->viewport()->height() - 1);
    for (int row = top; row <= (bottom < 0 ? model->rowCount() - 1 : bottom); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            for (int role : {Qt::DisplayRole, Qt::CheckStateRole, Qt::BackgroundRole})
                benchmark::DoNotOptimize(model->data(model->index(row, column), role));
}

void paint(jobs::JOBLIST& list)
{
    paint(list.grid());
    paint(list.saleLines()->grid());
    paint(list.rentalLines()->grid());
}

// The bare queries of what the screen shows.
class Bare {
public:
    explicit Bare(const DataSet& set)
    {
        sqlite3_open_v2((set.folder() + "/TVKJOBS.DBF").toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        for (const char* other : {"TVKJSDT", "TVKINV", "TVKDESP"}) {
            const QByteArray file = (set.folder() + "/" + other + ".DBF").toUtf8();
            sqlite3_exec(db_, ("ATTACH '" + file + "' AS " + other).constData(), nullptr, nullptr, nullptr);
        }
        prepare("SELECT * FROM \"TVKJOBS\" WHERE \"_DELETED\" = 0 AND \"CODE\" <= ?1 ORDER BY \"CODE\" DESC LIMIT ?2",
                &screen_);
        prepare("SELECT * FROM TVKJSDT.\"TVKJSDT\" WHERE \"JOBNO\"||\"ITEMTYPE\"||\"ITEMNO\" >= ?1 AND "
                "\"JOBNO\"||\"ITEMTYPE\"||\"ITEMNO\" < ?2 AND \"_DELETED\" = 0 ORDER BY "
                "\"JOBNO\"||\"ITEMTYPE\"||\"ITEMNO\"",
                &lines_);
        prepare("SELECT \"COMMENTS\" FROM TVKINV.\"TVKINV\" WHERE \"JOBNO\"||\"CODE\" >= ?1 AND "
                "\"JOBNO\"||\"CODE\" < ?2 AND \"_DELETED\" = 0",
                &invoices_);
        prepare("SELECT \"CODE\" FROM TVKDESP.\"TVKDESP\" WHERE \"JOBNO\"||\"CODE\" >= ?1 AND "
                "\"JOBNO\"||\"CODE\" < ?2 AND \"_DELETED\" = 0 LIMIT 1",
                &despatches_);
    }
    ~Bare()
    {
        for (sqlite3_stmt* statement : {screen_, lines_, invoices_, despatches_})
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    // The screenful ending at `code`, each row's colour and picture, and the job's lines.
    void screen(const QString& code)
    {
        const QByteArray last = code.toUtf8();
        sqlite3_bind_text(screen_, 1, last.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(screen_, 2, rowsShown);
        QStringList codes;
        while (sqlite3_step(screen_) == SQLITE_ROW) {
            codes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(screen_, 0)));
            for (int c = 0; c < sqlite3_column_count(screen_); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(screen_, c));
        }
        sqlite3_reset(screen_);
        for (const QString& job : codes) {
            range(invoices_, job, job + "~");
            range(lines_, job, job + "~");
            range(despatches_, job, job + "~");
            range(lines_, job + "ASA", job + "ASB");
        }
        range(lines_, code + "ASA", code + "ASB");
        range(lines_, code + "BRE", code + "BRF");
    }

private:
    void prepare(const char* sql, sqlite3_stmt** statement) { sqlite3_prepare_v2(db_, sql, -1, statement, nullptr); }
    static void range(sqlite3_stmt* statement, const QString& from, const QString& to)
    {
        const QByteArray low = from.toUtf8();
        const QByteArray high = to.toUtf8();
        sqlite3_bind_text(statement, 1, low.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, high.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        sqlite3_reset(statement);
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* screen_ = nullptr;
    sqlite3_stmt* lines_ = nullptr;
    sqlite3_stmt* invoices_ = nullptr;
    sqlite3_stmt* despatches_ = nullptr;
};

void shown(jobs::JOBLIST& list)
{
    list.resize(1400, 900);
    list.show();
    QApplication::processEvents();
}

void Open_Register(benchmark::State& state)
{
    dataSet(int(state.range(0)));
    for (auto _ : state) {
        jobs::JOBLIST list;
        list.resize(1400, 900);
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
    jobs::JOBLIST list;
    shown(list);
    auto* first = list.findChild<QToolButton*>("FirstJob");
    auto* last = list.findChild<QToolButton*>("LastJob");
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
    jobs::JOBLIST list;
    shown(list);
    list.quickFind(QString::number(count / 2));  // the order's places counted once, at the first find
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
