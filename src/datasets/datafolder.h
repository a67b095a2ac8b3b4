#pragma once
// What creation, packing and the structure upgrade share about the data folder: its path, the lock
// file that guards a run, and the clean-up at the end of one.
//
// The lock file LOCKED.DCT marks a data set that one workstation is creating, packing or upgrading.
// That workstation makes it (as "Locked.DCT"), holds it open for the whole run so that no other can
// erase it, and deletes it when it has finished. One whose maker ended without deleting it is no
// longer held; the next opening of the data set erases it. Its name, like every name here, compares
// without regard to case.

#include "store/heldfile.h"

#include <QString>

namespace datasets {

// The data location trimmed, ending in a separator.
QString dataFolderOf(const QString& dataLocation);

// The lock file in the folder, whatever the case of its name; empty when there is none.
QString lockFileIn(const QString& folder);

class LockFile {
public:
    // Makes the lock file and holds it; false when it cannot be made or held.
    bool take(const QString& folder);
    // Lets the file go and deletes it: the run has finished.
    void releaseAndDelete();
    // Going out of scope without releaseAndDelete() lets the file go and leaves it behind, as a
    // run that failed does.

private:
    store::HeldFile held_;
};

// Erases the files matching "*.TB*", "*.BAK" and "*.ZIP" (whatever their case): the back-up copies
// of tables and the zip archives of back-up and restore.
void eraseBackupFiles(const QString& folder);

}  // namespace datasets
