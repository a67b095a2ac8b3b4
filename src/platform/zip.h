#pragma once
// Zip archives over libzip. Entry names are stored as UTF-8 (with the UTF-8 flag) and always use "/".

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct zip;

namespace platform {

// Builds a new archive at a path (an existing file there is replaced); the archive is written by
// close(). An archive with no entries is not written at all (libzip's rule).
class ZipWriter {
public:
    explicit ZipWriter(const QString& archivePath);
    ~ZipWriter();  // discards the archive when close() was not called
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool addFile(const QString& sourcePath, const QString& entryName);
    // A folder entry ("Attachments/"), so that an empty folder comes back too.
    bool addFolderEntry(const QString& entryName);
    // Adds the files directly inside the folder (not its subfolders), each under its own name.
    bool addFolder(const QString& folder);
    bool close();
    const QString& error() const { return error_; }

private:
    QString archivePath_;
    struct zip* archive_ = nullptr;
    QString error_;
};

// One entry as the archive describes it.
struct ZipEntry {
    QString name;
    qint64 size = 0;  // uncompressed, as declared
    bool isFolder = false;  // the name ends in "/"
    bool isLink = false;  // stored as a symbolic link
};

class ZipReader {
public:
    // `strict`: the archive's own consistency checks as well, so a cut or patched archive is not opened.
    explicit ZipReader(const QString& archivePath, bool strict = false);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool isOpen() const { return archive_ != nullptr; }
    QStringList entries() const;
    QList<ZipEntry> entryList() const;
    // Whether the entry holds exactly the file's bytes; reading it to its end checks its CRC too.
    bool sameAs(const QString& entryName, const QString& filePath);
    // The content of one entry, or nothing when it is not there, cannot be read, or would expand to
    // more than mostBytes (then tooLarge() is true): its size is checked before it is expanded.
    std::optional<QByteArray> read(const QString& entryName, qint64 mostBytes = -1);
    bool tooLarge() const { return tooLarge_; }

    // Both check every entry name of the archive first: one that could land outside the target
    // (absolute, a drive letter, a ".." part; "\" counts as a separator) refuses the archive whole,
    // before anything is written. The target folder is made when missing. An entry that yields more
    // than its declared size is not written.
    bool extractAll(const QString& targetFolder);
    bool extract(const QString& entryName, const QString& targetFolder);

    const QString& error() const { return error_; }

private:
    bool checkNames();
    bool extractEntry(qint64 index, const QString& targetFolder);

    QString archivePath_;
    struct zip* archive_ = nullptr;
    QString error_;
    bool tooLarge_ = false;
};

// True when an entry name stays inside the folder it is extracted into.
bool isSafeEntryName(const QString& name);

}  // namespace platform
