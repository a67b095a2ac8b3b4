#pragma once
// What the store tests share: a fresh folder per test and a few helpers.

#include "store/failure.h"
#include "store/table.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace storetest {

class StoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path(); }
};

inline QString padded(const QString& text, int width) { return text.leftJustified(width, u' ', true); }

// The values of one field along the table's current order, from the top.
inline QStringList walk(store::Table& table, const QString& field)
{
    QStringList seen;
    table.forEach([&](const store::Row& row) {
        seen.append(row.text(field).trimmed());
        return true;
    });
    return seen;
}

// The number of the failure a step raises, 0 when it raises none.
inline int failureNumber(const std::function<void()>& step)
{
    try {
        step();
    } catch (const tarvik::Failure& failure) {
        return failure.number();
    }
    return 0;
}

}  // namespace storetest
