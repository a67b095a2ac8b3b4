#include "attachments/storedfiles.h"

#include "common/files.h"
#include "common/globals.h"
#include "store/failure.h"
#include "store/keepplace.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace attachments {

namespace {

// The error number of a file that could not be removed.
constexpr int CannotDeleteFile = 1102;

bool isControl(QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0); }

bool changesPath(const QString& text)
{
    return text.contains(QStringLiteral("..")) ||
           std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c == u'/' || c == u'\\' || c == u':' || isControl(c); });
}

// "%" and "." are escaped too, so the escaped text has no dots and reads back to one key only.
QString escaped(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'.' || c == u'%' || isControl(c))
            out += u'%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    return out;
}

// An escaped key begins with "..", which no key kept as it is can hold: the two kinds of name
// never meet.
QString keyPart(const QString& refNo) { return changesPath(refNo) ? ".." + escaped(refNo) : refNo; }

QString extensionPart(const QString& extension)
{
    QString part = extension.toUpper();
    part.remove(u' ');
    return changesPath(part) ? escaped(part) : part;
}

}  // namespace

QString paddedKey(const QString& key)
{
    QString text = key;
    while (text.endsWith(u' '))
        text.chop(1);
    return text.leftJustified(30, u' ', true);
}

QString paddedKind(const QString& kind) { return kind.leftJustified(3, u' ', true); }

QString attachmentNumber(int number) { return QString::number(number).rightJustified(8, u'0'); }

QString storedFileName(const QString& kind, const QString& refNo, const QString& attNo, const QString& extension)
{
    const QString name = kind + keyPart(refNo) + "(Att " + attNo + ")";
    const QString ext = extensionPart(extension);
    return ext.isEmpty() ? name : name + "." + ext;
}

QString attachmentsFolder() { return m.DATALOCATION + "Attachments" + QDir::separator(); }

bool isStored(const QString& kind, const QString& refNo, const QString& attNo, const QString& extension)
{
    return !fileInFolder(localPath(attachmentsFolder()), storedFileName(kind, refNo, attNo, extension)).isEmpty();
}

StoredFile locateStoredFile(const QString& kind, const QString& refNo, const QString& attNo, const QString& extension)
{
    const QString folder = localPath(attachmentsFolder());
    const QString name = storedFileName(kind, refNo, attNo, extension);
    for (const QString& tried : {name, name + "X"})
        if (const QString path = fileInFolder(folder, tried); !path.isEmpty() && fileExists(path))
            return {path, true};
    return {attachmentsFolder() + name + "X", false};
}

QString withoutFolder(const QString& origName)
{
    const qsizetype cut = std::max(origName.lastIndexOf(u'\\'), origName.lastIndexOf(u'/'));
    return origName.mid(cut + 1);
}

QString extensionOf(const QString& origName)
{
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
                highest = std::max(highest, row.text("ATTNO").trimmed().toInt());
                return true;
            });
    }
    int number = highest + 1;
    while (isStored(kind, refNo, attachmentNumber(number), extension))
        ++number;
    return attachmentNumber(number);
}

QString scannerFolder() { return QDir::toNativeSeparators(QDir::homePath() + "/SCAN/"); }

void removeFile(const QString& path)
{
    QFile file(localPath(path));
    if (!file.remove())
        throw tarvik::Failure(CannotDeleteFile, "Cannot delete file.", path + " (" + file.errorString() + ")");
}

}  // namespace attachments
