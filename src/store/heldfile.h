#pragma once
// A file held open under an operating-system lock for as long as this object lives: the
// single-instance handle, a data set's lock file, a user's marker file. Another program can tell
// a held file from a stale one (its holder has ended) with isHeld(); a stale one may be erased.

#include "store/filelock.h"

#include <QString>

namespace store {

class HeldFile {
public:
    HeldFile() = default;
    // Creates the file if needed and holds it; fails (file in use) when another holder has it.
    explicit HeldFile(const QString& path);
    ~HeldFile() = default;
    HeldFile(HeldFile&&) noexcept = default;
    HeldFile& operator=(HeldFile&&) noexcept = default;

    // As the constructor, but answers false instead of failing.
    bool hold(const QString& path);
    // Lets the file go (it stays on disk).
    void release();

    bool isHeld() const { return lock_.isOpen(); }
    const QString& path() const { return path_; }

private:
    detail::FileLock lock_;
    QString path_;
};

// Whether some holder (another program, or another HeldFile here) has the file. A file that does
// not exist is not held.
bool isHeld(const QString& path);

}  // namespace store
