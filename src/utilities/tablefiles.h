#pragma once
// Whole table files as the back-up and the restore handle them: every table, and the container,
// is one SQLite file.

#include <QString>

namespace utilities {

// Writes a copy of the SQLite file `source` to `destination` through SQLite's online back-up, so
// the copy holds one committed state even while another program writes (a writer's commit is
// waited for). False, with the reason in `error`, when it cannot.
bool snapshotTableFile(const QString& source, const QString& destination, QString& error);

// Whether the file opens as a SQLite database and passes SQLite's integrity check.
bool tableFileIsSound(const QString& path, QString& error);

}  // namespace utilities
