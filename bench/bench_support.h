#pragma once
// What the benchmarks share: the table sizes they run at, and tables filled fast.

#include "store/layout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The sizes a benchmark runs at: the small ones always; with --large (taken out of the
// arguments) also 200,000 and 1,000,000, whose data takes a while to make.
inline std::vector<int> sizes(int& argc, char** argv, std::vector<int> small = {5000, 50000})
{
    bool large = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--large") == 0)
            large = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (large)
        small.insert(small.end(), {200000, 1000000});
    return small;
}

struct Benchmark {
    const char* name;
    void (*run)(benchmark::State&);
    int iterations = 0;  // 0: as many as the library chooses
};

// Each benchmark at each size, in milliseconds.
inline void registerAt(const std::vector<int>& sizes, std::initializer_list<Benchmark> benchmarks)
{
    for (const Benchmark& b : benchmarks) {
        benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(b.name, b.run);
        for (int rows : sizes)
            registered->Arg(rows);
        registered->Unit(benchmark::kMillisecond);
        if (b.iterations)
            registered->Iterations(b.iterations);
    }
}

// Appends `count` rows to a store table in one statement and one transaction, through a
// connection of its own to the table's file in `folder`: each value is an SQL expression of the
// row's number `i` (1 to count) giving the field's value as the store keeps it (a date as
// yyyymmdd); character fields are cut and padded to their width here. The file's own triggers
// keep its counts, as they do for any writer.
inline void fill(const QString& folder, const store::Layout& layout,
                 const std::vector<std::pair<QString, QString>>& values, int count)
{
    QStringList fields, expressions;
    for (const auto& [name, expression] : values) {
        const store::Field* field = layout.field(name);
        if (!field)
            throw std::runtime_error("no field " + name.toStdString());
        fields << "\"" + field->name + "\"";
        expressions << (field->type == store::FieldType::Character
                            ? QStringLiteral("printf('%-%1s', substr(%2, 1, %1))").arg(field->width).arg(expression)
                            : expression);
    }
    const QString path = folder + "/" + layout.table.toUpper() + ".DBF";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path.toStdString());
    const QByteArray sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                           + QByteArray::number(count) + ") INSERT INTO \"" + layout.table.toUtf8() + "\" ("
                           + fields.join(", ").toUtf8() + ") SELECT " + expressions.join(", ").toUtf8() + " FROM n";
    char* error = nullptr;
    const int rc = sqlite3_exec(db, ("BEGIN IMMEDIATE; " + sql + "; COMMIT").constData(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error(message + " in " + sql.toStdString());
}

// A date `days` (an SQL expression) after 1 January 2020, as the store keeps dates.
inline QString dateAfter2020(const QString& days)
{
    return QStringLiteral("strftime('%Y%m%d', '2020-01-01', '+' || (%1) || ' days')").arg(days);
}

// Documents numbered 1 to count in `headers` (number, customer, reference, date raised) and
// `perDocument` lines of each in `lines` under the document's number in `numberField`: items 1 to
// perDocument, the first three sales, the rest rentals, described as "<Item> n of <kind> d".
// `more` gives further line fields, their expressions naming the document as {document} and the
// item as {item}.
inline void fillDocuments(const QString& folder, const store::Layout& headers, const store::Layout& lines,
                          const QString& numberField, int count, int perDocument, const QString& item,
                          const QString& kind, const std::vector<std::pair<QString, QString>>& more = {})
{
    fill(folder, headers,
         {{"CODE", "printf('%08d', i)"},
          {"CUSTOMER", "'C' || (i % 500)"},
          {"CUSTREF", "'REF'"},
          {"DATERAISED", dateAfter2020("i % 1500")}},
         count);
    // Line n of document d: rows perDocument * (d - 1) + 1 to perDocument * d.
    const QString document = QStringLiteral("((i - 1) / %1 + 1)").arg(perDocument);
    const QString number = QStringLiteral("((i - 1) % %1 + 1)").arg(perDocument);
    std::vector<std::pair<QString, QString>> values{
        {numberField, "printf('%08d', " + document + ")"},
        {"ITEMTYPE", "CASE WHEN " + number + " <= 3 THEN 'ASA' ELSE 'BRE' END"},
        {"ITEMNO", "printf('%03d', " + number + ")"},
        {"DESCRIP", "'" + item + " ' || " + number + " || ' of " + kind + " ' || " + document},
        {"QTY", number + " * 1.0"}};
    for (auto [field, expression] : more)
        values.emplace_back(field, expression.replace("{document}", document).replace("{item}", number));
    fill(folder, lines, values, count * perDocument);
}

}  // namespace bench
