// tarvik-updater: started by the program, which then ends. It waits until the program has let go
// of its handle, puts the update from TEMP in place of the program file (complete or not at all)
// and starts the program again. What to place is named by the hand-over note (handover.h).

#include "store/heldfile.h"
#include "updater/handover.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <filesystem>
#include <system_error>

namespace {

constexpr int waitForProgramMs = 60000;

std::filesystem::path fileSystemPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// True once the program has ended and the handle is ours, so that nobody starts the program while
// its file is being replaced.
bool waitForProgramToEnd(store::HeldFile& handle, const QString& path)
{
    QElapsedTimer waited;
    waited.start();
    while (!handle.hold(path)) {
        if (waited.elapsed() > waitForProgramMs)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// Copies the update to a temporary name beside the program file and renames it over the program
// file only when the copy is whole. False, with the program file untouched, otherwise.
bool placeUpdate(const QDir& folder, const handover::Note& note)
{
    const QString update = folder.filePath(handover::tempFolder + u'/' + note.program);
    // A copy that was cut short, or is not the one the program handed over, is not placed.
    if (handover::noteFor(note.program, QFileInfo(update)) != note)
        return false;

    const QString incoming = folder.filePath(u'.' + note.program + QStringLiteral(".new"));
    const QString program = folder.filePath(note.program);
    QFile::remove(incoming);
    std::error_code error;
    bool whole = QFile::copy(update, incoming) && QFileInfo(incoming).size() == note.size
                 && QFile::setPermissions(incoming, QFile::permissions(update) | QFile::ExeOwner | QFile::ExeGroup
                                                        | QFile::ExeOther);
    // The placed file keeps the update's time, so the next start finds the update no newer.
    if (whole)
        std::filesystem::last_write_time(fileSystemPath(incoming),
                                         std::filesystem::last_write_time(fileSystemPath(update)), error);
    if (whole && !error)
        std::filesystem::rename(fileSystemPath(incoming), fileSystemPath(program), error);
    if (!whole || error) {
        QFile::remove(incoming);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QDir folder(QCoreApplication::applicationDirPath());
    const QString notePath = folder.filePath(handover::noteName);
    const std::optional<handover::Note> note = handover::readNote(notePath);
    if (!note)
        return 1;

    store::HeldFile handle;
    if (!waitForProgramToEnd(handle, folder.filePath(handover::handleName)))
        return 1;
    const bool placed = placeUpdate(folder, *note);
    // The note stays when the update was not placed: the program then starts without handing over.
    if (placed)
        QFile::remove(notePath);
    handle.release();

    QProcess::startDetached(folder.filePath(note->program), {}, folder.path());
    return placed ? 0 : 1;
}
