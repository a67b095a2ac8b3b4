/*
 * Keeps one held file per process as a sign that this user is running in a data folder, and looks
 * for such files held by others. All functions share the single HeldFile behind marker(), so
 * taking a new marker first gives up the old one.
 */
#include "common/usermarker.h"

#include "common/files.h"
#include "platform/services.h"
#include "store/heldfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

store::HeldFile& marker()
{
    static store::HeldFile held;
    return held;
}

}  // namespace

bool holdUserMarker(const QString& dataFolder)
{
    releaseUserMarker();
    const QString name = DOS_FILE(platform::services().user->userName().trimmed());
    if (name.isEmpty())
        return false;
    const QDir users(QDir(localPath(dataFolder)).filePath("Users"));
    if (!QDir().mkpath(users.path()))
        return false;
    const QString path = users.filePath(name);
    // The hold comes before the truncation below, so a marker held elsewhere is not emptied.
    if (store::isHeld(path) || !marker().hold(path))
        return false;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.close();
    return true;
}

void releaseUserMarker() { marker().release(); }

QString heldUserMarker() { return marker().isHeld() ? marker().path() : QString(); }

bool othersMarked(const QString& dataFolder)
{
    // Unlike holdUserMarker, this does not pass the folder through localPath; the caller does
    // that.
    const QDir users(QDir(dataFolder).filePath("Users"));
    // Made absolute to compare with the listed entries; when no marker is held, the empty string
    // equals none of them.
    const QString own = heldUserMarker().isEmpty() ? QString() : QFileInfo(heldUserMarker()).absoluteFilePath();
    for (const QFileInfo& marker : users.entryInfoList(QDir::Files | QDir::Hidden))
        if (marker.absoluteFilePath() != own && store::isHeld(marker.absoluteFilePath()))
            return true;
    return false;
}
