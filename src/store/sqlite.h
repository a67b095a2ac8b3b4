#pragma once
// The store's thin layer over SQLite's C API: one shared connection per database file in this
// program, prepared statements that are reset and rebound rather than prepared again, and SQLite
// errors turned into tarvik::Failure. Used only inside src/store.

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <memory>

namespace store::detail {

[[noreturn]] void failSqlite(sqlite3* db, int rc, const QByteArray& sql = {});

// Reads that belong together across files (store::ReadTogether): while a scope is open, a file
// read outside a transaction begins a deferred one at that read, so its shared lock is taken once
// instead of once per statement, and every such read ends when the outermost scope does. A write
// or a transaction on such a file ends its read first, so nothing written waits for the scope.
void openSharedReads();
void closeSharedReads() noexcept;
// Begins the scope's read on the file now (when it is outside a transaction).
void beginSharedRead(sqlite3* db);
// Ends the scope's read on the file, when it holds one.
void endSharedRead(sqlite3* db) noexcept;

class Connection {
public:
    // The one connection of this program to the file; created = may create the file.
    static std::shared_ptr<Connection> open(const QString& path, bool create = false);
    // A connection of its own, shared with nobody: one that attaches other files for a
    // transaction over all of them. Attaching a missing file makes it (empty).
    static std::shared_ptr<Connection> openSeparate(const QString& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* db() const { return db_; }
    const QString& path() const { return path_; }
    bool inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

    // Runs statements without results (DDL, pragmas, BEGIN/COMMIT).
    void exec(const QByteArray& sql);
    // Ends a failed transaction; never fails itself (it runs while a failure is on its way).
    void rollback() noexcept;
    // Work tables: nothing to keep after a crash, so no syncing and the journal in memory.
    void useScratchSettings();

private:
    Connection(sqlite3* db, const QString& path);
    static sqlite3* openFile(const QString& path, int flags);
    // SQLite's busy handler: waits the busy time, and for as long as a back-up reads the data set.
    static int waitWhileBusy(void* connection, int count);
    sqlite3* db_;
    QString path_;
    std::chrono::steady_clock::time_point busySince_;
};

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const QByteArray& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;

    explicit operator bool() const { return stmt_ != nullptr; }
    const QByteArray& sql() const { return sql_; }

    // Parameters are numbered from 1.
    Statement& bind(int i, std::int64_t v);
    Statement& bind(int i, double v);
    Statement& bindText(int i, const QByteArray& utf8);
    Statement& bindBlob(int i, const QByteArray& bytes);
    Statement& bindNull(int i);

    // True while there is a row. Outside a transaction a busy database is waited for and the
    // statement tried again (SQLite returns "busy" at once where waiting could deadlock).
    bool step();
    // Ends the statement's run (and its read lock); the bindings stay for the next run.
    void reset();
    // step() once, then reset(): for writes and single-row reads of an integer.
    void run();
    std::int64_t single();

    std::int64_t int64(int col) const { return sqlite3_column_int64(stmt_, col); }
    double real(int col) const { return sqlite3_column_double(stmt_, col); }
    bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    QByteArray bytes(int col) const;  // a copy of the text or blob
    QString text(int col) const;
    // The column's text without a copy, valid until the next step.
    const char* rawText(int col, int* size) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    QByteArray sql_;
    bool query_ = false;  // a SELECT or PRAGMA that writes nothing: it may join a shared read
};

// Resets a statement however its scope is left: a read that fails half-way must not keep running,
// or its read lock stalls every other program's write and its next use starts mid-result.
class ResetOnExit {
public:
    explicit ResetOnExit(Statement& statement) : statement_(statement) {}
    ~ResetOnExit() { statement_.reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    Statement& statement_;
};

// A bare query's single integer result (count, max); zero when empty.
std::int64_t queryInt(sqlite3* db, const QByteArray& sql);

}  // namespace store::detail
