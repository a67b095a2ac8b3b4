/*
 * Replaces a data set with the contents of a back-up archive by renaming whole files instead of
 * writing over them. RESTORE::run asks the questions and calls restoreDataSet, which takes the
 * lock file and exclusive use before restoreHeld stages and checks the archive, moves the old
 * files to a safe copy and brings the new ones in. The planned moves are noted on the disc first.
 * Moves undoes them when one fails during the run, while putRightHeld works from the notes of a
 * run that was cut short. finishUnfinishedRestore starts that repair outside a restore and tells
 * the user how it went.
 */
#include "utilities/restore.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/printing.h"
#include "common/usermarker.h"
#include "datasets/datafolder.h"
#include "platform/services.h"
#include "store/claims.h"
#include "store/database.h"
#include "store/filecheck.h"
#include "store/heldfile.h"
#include "store/registry.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace utilities {

namespace {

// Kept inside a function so that it is ready whenever it is first asked for. It stays empty until
// setProgramHandleRelease is called, so RESTORE::run tests it before calling it.
std::function<void()>& programHandleRelease()
{
    static std::function<void()> release;
    return release;
}

void warn(const QString& title, const QString& text) { platform::tell(title, text, platform::Icon::Exclamation); }

// The moves a restore is about to make, noted in its staging folder before the first one, so that
// a restore killed half-way can be put right: the safe copy's name, the names moved out of the data
// folder into it, and the names moved in from the staging folder's "files".
struct MoveList {
    QString safeCopy;
    // Plain names without a path, in the order in which the moves are made; putRightHeld walks
    // both lists backwards.
    QStringList out;
    QStringList in;
};

const QString MovesName = QStringLiteral("MOVES");
// restoreHeld moves the new files out of this sub-folder, and putRightHeld looks in it for those
// that had not yet been moved, so both must use the same name.
const QString StagedFiles = QStringLiteral("files");
// Has to match the QTemporaryDir template in restoreHeld, or staging folders left behind would not
// be found.
const QString StagingPattern = QStringLiteral(".restore-*");

// One entry a line, its kind and its name parted by a tab: a folder PICS that is replaced gets an
// OUT line and, further down, an IN line. False when the file cannot be written whole, and
// restoreHeld then moves nothing.
bool writeMoves(const QString& path, const MoveList& moves)
{
    QByteArray text = "SAFECOPY\t" + moves.safeCopy.toUtf8() + '\n';
    for (const QString& name : moves.out)
        text += "OUT\t" + name.toUtf8() + '\n';
    for (const QString& name : moves.in)
        text += "IN\t" + name.toUtf8() + '\n';
    QSaveFile file(path);  // whole or not at all, and on the disc before the first move
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

std::optional<MoveList> readMoves(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    MoveList moves;
    // The text ends in a newline, so the last piece is empty; it matches no kind and is passed
    // over, as an unknown kind would be. The name is everything after the first tab, later tabs
    // included.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        const QString kind = text.section(u'\t', 0, 0);
        const QString name = text.section(u'\t', 1);
        if (kind == u"SAFECOPY")
            moves.safeCopy = name;
        else if (kind == u"OUT")
            moves.out << name;
        else if (kind == u"IN")
            moves.in << name;
    }
    // Every name stays in the data folder.
    for (const QString& name : moves.out + moves.in + QStringList{moves.safeCopy})
        if (name.isEmpty() || name.contains(u'/') || name == u".." || name == u".")
            return std::nullopt;
    return moves;
}

// exists() follows a link and says no when its target is gone; the second test still counts such a
// link as taking up the name.
bool present(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

// Moves of whole files and folders within one disc, remembered so they can be undone.
class Moves {
public:
    bool move(const QString& from, const QString& to)
    {
        // Only a move that worked is remembered, so undo does not touch a file that stayed where
        // it was.
        if (!QDir().rename(from, to))
            return false;
        done_.append({from, to});
        return true;
    }
    // Undoes the moves, the last first; false when one cannot be undone.
    bool undo()
    {
        bool all = true;
        // The order matters when an old file was moved out and a new one of the same name moved
        // in: the new one must leave before the old one can return, as the rename does not replace
        // an existing file.
        while (!done_.isEmpty()) {
            const auto [from, to] = done_.takeLast();
            // The rename stands before the && so that it is tried even after an earlier one
            // failed; the other way round, the first failure would leave all the remaining files
            // where they are.
            all = QDir().rename(to, from) && all;
        }
        return all;
    }

private:
    QList<std::pair<QString, QString>> done_;
};

// Largest unit first, so safe copies sorted by name are also in order of time. Two made within one
// second would share a name, which restoreHeld settles by adding a number.
QString safeCopyName()
{
    platform::Clock& clock = *platform::services().clock;
    return QStringLiteral("SAFECOPY-") + clock.today().toString("yyyyMMdd") + u'-'
           + clock.timeOfDay().toString("HHmmss");
}

// Rounds up to whole units of 1,048,576 bytes: 1 byte shows as 1 MB and 1,048,577 bytes as 2 MB,
// while 0 stays 0.
QString megabytes(qint64 bytes) { return QStringLiteral("%1 MB").arg((bytes + (1 << 20) - 1) >> 20); }

// Puts right the restores of the folder that ended half-way; the lock file and exclusive use held.
UnfinishedResult putRightHeld(const QString& dataFolder)
{
    const QDir data(dataFolder);
    UnfinishedResult result;
    // Hidden is needed because the leading dot hides these folders on Unix-like systems. Should
    // there be several, they are dealt with in turn until one cannot be put back, which ends the
    // loop.
    for (const QString& name : data.entryList({StagingPattern}, QDir::Dirs | QDir::Hidden)) {
        QDir staging(data.filePath(name));
        if (!QFileInfo::exists(staging.filePath(MovesName))) {
            // Stopped before its first move: nothing of the data set changed.
            staging.removeRecursively();
            // With several staging folders the highest outcome is the one reported, so the order
            // of the enumerators in UnfinishedOutcome matters here.
            result.outcome = std::max(result.outcome, UnfinishedOutcome::Cleared);
            continue;
        }
        const std::optional<MoveList> moves = readMoves(staging.filePath(MovesName));
        if (!moves)
            return {UnfinishedOutcome::NotPutBack,
                    QStringLiteral("The notes of the restore in %1 cannot be read.").arg(staging.path())};
        const QDir files(staging.filePath(StagedFiles));
        const QDir safe(data.filePath(moves->safeCopy));
        // New files come in last, so when none of them is left in staging, all the moves had been
        // made and only the staging folder remains to be cleared away. The safe copy is kept, as
        // after an ordinary restore.
        const bool allIn = std::none_of(moves->in.begin(), moves->in.end(),
                                        [&](const QString& in) { return present(files.filePath(in)); });
        if (allIn) {
            staging.removeRecursively();
            result.outcome = std::max(result.outcome, UnfinishedOutcome::Finished);
            continue;
        }
        QStringList stuck;
        // The notes say what was planned; where a file lies now shows how far the restore got.
        // Suppose A and B had been moved out and only A had come in: B is still in staging and is
        // skipped, while the new A goes back to staging and frees its name for the old A.
        for (auto in = moves->in.crbegin(); in != moves->in.crend(); ++in)
            if (!present(files.filePath(*in)) && present(data.filePath(*in))
                && !QDir().rename(data.filePath(*in), files.filePath(*in)))
                stuck << *in;
        // A name that is not in the safe copy was not moved out, or is already back, and is passed
        // over. One found in both places is reported as stuck, so that neither file replaces the
        // other.
        for (auto out = moves->out.crbegin(); out != moves->out.crend(); ++out)
            if (present(safe.filePath(*out))
                && (present(data.filePath(*out)) || !QDir().rename(safe.filePath(*out), data.filePath(*out))))
                stuck << *out;
        // The staging folder and its notes are left in place here, so a later call can try again,
        // starting from wherever the files then lie.
        if (!stuck.isEmpty())
            return {UnfinishedOutcome::NotPutBack,
                    QStringLiteral("%1 could not be put back; the files that were replaced are in %2.")
                        .arg(stuck.join(QStringLiteral(", ")), safe.path())};
        // Reached only when nothing is stuck. rmdir takes away an empty folder and no other, so a
        // safe copy that still holds something survives.
        staging.removeRecursively();
        QDir().rmdir(safe.path());
        result.outcome = std::max(result.outcome, UnfinishedOutcome::PutBack);
    }
    return result;
}

// The restore proper, with the lock file taken, the data set in exclusive use and nobody else in it.
RestoreResult restoreHeld(const QString& archivePath, const QString& dataFolder, const QString& programVersion,
                          ArchiveProgress& progress, const RestoreLimits& limits)
{
    const QDir data(dataFolder);
    // Staging lies inside the data folder so that bringing the files in is a rename on the same
    // disc, with no copying of their contents.
    QTemporaryDir staging(data.filePath(QStringLiteral(".restore-XXXXXX")));
    if (!staging.isValid())
        return {RestoreOutcome::Refused, QStringLiteral("Nothing can be written in %1.").arg(dataFolder), {}};
    const QString stagedArchive = QDir(staging.path()).filePath(QStringLiteral("archive.zip"));
    const QString files = QDir(staging.path()).filePath(StagedFiles);
    const qint64 archiveSize = QFileInfo(archivePath).size();
    // Compares just the size of the archive itself, before its copy is begun; one exactly as big
    // as the free room still passes.
    const qint64 room = limits.freeOn(staging.path());
    if (archiveSize > room)
        return {RestoreOutcome::Refused,
                QStringLiteral("There is not room for the Back-Up File on the disc: it needs %1, and %2 is free.")
                    .arg(megabytes(archiveSize), megabytes(room)),
                {}};
    // The check and the moves work from this copy, so the back-up disk can be changed or taken out
    // later without affecting what is restored.
    if (!QFile::copy(archivePath, stagedArchive))
        return {RestoreOutcome::Refused, QStringLiteral("The Back-Up File cannot be copied."), {}};

    const ArchiveVerdict verdict = checkBackUpArchive(stagedArchive, files, programVersion, progress, limits);
    if (verdict.kind == ArchiveVerdict::Kind::Refused)
        return {RestoreOutcome::Refused, verdict.details, {}};
    if (verdict.kind == ArchiveVerdict::Kind::Newer)
        return {RestoreOutcome::Newer, verdict.details, {}};

    // What goes: the data set's table files, what a writer that died left beside them, and those of
    // its folders that the archive brings.
    QStringList going;
    // Every table file goes, even one the archive does not bring, so that old and new tables are
    // not mixed. Folders are treated differently: one that the archive lacks stays where it is.
    for (const QFileInfo& file : data.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        if (isTableFileName(file.fileName()))
            going << file.fileName();
    going << store::settleJournals(dataFolder, going);
    for (const QString& folder : verdict.folders)
        if (present(data.filePath(folder)))
            going << folder;
    const QStringList coming = verdict.tableFiles + verdict.folders;

    RestoreResult result{RestoreOutcome::Restored, {}, {}};
    QString safeName;
    // With nothing to replace, as in a new folder, no safe copy is made and result.safeCopy stays
    // empty.
    if (!going.isEmpty()) {
        safeName = safeCopyName();
        // The first try carries no number; when that name is taken, -2, -3 and so on follow until
        // one is free. The clock is read afresh for each try.
        for (int n = 2; present(data.filePath(safeName)); ++n)
            safeName = safeCopyName() + QStringLiteral("-%1").arg(n);
        result.safeCopy = data.filePath(safeName);
        if (!QDir().mkpath(result.safeCopy))
            return {
                RestoreOutcome::Refused, QStringLiteral("The safe copy %1 cannot be made.").arg(result.safeCopy), {}};
    }
    const QString movesPath = QDir(staging.path()).filePath(MovesName);
    // This has to come before the first move, because nothing else on the disc tells where a moved
    // file belongs. If it fails, nothing has moved yet and the safe copy folder is still empty.
    if (!writeMoves(movesPath, {safeName, going, coming})) {
        QDir().rmdir(result.safeCopy);
        return {RestoreOutcome::Refused, QStringLiteral("Nothing can be written in %1.").arg(staging.path()), {}};
    }
    Moves moves;
    QString failed;
    try {
        // Old files leave before new ones arrive, since a name in both lists must be free before
        // the new file can take it. After the first failure the rest of this loop does nothing and
        // the next loop stops at once.
        for (const QString& name : going)
            if (failed.isEmpty() && !moves.move(data.filePath(name), QDir(result.safeCopy).filePath(name)))
                failed = QStringLiteral("%1 cannot be moved to the safe copy.").arg(name);
        for (const QString& name : coming) {
            if (!failed.isEmpty())
                break;
            // An exception thrown from here lands in the catch below and becomes the failure text,
            // so the moves already made are still undone.
            progress.moving(name);
            if (!moves.move(QDir(files).filePath(name), data.filePath(name)))
                failed = QStringLiteral("%1 cannot be put in the data folder.").arg(name);
        }
    } catch (const std::exception& failure) {
        failed = QString::fromLocal8Bit(failure.what());
        // A tarvik::Failure keeps its wording in nature and details, so these replace the text of
        // what().
        if (const auto* own = dynamic_cast<const tarvik::Failure*>(&failure))
            failed = own->nature() + u' ' + own->details();
    }
    if (!failed.isEmpty()) {
        const bool putBack = moves.undo();
        if (!putBack)
            return {RestoreOutcome::NotPutBack, failed, result.safeCopy};  // the notes stay for the next opening
        QFile::remove(movesPath);
        if (!result.safeCopy.isEmpty())
            QDir().rmdir(result.safeCopy);
        return {RestoreOutcome::PutBack, failed, {}};
    }
    // Without its notes a staging folder counts as one stopped before any move. If the program is
    // killed after this line, the next repair clears the folder and leaves the restored files
    // alone.
    QFile::remove(movesPath);
    return result;
}

// A lock file left by a run that ended is no longer held: it goes. False while one is held.
bool clearStaleLock(const QString& dataFolder)
{
    const QString existing = datasets::lockFileIn(dataFolder);
    if (existing.isEmpty())
        return true;
    if (store::isHeld(existing))
        return false;
    QFile::remove(existing);
    return true;
}

}  // namespace

RestoreResult restoreDataSet(const QString& archivePath, const QString& dataFolder, const QString& programVersion,
                             ArchiveProgress& progress, const RestoreLimits& limits)
{
    // The lock file lies in the data folder, so the folder has to exist before the lock can be
    // taken.
    QDir().mkpath(dataFolder);
    datasets::LockFile lock;
    if (!clearStaleLock(dataFolder) || !lock.take(dataFolder))
        return {RestoreOutcome::Locked, {}, {}};
    // From here on, leaving the function deletes the lock file. The variable alone is declared
    // later and is therefore destroyed first, so exclusive use ends before the lock goes.
    const auto release = qScopeGuard([&] { lock.releaseAndDelete(); });
    // Closed first, so that this program has no table open when exclusive use is asked for and the
    // files are renamed.
    store::tables().closeAll();
    const std::unique_ptr<store::ExclusiveUse> alone = store::ExclusiveUse::take(dataFolder);
    if (!alone || othersMarked(dataFolder))
        return {RestoreOutcome::Locked, {}, {}};
    // What an earlier restore left half done is settled first; otherwise its mixture of old and
    // new files would become the safe copy of this one.
    const UnfinishedResult earlier = putRightHeld(dataFolder);
    if (earlier.outcome == UnfinishedOutcome::NotPutBack)
        return {RestoreOutcome::Refused,
                QStringLiteral("A restore that was stopped earlier could not be put right: ") + earlier.details,
                {}};
    try {
        // Failures during the moves are caught inside restoreHeld, so a tarvik::Failure that
        // arrives here was thrown before the first move. Trimming drops the stray space when its
        // nature or details is empty.
        return restoreHeld(archivePath, dataFolder, programVersion, progress, limits);
    } catch (const tarvik::Failure& failure) {
        return {RestoreOutcome::Refused, (failure.nature() + u' ' + failure.details()).trimmed(), {}};
    }
}

UnfinishedResult putRightUnfinishedRestore(const QString& dataFolder)
{
    // Looked at before any lock is taken: when there is no staging folder, the lock file and the
    // open tables are left alone and the default result is returned.
    if (QDir(dataFolder).entryList({StagingPattern}, QDir::Dirs | QDir::Hidden).isEmpty())
        return {};
    datasets::LockFile lock;
    if (!clearStaleLock(dataFolder) || !lock.take(dataFolder))
        return {UnfinishedOutcome::Busy, QStringLiteral("The data set is locked.")};
    const auto release = qScopeGuard([&] { lock.releaseAndDelete(); });
    store::tables().closeAll();
    const std::unique_ptr<store::ExclusiveUse> alone = store::ExclusiveUse::take(dataFolder);
    if (!alone)
        return {UnfinishedOutcome::Busy, QStringLiteral("Another program has the data set open.")};
    return putRightHeld(dataFolder);
}

// Tells whether the data set may be opened: true when nothing was left over or it has been
// settled, false for NotPutBack and Busy. Cleared passes without a message, because no data had
// been changed.
bool finishUnfinishedRestore(const QString& dataFolder)
{
    const QString folder = localPath(dataFolder);
    // A restore running now holds the lock file: the opening refuses the data set as locked.
    const QString lockFile = datasets::lockFileIn(folder);
    if (!lockFile.isEmpty() && store::isHeld(lockFile))
        return true;
    const UnfinishedResult result = putRightUnfinishedRestore(folder);
    const QString stopped = QStringLiteral("A restore of this data set was stopped before it had finished.");
    switch (result.outcome) {
    case UnfinishedOutcome::None:
    case UnfinishedOutcome::Cleared:
        return true;
    case UnfinishedOutcome::Finished:
        warn("Restore Data", QStringLiteral("A restore of this data set was stopped after it had put every file in "
                                            "place. It has now been finished."));
        return true;
    case UnfinishedOutcome::PutBack:
        warn("Restore Data", stopped
                                 + QStringLiteral("\n\nThe data set has been put back as it was before the restore. "
                                                  "Restore it again if you still need to."));
        return true;
    case UnfinishedOutcome::NotPutBack:
        warn("Restore Data", stopped + QStringLiteral("\n\nIt could not be put back as it was: ") + result.details
                                 + QStringLiteral("\n\nThe data set cannot be opened until this is put right."));
        return false;
    case UnfinishedOutcome::Busy:
        warn("Restore Data", stopped
                                 + QStringLiteral("\n\nIt will be put right when no other workstation has the data "
                                                  "set open; until then it cannot be opened."));
        return false;
    }
    return true;
}

QString programFileName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

// Leaves out the first entry, the program's own path, which RESTORE::run passes to the shell
// separately.
QStringList programArguments() { return QCoreApplication::arguments().mid(1); }

bool writeHandOverFile()
{
    // WHEREAMI is joined on as plain text, so it must end in a separator. An empty DOCLOCATION
    // writes 0 bytes, which counts as success, hence the >= 0. An older file stays as it was
    // unless commit succeeds.
    QSaveFile file(localPath(m.WHEREAMI + QStringLiteral("Tarvik.PAR")));
    return file.open(QIODevice::WriteOnly) && file.write(m.DOCLOCATION.toUtf8()) >= 0 && file.commit();
}

void setProgramHandleRelease(std::function<void()> release) { programHandleRelease() = std::move(release); }

// --- RESTORE ---------------------------------------------------------------------------------------

namespace {

// Hands the reports of a restore to the form: texts to its message, amounts to the row of cells.
// It holds a reference, so it must not outlive the form; RESTORE::run keeps it as a local
// variable.
class FormProgress : public ArchiveProgress {
public:
    explicit FormProgress(ArchiveForm& form) : form_(form) {}
    void message(const QString& text) override { form_.setMessage(text); }
    void step(qint64 done, qint64 total) override { form_.progress()->show(done, total); }

private:
    ArchiveForm& form_;
};

const QString Unchanged = QStringLiteral("\n\nYour data has not been changed.");

}  // namespace

RESTORE::RESTORE(QWidget* parent)
    : ArchiveForm({"RESTORE", "Restore Data", "Where to Restore From:", "Select Folder To Restore From",
                   "Select Folder", "RestoreData", "Restore Data"},
                  parent)
{
}

// The checks, the warning form and the last question can each end the run, and the data set is not
// touched until restoreDataSet is called after them.
void RESTORE::run()
{
    const QString folder = folderPath(this->folder());
    const QString dataFolder = folderPath(m.DATALOCATION);
    progress()->clear();
    if (isSameOrInside(folder, dataFolder)) {
        warn("Error", "Current and Path to Restore From are the same!");
        return;
    }
    // A folder holding a database file is turned away even when it has an archive as well, since
    // this test comes before the search for the archive.
    if (!fileInFolder(folder, store::Database::fileName()).isEmpty()) {
        warn("Error", "Tarvik Database Exists in Path to Restore From");
        return;
    }
    const QString archive = folder + backUpArchiveName(m.PROJECT);
    if (!fileExists(archive)) {
        warn("Back-Up File Not Found", "Tarvik Can't find the Back-Up File:\n[" + archive + "]");
        return;
    }
    // The answer comes back through m.WARNING; the result of exec is not looked at.
    WARNREST(this).exec();
    if (!m.WARNING)
        return;
    if (!platform::askYesNo("Are You Sure", "Restore Data from Back-up", platform::Icon::Exclamation))
        return;

    FormProgress shown(*this);
    const RestoreResult result = restoreDataSet(localPath(archive), localPath(dataFolder), m.VERSION, shown);
    // Only Restored goes on past the switch. The other outcomes show their message and return,
    // with this copy of the program still running and its settings not rewritten.
    switch (result.outcome) {
    case RestoreOutcome::Restored:
        break;
    case RestoreOutcome::Locked:
        setMessage(QString());
        warn("Problem",
             "Sorry - unable to get exclusive use of database.\n\nGet all other users to exit Tarvik and retry");
        return;
    case RestoreOutcome::Refused:
        setMessage("Restore Unsuccessful");
        warn("Restore Unsuccessful", "The Back-Up File cannot be restored:\n" + result.details + Unchanged);
        return;
    case RestoreOutcome::Newer:
        setMessage("Restore Unsuccessful");
        warn("Restore Unsuccessful", "The Back-Up File comes from a newer version of Tarvik (structure "
                                         + result.details + ") and cannot be restored by this one." + Unchanged);
        return;
    case RestoreOutcome::PutBack:
        setMessage("Restore Unsuccessful");
        warn("Restore Unsuccessful",
             "The data could not be restored:\n" + result.details + "\n\nYour data has been put back as it was.");
        return;
    // The one message that names the safe copy, because some of the old files may now be there and
    // nowhere else.
    case RestoreOutcome::NotPutBack:
        setMessage("Restore Unsuccessful");
        warn("Restore Unsuccessful", "The data could not be restored, nor put back as it was:\n" + result.details
                                         + "\n\nThe data that was there is kept in " + result.safeCopy);
        return;
    }
    // Filled outright, whatever amount the last step reported.
    progress()->fill(ProgressRow::Cells);
    m.EXPORT_PATH = folder;
    rewriteSettings();
    setMessage("Restore Completed");

    // The tables, the user marker and whatever the hook releases are let go before the new copy
    // starts, as both copies run side by side for a moment.
    store::tables().closeAll();
    releaseUserMarker();
    if (programHandleRelease())
        programHandleRelease()();
    writeHandOverFile();
    // Started as this copy was: the workstation's document folder comes from the command line.
    const QString program = m.WHEREAMI + programFileName();
    // When the program file is missing the user is told so, and GOODBYE is called all the same;
    // the restored data is already in place by then.
    if (fileExists(program))
        platform::services().shell->start(QFileInfo(localPath(program)).absoluteFilePath(), programArguments());
    else
        warn("Problem", "Unable to locate the File/Page:" + program);
    GOODBYE();
}

// --- WARNREST --------------------------------------------------------------------------------------

WARNREST::WARNREST(QWidget* parent) : Form("WARNREST", "Restore Data", parent)
{
    auto* layout = new QVBoxLayout(this);
    addWarningTexts(this, "You are about to RESTORE data from a back-up copy.",
                    "THIS WILL ERASE YOUR EXISTING DATA AND REPLACE IT WITH THE CONTENTS OF THE BACK-UP.",
                    "Before continuing, make sure that you have a good back-up of your project as it is now\n"
                    "IN CASE THERE IS A PROBLEM READING THE COPY YOU WISH TO RESTORE NOW.\n\n"
                    "If in doubt, make a new back-up onto a new disk before continuing the restore.");
    QPushButton* ok = formButton(this, "Continue", "\\<Ok - Continue", [this] { accept(); });
    // This button does not close the warning: BACKUP runs on top of it, and afterwards the user
    // still has to continue or cancel.
    QPushButton* backUp = formButton(this, "MakeBackUp", "\\<Make a Back-Up Now", [this] { BACKUP(this).exec(); });
    QPushButton* cancel = formButton(this, "Cancel", "\\<Cancel Restore", [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(backUp);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(520);
    // With the focus here, a space bar pressed too soon gives the restore up instead of starting
    // it.
    cancel->setFocus();
}

void WARNREST::accept()
{
    // Set before the form closes, because RESTORE::run reads it as soon as exec returns.
    m.WARNING = true;
    Form::accept();
}

// Esc comes here too: a key pressed by mistake must not replace the data set.
void WARNREST::reject()
{
    m.WARNING = false;
    Form::reject();
}

}  // namespace utilities
