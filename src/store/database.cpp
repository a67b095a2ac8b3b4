/*
 * Manages a data set's container, an SQLite file that lists the tables and their layouts, while
 * each table has its own file and lock file in the same folder. Opening takes the data-set lock
 * before the connection, and both live in Impl as long as the Database does. Listing and layout
 * queries use that connection. adoptTable instead works from the table's file with the container
 * attached, so "main" means the container in most methods but the table file there.
 */
#include "store/database.h"

#include "store/failure.h"
#include "store/filelock.h"
#include "store/schema.h"
#include "store/sqlite.h"

#include <QDir>
#include <QFile>

namespace store {

struct Database::Impl {
    QString folder;
    QString name;
    Access access = Access::Shared;
    // Declared before the connection, so it is destroyed after it: the Database lets go of its
    // connection while the folder is still locked.
    std::unique_ptr<detail::DataSetLock> lock;
    std::shared_ptr<detail::Connection> connection;

    QString path(const QString& file) const { return QDir(folder).filePath(file); }
};

// These members are defined here because unique_ptr needs the complete Impl to destroy it. A
// moved-from Database has no Impl and may only be assigned to or destroyed.
Database::Database(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;
Database::~Database() = default;

bool Database::exists(const QString& folder, const QString& name)
{
    return QFile::exists(QDir(folder).filePath(fileName(name)));
}

Database Database::create(const QString& folder, Access access, const QString& name)
{
    detail::checkName(name, "container");
    const QString path = QDir(folder).filePath(fileName(name));
    // Stands outside the try block, so the clean-up below never deletes a container that was there
    // before.
    if (QFile::exists(path))
        throw tarvik::Failure(tarvik::errors::FileExists, QStringLiteral("File already exists."), path);
    QDir().mkpath(folder);
    try {
        auto connection = detail::Connection::open(path, true);
        // Takes SQLite's write lock at once, and the layout tables appear together or not at all.
        connection->exec("BEGIN IMMEDIATE");
        detail::createLayoutTables(*connection, "main");
        connection->exec("COMMIT");
    } catch (...) {
        // The connection was local to the try block and is already released here, so the half-made
        // file can be removed.
        QFile::remove(path);
        throw;
    }
    // The new container is opened the ordinary way, which is where the data-set lock is taken.
    return open(folder, access, name);
}

Database Database::open(const QString& folder, Access access, const QString& name)
{
    detail::checkName(name, "container");
    auto impl = std::make_unique<Impl>();
    impl->folder = folder;
    impl->name = name;
    impl->access = access;
    const QString path = impl->path(fileName(name));
    // Checked before locking, so a folder without the container reports a missing file and not a
    // lock failure.
    if (!QFile::exists(path))
        throw tarvik::Failure(tarvik::errors::FileNotFound, QStringLiteral("File '%1' does not exist.").arg(path));
    // If the connection then fails to open, impl is destroyed and the lock goes with it.
    impl->lock = std::make_unique<detail::DataSetLock>(
        folder, access == Access::Exclusive ? detail::LockMode::Exclusive : detail::LockMode::Shared, name);
    impl->connection = detail::Connection::open(path);
    return Database(std::move(impl));
}

const QString& Database::folder() const { return d->folder; }
const QString& Database::name() const { return d->name; }
bool Database::isExclusive() const { return d->access == Access::Exclusive; }

QStringList Database::tables() const { return detail::listedTables(*d->connection, "main"); }

bool Database::contains(const QString& table) const { return detail::isListed(*d->connection, "main", table); }

Layout Database::layout(const QString& table) const { return detail::readLayout(*d->connection, "main", table); }

bool Database::tableExists(const QString& table) const { return store::tableExists(d->folder, table); }

void Database::addTable(const Layout& layout)
{
    detail::createTableFile(d->path(detail::tableFileName(layout.table)), layout, false, d->path(fileName(d->name)));
}

void Database::adoptTable(const QString& table)
{
    detail::checkName(table, "table");
    const QString path = d->path(detail::tableFileName(table));
    if (!QFile::exists(path))
        throw tarvik::Failure(tarvik::errors::FileNotFound, QStringLiteral("File '%1' does not exist.").arg(path));
    // Held until the function returns, so no one else can have the table open while its owner is
    // changed.
    detail::FileLock lock;
    if (!lock.open(d->path(detail::tableLockName(table)), true) || !lock.lock(detail::LockMode::Exclusive))
        throw tarvik::Failure(tarvik::errors::CannotOpenExclusively,
                              QStringLiteral("Cannot take the table over: it is in use."), table);
    auto connection = detail::Connection::open(path);
    // Only a table that records no container can be adopted; one that names any container, even
    // this one, is refused.
    const QString recorded = detail::recordedContainer(*connection, "main");
    if (!recorded.isEmpty())
        throw tarvik::Failure(tarvik::errors::StoreFailure,
                              QStringLiteral("The table belongs to the container %1.").arg(recorded), table);
    // Attaching the container to the table's connection lets one transaction write both files: the
    // layout into the container and the container's name into the table. The scope is declared
    // after the attachment and so ends before it. An exception in between leaves without the
    // commit.
    detail::AttachedContainer container(*connection, d->path(fileName(d->name)));
    detail::WriteScope scope(*connection);
    detail::writeLayout(*connection, "container", detail::readLayout(*connection, "main", table));
    detail::recordContainer(*connection, "main", d->name);
    scope.commit();
}

void Database::removeTable(const QString& table)
{
    detail::checkName(table, "table");
    detail::FileLock lock;
    const QString lockPath = d->path(detail::tableLockName(table));
    if (!lock.open(lockPath, true) || !lock.lock(detail::LockMode::Exclusive))
        throw tarvik::Failure(tarvik::errors::CannotOpenExclusively,
                              QStringLiteral("Cannot remove the table: it is in use."), table);
    // The list entry goes first, so a failure here leaves the table's file untouched.
    d->connection->exec("BEGIN IMMEDIATE");
    try {
        detail::removeLayout(*d->connection, "main", table);
        d->connection->exec("COMMIT");
    } catch (...) {
        // Ends the open transaction, so the shared connection can be used again.
        d->connection->rollback();
        throw;
    }
    const QString path = d->path(detail::tableFileName(table));
    // A file that is already gone is no error: a listed table without a file can still be removed
    // from the list.
    if (QFile::exists(path) && !QFile::remove(path))
        throw tarvik::Failure(tarvik::errors::FileInUse, QStringLiteral("File cannot be erased."), path);
    // Closed before the removal, since some platforms refuse to delete an open file.
    lock.close();
    QFile::remove(lockPath);
}

void Database::pack()
{
    if (d->access != Access::Exclusive)
        throw tarvik::Failure(tarvik::errors::ExclusiveRequired, QStringLiteral("File must be opened exclusively."),
                              d->path(fileName(d->name)));
    // VACUUM rebuilds the container file without its free pages. It cannot run inside a
    // transaction, hence no BEGIN. The tables' own files are not packed by it.
    d->connection->exec("VACUUM");
}

}  // namespace store
