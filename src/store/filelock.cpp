/*
 * Puts a shared or exclusive system lock on an open companion file without waiting, and shares one
 * such lock per container path across the whole program. A DataSetLock looks up its path in a
 * static map, opens the file when the entry is new, changes the system lock when its claim calls
 * for it, and then counts itself. Its destructor counts it out and weakens the lock or erases the
 * entry, which closes the file and so frees the lock.
 */
#include "store/filelock.h"

#include "store/failure.h"

#include <QDir>
#include <QFile>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace store::detail {

FileLock::FileLock(FileLock&& other) noexcept { *this = std::move(other); }

#ifdef _WIN32

// The source is left empty, so its destructor does not close the handle that now belongs to this
// object.
FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        close();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

bool FileLock::open(const QString& path, bool create)
{
    close();
    HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                           GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    handle_ = h;
    return true;
}

bool FileLock::lock(LockMode mode)
{
    // The first byte stands for the file and can be locked even when the file is empty. A second
    // lock on the same handle would not replace the first, so the old one goes first; when there
    // was none, that call fails without harm. After a refused change nothing is locked.
    OVERLAPPED whole = {};
    UnlockFileEx(handle_, 0, 1, 0, &whole);
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (mode == LockMode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return LockFileEx(handle_, flags, 0, 1, 0, &whole) != 0;
}

void FileLock::close()
{
    if (handle_) {
        CloseHandle(handle_);
        handle_ = nullptr;
    }
}

bool FileLock::isOpen() const { return handle_ != nullptr; }

#else

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool FileLock::open(const QString& path, bool create)
{
    close();
    const QByteArray name = QFile::encodeName(path);
    // Close-on-exec: a program started from here must not inherit, and so keep, the lock.
    fd_ = ::open(name.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    // flock needs no write access, so a probe can still test a file it may only read.
    if (fd_ < 0 && !create)
        fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    return fd_ >= 0;
}

bool FileLock::lock(LockMode mode)
{
    const int operation = (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int rc;
    do
        rc = ::flock(fd_, operation);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

void FileLock::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool FileLock::isOpen() const { return fd_ >= 0; }

#endif

namespace {

struct Claims {
    FileLock lock;
    int shared = 0;
    int exclusive = 0;
};

// Never destroyed, for the same reason as the connection list: a table closed by a static's end
// still gives its claim back.
std::map<QString, Claims>& claimsByPath()
{
    static auto* claims = new std::map<QString, Claims>;
    return *claims;
}

}  // namespace

DataSetLock::DataSetLock(const QString& folder, LockMode mode, const QString& container) : mode_(mode)
{
    const QDir dir(folder);
    // Two spellings of one folder must give one map key, or the program would meet its own lock as
    // a stranger's. canonicalPath() is empty for a folder that does not exist, hence the other
    // branch.
    path_ = (dir.exists() ? dir.canonicalPath() : dir.absolutePath()) + u'/' + fileName(container);
    auto& all = claimsByPath();
    Claims& claims = all[path_];
    // Erasing ends the life of what `claims` refers to, so a throw must follow directly.
    auto forget = [&] {
        if (claims.shared == 0 && claims.exclusive == 0)
            all.erase(path_);
    };
    if (!claims.lock.isOpen() && !claims.lock.open(path_, true)) {
        forget();
        throw tarvik::Failure(tarvik::errors::FileInUse, QStringLiteral("Cannot create the data set's lock file."),
                              path_);
    }
    // Counts decide whether the system is asked at all. With two shared claims, a first exclusive
    // one turns the lock exclusive (2 and 1); further claims of either kind then just count. When
    // the exclusive one ends, the counts are 2 and 0 and the destructor goes back to a shared
    // lock.
    if (mode == LockMode::Exclusive && claims.exclusive == 0) {
        if (!claims.lock.lock(LockMode::Exclusive)) {
            // A failed change of an flock lock has dropped the shared lock: take it back.
            if (claims.shared > 0)
                claims.lock.lock(LockMode::Shared);
            forget();
            throw tarvik::Failure(tarvik::errors::CannotOpenExclusively,
                                  QStringLiteral("Cannot open the data set exclusively: another program has it open."),
                                  folder);
        }
    } else if (mode == LockMode::Shared && claims.exclusive == 0 && claims.shared == 0) {
        if (!claims.lock.lock(LockMode::Shared)) {
            forget();
            throw tarvik::Failure(tarvik::errors::FileInUse,
                                  QStringLiteral("File is in use: another program has the data set for exclusive use."),
                                  folder);
        }
    }
    ++(mode == LockMode::Exclusive ? claims.exclusive : claims.shared);
}

DataSetLock::~DataSetLock()
{
    auto& all = claimsByPath();
    const auto it = all.find(path_);
    if (it == all.end())
        return;
    Claims& claims = it->second;
    --(mode_ == LockMode::Exclusive ? claims.exclusive : claims.shared);
    if (claims.shared == 0 && claims.exclusive == 0)
        all.erase(it);
    else if (mode_ == LockMode::Exclusive && claims.exclusive == 0)
        claims.lock.lock(LockMode::Shared);
}

}  // namespace store::detail
