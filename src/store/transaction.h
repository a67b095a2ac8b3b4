#pragma once
// All or nothing on one table's file: BEGIN IMMEDIATE takes the file's write lock at once, so a
// check-then-write step ("is this number taken? then append") runs whole against every other
// workstation, and many rows written by one user action cost one sync. Rolls back unless
// committed. A Transaction inside another on the same file is a savepoint of the outer one.
// On a data set's table the outermost one holds the data set's write claim (claims.h) until it
// ends, so transactions held together on several files end before a back-up begins.

#include "store/table.h"

#include <QByteArray>

#include <memory>

namespace store {

namespace detail {
class Connection;
}
class WriteClaim;

class Transaction {
public:
    explicit Transaction(Table& table);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    std::unique_ptr<WriteClaim> claim_;  // the outermost on a data set's table; let go after it ends
    std::shared_ptr<detail::Connection> connection_;
    QByteArray savepoint_;  // empty for the outermost
    bool open_ = true;
};

// Reads that belong together (a grid's count, place and window) under one read of the file's
// lock instead of one each: a deferred transaction that only reads, ended when the scope ends.
// Inside a transaction already it does nothing. Never keep one across user interaction: it
// stalls every other workstation's save.
class ReadTogether {
public:
    explicit ReadTogether(const Table& table);
    ~ReadTogether();
    ReadTogether(const ReadTogether&) = delete;
    ReadTogether& operator=(const ReadTogether&) = delete;

private:
    std::shared_ptr<detail::Connection> connection_;  // null when nothing was begun
};

}  // namespace store
