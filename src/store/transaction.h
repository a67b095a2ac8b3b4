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

// Reads that belong together — a grid's count, place and window, and the look-ups its rows make
// in other tables — each file under one read of its lock instead of one per statement: while one
// lives, every file read outside a transaction begins a deferred transaction that only reads, at
// its first read, and all of them end with the outermost. A write or a Transaction on such a file
// ends its read first. Never keep one across user interaction: an open read stalls every other
// workstation's save.
class ReadTogether {
public:
    ReadTogether();
    // And the table's file at once, so that all its reads in the scope see one state of it.
    explicit ReadTogether(const Table& table);
    ~ReadTogether();
    ReadTogether(const ReadTogether&) = delete;
    ReadTogether& operator=(const ReadTogether&) = delete;
};

}  // namespace store
