#pragma once
// The restore: a back-up archive of the open data set's number replaces the data set's table files
// and its Attachments and TEMPLATES folders, and the program starts again from the beginning, with
// the arguments it was started with.
//
// Under the data set's lock file and exclusive use, and only while no other program runs in the
// data set (a held user marker counts), the archive is copied to a staging folder and checked
// whole (checkBackUpArchive, archiverules.h) before anything of the data set is touched. Journals
// that a workstation which died mid-save left are rolled back into their files first. Then the
// current files go to a dated safe copy in the data folder and the staged ones take their place,
// each move noted beforehand in the staging folder; a failure puts the safe copy back, and a
// restore killed half-way is put right by the next opening of the data set
// (putRightUnfinishedRestore).
//
// RESTORE ("Restore Data") runs it; WARNREST warns first and offers a back-up (m.WARNING true: go on;
// Esc cancels).

#include "utilities/archiveform.h"
#include "utilities/archiverules.h"
#include "utilities/backup.h"

#include <functional>

namespace utilities {

enum class RestoreOutcome {
    Restored,
    Locked,  // a lock file is held, or another program is in the data set: nothing changed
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

// Restores the archive into `dataFolder` (made when missing); `programVersion` is the newest
// structure accepted.
RestoreResult restoreDataSet(const QString& archivePath, const QString& dataFolder, const QString& programVersion,
                             ArchiveProgress& progress, const RestoreLimits& limits = {});

enum class UnfinishedOutcome {
    None,  // no restore ended half-way in the folder
    Cleared,  // one ended before it had changed anything: what it staged is gone
    Finished,  // one ended after it had moved every file in: it is finished
    PutBack,  // one ended half-way: the data set is as it was before it
    NotPutBack,  // one ended half-way and the data set could not be put back (details)
    Busy  // one ended half-way, but the data set is locked or in use: nothing could be done now
};

struct UnfinishedResult {
    UnfinishedOutcome outcome = UnfinishedOutcome::None;
    QString details;
};

// Puts right a restore of the data folder that ended half-way (the program was killed or the
// machine stopped), under the data set's lock file and exclusive use.
UnfinishedResult putRightUnfinishedRestore(const QString& dataFolder);
// The same when a data set is opened, telling the user what was done; false when the data set
// must not be opened now.
bool finishUnfinishedRestore(const QString& dataFolder);

// The file name of the running program: what the restore starts again and the update replaces.
QString programFileName();
// The arguments the running program was started with (its own name left out).
QStringList programArguments();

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
