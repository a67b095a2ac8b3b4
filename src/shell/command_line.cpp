/*
 * Joins the arguments into one text, takes the switch from its first two characters in either
 * case, and treats the remainder as its value.
 */
#include "shell/command_line.h"

#include <QDir>

Switches readCommandLine(const QStringList& arguments)
{
    // Arguments -P'C:\My and Docs' are joined again at the blank, and on Windows give the folder
    // C:\My Docs\.
    const QString joined = arguments.mid(0, 9).join(u' ');
    const QString rest = joined.mid(2);
    Switches switches;
    if (joined.startsWith(QStringLiteral("-P"), Qt::CaseInsensitive)) {
        QString folder = rest;
        if (folder.startsWith(u'\''))
            folder.remove(0, 1);
        if (folder.endsWith(u'\''))
            folder.chop(1);
        if (!folder.endsWith(u'\\') && !folder.endsWith(u'/'))
            folder += QDir::separator();
        switches.documentFolder = folder;
    } else if (joined.startsWith(QStringLiteral("-I"), Qt::CaseInsensitive)) {
        // Only in capitals: "-Iukstd" is a list naming no day.
        switches.fixDays =
            rest.startsWith(QStringLiteral("UKSTD")) ? QStringLiteral("SAT,SUN,").leftJustified(24) : rest;
    }
    return switches;
}
