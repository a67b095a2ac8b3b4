#pragma once
// Where an attachment's file lies and what number a new attachment takes. A stored file lies in the
// data set's Attachments folder under kind + owner key (padded to 30) + "(Att " + number + ")." +
// extension in capitals, so the folder alone tells whose file it is.

#include "store/table.h"

#include <QString>

namespace attachments {

// The owner key as TVKATTS holds it: trailing blanks removed, then padded with blanks (or cut) to 30.
QString paddedKey(const QString& key);
// The kind as TVKATTS holds it: 3 characters.
QString paddedKind(const QString& kind);

// The number as TVKATTS holds it: 8 digits with leading zeros.
QString attachmentNumber(int number);

// m.DATALOCATION + "Attachments" + separator.
QString attachmentsFolder();

// ATT_THERE: whether the stored file is in the Attachments folder, its name matched without regard
// to case.
bool isStored(const QString& kind, const QString& refNo, const QString& attNo, const QString& extension);

// The stored file of an attachment: the stored name, else that name with "X" appended. `found`
// false when neither is there; `path` is then the last name tried.
struct StoredFile {
    QString path;
    bool found = false;
};
StoredFile locateStoredFile(const QString& kind, const QString& refNo, const QString& attNo, const QString& extension);

// ORIGNAME's parts: the name without any folder, and its extension (after the last "."; "" without one).
QString withoutFolder(const QString& origName);
QString extensionOf(const QString& origName);

// The number a new attachment of the record takes: the highest ATTNO of its rows in `attachments`
// (TVKATTS) plus one, passing over numbers whose stored file with this extension is already in the
// folder (left there when its row was deleted). Run it in a transaction on the table together with
// the append that takes the number, so two workstations never take the same one.
QString nextAttachmentNumber(store::Table& attachments, const QString& kind, const QString& refNo,
                             const QString& extension);

// The scanner folder: a file attached from there, or from a folder below it, is moved rather than copied.
QString scannerFolder();

// Removes a file; a file that stays raises a Failure for the caller's policy.
void removeFile(const QString& path);

}  // namespace attachments
