#include "utilities/restore.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/printing.h"
#include "common/usermarker.h"
#include "datasets/datafolder.h"
#include "datasets/upgrade.h"
#include "datasets/version.h"
#include "platform/services.h"
#include "platform/zip.h"
#include "store/database.h"
#include "store/registry.h"
#include "store/table.h"
#include "utilities/tablefiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <optional>

namespace utilities {

namespace {

std::function<void()>& programHandleRelease()
{
    static std::function<void()> release;
    return release;
}

void warn(const QString& title, const QString& text) { platform::tell(title, text, platform::Icon::Exclamation); }

// Why the entry may not be restored; nothing when it may.
std::optional<QString> entryFault(const platform::ZipEntry& entry)
{
    const QString& name = entry.name;
    const auto refused = [&](const char* why) { return QStringLiteral("\"%1\" %2.").arg(name, QLatin1String(why)); };
    if (entry.isLink)
        return refused("is a link");
    for (QChar c : name)
        if (c.unicode() < 32 || c == u'\\' || c == u':')
            return refused("is not a plain name");
    if (name.startsWith(u'/'))
        return refused("is an absolute name");
    QStringList parts = name.split(u'/');
    if (entry.isFolder)
        parts.removeLast();
    for (const QString& part : parts)
        if (part.isEmpty() || part == u"." || part == u"..")
            return refused("leaves its folder");
    if (parts.size() == 1 && !entry.isFolder)
        return isTableFileName(name) ? std::nullopt : std::optional(refused("is not a table file"));
    if (!dataSetFolders().contains(parts.first()))
        return refused("is not a file of the data set");
    return std::nullopt;
}

std::optional<QString> archiveFault(const QList<platform::ZipEntry>& entries)
{
    if (entries.size() > MaxRestoreEntries)
        return QStringLiteral("It holds more than %1 files.").arg(MaxRestoreEntries);
    qint64 total = 0;
    QSet<QString> seen;
    bool container = false;
    for (const platform::ZipEntry& entry : entries) {
        if (const std::optional<QString> fault = entryFault(entry))
            return fault;
        const QString key = entry.name.toLower();
        if (seen.contains(key))
            return QStringLiteral("\"%1\" is there twice.").arg(entry.name);
        seen.insert(key);
        total += entry.size;
        if (entry.size < 0 || total > MaxRestoreBytes)
            return QStringLiteral("It is larger than a data set can be.");
        container = container || entry.name == store::Database::fileName();
    }
    if (!container)
        return QStringLiteral("It holds no %1.").arg(store::Database::fileName());
    return std::nullopt;
}

// Every table file opens and is sound, and every table the container lists is there.
std::optional<QString> dataSetFault(const QString& folder, const QStringList& tableFiles)
{
    for (const QString& file : tableFiles) {
        QString error;
        if (!tableFileIsSound(QDir(folder).filePath(file), error))
            return error;
    }
    std::optional<QString> fault;
    FILEERR([&] {
        const store::Database database = store::Database::open(folder);
        for (const QString& table : database.tables()) {
            if (!database.tableExists(table)) {
                fault = QStringLiteral("The table %1 is missing.").arg(table);
                return;
            }
            store::Table::open(folder, table);
        }
    });
    if (!fault && !store::Database::exists(folder))
        fault = QStringLiteral("%1 cannot be opened.").arg(store::Database::fileName());
    return fault;
}

// Moves of whole files and folders within one disc, remembered so they can be undone.
class Moves {
public:
    bool move(const QString& from, const QString& to)
    {
        if (!QDir().rename(from, to))
            return false;
        done_.append({from, to});
        return true;
    }
    // Undoes the moves, the last first; false when one cannot be undone.
    bool undo()
    {
        bool all = true;
        while (!done_.isEmpty()) {
            const auto [from, to] = done_.takeLast();
            all = QDir().rename(to, from) && all;
        }
        return all;
    }

private:
    QList<std::pair<QString, QString>> done_;
};

QString safeCopyName()
{
    platform::Clock& clock = *platform::services().clock;
    return QStringLiteral("SAFECOPY-") + clock.today().toString("yyyyMMdd") + u'-'
           + clock.timeOfDay().toString("HHmmss");
}

}  // namespace

namespace {

// The restore proper, with the lock file taken and the data set in exclusive use.
RestoreResult restoreHeld(const QString& archivePath, const QString& dataFolder, const QString& programVersion,
                          ArchiveProgress& progress)
{
    const QDir data(dataFolder);
    QTemporaryDir staging(data.filePath(QStringLiteral(".restore-XXXXXX")));
    if (!staging.isValid())
        return {RestoreOutcome::Refused, QStringLiteral("Nothing can be written in %1.").arg(dataFolder), {}};
    const QString stagedArchive = QDir(staging.path()).filePath(QStringLiteral("archive.zip"));
    const QString files = QDir(staging.path()).filePath(QStringLiteral("files"));
    if (!QFile::copy(archivePath, stagedArchive))
        return {RestoreOutcome::Refused, QStringLiteral("The Back-Up File cannot be copied."), {}};

    QStringList tableFiles;
    QSet<QString> folders;
    {
        platform::ZipReader reader(stagedArchive, true);
        if (!reader.isOpen())
            return {RestoreOutcome::Refused, reader.error(), {}};
        const QList<platform::ZipEntry> entries = reader.entryList();
        if (const std::optional<QString> fault = archiveFault(entries))
            return {RestoreOutcome::Refused, *fault, {}};
        for (qsizetype k = 0; k < entries.size(); ++k) {
            const platform::ZipEntry& entry = entries[k];
            progress.step(k, entries.size());
            progress.message("Unzipping :" + entry.name + "...");
            if (!reader.extract(entry.name, files))
                return {RestoreOutcome::Refused, reader.error(), {}};
            if (!entry.isFolder && QFileInfo(QDir(files).filePath(entry.name)).size() != entry.size)
                return {RestoreOutcome::Refused, QStringLiteral("\"%1\" is not whole.").arg(entry.name), {}};
            if (entry.name.contains(u'/'))
                folders.insert(entry.name.section(u'/', 0, 0));
            else
                tableFiles << entry.name;
        }
        progress.step(entries.size(), entries.size());
    }
    if (const std::optional<QString> fault = dataSetFault(files, tableFiles))
        return {RestoreOutcome::Refused, *fault, {}};
    const QString version = datasets::storedVersion(files).value_or(QString());
    if (datasets::versionValue(version) > datasets::versionValue(programVersion))
        return {RestoreOutcome::Newer, version, {}};

    // What goes: the data set's table files, and those of its folders that the archive brings.
    QStringList going;
    for (const QFileInfo& file : data.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        if (isTableFileName(file.fileName()))
            going << file.fileName();
    for (const QString& folder : folders)
        if (QFileInfo::exists(data.filePath(folder)))
            going << folder;
    QStringList coming = tableFiles;
    coming.append(QStringList(folders.begin(), folders.end()));

    RestoreResult result{RestoreOutcome::Restored, {}, {}};
    if (!going.isEmpty()) {
        result.safeCopy = data.filePath(safeCopyName());
        for (int n = 2; QFileInfo::exists(result.safeCopy); ++n)
            result.safeCopy = data.filePath(safeCopyName() + QStringLiteral("-%1").arg(n));
        if (!QDir().mkpath(result.safeCopy))
            return {
                RestoreOutcome::Refused, QStringLiteral("The safe copy %1 cannot be made.").arg(result.safeCopy), {}};
    }
    Moves moves;
    QString failed;
    try {
        for (const QString& name : going)
            if (failed.isEmpty() && !moves.move(data.filePath(name), QDir(result.safeCopy).filePath(name)))
                failed = QStringLiteral("%1 cannot be moved to the safe copy.").arg(name);
        for (const QString& name : coming) {
            if (!failed.isEmpty())
                break;
            progress.moving(name);
            if (!moves.move(QDir(files).filePath(name), data.filePath(name)))
                failed = QStringLiteral("%1 cannot be put in the data folder.").arg(name);
        }
    } catch (const std::exception& failure) {
        failed = QString::fromLocal8Bit(failure.what());
        if (const auto* own = dynamic_cast<const tarvik::Failure*>(&failure))
            failed = own->nature() + u' ' + own->details();
    }
    if (!failed.isEmpty()) {
        const bool putBack = moves.undo();
        if (putBack && !result.safeCopy.isEmpty())
            QDir().rmdir(result.safeCopy);
        return {putBack ? RestoreOutcome::PutBack : RestoreOutcome::NotPutBack, failed,
                putBack ? QString() : result.safeCopy};
    }
    return result;
}

}  // namespace

RestoreResult restoreDataSet(const QString& archivePath, const QString& dataFolder, const QString& programVersion,
                             ArchiveProgress& progress)
{
    QDir().mkpath(dataFolder);
    if (!datasets::lockFileIn(dataFolder).isEmpty())
        return {RestoreOutcome::Locked, {}, {}};
    datasets::LockFile lock;
    if (!lock.take(dataFolder))
        return {RestoreOutcome::Locked, {}, {}};
    store::tables().closeAll();
    std::optional<store::Database> exclusive;
    if (store::Database::exists(dataFolder))
        FILEERR([&] { exclusive = store::Database::open(dataFolder, store::Access::Exclusive); });
    RestoreResult result{RestoreOutcome::Locked, {}, {}};
    if (exclusive || !store::Database::exists(dataFolder))
        result = restoreHeld(archivePath, dataFolder, programVersion, progress);
    exclusive.reset();
    lock.releaseAndDelete();
    return result;
}

QString programFileName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

bool writeHandOverFile()
{
    QSaveFile file(localPath(m.WHEREAMI + QStringLiteral("Tarvik.PAR")));
    return file.open(QIODevice::WriteOnly) && file.write(m.DOCLOCATION.toUtf8()) >= 0 && file.commit();
}

void setProgramHandleRelease(std::function<void()> release) { programHandleRelease() = std::move(release); }

// --- RESTORE ---------------------------------------------------------------------------------------

namespace {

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

void RESTORE::run()
{
    const QString folder = folderPath(this->folder());
    const QString dataFolder = folderPath(m.DATALOCATION);
    progress()->clear();
    if (isSameOrInside(folder, dataFolder)) {
        warn("Error", "Current and Path to Restore From are the same!");
        return;
    }
    if (!fileInFolder(folder, store::Database::fileName()).isEmpty()) {
        warn("Error", "Tarvik Database Exists in Path to Restore From");
        return;
    }
    const QString archive = folder + backUpArchiveName(m.PROJECT);
    if (!fileExists(archive)) {
        warn("Back-Up File Not Found", "Tarvik Can't find the Back-Up File:\n[" + archive + "]");
        return;
    }
    WARNREST(this).exec();
    if (!m.WARNING)
        return;
    if (!platform::askYesNo("Are You Sure", "Restore Data from Back-up", platform::Icon::Exclamation))
        return;

    FormProgress shown(*this);
    const RestoreResult result = restoreDataSet(localPath(archive), localPath(dataFolder), m.VERSION, shown);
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
    case RestoreOutcome::NotPutBack:
        setMessage("Restore Unsuccessful");
        warn("Restore Unsuccessful", "The data could not be restored, nor put back as it was:\n" + result.details
                                         + "\n\nThe data that was there is kept in " + result.safeCopy);
        return;
    }
    progress()->fill(ProgressRow::Cells);
    m.EXPORT_PATH = folder;
    rewriteSettings();
    setMessage("Restore Completed");

    store::tables().closeAll();
    releaseUserMarker();
    if (programHandleRelease())
        programHandleRelease()();
    writeHandOverFile();
    BROWSER(m.WHEREAMI + programFileName());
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
    cancel->setFocus();
}

void WARNREST::accept()
{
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
