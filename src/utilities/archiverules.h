#pragma once
// What the back-up and the restore share, without widgets: the archive's name and what it holds,
// the one rule for the names in it, how the work reports its progress, and the restore's check of
// an archive before anything of the data set is touched. checkBackUpArchive() is the whole check
// and the entry point of the archive fuzzer.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace utilities {

// Where long archive work shows how far it has come; the forms paint each step at once.
class ArchiveProgress {
public:
    virtual ~ArchiveProgress() = default;
    virtual void message(const QString& /*text*/) {}
    // Item `done` of `total` is in hand.
    virtual void step(qint64 /*done*/, qint64 /*total*/) {}
    // The back-up's files are gathered and the archive is about to be written in its folder.
    virtual void writing() {}
    // The file or folder has reached the disc (the archive before it is renamed into place, its
    // folder after).
    virtual void flushed(const QString& /*path*/) {}
    // The restore is about to move `name` into the data folder.
    virtual void moving(const QString& /*name*/) {}
};

// The archive of a data-set number: the number without trailing blanks, every character that is
// not a letter, a digit, "-" or "_" made "_", followed by "(Tarvik).ZIP".
QString backUpArchiveName(const QString& project);

// The folders of a data set that travel with it.
const QStringList& dataSetFolders();
// Whether a file directly in the data folder is one of the data set's table files (the container,
// the tables): its extension is DBC or DBF, in any case.
bool isTableFileName(const QString& name);

// The one rule for the names in an archive ("/" between folders), kept by both sides: the back-up
// refuses a file whose name breaks it, naming the file, and the restore refuses an archive that
// holds one. A name stays inside its folder (not empty, not absolute, no drive, no "." or ".."
// part) and holds no "\" and no control character. Nothing when the name keeps the rule.
std::optional<QString> entryNameFault(const QString& name);
// Two names that differ only in letter case, which a disc that ignores case (a network share) would
// make one file: the first such pair, as a message. Nothing when there is none.
std::optional<QString> caseClash(const QStringList& names);

inline constexpr int MaxRestoreEntries = 100000;
inline constexpr qint64 MaxRestoreBytes = qint64(64) << 30;

struct RestoreLimits {
    int entries = MaxRestoreEntries;
    qint64 bytes = MaxRestoreBytes;  // the sum of the sizes the entries declare
    // Free bytes on the disc that holds a folder; the disc's own answer when not set.
    std::function<qint64(const QString&)> freeBytes;

    qint64 freeOn(const QString& folder) const;
};

struct ArchiveVerdict {
    enum class Kind { Sound, Refused, Newer };
    Kind kind = Kind::Refused;
    QString details;  // why not; for Newer, the archive's structure version
    QStringList tableFiles;  // unpacked directly into the work folder
    QStringList folders;  // unpacked into the work folder with their files
};

// Checks the archive as the restore does before it touches a data set: every entry's name, kind
// and declared size (against the limits and the room on the work folder's disc) before anything
// is unpacked; then every entry unpacked into `workFolder` (made when missing; the files stay
// there) and checked whole; then the table files as one sound data set (store::dataSetFault) that
// holds the parameter, user and project tables, with a structure no newer than `programVersion`.
ArchiveVerdict checkBackUpArchive(const QString& archivePath, const QString& workFolder, const QString& programVersion,
                                  ArchiveProgress& progress, const RestoreLimits& limits = {});
ArchiveVerdict checkBackUpArchive(const QString& archivePath, const QString& workFolder, const QString& programVersion);

}  // namespace utilities
