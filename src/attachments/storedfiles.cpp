/*
 * Turns the fields of a TVKATTS row into the place of its file and chooses the number for a new
 * attachment. The padded kind and key serve both as the seek key and as parts of the stored name,
 * so table and folder agree on the owner. nextAttachmentNumber consults the rows first and the
 * folder second.
 */
#include "attachments/storedfiles.h"

#include "common/attachmentnames.h"
#include "common/colours.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/text.h"
#include "store/failure.h"
#include "store/keepplace.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace attachments {

namespace {

// The error number of a file that could not be removed.
constexpr int CannotDeleteFile = 1102;

}  // namespace

QString paddedKey(const QString& key) { return fieldKey(key, 30); }

// The last argument cuts longer text: "AB" gains one blank, and "CUSTOMER" becomes "CUS".
QString paddedKind(const QString& kind) { return kind.leftJustified(3, u' ', true); }

QString attachmentNumber(int number) { return QString::number(number).rightJustified(8, u'0'); }

QString attachmentsFolder() { return m.DATALOCATION + "Attachments" + QDir::separator(); }

bool isStored(const QString& kind, const QString& refNo, const QString& attNo, const QString& extension)
{
    return ATT_THERE(kind, refNo, attNo, extension);
}

StoredFile locateStoredFile(const QString& kind, const QString& refNo, const QString& attNo, const QString& extension)
{
    const QString folder = localPath(attachmentsFolder());
    const QString name = storedAttachmentName(kind, refNo, attNo, extension);
    // The X lands after the extension, so a row whose type is DOC also finds a file stored as
    // DOCX. The exact name is tried first.
    for (const QString& tried : {name, name + "X"})
        if (const QString path = fileInFolder(folder, tried); !path.isEmpty() && fileExists(path))
            return {path, true};
    return {attachmentsFolder() + name + "X", false};
}

QString withoutFolder(const QString& origName)
{
    // Either separator may occur. Without one both searches give -1, and the whole name is
    // returned.
    const qsizetype cut = std::max(origName.lastIndexOf(u'\\'), origName.lastIndexOf(u'/'));
    return origName.mid(cut + 1);
}

QString extensionOf(const QString& origName)
{
    // The folder is dropped first, so a dot in a folder name is not taken for an extension:
    // "a.b/note" gives an empty text.
    const QString name = withoutFolder(origName);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString nextAttachmentNumber(store::Table& attachments, const QString& kind, const QString& refNo,
                             const QString& extension)
{
    const QString owner = kind + refNo;
    int highest = 0;
    {
        store::KeepPlace place(attachments);
        attachments.setOrder("TVKATTS1");
        if (attachments.seek(owner))
            attachments.scan([&](const store::Row& row) {
                if (row.text("ATTTYPE") + row.text("REFNO") != owner)
                    return false;
                // Text that is not a number counts as 0 and does not raise the highest.
                highest = std::max(highest, row.text("ATTNO").trimmed().toInt());
                return true;
            });
    }
    // With rows up to 00000004 this starts at 5; if a file with number 5 and this extension lies
    // in the folder, 6 is tried next. A record without rows starts at 1.
    int number = highest + 1;
    while (isStored(kind, refNo, attachmentNumber(number), extension))
        ++number;
    return attachmentNumber(number);
}

QString scannerFolder() { return QDir::toNativeSeparators(QDir::homePath() + "/SCAN/"); }

void removeFile(const QString& path)
{
    QFile file(localPath(path));
    // A file that does not exist also fails to be removed and so raises the Failure.
    if (!file.remove())
        throw tarvik::Failure(CannotDeleteFile, "Cannot delete file.", path + " (" + file.errorString() + ")");
}

}  // namespace attachments
