#pragma once
// Keeps a caller's place in a table across a look-up: on leaving the scope the table's order is
// put back, and its record when that number still lies between 1 and the table's record count.
// A caller that had left the table at end of file (count + 1) therefore finds it on the row the
// look-up ended on.

#include "store/table.h"

#include <QString>

#include <cstdint>

namespace store {

class KeepPlace {
public:
    explicit KeepPlace(Table& table);
    ~KeepPlace();
    KeepPlace(const KeepPlace&) = delete;
    KeepPlace& operator=(const KeepPlace&) = delete;

private:
    Table& table_;
    QString order_;
    std::int64_t recno_;
};

}  // namespace store
