#pragma once
// Claims on a whole data set beyond opening it.
//
// The write claim: a write that spans several table files (a document's header and its items,
// each committed on its own file) holds it shared from its first transaction to its last commit;
// the back-up holds it exclusively for the moment it takes to begin its reads of every file, so a
// back-up never falls between two commits of one write. Every outermost store::Transaction on a
// data set's table takes it, so nested transactions on several files are covered whole. Writers
// never wait on each other. A back-up first closes a gate, so that the writes coming meanwhile
// wait for it instead of keeping it out for ever, then waits for the writes under way to end.
// Two companion lock files beside the container carry it: Tarvik.DBC.GATE.LCK and
// Tarvik.DBC.WRITE.LCK (flock, as every lock of the store).
//
// A back-up's reads: from before a back-up begins reading the table files until its last read
// ends it holds Tarvik.DBC.SNAPSHOT.LCK, so that a commit (or a read stalled behind one) that
// finds a file busy meanwhile waits for the back-up rather than give up after the busy wait. The
// wait is bounded by the copying alone: no user is asked anything while the reads are held.
//
// Exclusive use of a folder: what opening the data set exclusively gives, had whether or not its
// container is there (a restore moves it out and in).

#include "store/filelock.h"

#include <QString>

#include <memory>

namespace store {

// Whether the folder holds the data set's container, whose writes take the write claim.
bool isDataSetFolder(const QString& folder);

// Shared, for a writer. Claims of one program on one folder share one lock. Waits while a back-up
// is beginning its snapshot; fails (file in use) when one keeps the gate longer than the wait.
class WriteClaim {
public:
    explicit WriteClaim(const QString& folder);
    ~WriteClaim();
    WriteClaim(const WriteClaim&) = delete;
    WriteClaim& operator=(const WriteClaim&) = delete;

private:
    QString key_;
};

// Exclusive, for the back-up: while it is held no write of the data set is under way.
class SnapshotClaim {
public:
    // False when the writes under way (or another back-up) kept it longer than `waitMs`.
    bool take(const QString& folder, int waitMs);
    void release();

private:
    detail::FileLock gate_;
    detail::FileLock write_;
};

// Held by the back-up while its reads of the table files live.
class BackUpReads {
public:
    // False when the file cannot be made or another back-up holds it longer than `waitMs`.
    bool hold(const QString& folder, int waitMs);
    void release();

private:
    detail::FileLock lock_;
};

// Whether a back-up of the data set in `folder` holds reads of its files now.
bool backUpReading(const QString& folder);

// Exclusive use of a data-set folder for as long as the object lives.
class ExclusiveUse {
public:
    // Null when another program has the data set, or any of its tables, open.
    static std::unique_ptr<ExclusiveUse> take(const QString& folder);
    ~ExclusiveUse();
    ExclusiveUse(const ExclusiveUse&) = delete;
    ExclusiveUse& operator=(const ExclusiveUse&) = delete;

private:
    explicit ExclusiveUse(std::unique_ptr<detail::DataSetLock> lock);
    std::unique_ptr<detail::DataSetLock> lock_;
};

}  // namespace store
