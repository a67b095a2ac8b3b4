#pragma once
// Tables for the look-up tests: made in a temporary folder with the layouts of the current
// structure version and opened in the program's registry, as a list form opens them for its
// children; closed again when the fixture goes.

#include "datasets/schema.h"
#include "store/registry.h"
#include "store/table.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

namespace lookuptest {

class OpenTables {
public:
    OpenTables() = default;
    OpenTables(const OpenTables&) = delete;
    OpenTables& operator=(const OpenTables&) = delete;
    ~OpenTables()
    {
        for (const QString& name : opened_)
            store::tables().close(name);
    }

    // Makes the table empty and opens it under its own name.
    store::Table& open(const QString& name)
    {
        const auto layout = datasets::layoutAt(name, "1.19");
        EXPECT_TRUE(layout.has_value()) << name.toStdString();
        return open(*layout);
    }

    // A table with another table's layout, as a work table has.
    store::Table& open(const QString& name, const QString& layoutOf)
    {
        store::Layout layout = *datasets::layoutAt(layoutOf, "1.19");
        layout.table = name;
        return open(layout);
    }

    store::Table& open(const store::Layout& layout)
    {
        store::createTable(folder(), layout);
        opened_.append(layout.table);
        return store::tables().open(folder(), layout.table);
    }

    // Opens the table and adds the rows.
    store::Table& open(const QString& name, std::initializer_list<store::Values> rows)
    {
        store::Table& table = open(name);
        for (const store::Values& row : rows)
            table.append(row);
        return table;
    }

    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QStringList opened_;
};

inline QString padded(const QString& text, int width) { return text.leftJustified(width, u' ', true); }

// Where a caller stands in a table, to compare before and after a look-up.
struct Place {
    QString order;
    std::int64_t recno = 0;
    friend bool operator==(const Place&, const Place&) = default;
};

inline Place placeOf(const store::Table& table) { return {table.order(), table.recno()}; }

// Leaves a caller's table in the order and on the record given; record 0 leaves it at end of file.
inline store::Table& placeCaller(const QString& alias, const QString& order, std::int64_t record)
{
    store::Table& table = store::tables().get(alias);
    table.setOrder(order);
    if (record > 0) {
        table.go(record);
    } else {
        table.bottom();
        table.skip();
    }
    return table;
}

inline void PrintTo(const Place& place, std::ostream* out)
{
    *out << "order '" << place.order.toStdString() << "', record " << place.recno;
}

}  // namespace lookuptest
