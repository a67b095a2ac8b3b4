#pragma once
// What the back-up and restore tests look at: every row of every table file of a folder, the bytes
// of its files, and archives made by hand (entries the program would never write).

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStringList>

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

}  // namespace utilitiestest
