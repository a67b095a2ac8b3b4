/*
 * Writes the built-in updater beside the program and decides whether a newer program file should
 * be handed to it. checkUpdateFolder asks updateToHandOver for a candidate, and handOver then
 * copies it, starts the updater and ends the program. A note file links one run to the next:
 * handOver writes it before the copy, and updateToHandOver compares it at the following start.
 * writeSupportFiles has to run before the check, because a missing updater means no handover.
 */
#include "shell/support_files.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "platform/services.h"
#include "platform/spell.h"
#include "store/failure.h"
#include "updater/handover.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <QVersionNumber>

#include <optional>

namespace {

constexpr int CannotCreateFile = 102;
constexpr int noteMs = 2000;

// QSaveFile writes to a temporary file and renames it at commit, so a failed write leaves the old
// program file whole. Permissions are set after the commit because they belong to the file that is
// then in place. The chain stops at its first failing step, and each such step ends in the same
// Failure.
void writeProgramFile(const QString& path, const QByteArray& content)
{
    const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QSaveFile file(localPath(path));
    const bool written = file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit()
                         && QFile::setPermissions(localPath(path), executable);
    if (!written)
        throw tarvik::Failure(CannotCreateFile, QStringLiteral("Cannot create file."),
                              path + QStringLiteral(" (") + file.errorString() + u')');
}

// A small frameless note at the top right of the screen.
QLabel* showNote(const QString& text)
{
    auto* note = new QLabel(text);
    note->setObjectName(QStringLiteral("NOTE"));
    note->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The note deletes itself when closed, so callers close it and must not use the pointer
    // afterwards.
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->setFrameStyle(QFrame::Box);
    note->setMargin(8);
    note->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        note->move(screen->availableGeometry().topRight() - QPoint(note->width() + 16, -16));
    note->show();
    // Gets the note drawn now, since the caller may go straight on to a file copy that runs no
    // event loop.
    QCoreApplication::processEvents();
    return note;
}

// Ends the given loop at the first key press anywhere in the program. It filters the application
// object and returns false, so the key still reaches its control. The loop must outlive this
// object; destroying the object takes the filter off.
class KeyEndsWait : public QObject {
public:
    explicit KeyEndsWait(QEventLoop& loop) : loop_(loop) { qApp->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

// The only file of that name (compared without regard to capitals) in the folder; empty when there
// is none or more than one.
QString onlyFileNamed(const QString& folder, const QString& name)
{
    const QDir dir(localPath(folder));
    QStringList found;
    // Matches are gathered and counted because a case-sensitive file system can hold two names
    // that differ in capitals alone.
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            found << dir.filePath(entry);
    return found.size() == 1 ? found.front() : QString();
}

// The update folder's program file when it is newer than the running one and the updater lies
// beside the program, unless the same file was handed over before without being put in place.
std::optional<QFileInfo> updateToHandOver(const QString& programName)
{
    const QString update = onlyFileNamed(m.UPDATELOCATION, programName);
    const QString program = onlyFileNamed(m.WHEREAMI, programName);
    if (update.isEmpty() || program.isEmpty())
        return {};
    const QFileInfo file(update);
    if (!isNewer(file.lastModified(), QFileInfo(program).lastModified()))
        return {};
    if (!fileExists(m.WHEREAMI + handover::updaterName))
        return {};
    // Getting here means the program file is still older than the update, so an equal note shows
    // that the earlier handover did not replace it.
    if (handover::readNote(localPath(m.WHEREAMI + handover::noteName)) == handover::noteFor(programName, file))
        return {};
    return file;
}

void handOver(const QFileInfo& update, const QString& programName, const UpdateNotes& notes)
{
    // Failures are ignored, unless TEMP had to be made: the copy and the start of the updater are
    // then under the general policy.
    const bool hadToMakeTemp = !QFileInfo(localPath(m.TEMPDIR)).isDir();
    if (hadToMakeTemp)
        QDir().mkpath(localPath(m.TEMPDIR));
    // Runs one step under the policy chosen above: directly, so that a Failure leaves handOver and
    // GOODBYE is not reached, or through FILEERR, so that the next step follows.
    const auto step = [hadToMakeTemp](const std::function<void()>& action) {
        if (hadToMakeTemp)
            action();
        else
            FILEERR(action);
    };

    // The note comes first, so an update that does not go through is remembered whatever happens next.
    step([&] {
        if (!handover::writeNote(localPath(m.WHEREAMI + handover::noteName), handover::noteFor(programName, update)))
            throw tarvik::Failure(CannotCreateFile, QStringLiteral("Cannot create file."),
                                  m.WHEREAMI + handover::noteName);
    });
    // An update folder that is TEMP itself already has the file where the updater expects the
    // copy, and copying it would be copying it onto itself. cleanPath drops the closing separator
    // of TEMPDIR, which absolutePath does not have; without it the two would never compare equal.
    const bool inTemp =
        QDir::cleanPath(update.absolutePath()).compare(QDir::cleanPath(localPath(m.TEMPDIR)), Qt::CaseInsensitive) == 0;
    if (!inTemp) {
        notes.passing(QStringLiteral("Copying Update to local machine"));
        // Stored under programName, whatever capitals the update folder's file uses.
        step([&] { COPY_FILE(update.absoluteFilePath(), m.TEMPDIR + programName); });
        notes.waiting(QStringLiteral("Copied Update to local machine"));
    }
    step([] { BROWSER(m.WHEREAMI + handover::updaterName); });
    // Also reached after an ignored failure of the steps above, so checkUpdateFolder returns false
    // whenever there was something to hand over.
    GOODBYE();
}

}  // namespace

QByteArray binary(const QString& key)
{
    // The path prefix ":/" reads from the resources compiled into the program, not from disk.
    QFile file(QStringLiteral(":/Binaries/") + key);
    if (!file.open(QIODevice::ReadOnly))
        throw tarvik::Failure(tarvik::errors::FileNotFound, QStringLiteral("Support file is missing from the program."),
                              key);
    return file.readAll();
}

void writeSupportFiles()
{
    writeProgramFile(m.WHEREAMI + handover::updaterName, binary(QStringLiteral("UPDATER")));
    QDir().mkpath(localPath(m.DOCLOCATION));  // failures ignored
}

UpdateNotes screenNotes()
{
    return {
        [](const QString& text) { QTimer::singleShot(noteMs, showNote(text), &QWidget::close); },
        [](const QString& text) {
            QLabel* note = showNote(text);
            // A nested event loop keeps the program drawing while it waits. It is declared before
            // the key filter that refers to it, so it is destroyed after it.
            QEventLoop wait;
            KeyEndsWait key(wait);
            QTimer::singleShot(noteMs, &wait, &QEventLoop::quit);
            wait.exec();
            note->close();
        },
    };
}

bool isNewer(const QDateTime& update, const QDateTime& program)
{
    if (update.date() != program.date())
        return update.date() > program.date();
    // Fractions of a second are dropped, so 10:00:05.900 is not newer than 10:00:05.100 on the
    // same day, while 10:00:06.000 is.
    const auto toSecond = [](const QTime& t) { return QTime(t.hour(), t.minute(), t.second()); };
    return toSecond(update.time()) > toSecond(program.time());
}

bool runTimeSupportIsCurrent(const QString& qtVersion, const QStringList& neededFiles)
{
    // Compared number by number, not as text: 6.10 counts as later than 6.4, and 6.4.0 passes.
    if (QVersionNumber::fromString(qtVersion) < QVersionNumber(6, 4))
        return false;
    for (const QString& file : neededFiles)
        if (!QFileInfo(file).isFile())
            return false;
    return true;
}

bool checkUpdateFolder(const QString& programName, const UpdateNotes& notes)
{
    if (m.UPDATELOCATION.isEmpty())
        return true;
    std::optional<QFileInfo> update;
    // A Failure while looking leaves the result empty, and the check goes on as if there were no
    // update.
    FILEERR([&] { update = updateToHandOver(programName); });
    if (update) {
        handOver(*update, programName, notes);
        return false;
    }
    // qVersion() gives the version of the Qt library loaded now, which can differ from the one the
    // program was built with.
    if (!runTimeSupportIsCurrent(QString::fromLatin1(qVersion()),
                                 {platform::britishAffixPath, platform::britishDictionaryPath})) {
        platform::tell(QStringLiteral("Run-Time Support Update Required"),
                       QStringLiteral("Run-Time Support Requires Update - Contact Your IT Support for assistance"));
        GOODBYE();
        return false;
    }
    return true;
}

QString runningProgramName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }
