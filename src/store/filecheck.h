#pragma once
// Table files that come from outside (an archive being restored), checked without trusting them,
// and what a writer that died mid-save leaves beside a table file.

#include <QString>
#include <QStringList>

#include <optional>

namespace store {

// Why the file is not a sound SQLite file (it does not open, or fails SQLite's integrity check);
// nothing when it is.
std::optional<QString> fileFault(const QString& path);

// Why the folder's table files are not one sound data set; nothing when they are. `files` are the
// file names the folder holds. Each must be a sound SQLite file; the container Tarvik.DBC must be
// one (layout tables and nothing else) and list exactly the files that record it; each other file,
// <NAME>.DBF, must hold exactly its own table, whose columns and tags are those its layout names,
// and whose layout is the container's copy; a file that records no container (TVKBLOCK) must not
// be listed. Then every table is opened and read as the program would.
std::optional<QString> dataSetFault(const QString& folder, const QStringList& files);

// What a writer that died mid-save left beside the table files of the folder: each file with a
// journal is opened, so SQLite rolls the journal back into it (or drops one whose write had
// committed). Needs exclusive use. Answers the journal and super-journal files still there
// afterwards (none, unless one could not be settled).
QStringList settleJournals(const QString& folder, const QStringList& files);

// Whether the file name is a journal SQLite writes beside a database ("-journal", or a
// transaction's super-journal "-mj…").
bool isJournalName(const QString& name);

}  // namespace store
