// The rental return register on 5,000 and 50,000 notes of 3 lines each: opening it, moving to the
// last note and one quick-find keystroke, each with the header and line grids asked for every cell
// on screen as painting asks. Beside each, X_Bare: bare SQLite reading what the same screen shows
// — the screenful of headers and the current note's lines. The figures at the two sizes show
// whether the cost grows with the table.

#include "bench_support.h"
#include "datasets/schema.h"
#include "despatch/returns.h"
#include "register_screen.h"
#include "store/table.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int linesPerNote = 3;

const QStringList Tables = {"TVKATTS", "TVKCONT", "TVKCURR", "TVKCUST", "TVKEMPL", "TVKHOL",   "TVKJOBS",  "TVKJSDT",
                            "TVKPJ",   "TVKPM",   "TVKPROD", "TVKQSDT", "TVKQUOT", "TVKRATES", "TVKROLES", "TVKSUPP",
                            "TVKUSER", "TVKDDT",  "TVKDESP", "TVKASOW", "TVKASST", "TVKRETN",  "TVKRTDT"};

struct DataSet {
    static void make(const QString& folder, int count)
    {
        for (const QString& name : Tables)
            store::createTable(folder, *datasets::layoutAt(name, "1.19"));
        bench::fill(folder, *datasets::layoutAt("TVKRETN", "1.19"),
                    {{"CODE", "printf('%08d', i)"},
                     {"JOBNO", "printf('%08d', i / 2 + 1)"},
                     {"CUSTOMER", "'C' || (i % 500)"},
                     {"CUSTREF", "'REF'"},
                     {"DATERAISED", bench::dateAfter2020("i % 1500")}},
                    count);
        // Line n of note d: rows 3 * (d - 1) + 1 to 3 * d, all rental lines.
        const QString note = QStringLiteral("((i - 1) / %1 + 1)").arg(linesPerNote);
        const QString item = QStringLiteral("((i - 1) % %1 + 1)").arg(linesPerNote);
        bench::fill(folder, *datasets::layoutAt("TVKRTDT", "1.19"),
                    {{"RETURNNO", "printf('%08d', " + note + ")"},
                     {"ITEMTYPE", "'BRE'"},
                     {"ITEMNO", "printf('%03d', " + item + ")"},
                     {"JOBNO", "printf('%08d', " + note + " / 2 + 1)"},
                     {"JOBITEMNO", "printf('%03d', " + item + ")"},
                     {"DESCRIP", "'Line ' || " + item + " || ' of note ' || " + note},
                     {"SERIALNOS", "'SN-' || " + note + " || '-' || " + item},
                     {"QTY", item + " * 1.0"}},
                    count * linesPerNote);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> sizes = bench::sizes(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::RegisterScreenBenchmarks<despatch::RENTALRETURNS>::registerAt(
        sizes,
        {.use = [](int count) { return bench::registerDataSet<DataSet>(count, despatch::RENTALRETURNS::workTables()); },
         .paintLines = [](despatch::RENTALRETURNS& list) { bench::paint(list.rentalLines()->grid()); },
         .headers = "TVKRETN",
         .lines = "TVKRTDT",
         .documentField = "RETURNNO",
         .first = "FirstReturn",
         .last = "LastReturn"});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    store::tables().closeAll();
    return 0;
}
