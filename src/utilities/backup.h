#pragma once
// The back-up: the data set's container and table files, each a snapshot of one committed state,
// and its Attachments and TEMPLATES folders, in one zip archive in a folder the user chooses.
//
// BACKUP ("Back-Up Data") runs it; BACKWARN asks before an archive already there is replaced
// (m.WARNING true: go on; Esc cancels). The table files are one state of the whole data set
// (store::DataSetSnapshot); links in the travelling folders are followed; a name the restore could
// not take back refuses the back-up, naming the file. The archive is written under a temporary name
// beside its place, read back and compared with what went in, flushed to the disc and only then
// renamed over the old one (the folder flushed after), so a failure leaves the old archive as it
// was. One back-up of a data set runs at a time, and it first clears what a killed one left.

#include "utilities/archiveform.h"
#include "utilities/archiverules.h"

#include <QString>
#include <QStringList>

namespace utilities {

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
