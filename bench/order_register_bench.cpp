// The purchase-order register on 5,000 and 50,000 orders of 4 items each (with --large also
// 200,000 and 1,000,000; half the items received in full, every tenth order with a receipt note
// and a receipt line for its first item): opening it, moving to the last order and one quick-find
// keystroke, each with both grids asked for every cell on screen as painting asks (the row colours
// read for each row shown). Beside each, X_Bare: bare SQLite reading what the same screen shows —
// the screenful of orders, for each of them its items and its receipt lines by index (the colour),
// the current order's items, its receipt note and attachment (the captions). The figures at the
// sizes show whether the cost grows with the table.

#include "bench_support.h"
#include "common/globals.h"
#include "datasets/schema.h"
#include "datasets/worktables.h"
#include "purchasing/orders.h"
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

constexpr int itemsPerOrder = 4;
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
        bench::fill(folder(), *datasets::layoutAt("TVKORDR", "1.19"),
                    {{"CODE", "printf('%08d', i)"},
                     {"SUPPLIER", "'S' || (i % 300)"},
                     {"CONTACT", "'JIM'"},
                     {"SUPPREF", "'REF ' || i"},
                     {"DATERAISED", bench::dateAfter2020("i % 1500")}},
                    count);
        const QString order = QStringLiteral("((i - 1) / %1 + 1)").arg(itemsPerOrder);
        const QString item = QStringLiteral("((i - 1) % %1 + 1)").arg(itemsPerOrder);
        bench::fill(folder(), *datasets::layoutAt("TVKODT", "1.19"),
                    {{"ORDERNO", "printf('%08d', " + order + ")"},
                     {"ITEMTYPE", "'ASA'"},
                     {"ITEMNO", "printf('%03d', " + item + ")"},
                     {"DESCRIP", "'Item ' || " + item + " || ' of order ' || " + order},
                     {"QTY", item + " * 1.0"},
                     {"RECEIVED", "CASE WHEN " + order + " % 2 = 0 THEN " + item + " * 1.0 ELSE 0 END"}},
                    count * itemsPerOrder);
        // Every tenth order.
        bench::fill(folder(), *datasets::layoutAt("TVKRCPT", "1.19"),
                    {{"CODE", "printf('%08d', i)"}, {"ORDERNO", "printf('%08d', i * 10)"}, {"SUPPLIER", "'S'"}},
                    count / 10);
        bench::fill(folder(), *datasets::layoutAt("TVKRCDT", "1.19"),
                    {{"RECEIPTNO", "printf('%08d', i)"},
                     {"ITEMTYPE", "'ASA'"},
                     {"ITEMNO", "'001'"},
                     {"ORDERNO", "printf('%08d', i * 10)"},
                     {"ORDITEMNO", "'001'"},
                     {"QTY", "1.0"},
                     {"COMMENTS", "'Invoice Received : 01/02/2024'"}},
                    count / 10);
        QDir().mkpath(folder() + "/TEMP");
    }

    void use() const
    {
        store::tables().closeAll();
        m.DATALOCATION = QDir::toNativeSeparators(folder()) + QDir::separator();
        m.TEMPDIR = QDir::toNativeSeparators(folder() + "/TEMP") + QDir::separator();
        datasets::makeWorkTables(purchasing::ORDERS::workTables());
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
    if (grid->viewport()->height() <= 0)
        return;
    const int top = std::max(grid->rowAt(0), 0);
    const int bottom = grid->rowAt(grid->viewport()->height() - 1);
    for (int row = top; row <= (bottom < 0 ? model->rowCount() - 1 : bottom); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            for (int role : {Qt::DisplayRole, Qt::CheckStateRole, Qt::BackgroundRole})
                benchmark::DoNotOptimize(model->data(model->index(row, column), role));
}

void paint(purchasing::ORDERS& list)
{
    paint(list.grid());
    paint(list.saleLines()->grid());
}

// The bare queries of what the screen shows.
class Bare {
public:
    explicit Bare(const DataSet& set)
    {
        sqlite3_open_v2((set.folder() + "/TVKORDR.DBF").toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        for (const char* other : {"TVKODT", "TVKRCDT", "TVKRCPT", "TVKATTS"}) {
            const QByteArray file = (set.folder() + "/" + other + ".DBF").toUtf8();
            sqlite3_exec(db_, ("ATTACH '" + file + "' AS " + other).constData(), nullptr, nullptr, nullptr);
        }
        prepare("SELECT * FROM \"TVKORDR\" WHERE \"_DELETED\" = 0 AND \"CODE\" <= ?1 ORDER BY \"CODE\" DESC LIMIT ?2",
                &screen_);
        prepare("SELECT * FROM TVKODT.\"TVKODT\" WHERE \"ORDERNO\"||\"ITEMTYPE\"||\"ITEMNO\" >= ?1 AND "
                "\"ORDERNO\"||\"ITEMTYPE\"||\"ITEMNO\" < ?2 AND \"_DELETED\" = 0 ORDER BY "
                "\"ORDERNO\"||\"ITEMTYPE\"||\"ITEMNO\"",
                &items_);
        prepare("SELECT \"COMMENTS\" FROM TVKRCDT.\"TVKRCDT\" WHERE "
                "\"ORDERNO\"||\"ORDITEMNO\"||\"RECEIPTNO\"||\"ITEMTYPE\"||\"ITEMNO\" >= ?1 AND "
                "\"ORDERNO\"||\"ORDITEMNO\"||\"RECEIPTNO\"||\"ITEMTYPE\"||\"ITEMNO\" < ?2 AND \"_DELETED\" = 0",
                &receiptLines_);
        prepare("SELECT \"CODE\" FROM TVKRCPT.\"TVKRCPT\" WHERE \"ORDERNO\"||\"CODE\" >= ?1 AND "
                "\"ORDERNO\"||\"CODE\" < ?2 AND \"_DELETED\" = 0 LIMIT 1",
                &receipts_);
        prepare("SELECT \"ATTNO\" FROM TVKATTS.\"TVKATTS\" WHERE \"ATTTYPE\"||\"REFNO\"||\"ATTNO\" >= ?1 AND "
                "\"ATTTYPE\"||\"REFNO\"||\"ATTNO\" < ?2 AND \"_DELETED\" = 0 LIMIT 1",
                &attachments_);
    }
    ~Bare()
    {
        for (sqlite3_stmt* statement : {screen_, items_, receiptLines_, receipts_, attachments_})
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    // The screenful ending at `code`, each row's colour, the order's items and captions.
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
        for (const QString& order : codes) {
            range(items_, order, order + "~");
            range(receiptLines_, order, order + "~");
        }
        range(items_, code + "ASA", code + "ASB");
        for (int item = 1; item <= itemsPerOrder; ++item) {
            const QString key = code + QString::number(item).rightJustified(3, u'0');
            range(receiptLines_, key, key + "~");
        }
        range(receipts_, code, code + "~");
        const QString attachment = "ORD" + code.leftJustified(30);
        range(attachments_, attachment, attachment + "~");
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
    sqlite3_stmt* items_ = nullptr;
    sqlite3_stmt* receiptLines_ = nullptr;
    sqlite3_stmt* receipts_ = nullptr;
    sqlite3_stmt* attachments_ = nullptr;
};

void shown(purchasing::ORDERS& list)
{
    list.resize(1400, 900);
    list.show();
    QApplication::processEvents();
}

void Open_Register(benchmark::State& state)
{
    dataSet(int(state.range(0)));
    for (auto _ : state) {
        purchasing::ORDERS list;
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
    purchasing::ORDERS list;
    shown(list);
    auto* first = list.findChild<QToolButton*>("FirstOrder");
    auto* last = list.findChild<QToolButton*>("LastOrder");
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
    purchasing::ORDERS list;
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
