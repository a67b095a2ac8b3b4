/*
 * Finds, copies, names and opens files for paths written with either kind of slash and with or
 * without a drive. Paths pass through localPath() before they reach Qt or the file system, while
 * the functions that cut paths work on the text alone and accept both separators. COPY_FILE throws
 * a Failure when a step fails, so callers need a guard such as COPYERR, whereas the lookups answer
 * false or an empty string. pickFolder() changes the current folder of the whole process for the
 * dialog and then calls makeDataFolderCurrent().
 */
#include "common/files.h"

#include "common/globals.h"
#include "platform/services.h"
#include "store/failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>

#include <filesystem>
#include <system_error>

namespace {

// Error number of a file or folder that could not be made.
constexpr int CannotCreateFile = 102;

bool isSeparator(QChar c) { return c == u'\\' || c == u'/'; }

// The position of the drive's colon, or -1. A colon after a separator belongs to a name (only
// possible on Linux), not to a drive.
qsizetype driveColon(const QString& path)
{
    // "C:\DATA" gives 1; "/srv/a:b" gives -1, because the slash is met before the colon.
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] == u':')
            return i;
        if (isSeparator(path[i]))
            return -1;
    }
    return -1;
}

// The path up to and including the last separator or drive colon at or before `from`.
QString upToBoundary(const QString& path, qsizetype from)
{
    const qsizetype colon = driveColon(path);
    // A negative `from`, as an empty path gives, skips the loop and answers an empty string, as
    // does a path without any boundary.
    for (qsizetype i = from; i >= 0; --i)
        if (isSeparator(path[i]) || i == colon)
            return path.left(i + 1);
    return {};
}

bool hasWildcard(const QString& name) { return name.contains(u'*') || name.contains(u'?'); }

// Only * and ? are wildcards; every other character, brackets included, stands for itself.
QRegularExpression wildcardExpression(const QString& pattern)
{
    QString expression;
    for (QChar c : pattern) {
        if (c == u'*')
            expression += QStringLiteral(".*");
        else if (c == u'?')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    // Anchored, so the whole name must match: "A?.TXT" takes "A1.TXT" but not "A12.TXT" or
    // "XA1.TXT". Upper and lower case differ.
    return QRegularExpression(QRegularExpression::anchoredPattern(expression));
}

// Uses the bytes that QFile itself would use for the name, so both libraries reach the same file.
std::filesystem::path fileSystemPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(localPath(path)).toStdString());
}

// A program file, as opposed to a document that happens to carry the executable bit (as every file
// on some network shares does).
bool isProgram(const QFileInfo& file)
{
    // Folders usually carry the executable bit too, so being a file is tested first.
    if (!file.isFile() || !file.isExecutable())
        return false;
    QFile program(file.absoluteFilePath());
    if (!program.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = program.read(4);
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the \x escape. A file starting with "#!" is a script and counts as a program.
    return start
               == "\x7f"
                  "ELF"
           || start.startsWith("#!");
}

QString currentDrive()
{
    const QString current = QDir::currentPath();
    const qsizetype colon = driveColon(current);
    // "D:/work" gives "D:"; a current path without a drive gives the root folder.
    return colon >= 0 ? current.left(colon + 1) : QDir::rootPath();
}

}  // namespace

QString localPath(const QString& path)
{
    QString local = path;
    return local.replace(u'\\', u'/');
}

bool MYFILE(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    const QString path = localPath(name);
    const qsizetype cut = path.lastIndexOf(u'/');
    // Wildcards count only in the last part of the path. Without a separator cut is -1, so the
    // whole name is the pattern and the current folder is searched.
    const QString pattern = path.mid(cut + 1);
    if (!hasWildcard(pattern))
        return fileExists(path);

    const QRegularExpression match = wildcardExpression(pattern);
    // Without QDir::Hidden and QDir::System, hidden files, devices and pipes are not listed.
    const QDir folder(cut >= 0 ? path.left(cut + 1) : QStringLiteral("."));
    for (const QString& entry : folder.entryList(QDir::Files))
        if (match.match(entry).hasMatch())
            return true;
    return false;
}

bool fileExists(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo file(localPath(path));
    // Folders and hidden files both count as absent.
    return file.isFile() && !file.isHidden();
}

QString fileInFolder(const QString& folder, const QString& name)
{
    const QDir dir(localPath(folder));
    // The exact name is tried first, so it wins over one that differs only in case. After that
    // "logo.bmp" also finds "LOGO.BMP", and the answer carries the name as it is on the disk.
    if (QFileInfo(dir.filePath(name)).isFile())
        return QDir::toNativeSeparators(dir.filePath(name));
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir::toNativeSeparators(dir.filePath(entry));
    return {};
}

bool COPY_FILE(const QString& source, const QString& destination)
{
    const QString folder = MYPATHABOVE(destination);
    // A destination without a folder part goes to the current folder, and nothing is created.
    // mkpath() also makes any missing parents.
    if (!folder.isEmpty() && !QFileInfo(localPath(folder)).isDir() && !QDir().mkpath(localPath(folder)))
        throw tarvik::Failure(CannotCreateFile, "Cannot create folder.", folder);

    QFile in(localPath(source));
    if (!in.open(QIODevice::ReadOnly))
        throw tarvik::Failure(tarvik::errors::FileNotFound, "File does not exist.", source);
    // Written beside the destination and renamed over it only when complete, so a failed copy
    // leaves an existing destination as it was.
    QSaveFile out(localPath(destination));
    if (!out.open(QIODevice::WriteOnly))
        throw tarvik::Failure(CannotCreateFile, "Cannot create file.", destination + " (" + out.errorString() + ")");
    while (!in.atEnd()) {
        // Read in pieces of 1,048,576 bytes, so a large file is never held in memory whole. An
        // exception in this loop destroys `out` uncommitted, which discards the temporary file.
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            throw tarvik::Failure(CannotCreateFile, "Error reading file.", source);
        if (out.write(chunk) != chunk.size())
            throw tarvik::Failure(CannotCreateFile, "Cannot create file.",
                                  destination + " (" + out.errorString() + ")");
    }
    if (!out.commit())
        throw tarvik::Failure(CannotCreateFile, "Cannot create file.", destination + " (" + out.errorString() + ")");

    // The copy takes the source's modification time, which can be set only after commit() has put
    // the file in place. Passing `error` keeps these calls from throwing their own exception type,
    // and a failed read of the time skips the setting.
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(fileSystemPath(source), error);
    if (!error)
        std::filesystem::last_write_time(fileSystemPath(destination), modified, error);
    if (error || !QFile::setPermissions(localPath(destination), in.permissions()))
        throw tarvik::Failure(CannotCreateFile, "Cannot create file.", destination);
    // A destination with a hidden name is copied but still answers false, since fileExists() does
    // not count hidden files.
    return fileExists(destination);
}

// Starting at the second last character steps over a closing separator: "C:\DATA\" gives "C:\",
// and "C:\DATA\A.TXT" gives "C:\DATA\".
QString MYPATHABOVE(const QString& path) { return upToBoundary(path, path.size() - 2); }

// Starts at the last character, so "C:\DATA\" comes back whole and "A.TXT" gives an empty string.
QString MYFULLPATH(const QString& fileName) { return upToBoundary(fileName, fileName.size() - 1); }

QString MYVOLNAME(const QString& path)
{
    const qsizetype colon = driveColon(path);
    return colon >= 0 ? path.left(colon + 1) : currentDrive();
}

QString MYGETDIR(const QString& start, const QString& prompt, const QString& caption)
{
    Q_UNUSED(prompt);  // the folder dialog has a caption only
    const QString chosen = platform::services().files->chooseFolder(caption, localPath(start));
    // A cancelled dialog gives `start` back exactly as it came.
    if (chosen.isEmpty())
        return start;
    QString folder = QDir::toNativeSeparators(chosen);
    if (!QFileInfo(localPath(folder)).isDir())
        return MYPATHABOVE(folder);
    // The folder is returned with a closing separator, so a file name can be added directly.
    if (!isSeparator(folder.back()))
        folder += QDir::separator();
    return folder;
}

QString DOS_FILE(const QString& text, QChar replacement)
{
    static const QString unsafe = QStringLiteral(" .,\\/|><");
    QString safe = text;
    bool onlyReplacement = true;
    for (QChar& c : safe) {
        if (unsafe.contains(c))
            c = replacement;
        // Tested after the replacement, so characters just replaced count as well. With '_', "INV
        // 12/3" gives "INV_12_3", while "../" would be only underscores and gives three blanks,
        // which fileExists() takes as no name. The length stays the same.
        onlyReplacement = onlyReplacement && c == replacement;
    }
    return onlyReplacement ? QString(safe.size(), u' ') : safe;
}

bool BROWSER(const QString& target, const QString& arguments, bool testFile)
{
    if (testFile && !fileExists(target)) {
        platform::tell("Problem", "Unable to locate the File/Page:" + target, platform::Icon::Exclamation);
        return false;
    }
    const QFileInfo file(localPath(target));
    // Only a program receives the arguments, split at blanks with quoted parts kept together; a
    // document is opened without them. A target that is not on the disk, such as a web address, is
    // passed on as written, which needs testFile to be false.
    if (isProgram(file))
        platform::services().shell->start(file.absoluteFilePath(), QProcess::splitCommand(arguments));
    else
        platform::services().shell->open(file.exists() ? file.absoluteFilePath() : target);
    return false;
}

QString pickFolder(const QString& value, const QString& start, const QString& prompt, const QString& caption)
{
    // The drive is checked first, so the folder is not entered on one that is absent or not ready.
    const QStorageInfo drive(localPath(MYVOLNAME(value)));
    // A folder that does not exist is simply not entered.
    if (!value.isEmpty() && drive.isValid() && drive.isReady())
        QDir::setCurrent(localPath(value));
    const QString chosen = MYGETDIR(start, prompt, caption);
    // Must follow the dialog, because relative paths elsewhere are resolved against the current
    // folder.
    makeDataFolderCurrent();
    // MYGETDIR answers `start` on cancel, so a cancelled dialog keeps `value` only when `start` is
    // empty.
    return chosen.isEmpty() ? value : chosen.trimmed();
}

void makeDataFolderCurrent()
{
    // An empty location or "MULTIPLE" names no single folder, and the current one then stays as it
    // is.
    if (!m.DATALOCATION.isEmpty() && m.DATALOCATION != "MULTIPLE")
        QDir::setCurrent(localPath(m.DATALOCATION));
}
