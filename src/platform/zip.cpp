/*
 * Writes and reads zip archives through libzip, with the handle archive_ as the state both classes
 * share between calls; a null handle means the archive did not open or has been closed. ZipWriter
 * queues files and folder entries, and the archive is written when close() runs, so the source
 * files must stay in place until then. ZipReader lists, compares, reads and extracts entries. Both
 * extraction calls pass through checkNames() and isSafeEntryName() before extractEntry() touches
 * the disk. Failures come back as false or an empty result, with the text for adding, closing and
 * extracting kept in error_.
 */
#include "platform/zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <zip.h>

namespace platform {

namespace {

// Turns a zip_open() code into text. When opening fails there is no archive handle to ask, so a
// temporary zip_error_t is built from the code alone.
QString libzipError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied into a QString before zip_error_fini()
    // releases it.
    QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString normalised(const QString& entryName)
{
    QString name = entryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name;
}

}  // namespace

// Judges the name by its text alone, without looking at the disk. Backslashes are turned into
// slashes first, so "..\x" is split into ".." and "x" and refused just as "../x" is. An empty name
// is refused too.
bool isSafeEntryName(const QString& name)
{
    // Matches "C:x" as well as "C:/x", because a drive letter without a slash also leads away from
    // the target folder.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    const QString path = normalised(name);
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || drive.match(path).hasMatch())
        return false;
    // Whole parts are compared, so "a..b/c" passes while "a/../c" does not.
    return !path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

ZipWriter::ZipWriter(const QString& archivePath) : archivePath_(archivePath)
{
    int code = 0;
    // ZIP_TRUNCATE makes libzip ignore what an existing file holds. A failure leaves archive_ null
    // with error_ set, and later addFile() calls keep that first text.
    archive_ = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive_)
        error_ = QStringLiteral("The archive %1 cannot be made: %2").arg(archivePath, libzipError(code));
}

ZipWriter::~ZipWriter()
{
    if (archive_)
        zip_discard(archive_);
}

// Queues one file under entryName, with "\" turned into "/". An entry already queued under the
// same name is replaced, because of ZIP_FL_OVERWRITE. Any failure leaves its text in error_, which
// also makes the later close() return false.
bool ZipWriter::addFile(const QString& sourcePath, const QString& entryName)
{
    if (!archive_) {
        if (error_.isEmpty())
            error_ = QStringLiteral("The archive %1 is already closed.").arg(archivePath_);
        return false;
    }
    // libzip reads the file only when the archive is closed; a missing file is better told now.
    const QFileInfo source(sourcePath);
    if (!source.isFile() || !source.isReadable()) {
        error_ = QStringLiteral("The file %1 cannot be read.").arg(sourcePath);
        return false;
    }
    zip_error_t sourceError;
    zip_error_init(&sourceError);
    // Start 0 and length -1 take the file from its beginning to its end.
    zip_source_t* data = zip_source_file_create(QFile::encodeName(sourcePath).constData(), 0, -1, &sourceError);
    if (!data) {
        error_ = QStringLiteral("The file %1 cannot be read: %2")
                     .arg(sourcePath, QString::fromUtf8(zip_error_strerror(&sourceError)));
        zip_error_fini(&sourceError);
        return false;
    }
    zip_error_fini(&sourceError);
    const zip_int64_t index =
        zip_file_add(archive_, normalised(entryName).toUtf8().constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // The archive takes over the source only when zip_file_add() succeeds; after a failure it
        // is still ours to free. Freeing it after a success would release it twice.
        zip_source_free(data);
        error_ = QStringLiteral("%1 cannot be added to the archive: %2")
                     .arg(entryName, QString::fromUtf8(zip_strerror(archive_)));
        return false;
    }
    if (zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0) {
        error_ =
            QStringLiteral("%1 cannot be compressed: %2").arg(entryName, QString::fromUtf8(zip_strerror(archive_)));
        return false;
    }
    return true;
}

// Zip marks a folder by a trailing slash, so "Attachments" is stored as "Attachments/" and a name
// that already ends in one is kept. There is no overwrite flag here: adding the same folder twice
// fails.
bool ZipWriter::addFolderEntry(const QString& entryName)
{
    if (!archive_) {
        error_ = QStringLiteral("The archive %1 is already closed.").arg(archivePath_);
        return false;
    }
    QString name = normalised(entryName);
    if (!name.endsWith(QLatin1Char('/')))
        name += QLatin1Char('/');
    if (zip_dir_add(archive_, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0) {
        error_ = QStringLiteral("%1 cannot be added to the archive: %2")
                     .arg(entryName, QString::fromUtf8(zip_strerror(archive_)));
        return false;
    }
    return true;
}

// Passes the files to addFile() in name order, hidden ones included, and stops at the first
// failure. Files queued before that stay queued. A folder without files adds nothing and still
// gives true.
bool ZipWriter::addFolder(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        error_ = QStringLiteral("The folder %1 does not exist.").arg(folder);
        return false;
    }
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!addFile(file.filePath(), file.fileName()))
            return false;
    }
    return true;
}

// Returns true only when the archive was written and no earlier call left an error, so a caller
// may check just this result after a run of adds. Calling it again writes nothing and reports
// whether error_ is empty.
bool ZipWriter::close()
{
    if (!archive_)
        return error_.isEmpty();
    const bool written = zip_close(archive_) == 0;
    if (!written) {
        // A failed zip_close() leaves the handle open, so its error text is read first and the
        // handle discarded afterwards.
        error_ = QStringLiteral("The archive %1 cannot be written: %2")
                     .arg(archivePath_, QString::fromUtf8(zip_strerror(archive_)));
        zip_discard(archive_);
    }
    // Either way the handle is gone by now; null keeps the destructor from discarding it again.
    archive_ = nullptr;
    return written && error_.isEmpty();
}

ZipReader::ZipReader(const QString& archivePath, bool strict) : archivePath_(archivePath)
{
    int code = 0;
    archive_ = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | (strict ? ZIP_CHECKCONS : 0), &code);
    if (!archive_)
        error_ = QStringLiteral("The archive %1 cannot be opened: %2").arg(archivePath, libzipError(code));
}

ZipReader::~ZipReader()
{
    if (archive_)
        zip_discard(archive_);
}

// Gives the names as stored, backslashes included, in archive order. An entry whose name libzip
// cannot give is left out, so a position in this list need not be the entry's index.
QStringList ZipReader::entries() const
{
    QStringList names;
    if (!archive_)
        return names;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // Without the UTF-8 flag libzip takes the name as code page 437, as the zip format says.
        if (const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0))
            names << QString::fromUtf8(name);
    }
    return names;
}

QList<ZipEntry> ZipReader::entryList() const
{
    QList<ZipEntry> list;
    if (!archive_)
        return list;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // libzip flags which fields of the stat it filled in: an entry without a name is skipped,
        // and one without a size is listed with size 0.
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            continue;
        ZipEntry entry;
        entry.name = QString::fromUtf8(stat.name);
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(stat.size) : 0;
        entry.isFolder = entry.name.endsWith(QLatin1Char('/'));
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive_, static_cast<zip_uint64_t>(i), 0, &system, &attributes) == 0
            && system == ZIP_OPSYS_UNIX)
            entry.isLink = ((attributes >> 16) & 0170000) == 0120000;
        list << entry;
    }
    return list;
}

// Compares chunk by chunk, so neither side is held in memory whole. False also covers an archive
// that is not open, a missing entry and an unreadable file; error_ is not changed.
bool ZipReader::sameAs(const QString& entryName, const QString& filePath)
{
    if (!archive_)
        return false;
    const zip_int64_t index = zip_name_locate(archive_, entryName.toUtf8().constData(), 0);
    QFile file(filePath);
    if (index < 0 || !file.open(QIODevice::ReadOnly))
        return false;
    zip_file_t* entry = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!entry)
        return false;
    bool same = true;
    char buffer[65536];
    zip_int64_t got = 0;
    // The file is asked for as many bytes as the entry just gave, so a shorter file yields a
    // shorter block and differs.
    while (same && (got = zip_fread(entry, buffer, sizeof buffer)) > 0)
        same = file.read(got) == QByteArray::fromRawData(buffer, static_cast<qsizetype>(got));
    zip_fclose(entry);
    // got is 0 only at a proper end of the entry, and -1 on a read or CRC error. atEnd() catches a
    // file that goes on after the entry has ended.
    return same && got == 0 && file.atEnd();
}

// A negative mostBytes means no limit. The entry name must match the stored one, since slashes are
// not converted here.
std::optional<QByteArray> ZipReader::read(const QString& entryName, qint64 mostBytes)
{
    // Reset on every call, so that tooLarge() speaks of the latest read.
    tooLarge_ = false;
    if (!archive_)
        return std::nullopt;
    const zip_int64_t index = zip_name_locate(archive_, entryName.toUtf8().constData(), 0);
    if (index < 0)
        return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (mostBytes >= 0 && zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) == 0
        && (stat.valid & ZIP_STAT_SIZE) && stat.size > static_cast<zip_uint64_t>(mostBytes)) {
        tooLarge_ = true;
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return std::nullopt;
    QByteArray content;
    char buffer[65536];
    zip_int64_t got = 0;
    // The stored size may understate what the data expands to: the bound holds while reading too.
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
        // Tested before appending, so content does not grow past the limit. With mostBytes 100000,
        // a first chunk of 65536 is kept and a second of the same size would make 131072, which
        // stops the loop.
        if (mostBytes >= 0 && content.size() + got > mostBytes) {
            tooLarge_ = true;
            break;
        }
        content.append(buffer, static_cast<qsizetype>(got));
    }
    zip_fclose(file);
    if (got < 0 || tooLarge_)
        return std::nullopt;
    return content;
}

// Stops at the first refused name. When the archive is not open it returns false and leaves the
// constructor's error text in place.
bool ZipReader::checkNames()
{
    if (!archive_)
        return false;
    for (const QString& name : entries()) {
        if (!isSafeEntryName(name)) {
            error_ = QStringLiteral("The archive %1 is refused: its entry \"%2\" would be written outside "
                                    "the folder it is extracted into.")
                         .arg(archivePath_, name);
            return false;
        }
    }
    return true;
}

// Writes one entry below targetFolder. Callers must have run checkNames() first, as neither the
// handle nor the name is checked again here. A symbolic link gets no special handling: its stored
// content is written as an ordinary file.
bool ZipReader::extractEntry(qint64 index, const QString& targetFolder)
{
    const char* rawName = zip_get_name(archive_, static_cast<zip_uint64_t>(index), 0);
    const QString name = normalised(QString::fromUtf8(rawName ? rawName : ""));
    const QString destination = QDir(targetFolder).filePath(name);
    if (name.endsWith(QLatin1Char('/'))) {
        if (!QDir().mkpath(destination)) {
            error_ = QStringLiteral("The folder %1 cannot be made.").arg(destination);
            return false;
        }
        return true;
    }
    // An archive may hold "a/b.txt" without an entry for "a/", so the parent folders are made
    // here.
    if (!QDir().mkpath(QFileInfo(destination).absolutePath())) {
        error_ = QStringLiteral("The folder for %1 cannot be made.").arg(destination);
        return false;
    }
    zip_file_t* source = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!source) {
        error_ = QStringLiteral("%1 cannot be read from the archive: %2")
                     .arg(name, QString::fromUtf8(zip_strerror(archive_)));
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    const qint64 declared =
        zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
            ? static_cast<qint64>(stat.size)
            : 0;
    qint64 written = 0;
    QFile target(destination);
    bool ok = target.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!ok)
        error_ = QStringLiteral("The file %1 cannot be written: %2").arg(destination, target.errorString());
    char buffer[65536];
    zip_int64_t got = 0;
    while (ok && (got = zip_fread(source, buffer, sizeof buffer)) > 0) {
        written += got;
        // Counted before the write, so the surplus chunk does not reach the disk: with 10 bytes
        // declared, a first chunk of 11 fails at once.
        if (written > declared) {
            error_ = QStringLiteral("%1 holds more than the archive declares.").arg(name);
            ok = false;
        } else if (target.write(buffer, got) != got) {
            error_ = QStringLiteral("The file %1 cannot be written: %2").arg(destination, target.errorString());
            ok = false;
        }
    }
    if (ok && got < 0) {
        error_ = QStringLiteral("%1 cannot be read from the archive: %2")
                     .arg(name, QString::fromUtf8(zip_file_strerror(source)));
        ok = false;
    }
    zip_fclose(source);
    target.close();
    // A partly written file is taken away, so that it cannot pass for a complete one.
    if (!ok)
        target.remove();
    return ok;
}

// Stops at the first entry that fails; files extracted before it stay in the target folder.
bool ZipReader::extractAll(const QString& targetFolder)
{
    if (!checkNames())
        return false;
    if (!QDir().mkpath(targetFolder)) {
        error_ = QStringLiteral("The folder %1 cannot be made.").arg(targetFolder);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (!extractEntry(i, targetFolder))
            return false;
    }
    return true;
}

// Checks all names of the archive, not just the one asked for, so one bad name elsewhere refuses
// this entry too.
bool ZipReader::extract(const QString& entryName, const QString& targetFolder)
{
    if (!checkNames())
        return false;
    const zip_int64_t index = zip_name_locate(archive_, entryName.toUtf8().constData(), 0);
    if (index < 0) {
        error_ = QStringLiteral("The archive %1 holds no %2.").arg(archivePath_, entryName);
        return false;
    }
    if (!QDir().mkpath(targetFolder)) {
        error_ = QStringLiteral("The folder %1 cannot be made.").arg(targetFolder);
        return false;
    }
    return extractEntry(index, targetFolder);
}

}  // namespace platform
