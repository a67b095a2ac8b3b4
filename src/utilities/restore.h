#pragma once
// The restore: a back-up archive of the open data set's number replaces the data set's table files
// and its Attachments and TEMPLATES folders, and the program starts again from the beginning.
//
// The archive is copied to a staging folder and every entry checked before anything of the data set
// is touched: only the data set's own kinds (bare table files; files under Attachments/ and
// TEMPLATES/), no absolute names, drives, "..", links or doubles, a bounded count and size; each
// table file must open and pass SQLite's integrity check, and the structure must not be newer than
// the program's (an older one is upgraded by the next start). Then, under the data set's lock file
// and exclusive use, the current files go to a dated safe copy in the data folder and the staged
// ones take their place; a failure puts the safe copy back.
//
// RESTORE ("Restore Data") runs it; WARNREST warns first and offers a back-up (m.WARNING true: go on;
// Esc cancels).

#include "utilities/archiveform.h"
#include "utilities/backup.h"

#include <functional>

namespace utilities {

enum class RestoreOutcome {
    Restored,
    Locked,  // a lock file is there, or another program has the data set open: nothing changed
    Refused,  // the archive is not a sound back-up of a data set: nothing changed
    Newer,  // the archive's structure is newer than the program's: nothing changed
    PutBack,  // the files could not all be moved in: the data set is as it was
    NotPutBack  // neither: what was there is in the safe copy
};

struct RestoreResult {
    RestoreOutcome outcome = RestoreOutcome::Refused;
    QString details;
    QString safeCopy;  // the folder holding the files that were replaced, when any were
};

inline constexpr int MaxRestoreEntries = 100000;
inline constexpr qint64 MaxRestoreBytes = qint64(64) << 30;

// Restores the archive into `dataFolder` (made when missing); `programVersion` is the newest
// structure accepted.
RestoreResult restoreDataSet(const QString& archivePath, const QString& dataFolder, const QString& programVersion,
                             ArchiveProgress& progress);

// The file name of the running program: what the restore starts again and the update replaces.
QString programFileName();

// Writes Tarvik.PAR in the program folder: the document folder exactly, with no line end.
bool writeHandOverFile();

// What the restore lets go of before it starts the program again: the shell plugs in the release
// of its single-instance handle, so the new copy can take it.
void setProgramHandleRelease(std::function<void()> release);

class RESTORE : public ArchiveForm {
public:
    explicit RESTORE(QWidget* parent = nullptr);

protected:
    void run() override;
};

class WARNREST : public Form {
public:
    explicit WARNREST(QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
};

}  // namespace utilities
