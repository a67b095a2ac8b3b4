/*
 * Decides whether a back-up archive may be restored, and holds the naming rules that the back-up
 * keeps as well. checkBackUpArchive() hands the archive's entry list to entriesFault(), which
 * tests each entry with entryFault() and then weighs the list as a whole; only a list without a
 * fault is unpacked into the work folder, where the files are then checked as a data set. The
 * functions that look for a fault return a message for the user, or nothing when there is none,
 * and the first fault found ends the check.
 */
#include "utilities/archiverules.h"

#include "datasets/upgrade.h"
#include "datasets/version.h"
#include "platform/zip.h"
#include "store/database.h"
#include "store/filecheck.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

namespace utilities {

namespace {

// The tables without which the data set does not open.
const QStringList requiredTables = {QStringLiteral("TVKPM"), QStringLiteral("TVKUSER"), QStringLiteral("TVKPJ")};

// Rounds up, so a single byte shows as 1 MB and 1048577 bytes as 2 MB.
QString megabytes(qint64 bytes) { return QStringLiteral("%1 MB").arg((bytes + (1 << 20) - 1) >> 20); }

// Why the entry may not be restored; nothing when it may.
std::optional<QString> entryFault(const platform::ZipEntry& entry)
{
    const QString& name = entry.name;
    if (entry.isLink)
        return QStringLiteral("\"%1\" is a link.").arg(name);
    // A folder's entry ends in "/", which would leave an empty last part and be refused, so
    // "Attachments/" is tested as "Attachments".
    if (const std::optional<QString> fault = entryNameFault(entry.isFolder ? name.chopped(1) : name))
        return fault;
    // Outside the folders only table files are let in: "TVKPM.DBF" passes, "notes.txt" does not.
    if (!name.contains(u'/'))
        return isTableFileName(name) ? std::nullopt
                                     : std::optional(QStringLiteral("\"%1\" is not a table file.").arg(name));
    // The first part must match a travelling folder letter for letter: "Attachments/a.pdf" passes,
    // "attachments/a.pdf" is refused.
    if (!dataSetFolders().contains(name.section(u'/', 0, 0)))
        return QStringLiteral("\"%1\" is not a file of the data set.").arg(name);
    return std::nullopt;
}

std::optional<QString> entriesFault(const QList<platform::ZipEntry>& entries, const RestoreLimits& limits, qint64 room)
{
    if (entries.size() > limits.entries)
        return QStringLiteral("It holds more than %1 files.").arg(limits.entries);
    qint64 total = 0;
    QStringList names;
    for (const platform::ZipEntry& entry : entries) {
        if (const std::optional<QString> fault = entryFault(entry))
            return fault;
        names << entry.name;
        // Compared before adding, so no declared size can make the sum overflow.
        if (entry.size < 0 || entry.size > limits.bytes - total)
            return QStringLiteral("It is larger than a data set can be.");
        // The test above keeps total within limits.bytes, so the subtraction in it does not go
        // below zero on the next entry.
        total += entry.size;
    }
    if (const std::optional<QString> clash = caseClash(names))
        return clash;
    if (!names.contains(store::Database::fileName()))
        return QStringLiteral("It holds no %1.").arg(store::Database::fileName());
    // Needing exactly the free room passes. These are the declared sizes, as nothing has been
    // unpacked yet.
    if (total > room)
        return QStringLiteral("There is not room for it on the disc: it needs %1, and %2 is free.")
            .arg(megabytes(total), megabytes(room));
    return std::nullopt;
}

}  // namespace

QString backUpArchiveName(const QString& project)
{
    QString name = project;
    while (name.endsWith(u' '))
        name.chop(1);
    // "AB/12 " becomes "AB_12(Tarvik).ZIP". The test for a code below 128 is needed because
    // isLetterOrNumber() also accepts letters such as "é", which become "_" here.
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

std::optional<QString> entryNameFault(const QString& name)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    for (QChar c : name)
        if (c.unicode() < 32 || c.unicode() == 127 || c == u'\\')
            return QStringLiteral("\"%1\" is not a plain name: it holds \\ or a control character.").arg(name);
    if (name.startsWith(u'/') || drive.match(name).hasMatch())
        return QStringLiteral("\"%1\" is an absolute name.").arg(name);
    // split() keeps empty parts, so "", "a//b" and "a/" all fail here, while "..a" is an ordinary
    // name.
    for (const QString& part : name.split(u'/'))
        if (part.isEmpty() || part == u"." || part == u"..")
            return QStringLiteral("\"%1\" leaves its folder.").arg(name);
    return std::nullopt;
}

std::optional<QString> caseClash(const QStringList& names)
{
    QHash<QString, QString> seen;
    for (const QString& name : names) {
        // The key is the lower-case name and the value its first spelling, so the message can
        // quote both, as for "Plan.pdf" followed by "plan.PDF".
        const QString key = name.toLower();
        if (const auto it = seen.constFind(key); it != seen.constEnd())
            return it.value() == name
                       ? QStringLiteral("\"%1\" is there twice.").arg(name)
                       : QStringLiteral("\"%1\" and \"%2\" differ only in letter case.").arg(it.value(), name);
        seen.insert(key, name);
    }
    return std::nullopt;
}

qint64 RestoreLimits::freeOn(const QString& folder) const
{
    if (freeBytes)
        return freeBytes(folder);
    const QStorageInfo disc(folder);
    // A disc that gives no answer counts as full, so the restore is refused rather than begun
    // without known room.
    return disc.isValid() && disc.isReady() ? disc.bytesAvailable() : 0;
}

ArchiveVerdict checkBackUpArchive(const QString& archivePath, const QString& workFolder, const QString& programVersion,
                                  ArchiveProgress& progress, const RestoreLimits& limits)
{
    using Kind = ArchiveVerdict::Kind;
    const auto refused = [](const QString& why) { return ArchiveVerdict{Kind::Refused, why, {}, {}}; };
    // The folder has to be there before freeOn() asks about its disc: QStorageInfo finds no disc
    // for a missing path, and that would count as no room.
    if (!QDir().mkpath(workFolder))
        return refused(QStringLiteral("The folder %1 cannot be made.").arg(workFolder));

    ArchiveVerdict verdict{Kind::Sound, {}, {}, {}};
    {
        platform::ZipReader reader(archivePath, true);
        if (!reader.isOpen())
            return refused(reader.error());
        const QList<platform::ZipEntry> entries = reader.entryList();
        if (const std::optional<QString> fault = entriesFault(entries, limits, limits.freeOn(workFolder)))
            return refused(*fault);
        QSet<QString> folders;
        for (qsizetype k = 0; k < entries.size(); ++k) {
            const platform::ZipEntry& entry = entries[k];
            progress.step(k, entries.size());
            progress.message("Unzipping :" + entry.name + "...");
            if (!reader.extract(entry.name, workFolder))
                return refused(reader.error());
            // The size on the disc must equal the declared one, since the limits and the free room
            // were checked against the declared sizes.
            if (!entry.isFolder && QFileInfo(QDir(workFolder).filePath(entry.name)).size() != entry.size)
                return refused(QStringLiteral("\"%1\" is not whole.").arg(entry.name));
            if (entry.name.contains(u'/'))
                folders.insert(entry.name.section(u'/', 0, 0));
            else
                verdict.tableFiles << entry.name;
        }
        progress.step(entries.size(), entries.size());
        verdict.folders = QStringList(folders.begin(), folders.end());
        verdict.folders.sort();
    }
    if (const std::optional<QString> fault = store::dataSetFault(workFolder, verdict.tableFiles))
        return refused(*fault);
    // The names are compared with their letter case, so "tvkpm.dbf" does not count as "TVKPM.DBF".
    for (const QString& table : requiredTables)
        if (!verdict.tableFiles.contains(table + QStringLiteral(".DBF")))
            return refused(QStringLiteral("The table %1 is missing.").arg(table));
    QString unreadable;
    const std::optional<QString> version = datasets::storedVersion(workFolder, &unreadable);
    if (!unreadable.isEmpty())
        return refused(unreadable);
    // An equal version passes. A data set that stores no version is compared as an empty string.
    if (datasets::versionValue(version.value_or(QString())) > datasets::versionValue(programVersion))
        return {Kind::Newer, version.value_or(QString()), {}, {}};
    return verdict;
}

ArchiveVerdict checkBackUpArchive(const QString& archivePath, const QString& workFolder, const QString& programVersion)
{
    // The base class ignores every report, so this form of the check runs silently, with the
    // default limits.
    ArchiveProgress quiet;
    return checkBackUpArchive(archivePath, workFolder, programVersion, quiet);
}

}  // namespace utilities
