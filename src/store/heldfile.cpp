/*
 * Opens and exclusively locks a file through a local FileLock, and adopts it once both steps
 * succeed; a failed hold() leaves the object empty, since the earlier file was let go first.
 * isHeld() probes with a shared lock that ends with the probe.
 */
#include "store/heldfile.h"

#include "store/failure.h"

#include <QFileInfo>

namespace store {

HeldFile::HeldFile(const QString& path)
{
    if (!hold(path))
        throw tarvik::Failure(tarvik::errors::FileInUse, QStringLiteral("File is in use."), path);
}

bool HeldFile::hold(const QString& path)
{
    release();
    detail::FileLock lock;
    if (!lock.open(path, true) || !lock.lock(detail::LockMode::Exclusive))
        return false;
    lock_ = std::move(lock);
    path_ = path;
    return true;
}

void HeldFile::release()
{
    lock_.close();
    path_.clear();
}

bool isHeld(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    detail::FileLock probe;
    if (!probe.open(path, false))
        return true;  // it exists but cannot even be opened: treat it as in use
    return !probe.lock(detail::LockMode::Shared);
}

}  // namespace store
