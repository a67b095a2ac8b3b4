#pragma once
// Operating-system locks on companion files (never on the SQLite files themselves: closing
// another descriptor of a database file would drop SQLite's own locks). On POSIX these are
// flock locks, which belong to the open file and not to the process, so two opens in one
// program exclude each other just as two programs do.

#include <QString>

#include <map>

namespace store::detail {

enum class LockMode { Shared, Exclusive };

class FileLock {
public:
    FileLock() = default;
    ~FileLock() { close(); }
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;

    // Opens (and with create, makes) the file; false when it cannot.
    bool open(const QString& path, bool create);
    // Takes or changes the lock without waiting; false while another holder prevents it.
    bool lock(LockMode mode);
    void close();
    bool isOpen() const;

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// This program's claims on one container's companion lock file. Opening the container or any of
// its tables claims it shared; exclusive use claims it exclusively. Claims made inside this program
// never refuse each other (the program that packs a data set opens its tables itself), so one
// lock per file is held for the program and changed as the claims come and go.
class DataSetLock {
public:
    // Fails when another program prevents it.
    DataSetLock(const QString& folder, LockMode mode, const QString& container);
    ~DataSetLock();
    DataSetLock(const DataSetLock&) = delete;
    DataSetLock& operator=(const DataSetLock&) = delete;

    // Tarvik -> Tarvik.DBC.LCK. Not <container>.LCK: a table of the container's own name has that
    // lock, and on a file system that ignores case the two would be one file.
    static QString fileName(const QString& container) { return container + QStringLiteral(".DBC.LCK"); }

private:
    QString path_;
    LockMode mode_;
};

}  // namespace store::detail
