// The goods-receipt register on 5,000 and 50,000 receipt notes of 3 items each (with --large
// also 200,000 and 1,000,000): opening it, moving to the last note and one quick-find keystroke,
// each with the header grid and the item grid asked for every cell on screen as painting asks.
// Beside each, X_Bare: bare SQLite reading what the same screen shows — the screenful of notes
// and the current note's items. The figures at the sizes show whether the cost grows with the
// table.

#include "bench_support.h"
#include "datasets/schema.h"
#include "purchasing/receipts.h"
#include "register_screen.h"
#include "store/table.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int itemsPerNote = 3;

const QStringList Tables = {"TVKATTS",  "TVKCONT", "TVKCURR", "TVKCUST", "TVKEMPL", "TVKHOL",  "TVKJOBS",
                            "TVKJSDT",  "TVKPJ",   "TVKPM",   "TVKPROD", "TVKQSDT", "TVKQUOT", "TVKRATES",
                            "TVKROLES", "TVKSUPP", "TVKUSER", "TVKDDT",  "TVKDESP", "TVKASOW", "TVKASST",
                            "TVKORDR",  "TVKODT",  "TVKRCDT", "TVKRCPT"};

struct DataSet {
    static void make(const QString& folder, int count)
    {
        for (const QString& name : Tables)
            store::createTable(folder, *datasets::layoutAt(name, "1.19"));
        // One note for each order, its items receiving the order's.
        bench::fill(folder, *datasets::layoutAt("TVKRCPT", "1.19"),
                    {{"CODE", "printf('%08d', i)"},
                     {"ORDERNO", "printf('%08d', i)"},
                     {"SUPPLIER", "'S' || (i % 300)"},
                     {"SUPPREF", "'DN ' || i"},
                     {"DATERAISED", bench::dateAfter2020("i % 1500")}},
                    count);
        const QString note = QStringLiteral("((i - 1) / %1 + 1)").arg(itemsPerNote);
        const QString item = QStringLiteral("printf('%03d', (i - 1) % %1 + 1)").arg(itemsPerNote);
        bench::fill(folder, *datasets::layoutAt("TVKRCDT", "1.19"),
                    {{"RECEIPTNO", "printf('%08d', " + note + ")"},
                     {"ITEMTYPE", "'ASA'"},
                     {"ITEMNO", item},
                     {"ORDERNO", "printf('%08d', " + note + ")"},
                     {"ORDITEMNO", item},
                     {"PRODUCTNO", "'GAUGE'"},
                     {"DESCRIP", "'Item of receipt ' || " + note},
                     {"QTY", "2.0"}},
                    count * itemsPerNote);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> sizes = bench::sizes(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::RegisterScreenBenchmarks<purchasing::RECEIPTS>::registerAt(
        sizes,
        {.use = [](int count) { return bench::registerDataSet<DataSet>(count, purchasing::RECEIPTS::workTables()); },
         .paintLines = [](purchasing::RECEIPTS& list) { bench::paint(list.saleLines()->grid()); },
         .headers = "TVKRCPT",
         .lines = "TVKRCDT",
         .documentField = "RECEIPTNO",
         .first = "FirstReceipt",
         .last = "LastReceipt"});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    store::tables().closeAll();
    return 0;
}
