// The invoice register on 5,000 and 50,000 invoices of 3 lines each, sales and rental invoices in
// turn: opening it, moving to the last invoice and one quick-find keystroke, each with the header
// grid and the shown line grid asked for every cell on screen as painting asks, and each entry of an
// invoice storing its totals. Beside each, X_Bare: bare SQLite reading what the same screen shows —
// the screenful of headers and the current invoice's lines. The figures at the two sizes show
// whether the cost grows with the table.

#include "bench_support.h"
#include "datasets/schema.h"
#include "invoicing/invoices.h"
#include "register_screen.h"
#include "store/table.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int linesPerInvoice = 3;

const QStringList Tables = {"TVKATTS",  "TVKCONT", "TVKCURR", "TVKCUST", "TVKEMPL", "TVKHOL",  "TVKJOBS",
                            "TVKJSDT",  "TVKPJ",   "TVKPM",   "TVKPROD", "TVKQSDT", "TVKQUOT", "TVKRATES",
                            "TVKROLES", "TVKSUPP", "TVKUSER", "TVKDDT",  "TVKDESP", "TVKASOW", "TVKASST",
                            "TVKRETN",  "TVKRTDT", "TVKINV",  "TVKINDT"};

struct DataSet {
    // Its tables, filled with `count` invoices, in `folder`.
    static void make(const QString& folder, int count)
    {
        for (const QString& name : Tables)
            store::createTable(folder, *datasets::layoutAt(name, "1.19"));
        // Odd invoices are sales invoices, even ones rental invoices, each with lines of its type.
        bench::fill(folder, *datasets::layoutAt("TVKINV", "1.19"),
                    {{"CODE", "printf('%08d', i)"},
                     {"JOBNO", "printf('%08d', i / 2 + 1)"},
                     {"INVTYPE", "CASE i % 2 WHEN 1 THEN 'ASA' ELSE 'BRE' END"},
                     {"CUSTOMER", "'C' || (i % 500)"},
                     {"CUSTREF", "'REF'"},
                     {"COMMENTS", "CASE WHEN i % 7 = 0 THEN '[Part Invoiced]' ELSE '' END"},
                     {"CURRENCY", "'GBP'"},
                     {"RATE", "1.0"},
                     {"VATBAND", "'S'"},
                     {"DATERAISED", bench::dateAfter2020("i % 1500")}},
                    count);
        // Line n of invoice d: rows 3 * (d - 1) + 1 to 3 * d.
        const QString invoice = QStringLiteral("((i - 1) / %1 + 1)").arg(linesPerInvoice);
        const QString item = QStringLiteral("((i - 1) % %1 + 1)").arg(linesPerInvoice);
        bench::fill(folder, *datasets::layoutAt("TVKINDT", "1.19"),
                    {{"INVOICENO", "printf('%08d', " + invoice + ")"},
                     {"ITEMTYPE", "CASE " + invoice + " % 2 WHEN 1 THEN 'ASA' ELSE 'BRE' END"},
                     {"ITEMNO", "printf('%03d', " + item + ")"},
                     {"JOBNO", "printf('%08d', " + invoice + " / 2 + 1)"},
                     {"JOBITEMNO", "printf('%03d', " + item + ")"},
                     {"DESCRIP", "'Line ' || " + item + " || ' of invoice ' || " + invoice},
                     {"QTY", item + " * 1.0"},
                     {"UNITCOST", "12.5"},
                     {"TOTALCOST", item + " * 12.5"},
                     {"VATBAND", "'S'"},
                     {"VATRATE", "17.5"}},
                    count * linesPerInvoice);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> sizes = bench::sizes(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::RegisterScreenBenchmarks<invoicing::INVOICELIST>::registerAt(
        sizes,
        {.use = [](int count) { return bench::registerDataSet<DataSet>(count, invoicing::INVOICELIST::workTables()); },
         .paintLines =
             [](invoicing::INVOICELIST& list) {
                 bench::paint(list.saleLines()->isVisible() ? list.saleLines()->grid() : list.rentalLines()->grid());
             },
         .headers = "TVKINV",
         .lines = "TVKINDT",
         .documentField = "INVOICENO",
         .first = "FirstInvoice",
         .last = "LastInvoice"});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    store::tables().closeAll();
    return 0;
}
