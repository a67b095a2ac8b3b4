// The quotation register on 5,000 and 50,000 quotations of 5 items each (with --large also
// 200,000 and 1,000,000): opening it, moving to the last quotation and one quick-find keystroke,
// each beside the bare SQLite queries for what the screen shows (the last screenful of headers,
// one quotation's items). X_Register has X_Bare beside it; the figures at the sizes show whether
// the cost grows with the table.

#include "bench_support.h"
#include "datasets/schema.h"
#include "quotations/quotations.h"
#include "register_screen.h"
#include "store/table.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int itemsPerQuotation = 5;
constexpr int rowsShown = 20;

struct DataSet {
    static void make(const QString& folder, int count)
    {
        for (const char* name :
             {"TVKQUOT", "TVKQSDT", "TVKJOBS", "TVKATTS", "TVKCUST", "TVKCONT", "TVKCURR", "TVKRATES", "TVKPROD",
              "TVKUSER", "TVKEMPL", "TVKROLES", "TVKSUPP", "TVKHOL", "TVKPJ", "TVKPM"})
            store::createTable(folder, *datasets::layoutAt(name, "1.19"));
        bench::fillDocuments(folder, *datasets::layoutAt("TVKQUOT", "1.19"), *datasets::layoutAt("TVKQSDT", "1.19"),
                             "QUOTENO", count, itemsPerQuotation, "Item", "quotation");
    }
};

// The bare queries of what the screen shows: the last screenful of headers in number order (or the
// one quotation found) and its items through the item tag's own expression.
class Bare : public bench::BareReads {
public:
    explicit Bare(const QString& folder)
        : BareReads(folder, "TVKQUOT", {"TVKQSDT"}),
          last_(prepare("SELECT * FROM \"TVKQUOT\" WHERE \"_DELETED\" = 0 ORDER BY \"CODE\" DESC LIMIT ?1")),
          one_(prepare("SELECT * FROM \"TVKQUOT\" WHERE \"CODE\" = ?1 AND \"_DELETED\" = 0")),
          items_(prepareLines("TVKQSDT", "QUOTENO"))
    {
    }
    void shown(const QString& code) override
    {
        sqlite3_bind_int(last_, 1, rowsShown);
        benchmark::DoNotOptimize(read(last_));
        benchmark::DoNotOptimize(itemsOf(code));
    }
    void found(const QString& code) override
    {
        const QByteArray key = code.toUtf8();
        sqlite3_bind_text(one_, 1, key.constData(), -1, SQLITE_TRANSIENT);
        benchmark::DoNotOptimize(read(one_));
        benchmark::DoNotOptimize(itemsOf(code));
    }

private:
    int itemsOf(const QString& code) { return range(items_, code + "ASA", code + "BRF"); }
    sqlite3_stmt* last_;
    sqlite3_stmt* one_;
    sqlite3_stmt* items_;
};

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> sizes = bench::sizes(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Only built, neither shown nor painted: the figures are the form's own opening and moves.
    bench::RegisterScreenBenchmarks<quotations::QUOTATIONS>::registerAt(
        sizes,
        {.use = [](int count) { return bench::registerDataSet<DataSet>(count, quotations::QUOTATIONS::workTables()); },
         .paintLines = {},
         .first = "FirstQuote",
         .last = "LastQuote",
         .reads = [](const QString& folder) { return std::make_unique<Bare>(folder); },
         .painted = false,
         // The order's places are counted once, at the first find.
         .warmFind = true});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    store::tables().closeAll();
    return 0;
}
