#pragma once
// A data set folder: the container Tarvik.DBC lists its tables in stored order with each
// table's layout, and each table lives in its own file <NAME>.DBF beside it. Opening a data set
// shared is the rule; exclusive use (pack, upgrade, restore, renumber) is refused while another
// program has the data set or any of its tables open.
// A folder may hold a container of another name (the data-set list's TVKFiles.DBC); a table file
// records the container it was made in, so its table finds it when opened by folder and name.

#include "store/layout.h"
#include "store/table.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace store {

class Database {
public:
    static QString dataSetName() { return QStringLiteral("Tarvik"); }
    static QString fileName(const QString& name = dataSetName()) { return name + QStringLiteral(".DBC"); }
    // The folder holds the container of that name.
    static bool exists(const QString& folder, const QString& name = dataSetName());

    // Makes an empty container in the folder (made when missing) and opens it.
    static Database create(const QString& folder, Access access = Access::Shared, const QString& name = dataSetName());
    static Database open(const QString& folder, Access access = Access::Shared, const QString& name = dataSetName());

    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    ~Database();

    const QString& folder() const;
    const QString& name() const;
    bool isExclusive() const;

    // The container's tables in stored order.
    QStringList tables() const;
    bool contains(const QString& table) const;
    Layout layout(const QString& table) const;
    bool tableExists(const QString& table) const;  // its file exists

    // Creates <NAME>.DBF with the layout and lists it in the container, both in one transaction.
    void addTable(const Layout& layout);
    // Lists a table whose file lies in the folder outside any container, keeping its rows; refused
    // while it is open anywhere.
    void adoptTable(const QString& table);
    // Takes the table out of the container and erases its file; refused while it is open
    // anywhere.
    void removeTable(const QString& table);
    // Compacts the container file (exclusive use).
    void pack();

private:
    struct Impl;
    explicit Database(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

}  // namespace store
