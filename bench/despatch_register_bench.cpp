// The despatch note register on 5,000 and 50,000 notes of 2 sale and 2 rental lines each: opening
// it, moving to the last note and one quick-find keystroke, each with the header and both line
// grids asked for every cell on screen as painting asks. Beside each, X_Bare: bare SQLite reading
// what the same screen shows — the screenful of headers and the current note's lines. The figures
// at the two sizes show whether the cost grows with the table.

#include "bench_support.h"
#include "datasets/schema.h"
#include "despatch/despatches.h"
#include "register_screen.h"
#include "store/table.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int linesPerNote = 4;

const QStringList Tables = {"TVKATTS",  "TVKCONT", "TVKCURR", "TVKCUST", "TVKEMPL", "TVKHOL",  "TVKJOBS",
                            "TVKJSDT",  "TVKPJ",   "TVKPM",   "TVKPROD", "TVKQSDT", "TVKQUOT", "TVKRATES",
                            "TVKROLES", "TVKSUPP", "TVKUSER", "TVKDDT",  "TVKDESP", "TVKASOW", "TVKASST"};

struct DataSet {
    static void make(const QString& folder, int count)
    {
        for (const QString& name : Tables)
            store::createTable(folder, *datasets::layoutAt(name, "1.19"));
        bench::fill(folder, *datasets::layoutAt("TVKDESP", "1.19"),
                    {{"CODE", "printf('%08d', i)"},
                     {"JOBNO", "printf('%08d', i / 2 + 1)"},
                     {"CUSTOMER", "'C' || (i % 500)"},
                     {"CUSTREF", "'REF'"},
                     {"WELL", "'WELL ' || (i % 40)"},
                     {"DATERAISED", bench::dateAfter2020("i % 1500")}},
                    count);
        // Lines 1 and 2 of note d are its sale lines 001 and 002, lines 3 and 4 its rental lines 001
        // and 002.
        const QString note = QStringLiteral("((i - 1) / %1 + 1)").arg(linesPerNote);
        const QString line = QStringLiteral("((i - 1) % %1)").arg(linesPerNote);
        const QString item = "(" + line + " % 2 + 1)";
        bench::fill(folder, *datasets::layoutAt("TVKDDT", "1.19"),
                    {{"DESPNO", "printf('%08d', " + note + ")"},
                     {"ITEMTYPE", "CASE WHEN " + line + " < 2 THEN 'ASA' ELSE 'BRE' END"},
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
    bench::RegisterScreenBenchmarks<despatch::DESPATCHES>::registerAt(
        sizes,
        {.use = [](int count) { return bench::registerDataSet<DataSet>(count, despatch::DESPATCHES::workTables()); },
         .paintLines =
             [](despatch::DESPATCHES& list) {
                 bench::paint(list.saleLines()->grid());
                 bench::paint(list.rentalLines()->grid());
             },
         .headers = "TVKDESP",
         .lines = "TVKDDT",
         .documentField = "DESPNO",
         .first = "FirstDespatch",
         .last = "LastDespatch"});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    store::tables().closeAll();
    return 0;
}
