// The accounts export over 10,000 invoices of two lines each (500 customers with their Sage
// accounts; every tenth invoice already among the package's transaction headers): the build of
// TVKEXPT (each invoice's totals worked out again from its lines, its customer, account, nominal
// and tax code found, the header looked for, the row written) and the export file written and read
// back. Beside each, X_Bare: bare SQLite doing the same reads and writes through the same indexes
// with its own prepared statements, in one transaction, and the same file written with plain
// formatting.

#include "common/globals.h"
#include "datasets/schema.h"
#include "invoicing/accounts/exportrules.h"
#include "store/decimal.h"
#include "store/registry.h"
#include "store/table.h"
#include "store/transaction.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

// Times the building of the export rows and the writing of the export file, each done once by the
// package's functions and once by hand-written SQLite. One data set, made at its first use in a
// temporary folder, serves all four benchmarks: its constructor creates and fills the tables, and
// open() hands them to the store's registry. The package's side works through that registry, while
// Bare opens the same files on its own connection, so a benchmark closes the registry's tables
// before it makes a Bare. Both file benchmarks first let the package build the rows, so that they
// write out the same ones.
constexpr int invoiceCount = 10000;
constexpr int customerCount = 500;

// Zero-padded to eight characters, so that codes sort as text in the order of their numbers: 42
// gives "00000042".
QString number(int n) { return QString::number(n).rightJustified(8, u'0'); }
// The number wraps at customerCount, so invoices 1 and 501 both belong to C0001, and invoice 500
// to C0000.
QString customer(int n) { return QStringLiteral("C%1").arg(n % customerCount, 4, 10, QLatin1Char('0')); }

// TVKEXPT has to stay last: Bare attaches the first six names to a connection whose main file is
// TVKEXPT.
const QStringList Tables = {"TVKPM", "TVKCUST", "TVKSALES", "TVKINV", "TVKINDT", "TVKHEAD", "TVKEXPT"};

struct DataSet {
    QTemporaryDir dir;

    QString folder() const { return dir.path(); }

    DataSet()
    {
        for (const QString& name : Tables)
            store::createTable(folder(), *datasets::layoutAt(name, "1.19"));
        // All the rows of a table go in under one transaction, so even the 20,000 invoice lines
        // cost a single commit.
        const auto write = [this](const QString& name, const std::function<void(store::Table&)>& fill) {
            store::Table table = store::Table::open(folder(), name);
            store::Transaction transaction(table);
            fill(table);
            transaction.commit();
        };
        write("TVKPM", [](store::Table& t) {
            // The lookups join DESIGNATOR and CODE into one key: "NS1" leads to nominal 4000,
            // "NR1" to 4100 and "V1" to tax code T1.
            t.append({{"DESIGNATOR", "N"}, {"CODE", "S1"}, {"PARAMTEXT1", "4000"}});
            t.append({{"DESIGNATOR", "N"}, {"CODE", "R1"}, {"PARAMTEXT1", "4100"}});
            t.append({{"DESIGNATOR", "V"}, {"CODE", "1"}, {"MAPPEDTO", "T1"}, {"PARAMCURR1", store::Decimal(20)}});
        });
        write("TVKCUST", [](store::Table& t) {
            for (int n = 0; n < customerCount; ++n)
                t.append({{"CODE", customer(n)}, {"SAGEREF", customer(n)}, {"SALENOM", "S1"}, {"RENTNOM", "R1"}});
        });
        write("TVKSALES", [](store::Table& t) {
            for (int n = 0; n < customerCount; ++n)
                t.append({{"SAGEREF", customer(n)}, {"CUSNAME", QStringLiteral("CUSTOMER %1").arg(n)}});
        });
        const store::Decimal rate = store::Decimal::fromUnits(20, 0);
        write("TVKINV", [&](store::Table& t) {
            for (int n = 1; n <= invoiceCount; ++n) {
                // The net has to equal the sum of the two lines written to TVKINDT below, 100 * n
                // and 250 cents. Invoice 1 has 1.00 + 2.50 = 3.50 net, and 3.50 * 20 * 0.01 = 0.70
                // VAT.
                const store::Decimal net = store::Decimal::fromUnits(100 * n + 250, 2);
                const store::Decimal vat = (net * rate * store::Decimal::fromUnits(1, 2)).rounded(2);
                t.append({{"CODE", number(n)},
                          {"INVTYPE", n % 3 == 0 ? "BRE" : "ASA"},
                          {"CUSTOMER", customer(n)},
                          {"CUSTREF", QStringLiteral("PO %1").arg(n)},
                          {"DATERAISED", QDate(2024, 1, 1).addDays(n % 80)},
                          {"CURRENCY", "GBP"},
                          {"RATE", store::Decimal::fromUnits(1000, 3)},
                          {"VATBAND", "1"},
                          {"NETCOST", net},
                          {"VATCOST", vat},
                          {"TOTALCOST", net + vat}});
            }
        });
        write("TVKINDT", [&](store::Table& t) {
            for (int n = 1; n <= invoiceCount; ++n)
                for (int item = 1; item <= 2; ++item)
                    t.append({{"INVOICENO", number(n)},
                              {"ITEMTYPE", n % 3 == 0 ? "BRE" : "ASA"},
                              {"ITEMNO", QString::number(item).rightJustified(3, u'0')},
                              {"TOTALCOST",
                               item == 1 ? store::Decimal::fromUnits(100 * n, 2) : store::Decimal::fromUnits(250, 2)},
                              {"VATBAND", "1"},
                              {"VATRATE", rate}});
        });
        write("TVKHEAD", [](store::Table& t) {
            // Invoices 10, 20 and so on up to 10,000 get a header under their own customer's
            // account. These 1,000 are the ones a build leaves out, and the 9,000 rows that
            // Csv_Export expects follow from this step of ten.
            for (int n = 10; n <= invoiceCount; n += 10)
                t.append({{"TRNREF", number(n)}, {"TRNTYPE", "S"}, {"TRNACC", customer(n)}});
        });
        m.DATALOCATION = QDir::toNativeSeparators(folder()) + QDir::separator();
        m.TEMPDIR = m.DATALOCATION;
    }

    void open() const
    {
        // Whatever an earlier benchmark left open is closed first, as the access asked for here
        // may differ. TVKEXPT, the table the build writes, is opened exclusively and the six it
        // reads are shared.
        store::tables().closeAll();
        for (const QString& name : Tables)
            store::tables().open(folder(), name, {},
                                 name == "TVKEXPT" ? store::Access::Exclusive : store::Access::Shared);
    }
};

DataSet& dataSet()
{
    // Made at the first call and kept until the program ends, so the filling is paid for once and
    // outside the timed loops. Its temporary folder is removed after main returns.
    static const std::unique_ptr<DataSet> set = std::make_unique<DataSet>();
    return *set;
}

const QDate Earliest(2023, 12, 31);
const QDate YearEnd(2023, 9, 30);

// The bare work: the same reads and writes through the same indexes.
class Bare {
public:
    explicit Bare(const DataSet& set)
    {
        sqlite3_open_v2((set.folder() + "/TVKEXPT.DBF").toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        // Each file is attached under its table's name, which is why the statements below say
        // TVKINV."TVKINV". TVKEXPT alone is reached without a prefix, being the main file.
        for (const QString& other : Tables.mid(0, 6)) {
            const QByteArray file = (set.folder() + "/" + other + ".DBF").toUtf8();
            sqlite3_exec(db_, ("ATTACH '" + file + "' AS " + other.toUtf8()).constData(), nullptr, nullptr, nullptr);
        }
        // build() reads these columns by position (0 for CODE up to 8 for NETCOST), so a change to
        // the order here has to be carried through there.
        prepare("SELECT \"CODE\", \"CUSTOMER\", \"INVTYPE\", \"CUSTREF\", \"DATERAISED\", \"CURRENCY\", \"RATE\", "
                "\"VATBAND\", \"NETCOST\", \"VATCOST\", \"TOTALCOST\" FROM TVKINV.\"TVKINV\" WHERE \"_DELETED\" = 0 "
                "ORDER BY \"CODE\"",
                &invoices_);
        // SQLite uses an index on an expression only where the query spells out the same
        // expression, so the joined columns must stay as they are in the index. The two bounds
        // select every key that begins with the invoice's code.
        prepare("SELECT \"TOTALCOST\", \"VATRATE\" FROM TVKINDT.\"TVKINDT\" WHERE \"INVOICENO\"||\"ITEMTYPE\"||"
                "\"ITEMNO\" >= ?1 AND \"INVOICENO\"||\"ITEMTYPE\"||\"ITEMNO\" < ?2 AND \"_DELETED\" = 0",
                &lines_);
        prepare("SELECT \"SAGEREF\", \"SALENOM\", \"RENTNOM\" FROM TVKCUST.\"TVKCUST\" WHERE \"CODE\" = ?1 AND "
                "\"_DELETED\" = 0",
                &customer_);
        prepare("SELECT \"SAGEREF\" FROM TVKSALES.\"TVKSALES\" WHERE \"SAGEREF\" = ?1 AND \"_DELETED\" = 0", &account_);
        prepare("SELECT \"PARAMTEXT1\", \"MAPPEDTO\" FROM TVKPM.\"TVKPM\" WHERE \"DESIGNATOR\"||\"CODE\" = ?1 AND "
                "\"_DELETED\" = 0",
                &parameter_);
        prepare("SELECT 1 FROM TVKHEAD.\"TVKHEAD\" WHERE \"TRNREF\"||\"TRNTYPE\"||\"TRNACC\"||\"TRNNOM\" >= ?1 AND "
                "\"TRNREF\"||\"TRNTYPE\"||\"TRNACC\"||\"TRNNOM\" < ?2 AND \"_DELETED\" = 0 LIMIT 1",
                &header_);
        // ?4 appears twice, filling both NOMINAL and IMPTNOM. Columns not named here, such as
        // DEPTNO and EXCLUDE, take the table's defaults.
        prepare("INSERT INTO \"TVKEXPT\" (\"STATUS\", \"TRNTYPE\", \"ACCTREF\", \"NOMINAL\", \"TRNDATE\", \"TRNREF\", "
                "\"TRNDETL\", \"NETGDS\", \"TAXCD\", \"TAXGDS\", \"IMPTNOM\", \"IMPTACCT\", \"IMPTTAX\", \"IMPTCURR\", "
                "\"INVTYPE\", \"EXCHRATE\", \"NOTES\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?4, ?11, ?12, "
                "?13, ?14, ?15, '')",
                &insert_);
        // write() depends on this column order: 4 is the date, 7 and 9 the amounts, 10 the
        // exchange rate.
        prepare("SELECT \"TRNTYPE\", \"ACCTREF\", \"NOMINAL\", \"DEPTNO\", \"TRNDATE\", \"TRNREF\", \"TRNDETL\", "
                "\"NETGDS\", \"TAXCD\", \"TAXGDS\", \"EXCHRATE\" FROM \"TVKEXPT\" WHERE \"_DELETED\" = 0 AND "
                "\"STATUS\" = 'OK' AND \"EXCLUDE\" = 0 ORDER BY \"TRNREF\"",
                &rows_);
    }
    ~Bare()
    {
        // The statements go before the connection, because sqlite3_close refuses to close one that
        // still has statements. Finalizing a null statement does nothing.
        for (sqlite3_stmt* s : {invoices_, lines_, customer_, account_, parameter_, header_, insert_, rows_})
            sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    void build()
    {
        // Emptying the table inside the transaction lets every iteration start from no rows, and
        // the whole build costs one commit.
        sqlite3_exec(db_, "BEGIN IMMEDIATE; DELETE FROM \"TVKEXPT\"", nullptr, nullptr, nullptr);
        // Both maps last for one build. accountOf is keyed by customer, nominalOf by customer and
        // invoice type, as in "C0001BRE".
        QHash<QByteArray, QByteArray> accountOf;
        QHash<QByteArray, QByteArray> nominalOf;
        const QByteArray earliest = Earliest.toString("yyyyMMdd").toUtf8();
        const QByteArray yearEnd = YearEnd.toString("yyyyMMdd").toUtf8();
        while (sqlite3_step(invoices_) == SQLITE_ROW) {
            const QByteArray raised = text(invoices_, 4);
            // Dates held as yyyyMMdd compare as text in calendar order. An invoice raised on the
            // earliest date itself is left out, while one raised on the year end passes that test.
            if (raised.trimmed().isEmpty() || raised <= earliest || raised < yearEnd)
                continue;
            const QByteArray code = text(invoices_, 0);
            const QByteArray customerCode = text(invoices_, 1);
            const QByteArray type = text(invoices_, 2);
            // The totals from the lines, in cents and hundredths of a percent.
            bind(lines_, 1, code);
            // "~" sorts after digits, letters and spaces, so "00000042ASA001" falls between
            // "00000042" and "00000042~" while the lines of invoice 43 do not.
            bind(lines_, 2, code + "~");
            qint64 net = 0;
            qint64 vat = 0;  // units of 10^-6
            while (sqlite3_step(lines_) == SQLITE_ROW) {
                // Rounding to whole cents, rather than cutting off, keeps a double that lies just
                // under its true value from losing a cent.
                const qint64 total = qRound64(sqlite3_column_double(lines_, 0) * 100);
                net += total;
                vat += total * qRound64(sqlite3_column_double(lines_, 1) * 100);
            }
            sqlite3_reset(lines_);
            // The VAT is rounded once, over the sum of the lines, with halves going up for the
            // positive amounts used here. Invoice 1 at 20%: 100 * 2000 + 250 * 2000 = 700,000, and
            // (700,000 + 5,000) / 10,000 = 70 cents.
            const qint64 tax = (vat + 5000) / 10000;
            if (net != qRound64(sqlite3_column_double(invoices_, 8) * 100))
                benchmark::DoNotOptimize(net);  // the bench's stored totals always agree

            // A customer is looked up at its first invoice only, so 500 lookups serve 10,000
            // invoices. One that isn't found is remembered too, with an empty reference.
            auto account = accountOf.find(customerCode);
            if (account == accountOf.end()) {
                bind(customer_, 1, customerCode);
                QByteArray reference;
                if (sqlite3_step(customer_) == SQLITE_ROW) {
                    bind(account_, 1, text(customer_, 0));
                    if (sqlite3_step(account_) == SQLITE_ROW)
                        reference = text(account_, 0);
                    sqlite3_reset(account_);
                    // Both nominals are fetched at once, since a later invoice of the same
                    // customer may be of the other type: invoice 1 is ASA and 501 is BRE, both for
                    // C0001. The customer's row has to stay current until this loop ends, so its
                    // statement is reset only afterwards.
                    for (const QByteArray& kind : {QByteArray("ASA"), QByteArray("BRE")}) {
                        bind(parameter_, 1, "N" + text(customer_, kind == "ASA" ? 1 : 2));
                        nominalOf.insert(customerCode + kind,
                                         sqlite3_step(parameter_) == SQLITE_ROW ? text(parameter_, 0) : QByteArray());
                        sqlite3_reset(parameter_);
                    }
                }
                sqlite3_reset(customer_);
                account = accountOf.insert(customerCode, reference);
            }
            // The tax code is looked up again for each invoice, unlike the account and the
            // nominals.
            bind(parameter_, 1, "V" + text(invoices_, 7));
            const QByteArray taxCode = sqlite3_step(parameter_) == SQLITE_ROW ? text(parameter_, 1) : QByteArray();
            sqlite3_reset(parameter_);

            // The account is padded to eight characters to line up with the stored key. TRNNOM
            // ends that key and is left open by the range, so a header under any nominal counts.
            bind(header_, 1, code + "S" + account->leftJustified(8, ' '));
            bind(header_, 2, code + "S" + account->leftJustified(8, ' ') + "~");
            const bool held = sqlite3_step(header_) == SQLITE_ROW;
            sqlite3_reset(header_);
            if (held)
                continue;
            const QByteArray nominal = nominalOf.value(customerCode + type);
            bind(insert_, 1, "OK");
            bind(insert_, 2, "SI");
            bind(insert_, 3, *account);
            bind(insert_, 4, nominal.leftJustified(8, ' '));
            bind(insert_, 5, raised);
            bind(insert_, 6, code);
            bind(insert_, 7, text(invoices_, 3).leftJustified(60, ' '));
            sqlite3_bind_double(insert_, 8, double(net) / 100);
            bind(insert_, 9, taxCode);
            sqlite3_bind_double(insert_, 10, double(tax) / 100);
            bind(insert_, 11, customerCode);
            // The first character of the tax code alone: "T" for "T1".
            bind(insert_, 12, taxCode.left(1));
            bind(insert_, 13, text(invoices_, 5));
            bind(insert_, 14, type);
            sqlite3_bind_double(insert_, 15, sqlite3_column_double(invoices_, 6));
            sqlite3_step(insert_);
            // A statement has to be reset before its parameters can be bound again for the next
            // row.
            sqlite3_reset(insert_);
        }
        sqlite3_reset(invoices_);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

    void write(const QString& path)
    {
        QByteArray content;
        // Trimming takes off the padding that build() adds, such as the spaces that fill the
        // detail to 60 characters.
        const auto quoted = [](const QByteArray& text) { return '"' + text.trimmed() + '"'; };
        while (sqlite3_step(rows_) == SQLITE_ROW) {
            const QByteArray date = text(rows_, 4);
            // The date is turned from yyyyMMdd to dd/MM/yyyy, so 20240102 becomes 02/01/2024, and
            // is written without quotes.
            content += quoted(text(rows_, 0)) + ',' + quoted(text(rows_, 1)) + ',' + quoted(text(rows_, 2)) + ','
                       + quoted(text(rows_, 3)) + ',' + date.mid(6, 2) + '/' + date.mid(4, 2) + '/' + date.left(4) + ','
                       + quoted(text(rows_, 5)) + ',' + quoted(text(rows_, 6)) + ','
                       + QByteArray::number(sqlite3_column_double(rows_, 7), 'f', 2) + ',' + quoted(text(rows_, 8))
                       + ',' + QByteArray::number(sqlite3_column_double(rows_, 9), 'f', 2) + ','
                       + QByteArray::number(sqlite3_column_double(rows_, 10), 'f', 4) + "\r\n";
        }
        sqlite3_reset(rows_);
        QFile file(path);
        // WriteOnly truncates in Qt, so each iteration replaces the file of the one before.
        file.open(QIODevice::WriteOnly);
        file.write(content);
        file.close();
        file.open(QIODevice::ReadOnly);
        // Reading the file back and counting its line ends is part of the time measured.
        benchmark::DoNotOptimize(file.readAll().count("\r\n"));
    }

private:
    // An open or ATTACH that failed shows up here, when a statement naming the table can't be
    // prepared, and qFatal then ends the program with SQLite's message.
    void prepare(const char* sql, sqlite3_stmt** statement)
    {
        if (sqlite3_prepare_v2(db_, sql, -1, statement, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql, sqlite3_errmsg(db_));
    }
    // The bytes are copied because SQLite's pointer is good only until the statement is stepped or
    // reset. A NULL column gives an empty array.
    static QByteArray text(sqlite3_stmt* s, int column)
    {
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                          sqlite3_column_bytes(s, column));
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because many callers pass a
    // temporary such as code + "~".
    static void bind(sqlite3_stmt* s, int n, const QByteArray& value)
    {
        sqlite3_bind_text(s, n, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* invoices_ = nullptr;
    sqlite3_stmt* lines_ = nullptr;
    sqlite3_stmt* customer_ = nullptr;
    sqlite3_stmt* account_ = nullptr;
    sqlite3_stmt* parameter_ = nullptr;
    sqlite3_stmt* header_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* rows_ = nullptr;
};

void Build_Export(benchmark::State& state)
{
    dataSet().open();
    for (auto _ : state)
        benchmark::DoNotOptimize(accounts::buildExport(Earliest, YearEnd));
    store::tables().closeAll();
}

void Build_Bare(benchmark::State& state)
{
    store::tables().closeAll();
    // Opening the files and preparing the statements stay outside the timed loop.
    Bare bare(dataSet());
    for (auto _ : state)
        bare.build();
}

void Csv_Export(benchmark::State& state)
{
    dataSet().open();
    accounts::buildExport(Earliest, YearEnd);
    const QString path = dataSet().folder() + "/tarvik.csv";
    for (auto _ : state) {
        const accounts::ExportFile file = accounts::writeExportFile(path);
        // 10,000 * 9 / 10 = 9,000 rows, the invoices without a header. Any other count marks the
        // run as failed, so a time for an incomplete file isn't taken for a good one.
        if (file.written != invoiceCount * 9 / 10)
            state.SkipWithError("not every row written");
    }
    store::tables().closeAll();
}

void Csv_Bare(benchmark::State& state)
{
    dataSet().open();
    accounts::buildExport(Earliest, YearEnd);
    // The rows are already in the file by now; the registry's exclusive hold on TVKEXPT has to end
    // before Bare opens it.
    store::tables().closeAll();
    Bare bare(dataSet());
    const QString path = dataSet().folder() + "/bare.csv";
    for (auto _ : state)
        bare.write(path);
}

}  // namespace

BENCHMARK(Build_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(Build_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(Csv_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(Csv_Bare)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Closes the tables before the static data set is destroyed and takes its folder with it.
    store::tables().closeAll();
    return 0;
}
