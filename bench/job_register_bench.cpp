// The job register on 5,000 and 50,000 jobs of 5 lines each (with --large also 200,000 and
// 1,000,000; every tenth job with a despatch note and an invoice): opening it, moving to the last
// job and one quick-find keystroke, each with the header grid and the line grids asked for every
// cell on screen as painting asks (the row colours and despatch pictures read for each row
// shown). Beside each, X_Bare: bare SQLite reading what the same screen shows — the screenful of
// headers, for each of them its invoices, lines and despatch notes by index (the colour and
// picture), and the current job's lines. The figures at the sizes show whether the cost grows
// with the table.

#include "bench_support.h"
#include "datasets/schema.h"
#include "jobs/jobs.h"
#include "register_screen.h"
#include "store/table.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int linesPerJob = 5;

const QStringList Tables = {"TVKATTS", "TVKCONT", "TVKCURR", "TVKCUST", "TVKEMPL", "TVKHOL",   "TVKJOBS",  "TVKJSDT",
                            "TVKPJ",   "TVKPM",   "TVKPROD", "TVKQSDT", "TVKQUOT", "TVKRATES", "TVKROLES", "TVKSUPP",
                            "TVKUSER", "TVKDDT",  "TVKDESP", "TVKASOW", "TVKASST", "TVKORDR",  "TVKODT",   "TVKRCDT",
                            "TVKRCPT", "TVKRETN", "TVKRTDT", "TVKINDT", "TVKINV"};

struct DataSet {
    static void make(const QString& folder, int count)
    {
        for (const QString& name : Tables)
            store::createTable(folder, *datasets::layoutAt(name, "1.19"));
        bench::fillDocuments(folder, *datasets::layoutAt("TVKJOBS", "1.19"), *datasets::layoutAt("TVKJSDT", "1.19"),
                             "JOBNO", count, linesPerJob, "Line", "job",
                             {{"DELIVERED", "CASE WHEN {document} % 3 = 0 THEN {item} * 1.0 ELSE 0 END"}});
        // Every tenth job.
        bench::fill(folder, *datasets::layoutAt("TVKDESP", "1.19"),
                    {{"CODE", "printf('%08d', i * 10)"}, {"JOBNO", "printf('%08d', i * 10)"}}, count / 10);
        bench::fill(folder, *datasets::layoutAt("TVKINV", "1.19"),
                    {{"CODE", "printf('%08d', i * 10)"},
                     {"JOBNO", "printf('%08d', i * 10)"},
                     {"COMMENTS", "'[Part Invoiced]'"}},
                    count / 10);
    }
};

// The bare queries of what the screen shows: beside the screenful and the job's lines, each row's
// colour and picture.
class Bare : public bench::BareReads {
public:
    explicit Bare(const QString& folder)
        : BareReads(folder, "TVKJOBS", {"TVKJSDT", "TVKINV", "TVKDESP"}), lines_(prepareLines("TVKJSDT", "JOBNO")),
          invoices_(prepare("SELECT \"COMMENTS\" FROM TVKINV.\"TVKINV\" WHERE \"JOBNO\"||\"CODE\" >= ?1 AND "
                            "\"JOBNO\"||\"CODE\" < ?2 AND \"_DELETED\" = 0")),
          despatches_(prepare("SELECT \"CODE\" FROM TVKDESP.\"TVKDESP\" WHERE \"JOBNO\"||\"CODE\" >= ?1 AND "
                              "\"JOBNO\"||\"CODE\" < ?2 AND \"_DELETED\" = 0 LIMIT 1"))
    {
    }
    void shown(const QString& code) override
    {
        QStringList codes;
        screenful(code, &codes);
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
    sqlite3_stmt* lines_;
    sqlite3_stmt* invoices_;
    sqlite3_stmt* despatches_;
};

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> sizes = bench::sizes(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::RegisterScreenBenchmarks<jobs::JOBLIST>::registerAt(
        sizes, {.use = [](int count) { return bench::registerDataSet<DataSet>(count, jobs::JOBLIST::workTables()); },
                .paintLines =
                    [](jobs::JOBLIST& list) {
                        bench::paint(list.saleLines()->grid());
                        bench::paint(list.rentalLines()->grid());
                    },
                .first = "FirstJob",
                .last = "LastJob",
                .reads = [](const QString& folder) { return std::make_unique<Bare>(folder); },
                .size = {1400, 900},
                // The order's places are counted once, at the first find.
                .warmFind = true});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    store::tables().closeAll();
    return 0;
}
