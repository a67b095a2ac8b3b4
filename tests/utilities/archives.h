#pragma once
// What the back-up and restore tests look at: every row of every table file of a folder, the bytes
// of its files, and archives made by hand (entries the program would never write).

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <zip.h>

#include <gtest/gtest.h>

namespace utilitiestest {

// "FILE: value|value|..." for every row of every SQLite table in the folder's table files, in order.
inline QStringList tableRows(const QString& folder)
{
    QStringList rows;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({"*.DBF", "*.DBC"}, QDir::Files, QDir::Name)) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(dir.filePath(name)).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        QStringList tables;
        sqlite3_stmt* list = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &list, nullptr);
        while (sqlite3_step(list) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
        sqlite3_finalize(list);
        for (const QString& table : tables) {
            sqlite3_stmt* select = nullptr;
            sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\"").toUtf8().constData(), -1, &select, nullptr);
            while (sqlite3_step(select) == SQLITE_ROW) {
                QStringList values;
                for (int c = 0; c < sqlite3_column_count(select); ++c)
                    values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, c)));
                rows << name + u'/' + table + ": " + values.join(u'|');
            }
            sqlite3_finalize(select);
        }
        sqlite3_close(db);
    }
    return rows;
}

// Every file under the folder (lock files left out) with its bytes.
inline QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        if (path.endsWith(".LCK"))
            continue;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files[QDir(folder).relativeFilePath(path)] = file.readAll();
    }
    return files;
}

// Every file under the folder (lock files left out) with a digest of its bytes: what a test
// compares whole.
inline QStringList fingerprints(const QString& folder)
{
    QStringList prints;
    const QMap<QString, QByteArray> files = filesUnder(folder);
    for (auto it = files.constBegin(); it != files.constEnd(); ++it)
        prints << it.key() + u' ' + QCryptographicHash::hash(it.value(), QCryptographicHash::Sha1).toHex();
    return prints;
}

struct HandEntry {
    QString name;
    QByteArray content;
    bool link = false;  // a symbolic link pointing at `content`
};

// An archive holding exactly these entries.
inline void writeArchive(const QString& path, const QList<HandEntry>& entries)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_TRUE(archive);
    for (const HandEntry& entry : entries) {
        auto* copy = static_cast<char*>(malloc(std::max<qsizetype>(entry.content.size(), 1)));
        memcpy(copy, entry.content.constData(), entry.content.size());
        zip_source_t* source = zip_source_buffer(archive, copy, entry.content.size(), 1);
        const zip_int64_t index = zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << entry.name.toStdString();
        if (entry.link)
            zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (0120777u << 16));
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// The entries of an archive with their contents.
inline QList<HandEntry> readArchive(const QString& path)
{
    QList<HandEntry> entries;
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, i, 0, &stat);
        HandEntry entry{QString::fromUtf8(stat.name), {}};
        if (zip_file_t* file = zip_fopen_index(archive, i, 0)) {
            entry.content.resize(qsizetype(stat.size));
            zip_fread(file, entry.content.data(), stat.size);
            zip_fclose(file);
        }
        entries << entry;
    }
    zip_discard(archive);
    return entries;
}

// The bytes of a new SQLite file made by `sql`, or of `content` changed by it.
inline QByteArray sqliteBytes(const QString& sql, const QByteArray& content = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath("file.db");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// An entry whose header declares a size of its own choosing, whatever it holds.
struct DeclaredEntry {
    QString name;
    quint64 declared;
};

// An archive of such entries, each holding an empty deflate stream, with zip64 sizes, consistent
// enough for a strict reader to open.
inline void writeDeclaringArchive(const QString& path, const QList<DeclaredEntry>& entries)
{
    QByteArray out;
    const auto u16 = [&](QByteArray& to, quint16 v) { to.append(char(v & 0xff)).append(char(v >> 8)); };
    const auto u32 = [&](QByteArray& to, quint32 v) {
        for (int i = 0; i < 4; ++i)
            to.append(char((v >> (8 * i)) & 0xff));
    };
    const auto u64 = [&](QByteArray& to, quint64 v) {
        for (int i = 0; i < 8; ++i)
            to.append(char((v >> (8 * i)) & 0xff));
    };
    const QByteArray data("\x03\x00", 2);  // deflate: one empty final block
    QByteArray directory;
    for (const DeclaredEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        QByteArray extra;
        u16(extra, 0x0001);
        u16(extra, 16);
        u64(extra, entry.declared);
        u64(extra, quint64(data.size()));
        const quint32 offset = quint32(out.size());
        u32(out, 0x04034b50);
        u16(out, 45);
        u16(out, 0x0800);
        u16(out, 8);
        u16(out, 0);
        u16(out, 0x5821);
        u32(out, 0);
        u32(out, 0xffffffff);
        u32(out, 0xffffffff);
        u16(out, quint16(name.size()));
        u16(out, quint16(extra.size()));
        out += name + extra + data;
        u32(directory, 0x02014b50);
        u16(directory, (3 << 8) | 45);
        u16(directory, 45);
        u16(directory, 0x0800);
        u16(directory, 8);
        u16(directory, 0);
        u16(directory, 0x5821);
        u32(directory, 0);
        u32(directory, 0xffffffff);
        u32(directory, 0xffffffff);
        u16(directory, quint16(name.size()));
        u16(directory, quint16(extra.size()));
        u16(directory, 0);
        u16(directory, 0);
        u16(directory, 0);
        u32(directory, 0100644u << 16);
        u32(directory, offset);
        directory += name + extra;
    }
    const quint32 start = quint32(out.size());
    out += directory;
    u32(out, 0x06054b50);
    u16(out, 0);
    u16(out, 0);
    u16(out, quint16(entries.size()));
    u16(out, quint16(entries.size()));
    u32(out, quint32(directory.size()));
    u32(out, start);
    u16(out, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(out);
}

}  // namespace utilitiestest
