/*
 * Packs a data set into one zip archive and runs the forms around that work. BACKUP::run() settles
 * the folder, the overwrite question and the exclusive use of the database, then calls
 * makeBackUp(), which gathers the files of the travelling folders, copies the tables from a
 * snapshot into a staging folder and leaves the archive itself to writeArchive(). The list of
 * items is what joins the stages: it is checked for names, packed, and compared with the archive
 * read back. Failures come back as a BackUpResult with a message, and progress goes through an
 * ArchiveProgress, so makeBackUp() needs no form. BACKWARN gives its answer through m.WARNING.
 */
#include "utilities/backup.h"

#include "common/datebox.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/printing.h"
#include "platform/services.h"
#include "platform/zip.h"
#include "store/database.h"
#include "store/heldfile.h"
#include "store/registry.h"
#include "store/snapshot.h"
#include "store/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <cstdio>
#include <optional>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace utilities {

namespace {

void warn(const QString& title, const QString& text) { platform::tell(title, text, platform::Icon::Exclamation); }

// Held by the back-up of a data set for as long as it runs, so that what a killed one left can be
// cleared without touching the work of one still running.
const QString RunningName = QStringLiteral("Tarvik.DBC.BACKUP.LCK");

// One file of the archive: where it is read from and the entry it becomes.
struct Item {
    // For a table, its copy in the staging folder; for a file of the travelling folders, the file
    // itself, read where it lies.
    QString source;
    // Relative, with "/" between folders. A table's entry is its bare file name.
    QString entry;
};

// Gathers the files under `path` as entries under `entry`, following links: a link to a file
// travels as that file, a link to a folder as its contents. A link to nothing, or back into a
// folder that holds it, is refused by name.
bool gather(const QString& path, const QString& entry, QSet<QString>& holding, QList<Item>& items, QStringList& folders,
            QString& error)
{
    const QFileInfo info(path);
    // The canonical path has every link resolved and is empty when the target does not exist. It
    // is also what makes two routes to one folder comparable below.
    const QString real = info.canonicalFilePath();
    if (real.isEmpty()) {
        error = QStringLiteral("%1 is a link to nothing.").arg(entry);
        return false;
    }
    // isFile() and isDir() look at a link's target, so a link needs no case of its own. The source
    // stays the path of the link.
    if (info.isFile()) {
        items.append({path, entry});
        return true;
    }
    // Pipes, sockets and devices end here, before anything tries to read them.
    if (!info.isDir()) {
        error = QStringLiteral("%1 is neither a file nor a folder.").arg(entry);
        return false;
    }
    // holding has the real paths of the folders now being walked, from the top one down to this
    // one's parent. With "Attachments/a/up" linking to "Attachments", the real path of "up" is
    // already in the set, and the walk stops instead of going round for ever.
    if (holding.contains(real)) {
        error = QStringLiteral("%1 links back into a folder that holds it.").arg(entry);
        return false;
    }
    holding.insert(real);
    // The folder gets an entry of its own, ending in "/", so that an empty folder travels too.
    folders << entry + u'/';
    const QDir dir(path);
    // Without QDir::System a link to nothing would not be listed and would be left out of the
    // archive silently instead of being refused.
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        if (!gather(dir.filePath(name), entry + u'/' + name, holding, items, folders, error))
            return false;
    // Taken out again, because only a folder inside itself is a fault: two links side by side to
    // one folder both travel, each with the full contents.
    holding.remove(real);
    return true;
}

// The files of the data set's travelling folders; nothing and an error when one cannot travel.
bool gatherFolders(const QString& dataFolder, QList<Item>& items, QStringList& folders, QString& error)
{
    const QDir data(dataFolder);
    for (const QString& folder : dataSetFolders()) {
        const QFileInfo info(data.filePath(folder));
        // exists() follows links and is false for a link to nothing. Such a link is still passed
        // on, so that gather() refuses it by name; a folder that is simply not there is skipped.
        if (!info.exists() && !info.isSymLink())
            continue;
        QSet<QString> holding;
        if (!gather(info.filePath(), folder, holding, items, folders, error))
            return false;
    }
    return true;
}

// Refuses what the restore could not take back, naming the files.
std::optional<QString> namesFault(const QList<Item>& items, const QStringList& folders)
{
    QStringList names;
    // Without its "/" a folder compares in the same form as a file, so the file
    // "Attachments/Plans" clashes with the folder "Attachments/plans".
    for (const QString& folder : folders)
        names << folder.chopped(1);
    for (const Item& item : items)
        names << item.entry;
    for (const QString& name : names)
        if (const std::optional<QString> fault = entryNameFault(name))
            return *fault + QStringLiteral(" Rename it and back up again.");
    if (const std::optional<QString> clash = caseClash(names))
        return *clash + QStringLiteral(" Rename one of them and back up again.");
    return std::nullopt;
}

// A free name beside the archive for writing it.
QString temporaryNameBeside(const QString& archivePath)
{
    const QFileInfo archive(archivePath);
    // The name lies in the archive's own folder because a rename replaces a file in one step only
    // within one file system. The leading dot and the archive's name in front are what
    // clearLeftovers() looks for.
    QTemporaryFile file(archive.dir().filePath(u'.' + archive.fileName() + QStringLiteral(".XXXXXX")));
    if (!file.open())
        return {};
    const QString name = file.fileName();
    // Only the name is wanted: the file is removed and the writer makes its own. An empty name
    // tells the caller that the folder cannot be written.
    file.close();
    file.remove();
    return name;
}

// What a killed back-up of this data set left: its staging folders and its temporary archives
// (libzip's own temporary file beside one among them).
void clearLeftovers(const QString& dataFolder, const QString& archivePath)
{
    // To be called only while RunningName is held, since the patterns match the work of a running
    // back-up as well. Names with a leading dot are hidden, so they are listed only with
    // QDir::Hidden.
    const QDir data(dataFolder);
    for (const QString& name : data.entryList({QStringLiteral(".backup-*")}, QDir::Dirs | QDir::Hidden))
        QDir(data.filePath(name)).removeRecursively();
    // The pattern starts with a dot and wants one more part after the name, so the finished
    // archive never matches it.
    const QFileInfo archive(archivePath);
    QDir folder = archive.dir();
    for (const QString& name :
         folder.entryList({u'.' + archive.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        folder.remove(name);
}

// Writes what the file (or folder) holds through to the disc.
bool flushToDisc(const QString& path)
{
#ifdef _WIN32
    return QFileInfo::exists(path);
#else
    // Reading is enough for fsync(), and a folder cannot be opened for writing, so this one mode
    // serves both.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
#endif
}

// The archive written under `path` holds exactly the items, each byte for byte.
std::optional<QString> checkArchive(const QString& path, const QList<Item>& items, const QStringList& folders)
{
    platform::ZipReader reader(path, true);
    if (!reader.isOpen())
        return reader.error();
    QStringList expected = folders;
    for (const Item& item : items)
        expected << item.entry;
    QStringList found = reader.entries();
    // Both lists are sorted because the order of the entries does not matter. Lists rather than
    // sets are compared, so an entry present twice is noticed.
    expected.sort();
    found.sort();
    if (found != expected)
        return QStringLiteral("The archive written does not hold the files it should.");
    // A file of the travelling folders is read again from its own place here, so one that changed
    // after it was packed fails the back-up.
    for (const Item& item : items)
        if (!reader.sameAs(item.entry, item.source))
            return QStringLiteral("%1 in the archive written differs from the file.").arg(item.entry);
    return std::nullopt;
}

// Writes the archive beside its place, checks it, and puts it in place once it is on the disc.
BackUpResult writeArchive(const QString& archivePath, const QList<Item>& items, const QStringList& folders,
                          ArchiveProgress& progress)
{
    const QFileInfo archive(archivePath);
    if (!QDir().mkpath(archive.absolutePath()))
        return {false, QStringLiteral("The folder %1 cannot be made.").arg(archive.absolutePath())};
    const QString written = temporaryNameBeside(archivePath);
    if (written.isEmpty())
        return {false, QStringLiteral("Nothing can be written in %1.").arg(archive.absolutePath())};
    {
        // The block ends the writer's life before checkArchive() opens the same file.
        platform::ZipWriter writer(written);
        // After the first failure added stays false and nothing more is added or closed, so
        // writer.error() is asked straight after the step that failed.
        bool added = writer.error().isEmpty();
        for (const QString& folder : folders)
            added = added && writer.addFolderEntry(folder);
        for (const Item& item : items)
            added = added && writer.addFile(item.source, item.entry);
        if (!added || !writer.close()) {
            QFile::remove(written);
            return {false, writer.error()};
        }
    }
    if (const std::optional<QString> fault = checkArchive(written, items, folders)) {
        QFile::remove(written);
        return {false, *fault};
    }
    // This has to come before the rename: otherwise a power cut could leave the archive's name on
    // contents that never reached the disc, with the old archive gone.
    if (!flushToDisc(written)) {
        QFile::remove(written);
        return {false,
                QStringLiteral("The archive cannot be written through to the disc in %1.").arg(archive.absolutePath())};
    }
    progress.flushed(written);
    // rename() replaces the old archive in one step: it is the old one or the new one, never neither.
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(archivePath).constData()) != 0) {
        QFile::remove(written);
        return {false, QStringLiteral("The archive cannot be put in place as %1.").arg(archivePath)};
    }
    // The rename itself lives in the folder.
    if (!flushToDisc(archive.absolutePath()))
        return {false,
                QStringLiteral("The folder %1 cannot be written through to the disc.").arg(archive.absolutePath())};
    progress.flushed(archive.absolutePath());
    return {true, {}};
}

}  // namespace

BackUpResult makeBackUp(const QString& dataFolder, const QString& archivePath, ArchiveProgress& progress)
{
    store::HeldFile running;
    if (!running.hold(QDir(dataFolder).filePath(RunningName)))
        return {false,
                QStringLiteral("Another workstation is backing up this data set. Try again when it has finished.")};
    // After the hold, so that no other back-up's work is removed, and before the staging folder is
    // made, whose name fits the same pattern.
    clearLeftovers(dataFolder, archivePath);
    // Removed with its contents when the function returns, on any path. Being declared after
    // running, it goes first, while the hold is still in force.
    QTemporaryDir staging(QDir(dataFolder).filePath(QStringLiteral(".backup-XXXXXX")));
    if (!staging.isValid())
        return {false, QStringLiteral("No room to gather the files in %1.").arg(dataFolder)};

    QList<Item> items;
    QStringList folders;
    QString error;
    if (!gatherFolders(dataFolder, items, folders, error))
        return {false, error + QStringLiteral(" It cannot be backed up.")};

    // The tables as one state of the whole data set, listed within it.
    store::DataSetSnapshot snapshot(dataFolder, isTableFileName);
    if (!snapshot.error().isEmpty())
        return {false, snapshot.error()};
    // The tables to come, as entries at the top of the archive. Their sources do not exist until
    // the loop below copies them.
    QList<Item> tables;
    for (const QString& file : snapshot.files())
        tables.append({QDir(staging.path()).filePath(file), file});
    // The tables stand first, so an index below tables.size() marks an item to be copied from the
    // snapshot. Names are checked before that copying, so a bad one is refused early.
    items = tables + items;
    if (const std::optional<QString> fault = namesFault(items, folders))
        return {false, *fault};
    // Only tables are copied in this loop. The other files are reported here and read from their
    // own places by writeArchive().
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        progress.step(i + 1, items.size());
        progress.message("Compressing :" + item.entry);
        if (i < tables.size() && !snapshot.copy(item.entry, item.source, error))
            return {false, error};
    }

    progress.writing();
    progress.message("Copying Back-Up File...");
    return writeArchive(archivePath, items, folders, progress);
}

bool isFixedLocalDisk(const QString& folder)
{
    QFileInfo existing(localPath(folder));
    // The folder may not have been made yet, so the nearest parent that exists answers for it: for
    // "/data/new/x" with only "/data" there, "/data" is asked. The last condition ends the climb
    // at a path that is its own parent.
    while (!existing.exists() && !existing.isRoot() && existing.absoluteFilePath() != existing.absolutePath())
        existing = QFileInfo(existing.absolutePath());
    const QStorageInfo storage(existing.absoluteFilePath());
    if (!storage.isValid() || !storage.isReady())
        return false;
    static const QList<QByteArray> notFixed = {"nfs", "nfs4",       "cifs",    "smb3", "smbfs",
                                               "9p",  "fuse.sshfs", "iso9660", "udf"};
    if (notFixed.contains(storage.fileSystemType()))
        return false;
    const QString root = storage.rootPath();
    // A removable disc may carry an ordinary file system, so it is told by its mount point:
    // desktop Linux systems mount such discs under these two folders.
    return !root.startsWith(QStringLiteral("/media/")) && !root.startsWith(QStringLiteral("/run/media/"));
}

// --- BACKUP ----------------------------------------------------------------------------------------

namespace {

class FormProgress : public ArchiveProgress {
public:
    FormProgress(ArchiveForm& form, QString folder) : form_(form), folder_(std::move(folder)) {}
    void message(const QString& text) override { form_.setMessage(text); }
    void step(qint64 done, qint64 total) override { form_.progress()->show(done, total); }
    void writing() override
    {
        // makeBackUp() calls this before writeArchive() touches the archive's folder, so the disc
        // can still be put in.
        form_.progress()->fill(ProgressRow::Cells);
        form_.setMessage("Insert Disc");
        if (!isFixedLocalDisk(folder_))
            warn("Insert Media", "Insert Removable Disc in the Selected Drive\n(If appropriate for :" + folder_ + ")");
    }

private:
    ArchiveForm& form_;
    QString folder_;
};

}  // namespace

BACKUP::BACKUP(QWidget* parent)
    : ArchiveForm({"BACKUP", "Back-Up Data", "Where to Back-Up to:", "Path To Back-Up To", "Select Path", "BackUpData",
                   "Back-Up Data"},
                  parent)
{
}

// The checks that need only paths come first, then the question about overwriting, then exclusive
// use. Each return before makeBackUp() leaves the data set and any earlier archive as they were.
void BACKUP::run()
{
    const QString folder = folderPath(this->folder());
    const QString dataFolder = folderPath(m.DATALOCATION);
    progress()->clear();
    if (isSameOrInside(folder, dataFolder)) {
        warn("Error", "Current and Back-Up Paths are the same!");
        return;
    }
    if (!fileInFolder(folder, store::Database::fileName()).isEmpty()) {
        warn("Error", "Unable to Back-Up data because Tarvik Database Exists in Back-Up Path.\n\n"
                      "SELECT AN ALTERNATIVE BACK-UP PATH AND RETRY.");
        return;
    }
    const QString archive = folder + backUpArchiveName(m.PROJECT);
    // BACKWARN is shown only when there is something to overwrite. It sets m.WARNING on both ways
    // out, so an old value is not read here.
    if (fileExists(archive)) {
        BACKWARN(this->folder(), this).exec();
        if (!m.WARNING)
            return;
    }

    // Tables this program itself holds open would stand in the way of exclusive use.
    store::tables().closeAll();
    // Stays false when open() fails, because the assignment after it is then not reached.
    bool exclusive = false;
    FILEERR([&] {
        store::Database::open(localPath(dataFolder), store::Access::Exclusive);
        exclusive = true;
    });
    if (!exclusive) {
        warn("Problem",
             "Sorry - unable to get exclusive use of database.\n\nGet all other users to exit Tarvik and retry");
        return;
    }
    if (!platform::askYesNo("Confirm", "Back-Up this project to: " + folder, platform::Icon::Exclamation))
        return;
    store::tables().closeAll();

    FormProgress shown(*this, folder);
    const BackUpResult result = makeBackUp(localPath(dataFolder), localPath(archive), shown);
    // The folder is remembered whether or not the back-up succeeded.
    m.EXPORT_PATH = folder;
    rewriteSettings();
    if (!result.completed) {
        setMessage("Back-Up Unsuccessful");
        warn("Problem", "Back-Up Unsuccessful\n\n" + result.error);
        return;
    }
    progress()->fill(ProgressRow::Cells);
    setMessage("Back-Up Completed");
    // The date is written after the archive is complete, so the parameter table inside the archive
    // still carries the date of an earlier back-up.
    store::Table parameters = store::Table::open(localPath(dataFolder), "TVKPM");
    parameters.setOrder("TVKPM");
    // Only where the row is there: the back-up never adds it.
    if (parameters.seek("0BK"))
        parameters.put("DESCRIP", dateText(platform::services().clock->today()));
}

// --- BACKWARN ----------------------------------------------------------------------------------------

void addWarningTexts(QWidget* form, const QString& first, const QString& warning, const QString& advice)
{
    auto* layout = new QVBoxLayout;
    auto text = [&](const QString& name, const QString& content, const QString& style) {
        auto* label = new QLabel(content, form);
        label->setObjectName(name);
        // The texts can hold a folder's path, which must not be read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setStyleSheet(style);
        layout->addWidget(label);
    };
    text("Intro", first, {});
    text("Warning", warning, "color: rgb(0,0,255); font-weight: bold;");
    text("Advice", advice, "font-style: italic;");
    // The form must already have a QVBoxLayout, as the cast is not checked. BACKWARN makes its
    // layout before it calls this.
    static_cast<QVBoxLayout*>(form->layout())->addLayout(layout);
}

BACKWARN::BACKWARN(const QString& folder, QWidget* parent) : Form("BACKWARN", "Back-Up Data", parent)
{
    auto* layout = new QVBoxLayout(this);
    addWarningTexts(this,
                    "You are about to BACK-UP your project - but there is a back-up in your back-up path already.",
                    "THIS WILL OVERWRITE IT\nPOTENTIALLY ERASING A GOOD COPY OF YOUR PROJECT.",
                    "Before continuing, make sure that you are happy to overwrite the back-up in:\n" + folder);
    QPushButton* ok = formButton(this, "Continue", "\\<Ok - Continue with Back-Up", [this] { accept(); });
    QPushButton* cancel = formButton(this, "Cancel", "\\<Cancel Back-Up", [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(480);
    // The focus starts on Cancel, so a key pressed without reading keeps the old back-up.
    cancel->setFocus();
}

void BACKWARN::accept()
{
    m.WARNING = true;
    Form::accept();
}

// Esc comes here too: a key pressed by mistake must not overwrite the only good copy.
void BACKWARN::reject()
{
    m.WARNING = false;
    Form::reject();
}

}  // namespace utilities
