#include "store/keepplace.h"

namespace store {

KeepPlace::KeepPlace(Table& table) : table_(table), order_(table.order()), recno_(table.recno()) {}

KeepPlace::~KeepPlace()
{
    // A destructor must not throw; putting a place back cannot meaningfully fail once the
    // record number has been checked against the file.
    try {
        table_.setOrder(order_);
        if (recno_ >= 1 && recno_ <= table_.recordCount())
            table_.go(recno_);
    } catch (...) {
    }
}

}  // namespace store
