#pragma once
// The back-up: the data set's container and table files, each a snapshot of one committed state,
// and its Attachments and TEMPLATES folders, in one zip archive in a folder the user chooses.
//
// BACKUP ("Back-Up Data") runs it; BACKWARN asks before an archive already there is replaced
// (m.WARNING true: go on; Esc cancels). The archive is written under a temporary name beside its
// place, read back and compared with what went in, and only then renamed over the old one, so a
// failure leaves the old archive as it was.

#include "utilities/archiveform.h"

#include <QString>
#include <QStringList>

namespace utilities {

// Where long archive work shows how far it has come; the forms paint each step at once.
class ArchiveProgress {
public:
    virtual ~ArchiveProgress() = default;
    virtual void message(const QString& /*text*/) {}
    // Item `done` of `total` is in hand.
    virtual void step(qint64 /*done*/, qint64 /*total*/) {}
    // The back-up's files are gathered and the archive is about to be written in its folder.
    virtual void writing() {}
    // The restore is about to move `name` into the data folder.
    virtual void moving(const QString& /*name*/) {}
};

// The archive of a data-set number: the number without trailing blanks, every character that is
// not a letter, a digit, "-" or "_" made "_", followed by "(Tarvik).ZIP".
QString backUpArchiveName(const QString& project);

// The folders of a data set that travel with it.
const QStringList& dataSetFolders();
// Whether a file directly in the data folder is one of the data set's table files (the container,
// the tables): its extension is DBC or DBF, in any case.
bool isTableFileName(const QString& name);

struct BackUpResult {
    bool completed = false;
    QString error;  // why not
};

// Archives the data set in `dataFolder` to `archivePath`, whose folder is made when missing.
BackUpResult makeBackUp(const QString& dataFolder, const QString& archivePath, ArchiveProgress& progress);

class BACKUP : public ArchiveForm {
public:
    explicit BACKUP(QWidget* parent = nullptr);

protected:
    void run() override;
};

class BACKWARN : public Form {
public:
    // `folder`: the back-up folder as BACKUP shows it.
    explicit BACKWARN(const QString& folder, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
};

// The warning forms' texts, centred, the middle one in blue bold and the last in italics.
void addWarningTexts(QWidget* form, const QString& first, const QString& warning, const QString& advice);

// Whether the folder lies on a fixed local disk: not a network or removable one, nor one that
// cannot be found.
bool isFixedLocalDisk(const QString& folder);

}  // namespace utilities
