/*
 * Keeps writers and back-ups of one data set apart through lock files that other programs see too.
 * Writers and the back-up both go to the gate first and the write lock second, the writers shared
 * and the back-up exclusively. Within one program the write claims are counted in a process-wide
 * map, so only the first takes the locks and only the last gives them up. The lock for a back-up's
 * reads is separate and can be probed without waiting.
 */
#include "store/claims.h"

#include "store/database.h"
#include "store/failure.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <map>
#include <thread>

namespace store {

namespace {

using Clock = std::chrono::steady_clock;
using detail::FileLock;
using detail::LockMode;

// A writer waits longer than a back-up ever keeps the gate closed (its own wait plus the moment
// its reads take to begin).
constexpr int writerWaitMs = 30000;

QString folderKey(const QString& folder)
{
    // The canonical path resolves links, so two spellings of one folder share one claim. It is
    // empty for a folder that does not exist, hence the absolute path then.
    const QDir dir(folder);
    return dir.exists() ? dir.canonicalPath() : dir.absolutePath();
}

QString gatePath(const QString& key) { return key + u'/' + Database::fileName() + QStringLiteral(".GATE.LCK"); }
QString writePath(const QString& key) { return key + u'/' + Database::fileName() + QStringLiteral(".WRITE.LCK"); }
QString readsPath(const QString& folder)
{
    return folder + u'/' + Database::fileName() + QStringLiteral(".SNAPSHOT.LCK");
}

// Takes the lock, trying again until the deadline.
bool lockBy(FileLock& lock, LockMode mode, Clock::time_point deadline)
{
    for (;;) {
        // Tried before the time is checked, so even a wait of 0 ms makes one attempt.
        if (lock.lock(mode))
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// One per folder; the write lock stays held while count is above zero.
struct Claim {
    FileLock write;
    int count = 0;
};

// Never destroyed, like the store's other lists of claims.
std::map<QString, Claim>& claims()
{
    // Left on the heap so that a claim ending during program exit still finds the map.
    static auto* all = new std::map<QString, Claim>;
    return *all;
}

}  // namespace

bool isDataSetFolder(const QString& folder) { return Database::exists(folder); }

WriteClaim::WriteClaim(const QString& folder) : key_(folderKey(folder))
{
    Claim& claim = claims()[key_];
    // A nested claim must not go to the gate: a back-up that had closed it would be waiting for
    // the outer claim, and each would block the other until a wait ran out.
    if (claim.count == 0) {
        // One deadline covers both locks, so the wait is 30 seconds in all, not for each.
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(writerWaitMs);
        FileLock gate;
        if (!gate.open(gatePath(key_), true) || !claim.write.open(writePath(key_), true)) {
            // A constructor that throws gets no destructor call, so the entry, still at count 0,
            // is removed here.
            claims().erase(key_);
            throw tarvik::Failure(tarvik::errors::FileInUse, QStringLiteral("Cannot create the data set's lock file."),
                                  gatePath(key_));
        }
        // Through the gate: a back-up that has closed it keeps new writes out until its reads have begun.
        if (!lockBy(gate, LockMode::Shared, deadline) || !lockBy(claim.write, LockMode::Shared, deadline)) {
            claims().erase(key_);
            throw tarvik::Failure(tarvik::errors::FileInUse,
                                  QStringLiteral("File is in use: the data set is being backed up."), folder);
        }
    }
    ++claim.count;
}

WriteClaim::~WriteClaim()
{
    const auto it = claims().find(key_);
    // With two claims alive, the first to end takes the count from 2 to 1 and leaves; the second
    // takes it to 0 and frees the lock.
    if (it == claims().end() || --it->second.count > 0)
        return;
    it->second.write.close();
    claims().erase(it);
}

bool SnapshotClaim::take(const QString& folder, int waitMs)
{
    release();
    const QString key = folderKey(folder);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    // The closed gate stops new writers, then the write lock comes free as the current ones
    // finish. Both waits share the one deadline.
    if (gate_.open(gatePath(key), true) && write_.open(writePath(key), true)
        && lockBy(gate_, LockMode::Exclusive, deadline) && lockBy(write_, LockMode::Exclusive, deadline))
        return true;
    // Opens the gate again after a failed attempt, so waiting writers can go on.
    release();
    return false;
}

void SnapshotClaim::release()
{
    write_.close();
    gate_.close();
}

bool BackUpReads::hold(const QString& folder, int waitMs)
{
    release();
    // Briefly refused while a busy writer looks whether it is held.
    if (lock_.open(readsPath(folderKey(folder)), true)
        && lockBy(lock_, LockMode::Exclusive, Clock::now() + std::chrono::milliseconds(waitMs)))
        return true;
    release();
    return false;
}

void BackUpReads::release() { lock_.close(); }

bool backUpReading(const QString& folder)
{
    FileLock probe;
    // Asks for a shared lock, so that programs probing at once do not refuse each other; a refusal
    // points to the back-up's exclusive hold.
    return probe.open(readsPath(folder), false) && !probe.lock(LockMode::Shared);
}

std::unique_ptr<ExclusiveUse> ExclusiveUse::take(const QString& folder)
{
    try {
        auto lock = std::make_unique<detail::DataSetLock>(folder, LockMode::Exclusive, Database::dataSetName());
        // The constructor is private, which make_unique cannot reach.
        return std::unique_ptr<ExclusiveUse>(new ExclusiveUse(std::move(lock)));
    } catch (const tarvik::Failure&) {
        return nullptr;
    }
}

ExclusiveUse::ExclusiveUse(std::unique_ptr<detail::DataSetLock> lock) : lock_(std::move(lock)) {}
ExclusiveUse::~ExclusiveUse() = default;

}  // namespace store
