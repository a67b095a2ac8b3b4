// The purchase-order register on 5,000 and 50,000 orders of 4 items each (with --large also
// 200,000 and 1,000,000; half the items received in full, every tenth order with a receipt note
// and a receipt line for its first item): opening it, moving to the last order and one quick-find
// keystroke, each with both grids asked for every cell on screen as painting asks (the row colours
// read for each row shown). Beside each, X_Bare: bare SQLite reading what the same screen shows —
// the screenful of orders, for each of them its items and its receipt lines by index (the colour),
// the current order's items, its receipt note and attachment (the captions). The figures at the
// sizes show whether the cost grows with the table.

#include "bench_support.h"
#include "datasets/schema.h"
#include "purchasing/orders.h"
#include "register_screen.h"
#include "store/table.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int itemsPerOrder = 4;

const QStringList Tables = {"TVKATTS",  "TVKCONT", "TVKCURR", "TVKCUST", "TVKEMPL", "TVKHOL",  "TVKJOBS",
                            "TVKJSDT",  "TVKPJ",   "TVKPM",   "TVKPROD", "TVKQSDT", "TVKQUOT", "TVKRATES",
                            "TVKROLES", "TVKSUPP", "TVKUSER", "TVKDDT",  "TVKDESP", "TVKASOW", "TVKASST",
                            "TVKORDR",  "TVKODT",  "TVKRCDT", "TVKRCPT"};

struct DataSet {
    static void make(const QString& folder, int count)
    {
        for (const QString& name : Tables)
            store::createTable(folder, *datasets::layoutAt(name, "1.19"));
        bench::fill(folder, *datasets::layoutAt("TVKORDR", "1.19"),
                    {{"CODE", "printf('%08d', i)"},
                     {"SUPPLIER", "'S' || (i % 300)"},
                     {"CONTACT", "'JIM'"},
                     {"SUPPREF", "'REF ' || i"},
                     {"DATERAISED", bench::dateAfter2020("i % 1500")}},
                    count);
        const QString order = QStringLiteral("((i - 1) / %1 + 1)").arg(itemsPerOrder);
        const QString item = QStringLiteral("((i - 1) % %1 + 1)").arg(itemsPerOrder);
        bench::fill(folder, *datasets::layoutAt("TVKODT", "1.19"),
                    {{"ORDERNO", "printf('%08d', " + order + ")"},
                     {"ITEMTYPE", "'ASA'"},
                     {"ITEMNO", "printf('%03d', " + item + ")"},
                     {"DESCRIP", "'Item ' || " + item + " || ' of order ' || " + order},
                     {"QTY", item + " * 1.0"},
                     {"RECEIVED", "CASE WHEN " + order + " % 2 = 0 THEN " + item + " * 1.0 ELSE 0 END"}},
                    count * itemsPerOrder);
        // Every tenth order.
        bench::fill(folder, *datasets::layoutAt("TVKRCPT", "1.19"),
                    {{"CODE", "printf('%08d', i)"}, {"ORDERNO", "printf('%08d', i * 10)"}, {"SUPPLIER", "'S'"}},
                    count / 10);
        bench::fill(folder, *datasets::layoutAt("TVKRCDT", "1.19"),
                    {{"RECEIPTNO", "printf('%08d', i)"},
                     {"ITEMTYPE", "'ASA'"},
                     {"ITEMNO", "'001'"},
                     {"ORDERNO", "printf('%08d', i * 10)"},
                     {"ORDITEMNO", "'001'"},
                     {"QTY", "1.0"},
                     {"COMMENTS", "'Invoice Received : 01/02/2024'"}},
                    count / 10);
    }
};

// The bare queries of what the screen shows: beside the screenful and the order's items, each row's
// colour and the order's captions.
class Bare : public bench::BareReads {
public:
    explicit Bare(const QString& folder)
        : BareReads(folder, "TVKORDR", {"TVKODT", "TVKRCDT", "TVKRCPT", "TVKATTS"}),
          items_(prepareLines("TVKODT", "ORDERNO")),
          receiptLines_(prepare("SELECT \"COMMENTS\" FROM TVKRCDT.\"TVKRCDT\" WHERE "
                                "\"ORDERNO\"||\"ORDITEMNO\"||\"RECEIPTNO\"||\"ITEMTYPE\"||\"ITEMNO\" >= ?1 AND "
                                "\"ORDERNO\"||\"ORDITEMNO\"||\"RECEIPTNO\"||\"ITEMTYPE\"||\"ITEMNO\" < ?2 AND "
                                "\"_DELETED\" = 0")),
          receipts_(prepare("SELECT \"CODE\" FROM TVKRCPT.\"TVKRCPT\" WHERE \"ORDERNO\"||\"CODE\" >= ?1 AND "
                            "\"ORDERNO\"||\"CODE\" < ?2 AND \"_DELETED\" = 0 LIMIT 1")),
          attachments_(
              prepare("SELECT \"ATTNO\" FROM TVKATTS.\"TVKATTS\" WHERE \"ATTTYPE\"||\"REFNO\"||\"ATTNO\" >= ?1 AND "
                      "\"ATTTYPE\"||\"REFNO\"||\"ATTNO\" < ?2 AND \"_DELETED\" = 0 LIMIT 1"))
    {
    }
    void shown(const QString& code) override
    {
        QStringList codes;
        screenful(code, &codes);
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
    sqlite3_stmt* items_;
    sqlite3_stmt* receiptLines_;
    sqlite3_stmt* receipts_;
    sqlite3_stmt* attachments_;
};

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> sizes = bench::sizes(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::RegisterScreenBenchmarks<purchasing::ORDERS>::registerAt(
        sizes,
        {.use = [](int count) { return bench::registerDataSet<DataSet>(count, purchasing::ORDERS::workTables()); },
         .paintLines = [](purchasing::ORDERS& list) { bench::paint(list.saleLines()->grid()); },
         .first = "FirstOrder",
         .last = "LastOrder",
         .reads = [](const QString& folder) { return std::make_unique<Bare>(folder); },
         .size = {1400, 900},
         // The order's places are counted once, at the first find.
         .warmFind = true});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    store::tables().closeAll();
    return 0;
}
