#include "utilities/backup.h"

#include "common/datebox.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/printing.h"
#include "platform/services.h"
#include "platform/zip.h"
#include "store/database.h"
#include "store/registry.h"
#include "store/table.h"
#include "utilities/tablefiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <cstdio>
#include <optional>

namespace utilities {

namespace {

void warn(const QString& title, const QString& text) { platform::tell(title, text, platform::Icon::Exclamation); }

// One file of the archive: where it is read from and the entry it becomes.
struct Item {
    QString source;
    QString entry;
    bool table = false;
};

// The table files directly in the folder, then every file of its travelling folders.
QList<Item> itemsOf(const QString& dataFolder, QStringList& folderEntries)
{
    QList<Item> items;
    const QDir data(dataFolder);
    for (const QFileInfo& file : data.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
        if (isTableFileName(file.fileName()))
            items.append({file.filePath(), file.fileName(), true});
    for (const QString& folder : dataSetFolders()) {
        const QString path = data.filePath(folder);
        if (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink())
            continue;
        folderEntries << folder + u'/';
        QDirIterator walk(path, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden,
                          QDirIterator::Subdirectories);
        QStringList found;
        while (walk.hasNext())
            found << walk.next();
        found.sort();
        for (const QString& file : found) {
            const QString entry = folder + u'/' + QDir(path).relativeFilePath(file);
            if (QFileInfo(file).isDir())
                folderEntries << entry + u'/';
            else
                items.append({file, entry, false});
        }
    }
    return items;
}

// A free name beside the archive for writing it.
QString temporaryNameBeside(const QString& archivePath)
{
    const QFileInfo archive(archivePath);
    QTemporaryFile file(archive.dir().filePath(u'.' + archive.fileName() + QStringLiteral(".XXXXXX")));
    if (!file.open())
        return {};
    const QString name = file.fileName();
    file.close();
    file.remove();
    return name;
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
    expected.sort();
    found.sort();
    if (found != expected)
        return QStringLiteral("The archive written does not hold the files it should.");
    for (const Item& item : items)
        if (!reader.sameAs(item.entry, item.source))
            return QStringLiteral("%1 in the archive written differs from the file.").arg(item.entry);
    return std::nullopt;
}

}  // namespace

QString backUpArchiveName(const QString& project)
{
    QString name = project;
    while (name.endsWith(u' '))
        name.chop(1);
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_')
            c = u'_';
    return name + QStringLiteral("(Tarvik).ZIP");
}

const QStringList& dataSetFolders()
{
    static const QStringList folders = {QStringLiteral("Attachments"), QStringLiteral("TEMPLATES")};
    return folders;
}

bool isTableFileName(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toUpper();
    return !name.startsWith(u'.') && (suffix == u"DBC" || suffix == u"DBF");
}

BackUpResult makeBackUp(const QString& dataFolder, const QString& archivePath, ArchiveProgress& progress)
{
    QTemporaryDir staging(QDir(dataFolder).filePath(QStringLiteral(".backup-XXXXXX")));
    if (!staging.isValid())
        return {false, QStringLiteral("No room to gather the files in %1.").arg(dataFolder)};

    QStringList folders;
    QList<Item> items = itemsOf(dataFolder, folders);
    for (qsizetype i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        progress.step(i + 1, items.size());
        progress.message("Compressing :" + item.entry);
        if (!item.table)
            continue;
        const QString snapshot = QDir(staging.path()).filePath(item.entry);
        QString error;
        if (!snapshotTableFile(item.source, snapshot, error))
            return {false, error};
        item.source = snapshot;
    }

    progress.writing();
    progress.message("Copying Back-Up File...");
    const QFileInfo archive(archivePath);
    if (!QDir().mkpath(archive.absolutePath()))
        return {false, QStringLiteral("The folder %1 cannot be made.").arg(archive.absolutePath())};
    const QString written = temporaryNameBeside(archivePath);
    if (written.isEmpty())
        return {false, QStringLiteral("Nothing can be written in %1.").arg(archive.absolutePath())};
    {
        platform::ZipWriter writer(written);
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
    // rename() replaces the old archive in one step: it is the old one or the new one, never neither.
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(archivePath).constData()) != 0) {
        QFile::remove(written);
        return {false, QStringLiteral("The archive cannot be put in place as %1.").arg(archivePath)};
    }
    return {true, {}};
}

bool isFixedLocalDisk(const QString& folder)
{
    QFileInfo existing(localPath(folder));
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
    if (fileExists(archive)) {
        BACKWARN(this->folder(), this).exec();
        if (!m.WARNING)
            return;
    }

    store::tables().closeAll();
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
    m.EXPORT_PATH = folder;
    rewriteSettings();
    if (!result.completed) {
        setMessage("Back-Up Unsuccessful");
        warn("Problem", "Back-Up Unsuccessful\n\n" + result.error);
        return;
    }
    progress()->fill(ProgressRow::Cells);
    setMessage("Back-Up Completed");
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
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setStyleSheet(style);
        layout->addWidget(label);
    };
    text("Intro", first, {});
    text("Warning", warning, "color: rgb(0,0,255); font-weight: bold;");
    text("Advice", advice, "font-style: italic;");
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
