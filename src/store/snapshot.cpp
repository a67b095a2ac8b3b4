/*
 * Copies a set of table files in the state they had together, by holding one open SQLite read per
 * file. The constructor takes the shared data set lock, announces the reads, takes the claim and
 * begins a read on each chosen file; a failure on the way lets go of the locks and reads and
 * leaves a message in error(). copy() then copies a file's pages through its read and drops that
 * read, and the last one withdraws the announcement.
 */
#include "store/snapshot.h"

#include "store/claims.h"
#include "store/database.h"
#include "store/failure.h"
#include "store/filelock.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <map>

namespace store {

namespace {

constexpr int busyMilliseconds = 10000;

struct Closer {
    void operator()(sqlite3* db) const
    {
        // Autocommit is off while the BEGIN from beginRead() is open; COMMIT ends that read and
        // its shared lock. The target of a copy has no open transaction and is just closed.
        if (sqlite3_get_autocommit(db) == 0)
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
};
using Handle = std::unique_ptr<sqlite3, Closer>;

QString sqliteError(const QString& path, sqlite3* db, int rc)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

// A connection of its own holding a read of the file: its shared lock keeps the file's state until
// the read ends. Read-write, so that a journal left by a writer that died is rolled back first.
Handle beginRead(const QString& path, QString& error)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // A failed open can still hand back a connection, so it is owned before rc is looked at.
    Handle handle(db);
    if (rc != SQLITE_OK) {
        error = sqliteError(path, db, rc);
        return {};
    }
    sqlite3_busy_timeout(db, busyMilliseconds);
    sqlite3_stmt* read = nullptr;
    // BEGIN alone is deferred and takes no lock; the first step of the SELECT does. Finalizing the
    // SELECT does not end the read, because the explicit transaction stays open.
    int step = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (step == SQLITE_OK)
        step = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &read, nullptr);
    if (step == SQLITE_OK)
        step = sqlite3_step(read) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_finalize(read);
    if (step != SQLITE_OK) {
        error = sqliteError(path, db, step);
        return {};
    }
    return handle;
}

}  // namespace

struct DataSetSnapshot::Impl {
    QString folder;
    QString error;
    QStringList files;
    std::unique_ptr<detail::DataSetLock> openShared;
    BackUpReads announced;
    std::map<QString, Handle> reads;

    void endReads()
    {
        // The reads end first: while they are announced, a writer held up by one goes on waiting
        // instead of failing at its busy time.
        reads.clear();
        announced.release();
    }
};

DataSetSnapshot::DataSetSnapshot(const QString& folder, const std::function<bool(const QString&)>& isTableFile,
                                 int waitMs)
    : d(std::make_unique<Impl>())
{
    d->folder = folder;
    try {
        d->openShared =
            std::make_unique<detail::DataSetLock>(folder, detail::LockMode::Shared, Database::dataSetName());
    } catch (const tarvik::Failure&) {
        d->error = QStringLiteral("Another program has the data set for exclusive use (packing, a structure "
                                  "upgrade or a restore). Try again when it has finished.");
        return;
    }
    SnapshotClaim claim;
    // Announced before the first read begins, so that a writer held up by a read finds the
    // announcement. The claim is a local: it covers the listing and the start of the reads, not
    // the copying.
    if (!d->announced.hold(folder, waitMs) || !claim.take(folder, waitMs)) {
        d->announced.release();
        d->error = QStringLiteral("Other programs kept saving to the data set. Try again.");
        d->openShared.reset();
        return;
    }
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!isTableFile(file))
            continue;
        QString error;
        Handle read = beginRead(dir.filePath(file), error);
        if (!read) {
            d->error = error;
            d->endReads();
            d->openShared.reset();
            return;
        }
        d->files << file;
        d->reads.emplace(file, std::move(read));
    }
}

DataSetSnapshot::~DataSetSnapshot()
{
    if (d)
        d->endReads();
}

const QString& DataSetSnapshot::error() const { return d->error; }
const QStringList& DataSetSnapshot::files() const { return d->files; }

bool DataSetSnapshot::copy(const QString& file, const QString& destination, QString& error)
{
    // A read serves one copy; asking for the same file again ends here, as its entry is gone.
    const auto it = d->reads.find(file);
    if (it == d->reads.end()) {
        error = QStringLiteral("%1 is not in the snapshot.").arg(file);
        return false;
    }
    QFile::remove(destination);
    sqlite3* to = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(destination).constData(), &to,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Handle target(to);
    if (rc != SQLITE_OK) {
        error = sqliteError(destination, to, rc);
        return false;
    }
    // All pages in one step, within the read begun with the snapshot.
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", it->second.get(), "main");
    if (!backup) {
        error = sqliteError(destination, to, sqlite3_errcode(to));
        return false;
    }
    const int step = sqlite3_backup_step(backup, -1);
    // Finished before the erase below, which closes the source connection the backup still uses.
    sqlite3_backup_finish(backup);
    d->reads.erase(it);  // ends the read: writers to the file may commit again
    if (d->reads.empty())
        d->announced.release();
    if (step != SQLITE_DONE) {
        error = sqliteError(QDir(d->folder).filePath(file), nullptr, step);
        return false;
    }
    return true;
}

}  // namespace store
