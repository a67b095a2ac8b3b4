/*
 * Opens SQLite files, runs statements on them and turns result codes into tarvik::Failure.
 * Connection::open() hands out one shared connection per file from a process-wide list, and
 * Statement::step() does the work on it. Between openSharedReads() and closeSharedReads() the
 * queries on a connection run inside one read transaction, which exec() or a statement that is not
 * a query ends first. The list and the scope's state have no lock of their own, and connections
 * are opened without SQLite's mutex, so two threads must not use one connection at once.
 */
#include "store/sqlite.h"

#include "store/claims.h"
#include "store/failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace store::detail {

namespace {

constexpr int busyMilliseconds = 10000;

// Two Table objects on one file share a connection, so that one transaction covers both and
// they never wait on each other's locks.
// Never destroyed: tables held in statics (the registry) close after every other static has
// ended, and their connections still leave this list.
QHash<QString, std::weak_ptr<Connection>>& openConnections()
{
    static auto* connections = new QHash<QString, std::weak_ptr<Connection>>;
    return *connections;
}

QString connectionKey(const QString& path)
{
    const QFileInfo info(path);
    return QDir(info.absolutePath()).canonicalPath() + u'/' + info.fileName();
}

}  // namespace

namespace {

[[noreturn]] void fail(int rc, const QString& message, const QByteArray& sql)
{
    const QString details = QString::fromUtf8(sql);
    // The low byte is the primary code: the extended 517 (SQLITE_BUSY_SNAPSHOT) & 0xff gives 5,
    // SQLITE_BUSY.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw tarvik::Failure(tarvik::errors::FileInUse, QStringLiteral("File is in use by another user."),
                              message + u' ' + details);
    case SQLITE_CANTOPEN:
        throw tarvik::Failure(tarvik::errors::FileNotFound, QStringLiteral("File cannot be opened: ") + message,
                              details);
    default:
        throw tarvik::Failure(tarvik::errors::StoreFailure, message, details);
    }
}

}  // namespace

void failSqlite(sqlite3* db, int rc, const QByteArray& sql)
{
    fail(rc, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)), sql);
}

namespace {

struct SharedReads {
    int depth = 0;
    std::vector<sqlite3*> begun;  // the files whose read the scope began
};

SharedReads& sharedReads()
{
    static SharedReads reads;
    return reads;
}

// The check skips a connection whose transaction has already ended; if COMMIT fails, ROLLBACK
// still lets the lock go.
void endRead(sqlite3* db) noexcept
{
    if (!sqlite3_get_autocommit(db) && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace

void openSharedReads() { ++sharedReads().depth; }

void closeSharedReads() noexcept
{
    SharedReads& reads = sharedReads();
    // Scopes nest: closing the inner of two takes depth from 2 to 1, and the reads stay open.
    if (--reads.depth > 0)
        return;
    for (sqlite3* db : reads.begun)
        endRead(db);
    reads.begun.clear();
}

void beginSharedRead(sqlite3* db)
{
    SharedReads& reads = sharedReads();
    // An open transaction is either a read begun here earlier or the caller's own. The caller's is
    // not put on the list, so closing the scope cannot commit it.
    if (reads.depth == 0 || !sqlite3_get_autocommit(db))
        return;
    char* error = nullptr;
    const int rc = sqlite3_exec(db, "BEGIN DEFERRED", nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        failSqlite(db, rc, "BEGIN DEFERRED");
    reads.begun.push_back(db);
}

// Inside the shared read a change would stay uncommitted until the scope closed, and a BEGIN would
// fail. The next query in the scope begins a new read, which may see a newer state of the file.
void endSharedRead(sqlite3* db) noexcept
{
    std::vector<sqlite3*>& begun = sharedReads().begun;
    const auto it = std::find(begun.begin(), begun.end(), db);
    if (it == begun.end())
        return;
    begun.erase(it);
    endRead(db);
}

sqlite3* Connection::openFile(const QString& path, int flags)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX,
                                   nullptr);  // UTF-8 on every platform
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw tarvik::Failure(tarvik::errors::FileNotFound, QStringLiteral("File cannot be opened: ") + message, path);
    }
    return db;
}

Connection::Connection(sqlite3* db, const QString& path) : db_(db), path_(path)
{
    sqlite3_busy_handler(db_, &Connection::waitWhileBusy, this);
}

// SQLite calls this while a lock is refused, with count going up from 0 in each wait; answering 0
// gives up with SQLITE_BUSY, 1 tries again. The pauses grow: count 3 sleeps 10 ms, count 11 and
// above 100 ms.
int Connection::waitWhileBusy(void* connection, int count)
{
    auto* self = static_cast<Connection*>(connection);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        self->busySince_ = now;
    if (now - self->busySince_ >= std::chrono::milliseconds(busyMilliseconds)) {
        // A back-up holds its read of a file until it has copied every file before it, which on a
        // large data set can take longer than the busy time: the wait starts again once it is done.
        if (!backUpReading(QFileInfo(self->path_).absolutePath()))
            return 0;
        self->busySince_ = now;
    }
    // As SQLite's own busy timeout waits.
    static constexpr int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    std::this_thread::sleep_for(std::chrono::milliseconds(delays[std::min<std::size_t>(count, std::size(delays) - 1)]));
    return 1;
}

std::shared_ptr<Connection> Connection::open(const QString& path, bool create)
{
    const QString key = connectionKey(path);
    // The list holds weak pointers, so it keeps no file open by itself. When the file is open
    // already, `create` has no effect.
    if (auto existing = openConnections().value(key).lock())
        return existing;

    sqlite3* db = openFile(path, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
    std::shared_ptr<Connection> connection(new Connection(db, key));
    // Data sets live on shared folders: a rollback journal (never WAL) and a full sync per commit.
    // SQLite checks its page cache against the file at every read, so a larger one is safe.
    connection->exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-16384;");
    openConnections().insert(key, connection);
    return connection;
}

std::shared_ptr<Connection> Connection::openSeparate(const QString& path)
{
    // Checked first, because the flags below would create a missing file.
    if (!QFile::exists(path))
        throw tarvik::Failure(tarvik::errors::FileNotFound, QStringLiteral("File '%1' does not exist.").arg(path));
    sqlite3* db = openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::shared_ptr<Connection> connection(new Connection(db, connectionKey(path)));
    connection->exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
    return connection;
}

Connection::~Connection()
{
    // Takes the handle off the scope's list, so that closeSharedReads() does not meet a closed
    // connection.
    endSharedRead(db_);
    auto& connections = openConnections();
    // A connection from openSeparate() has the same key as the shared one; expired() keeps it from
    // removing the entry of a shared connection still in use. When the shared one itself ends, its
    // weak pointer has already expired.
    if (auto it = connections.find(path_); it != connections.end() && it->expired())
        connections.erase(it);
    sqlite3_close_v2(db_);
}

void Connection::exec(const QByteArray& sql)
{
    endSharedRead(db_);
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        failSqlite(db_, rc, sql);
}

void Connection::rollback() noexcept
{
    if (inTransaction())
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Rollback still works from the journal in memory, but a crash during a write can leave the file
// corrupt: fit only for files that may be lost.
void Connection::useScratchSettings() { exec("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF;"); }

Statement::Statement(sqlite3* db, const QByteArray& sql) : sql_(sql)
{
    const int rc = sqlite3_prepare_v3(db, sql.constData(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt_, nullptr);
    if (rc != SQLITE_OK)
        failSqlite(db, rc, sql);
    // SQLite reports BEGIN and COMMIT as read-only too, so the verb must also match. Text with
    // another first word, even WITH, ends the shared read.
    const QByteArray verb = sql.trimmed().left(6).toUpper();
    query_ = sqlite3_stmt_readonly(stmt_) && (verb == "SELECT" || verb == "PRAGMA");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept : stmt_(other.stmt_), sql_(std::move(other.sql_)), query_(other.query_)
{
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = other.stmt_;
        sql_ = std::move(other.sql_);
        query_ = other.query_;
        other.stmt_ = nullptr;
    }
    return *this;
}

Statement& Statement::bind(int i, std::int64_t v)
{
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
}

Statement& Statement::bind(int i, double v)
{
    sqlite3_bind_double(stmt_, i, v);
    return *this;
}

Statement& Statement::bindText(int i, const QByteArray& utf8)
{
    // A null pointer would bind SQL NULL; an empty text must stay text.
    sqlite3_bind_text(stmt_, i, utf8.isEmpty() ? "" : utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindBlob(int i, const QByteArray& bytes)
{
    // An empty key stays a blob of length 0; as NULL it would compare with no row.
    if (bytes.isEmpty())
        sqlite3_bind_zeroblob(stmt_, i, 0);
    else
        sqlite3_bind_blob(stmt_, i, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindNull(int i)
{
    sqlite3_bind_null(stmt_, i);
    return *this;
}

bool Statement::step()
{
    sqlite3* db = sqlite3_db_handle(stmt_);
    if (query_)
        beginSharedRead(db);
    else
        endSharedRead(db);
    // Set before the first try, so once waitWhileBusy() has used up the busy time there is no
    // second round. Inside a transaction a busy answer is not retried here: the caller gets the
    // failure and can roll back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyMilliseconds);
    for (;;) {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // Busy can only come before the first row, so trying again repeats nothing.
        if ((rc & 0xff) == SQLITE_BUSY && sqlite3_get_autocommit(db) && std::chrono::steady_clock::now() < deadline) {
            sqlite3_reset(stmt_);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // Copied before the reset, which readies the statement for another use.
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_reset(stmt_);
        fail(rc, message, sql_);
    }
}

void Statement::reset() { sqlite3_reset(stmt_); }

void Statement::run()
{
    const ResetOnExit resetting(*this);
    step();
}

// Answers 0 when there is no row, which a caller cannot tell from a stored 0.
std::int64_t Statement::single()
{
    const ResetOnExit resetting(*this);
    return step() ? int64(0) : 0;
}

QByteArray Statement::bytes(int col) const
{
    const void* data = sqlite3_column_blob(stmt_, col);
    return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt_, col));
}

QString Statement::text(int col) const
{
    // Reading the text may convert the value to UTF-8, so the size is asked for afterwards.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, col));
}

// Makes no copy: the pointer belongs to the statement and holds until its next step or reset, or a
// conversion of that column. It is null for SQL NULL.
const char* Statement::rawText(int col, int* size) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    *size = sqlite3_column_bytes(stmt_, col);
    return data;
}

std::int64_t queryInt(sqlite3* db, const QByteArray& sql) { return Statement(db, sql).single(); }

}  // namespace store::detail
