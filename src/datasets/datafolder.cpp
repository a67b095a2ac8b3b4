/*
 * Works out the folder a data set lives in, guards it with a lock file and erases back-up files by
 * pattern. LockFile leaves the holding to its one member, which take() fills and
 * releaseAndDelete() empties.
 */
#include "datasets/datafolder.h"

#include "common/files.h"
#include "store/failure.h"

#include <QDir>
#include <QFile>

namespace datasets {

QString dataFolderOf(const QString& dataLocation)
{
    QString folder = localPath(dataLocation.trimmed());
    // A colon counts as an ending too: "C:" stays as it is, "C:\DATA" gains a separator.
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\') && !folder.endsWith(u':'))
        folder += QDir::separator();
    return folder;
}

QString lockFileIn(const QString& folder) { return fileInFolder(folder, QStringLiteral("LOCKED.DCT")); }

bool LockFile::take(const QString& folder) { return held_.hold(QDir(folder).filePath(QStringLiteral("Locked.DCT"))); }

void LockFile::releaseAndDelete()
{
    // Read before release(), because the path is still needed for the delete that follows.
    const QString path = held_.path();
    held_.release();
    if (!path.isEmpty())
        QFile::remove(path);
}

void eraseBackupFiles(const QString& folder)
{
    const QDir dir(folder);
    const QStringList patterns{QStringLiteral("*.TB*"), QStringLiteral("*.BAK"), QStringLiteral("*.ZIP")};
    // Name filters compare without regard to case unless told otherwise.
    for (const QString& name : dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System)) {
        // Files erased before the failing one stay erased.
        if (!QFile::remove(dir.filePath(name)))
            throw tarvik::Failure(tarvik::errors::FileInUse, QStringLiteral("File cannot be erased."),
                                  dir.filePath(name));
    }
}

}  // namespace datasets
