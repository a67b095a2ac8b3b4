#pragma once
// All or nothing over several table files of a data set and its container: every file is attached
// to one connection whose main database is the container, and SQLite commits attached files
// together (journal mode DELETE, a super-journal beside the container), so after a crash either
// every file holds the change or none does. A structure upgrade step changes several tables and
// the version row this way.
//
//     DataSetTransaction transaction(database, {"TVKCUST", "TVKSUPP", "TVKPM"});
//     Table customers = transaction.open("TVKCUST");
//     customers.addField(logical("SELF"));
//     ...
//     transaction.commit();
//
// Files can only be attached before a transaction begins, so the tables it may touch are named up
// front (SQLite attaches at most ten). A named table whose file is missing gets its file only if
// the transaction creates the table and commits.

#include "store/database.h"
#include "store/layout.h"
#include "store/table.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace store {

class DataSetTransaction {
public:
    // Needs the data set for exclusive use.
    DataSetTransaction(const Database& database, const QStringList& tables);
    // Rolls back unless committed.
    ~DataSetTransaction();
    DataSetTransaction(const DataSetTransaction&) = delete;
    DataSetTransaction& operator=(const DataSetTransaction&) = delete;

    // The table's layout as its file holds it now (changes made here included); none when the
    // file is missing or holds no table (an empty file left by an interrupted creation).
    std::optional<Layout> layout(const QString& table) const;
    // Makes the table in its (missing or empty) file and lists it in the container.
    void createTable(const Layout& layout);
    // A cursor for exclusive use whose writes and layout changes belong to this transaction. It
    // must not be used once the transaction has ended.
    Table open(const QString& table);

    void commit();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace store
