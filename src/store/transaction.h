#pragma once
// All or nothing on one table's file: BEGIN IMMEDIATE takes the file's write lock at once, so a
// check-then-write step ("is this number taken? then append") runs whole against every other
// workstation, and many rows written by one user action cost one sync. Rolls back unless
// committed. A Transaction inside another on the same file is a savepoint of the outer one.

#include "store/table.h"

#include <QByteArray>

#include <memory>

namespace store {

namespace detail {
class Connection;
}

class Transaction {
public:
    explicit Transaction(Table& table);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    std::shared_ptr<detail::Connection> connection_;
    QByteArray savepoint_;  // empty for the outermost
    bool open_ = true;
};

}  // namespace store
