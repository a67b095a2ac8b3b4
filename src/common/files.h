#pragma once
// Files, folders, paths and the shell. Paths are plain text: "\" and "/" both separate folders, a
// drive is a letter and a colon ("C:"), and a folder path ends in a separator. The procedures take
// paths apart as written; paths they make use the native separator. Nothing here turns a path into
// capitals: the file system is case-sensitive.

#include <QString>

// True when at least one ordinary file matches `name`, whose last part may hold the wildcards *
// and ?. Folders, hidden and system files never count, so a folder's name gives false; an empty
// or blank name gives false.
bool MYFILE(const QString& name);

// True when `path` itself is an ordinary file (not a folder, not hidden). "*" and "?" are plain
// characters here: the test for one chosen file, which a typed wildcard must not fool.
bool fileExists(const QString& path);

// The path of the file named `name` in `folder`, whatever its case (the exact spelling first);
// empty when there is none. For the names the system gives its own files.
QString fileInFolder(const QString& folder, const QString& name);

// Copies `source` over `destination`, making the destination's folder first when it is missing;
// the copy keeps the source's modification time and permissions. True when the destination is
// then an ordinary file. A folder that cannot be made or a copy that fails raises a Failure for
// the caller's policy, and an existing destination is left as it was.
bool COPY_FILE(const QString& source, const QString& destination);

// The folder above: the path up to the last separator or drive colon before its last character
// ("C:\DATA\SET1\" gives "C:\DATA\", "C:\" gives "C:"); "" when there is none.
QString MYPATHABOVE(const QString& path);

// The folder part of a file name, up to its last separator or drive colon ("C:\DATA\" gives
// itself); "" for a bare name.
QString MYFULLPATH(const QString& fileName);

// The drive of a path ("C:"), or the current drive when it has none (a network path, a relative
// or a Linux path): the current folder's drive, or "/" where there are no drive letters.
QString MYVOLNAME(const QString& path);

// The folder dialog on `start`: the chosen folder ending in a separator (a choice that is not an
// existing folder gives the folder above it), or `start` as passed when cancelled.
QString MYGETDIR(const QString& start = QString(), const QString& prompt = "Select Folder",
                 const QString& caption = "Select Folder");

// The text made safe as one file or folder name: blanks, ".", ",", "\", "/", "|", ">" and "<"
// become `replacement`; a result made of nothing else becomes as many blanks.
QString DOS_FILE(const QString& text, QChar replacement = u'_');

// Hands a file, program or web page to the shell: an executable file is started with the
// arguments, anything else opened. With `testFile` a target that is no file shows "Unable to
// locate the File/Page:" and nothing is opened. Always false.
bool BROWSER(const QString& target, const QString& arguments = QString(), bool testFile = true);

// A path field's search button: enters the field's folder when its drive answers, opens MYGETDIR
// and makes the data folder current again. The field's new value: the choice trimmed, or `value`
// when MYGETDIR gave nothing.
QString pickFolder(const QString& value, const QString& start, const QString& prompt, const QString& caption);

// Makes the open data set's folder the current folder again; nothing while none is open.
void makeDataFolderCurrent();

// `path` with "\" turned into the native separator, for handing to the file system.
QString localPath(const QString& path);
