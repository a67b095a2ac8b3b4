/*
 * Packs files with ZipWriter, unpacks them with ZipReader and compares what comes back, then tries
 * entry names that lead out of the target folder and paths that cannot be used. filesUnder() turns
 * a folder into a map, so two folder trees compare with one ==. Where our own classes cannot serve
 * as the check, rawEntries() reads the headers from the bytes and makeRawArchive() builds archives
 * with libzip directly. Each archive is closed before it is read, and the working files lie in
 * temporary folders.
 */
#include "platform/zip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zip.h>

#include <map>

using platform::ZipReader;
using platform::ZipWriter;

namespace {

// Creates the missing parent folders first, so a test can name a file in a folder that does not
// exist yet.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Gives an empty array for an empty file and also for one that cannot be opened; the two look
// alike to the caller.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under a folder, by its path relative to the folder.
std::map<QString, QByteArray> filesUnder(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDir dir(folder);
    // Hidden files are not listed, and a folder without files leaves no trace in the map.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (info.isDir()) {
            // The inner call gives names relative to the subfolder: "nested.txt" comes back and is
            // stored as "sub/nested.txt".
            for (const auto& [name, content] : filesUnder(info.filePath()))
                files[info.fileName() + QLatin1Char('/') + name] = content;
        } else {
            files[info.fileName()] = readFile(info.filePath());
        }
    }
    return files;
}

// The general-purpose flags and compression method of each entry, read from its local header.
struct RawEntry {
    quint16 flags;
    quint16 method;
};

std::map<QByteArray, RawEntry> rawEntries(const QByteArray& archive)
{
    // Little-endian: the bytes 34 12 (hex) give 0x1234. The casts to quint8 keep a byte above 0x7F
    // from being extended as a negative number. The position is not checked here; the loop below
    // makes sure that a whole header is there.
    auto word = [&](qsizetype at) {
        return static_cast<quint16>(static_cast<quint8>(archive[at]) | static_cast<quint8>(archive[at + 1]) << 8);
    };
    auto dword = [&](qsizetype at) {
        return static_cast<quint32>(word(at)) | static_cast<quint32>(word(at + 2)) << 16;
    };
    std::map<QByteArray, RawEntry> entries;
    qsizetype at = 0;
    // A local header has 30 fixed bytes before the name. The walk ends at the central directory,
    // which has another signature.
    while (at + 30 <= archive.size() && archive.mid(at, 4) == QByteArray("PK\x03\x04", 4)) {
        const quint16 nameLength = word(at + 26);
        const quint16 extraLength = word(at + 28);
        entries[archive.mid(at + 30, nameLength)] = {word(at + 6), word(at + 8)};
        // Steps over header, name, extra field and compressed data: with a 10-byte name, no extra
        // field and 120 bytes of data the next header is 160 bytes on. It relies on the compressed
        // size being in the local header and not after the data.
        at += 30 + nameLength + extraLength + dword(at + 18);
    }
    return entries;
}

// An archive made with libzip itself, so that it can hold names our writer would never write.
void makeRawArchive(const QString& path, const QList<QByteArray>& names)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    // libzip reads the buffer only in zip_close(), so it has to outlive the loop. The last
    // argument 0 below keeps libzip from freeing it, and the - 1 leaves out the terminating null.
    static const char content[] = "payload";
    for (const QByteArray& name : names) {
        zip_source_t* source = zip_source_buffer(archive, content, sizeof content - 1, 0);
        ASSERT_GE(zip_file_add(archive, name.constData(), source, 0), 0) << name.constData();
    }
    // Only now is the archive written to disk.
    ASSERT_EQ(zip_close(archive), 0);
}

}  // namespace

TEST(Zip, FolderComesBackByteForByte)
{
    QTemporaryDir temp;
    const QString source = temp.filePath(QStringLiteral("source"));
    QByteArray binary;
    // 7919 is odd, so the bytes run through all 256 values before they repeat, null included. The
    // largest product, about 792 million, still fits an int.
    for (int i = 0; i < 100000; ++i)
        binary.append(static_cast<char>((i * 7919) % 256));
    const QString utf8Name = QStringLiteral("Übersicht £ – ø.txt");
    writeFile(source + QStringLiteral("/Tarvik.DBC"), QByteArray("container ").repeated(500));
    writeFile(source + QStringLiteral("/") + utf8Name, "Straße");
    writeFile(source + QStringLiteral("/data.bin"), binary);
    writeFile(source + QStringLiteral("/empty.txt"), {});
    writeFile(temp.filePath(QStringLiteral("outside.txt")), "nested");

    const QString archivePath = temp.filePath(QStringLiteral("backup.zip"));
    {
        ZipWriter writer(archivePath);
        ASSERT_TRUE(writer.addFolder(source)) << writer.error().toStdString();
        // The backslash has to be turned into a slash: the entry is expected as "sub/nested.txt".
        ASSERT_TRUE(writer.addFile(temp.filePath(QStringLiteral("outside.txt")), QStringLiteral("sub\\nested.txt")));
        ASSERT_TRUE(writer.close()) << writer.error().toStdString();
    }

    std::map<QString, QByteArray> expected = filesUnder(source);
    expected[QStringLiteral("sub/nested.txt")] = "nested";

    ZipReader reader(archivePath);
    ASSERT_TRUE(reader.isOpen()) << reader.error().toStdString();
    QStringList names = reader.entries();
    // The map is ordered by name, so the list is sorted likewise and the order of entries in the
    // archive does not matter.
    names.sort();
    QStringList expectedNames;
    for (const auto& entry : expected)
        expectedNames << entry.first;
    EXPECT_EQ(names, expectedNames);

    const QString target = temp.filePath(QStringLiteral("restored"));
    ASSERT_TRUE(reader.extractAll(target)) << reader.error().toStdString();
    EXPECT_EQ(filesUnder(target), expected);

    const QString single = temp.filePath(QStringLiteral("single"));
    ASSERT_TRUE(reader.extract(utf8Name, single)) << reader.error().toStdString();
    EXPECT_EQ(filesUnder(single), (std::map<QString, QByteArray>{{utf8Name, "Straße"}}));

    const std::map<QByteArray, RawEntry> raw = rawEntries(readFile(archivePath));
    ASSERT_TRUE(raw.count(utf8Name.toUtf8()));
    // Bit 11 says that the name is UTF-8; without it other programs may read the name in an old
    // code page.
    EXPECT_TRUE(raw.at(utf8Name.toUtf8()).flags & (1u << 11)) << "UTF-8 name flag";
    ASSERT_TRUE(raw.count("Tarvik.DBC"));
    // The repeated text shrinks well, so it must be stored deflated.
    EXPECT_EQ(raw.at("Tarvik.DBC").method, ZIP_CM_DEFLATE);
}

TEST(Zip, EntryThatWouldLeaveTheTargetRefusesTheArchive)
{
    struct Case {
        const char* name;
        QByteArray badEntry;
    };
    // "sub/../../evil" goes down one folder and up two, ending beside the target. "c:evil" has no
    // slash, but on Windows it means the current folder of drive C. Backslashes count as
    // separators too.
    const std::vector<Case> cases = {
        {"parent", "../evil"},           {"parent inside", "sub/../../evil"}, {"absolute", "/abs"},
        {"drive letter", "C:/evil"},     {"drive relative", "c:evil"},        {"backslash parent", "sub\\..\\..\\evil"},
        {"backslash absolute", "\\abs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temp;
        const QString archivePath = temp.filePath(QStringLiteral("bad.zip"));
        // The good entry comes first, so an extraction that checked names one at a time would
        // already have written it.
        makeRawArchive(archivePath, {"good.txt", c.badEntry});
        // The target lies deep enough that "../evil" would land in a/b, still within the temporary
        // folder, where the listing at the end finds it.
        const QString target = temp.filePath(QStringLiteral("a/b/target"));

        ZipReader reader(archivePath);
        ASSERT_TRUE(reader.isOpen());
        EXPECT_FALSE(reader.extractAll(target));
        EXPECT_FALSE(reader.error().isEmpty());
        EXPECT_FALSE(reader.extract(QStringLiteral("good.txt"), target)) << "refused whole, not entry by entry";

        EXPECT_FALSE(QFileInfo::exists(target)) << "nothing is written";
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/abs")));
        EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"bad.zip"});
    }
}

TEST(Zip, NamesThatStayInside)
{
    // Dots are harmless unless they make up a whole part of the path: "..name" and "a..b" are
    // ordinary names, and "./a" stays where it is.
    for (const char* name : {"a.txt", "sub/dir/a.txt", "sub/", "..name", "a..b/c", "./a"})
        EXPECT_TRUE(platform::isSafeEntryName(QString::fromUtf8(name))) << name;
}

TEST(Zip, UsersBadPathsGiveErrors)
{
    QTemporaryDir temp;
    const QString notZip = temp.filePath(QStringLiteral("notes.zip"));
    writeFile(notZip, "this is not an archive");
    ZipReader reader(notZip);
    EXPECT_FALSE(reader.isOpen());
    EXPECT_FALSE(reader.error().isEmpty());
    // A reader that failed to open can still be called; it returns false without creating the
    // target folder.
    EXPECT_FALSE(reader.extractAll(temp.filePath(QStringLiteral("out"))));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("out"))));

    ZipReader missing(temp.filePath(QStringLiteral("absent.zip")));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.error().isEmpty());

    writeFile(temp.filePath(QStringLiteral("a.txt")), "a");
    ZipWriter intoNowhere(temp.filePath(QStringLiteral("no/such/folder/x.zip")));
    // Adding succeeds although the folder does not exist, because the archive reaches the disk
    // only in close(). A missing source file, below, is refused as it is added.
    EXPECT_TRUE(intoNowhere.addFile(temp.filePath(QStringLiteral("a.txt")), QStringLiteral("a.txt")));
    EXPECT_FALSE(intoNowhere.close());
    EXPECT_FALSE(intoNowhere.error().isEmpty());

    ZipWriter writer(temp.filePath(QStringLiteral("y.zip")));
    EXPECT_FALSE(writer.addFile(temp.filePath(QStringLiteral("absent.txt")), QStringLiteral("absent.txt")));
    EXPECT_FALSE(writer.error().isEmpty());
    EXPECT_FALSE(writer.addFolder(temp.filePath(QStringLiteral("no folder"))));
}
