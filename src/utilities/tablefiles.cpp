/*
 * Copies one SQLite file into another through SQLite's back-up interface, and checks a file with
 * SQLite's own integrity check. Both functions get their connection from openFile, which gives an
 * owning handle, or an empty one with the reason in error, so an early return closes what was
 * opened.
 */
#include "utilities/tablefiles.h"

#include <QFile>
#include <QThread>

#include <sqlite3.h>

#include <memory>

namespace utilities {

namespace {

constexpr int BusyWaitMs = 10000;

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;

Handle openFile(const QString& path, int flags, QString& error)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    // Owned before rc is looked at, because SQLite usually gives a connection even when opening
    // fails, and that one must be closed too. db is null only when there was no memory for it,
    // hence sqlite3_errstr.
    Handle handle(db);
    if (rc != SQLITE_OK) {
        error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        return {};
    }
    sqlite3_busy_timeout(db, BusyWaitMs);
    return handle;
}

}  // namespace

bool snapshotTableFile(const QString& source, const QString& destination, QString& error)
{
    // Read-write, so a journal left by a writer that died is rolled back rather than copied.
    Handle from = openFile(source, SQLITE_OPEN_READWRITE, error);
    if (!from)
        return false;
    QFile::remove(destination);
    Handle to = openFile(destination, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!to)
        return false;
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup) {
        error = QStringLiteral("%1: %2").arg(destination, QString::fromUtf8(sqlite3_errmsg(to.get())));
        return false;
    }
    // All pages in one step: one read transaction, so one committed state.
    int rc = SQLITE_OK;
    // Sleeps of 50 ms up to 10000 make at most 200 tries; time spent inside a step is not counted.
    // Success is SQLITE_DONE, not SQLITE_OK.
    for (int waited = 0; waited < BusyWaitMs; waited += 50) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        QThread::msleep(50);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        error = QStringLiteral("%1: %2").arg(source, QString::fromUtf8(sqlite3_errstr(rc)));
        return false;
    }
    return true;
}

bool tableFileIsSound(const QString& path, QString& error)
{
    Handle db = openFile(path, SQLITE_OPEN_READONLY, error);
    if (!db)
        return false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK) {
        error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db.get())));
        return false;
    }
    QString answer;
    // A sound file gives the single row "ok"; otherwise the first row names a problem, and a step
    // without a row leaves SQLite's message as the answer.
    if (sqlite3_step(statement) == SQLITE_ROW)
        answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    else
        answer = QString::fromUtf8(sqlite3_errmsg(db.get()));
    sqlite3_finalize(statement);
    if (answer != u"ok") {
        error = QStringLiteral("%1: %2").arg(path, answer);
        return false;
    }
    return true;
}

}  // namespace utilities
