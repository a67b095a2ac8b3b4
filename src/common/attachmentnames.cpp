#include "common/attachmentnames.h"

#include <algorithm>

namespace {

bool isControl(QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0); }

bool changesPath(const QString& text)
{
    return text.contains(QStringLiteral("..")) || std::any_of(text.begin(), text.end(), [](QChar c) {
               return c == u'/' || c == u'\\' || c == u':' || isControl(c);
           });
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

QString storedAttachmentName(const QString& kind, const QString& refNo, const QString& attNo, const QString& extension)
{
    const QString name = kind + keyPart(refNo) + "(Att " + attNo + ")";
    const QString ext = extensionPart(extension);
    return ext.isEmpty() ? name : name + "." + ext;
}
