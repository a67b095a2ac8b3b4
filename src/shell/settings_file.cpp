/*
 * Keeps the program's settings in a text file where a value is known only by its line number.
 * READ_INIFILE() fills m from it and UPDATE_INIFILE() writes m back, so the two must keep the same
 * order of lines. moveSettingsFromWindir() brings in a settings file left in m.WINDIR and has to
 * run before the reading to have an effect on it.
 */
#include "shell/settings_file.h"

#include "common/files.h"
#include "common/globals.h"
#include "common/insertmode.h"
#include "platform/services.h"
#include "store/failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

constexpr int CannotCreateFile = 102;
constexpr int FirstSageLine = 16;
constexpr int LastLine = 116;

bool isEmptyRow(const std::pair<QString, QString>& row)
{
    return row.first.trimmed().isEmpty() && row.second.trimmed().isEmpty();
}

// A line break ends a line; it does not begin another, so a file that ends in one has no empty last
// line, and an empty file has no lines at all.
QStringList linesOf(QFile& file)
{
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(u'\n'))
        text.chop(1);
    // Also reached by a file holding a single line break. Without this test split() would return
    // one empty line.
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

// The first row holding the open data set's number, or else the first empty one, gets the accounts
// folder in force. Without an open data set nothing is noted.
void noteAccountsFolder()
{
    if (m.PROJECT.trimmed().isEmpty())
        return;
    for (auto& row : m.SAGELIST) {
        if (row.first == m.PROJECT || isEmptyRow(row)) {
            row = {m.PROJECT, m.ACCTLOCATION};
            return;
        }
    }
}

}  // namespace

// Nothing is put between the two parts, so m.WHEREAMI must end in a separator.
QString defaultBasePath() { return m.WHEREAMI + QStringLiteral("TVKDATA") + QDir::separator(); }

bool READ_INIFILE()
{
    // Set before the file is looked for, so a missing or unreadable file leaves "MULTIPLE" in
    // force.
    m.DATALOCATION = QStringLiteral("MULTIPLE");
    const QString path = localPath(m.INIFILE);
    if (!QFileInfo::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::tell(QStringLiteral("Error"), QStringLiteral("Unable to create or read CONFIG file"),
                       platform::Icon::None);
        return false;
    }
    const QStringList lines = linesOf(file);
    // A line the file lacks leaves its variable at the start value.
    const auto has = [&](int number) { return number <= lines.size(); };
    const auto read = [&](int number, QString& variable) {
        if (has(number))
            variable = lines[number - 1];
    };

    read(1, m.DATALOCATION);
    read(2, m.EXPORT_PATH);
    read(3, m.IMPORT_PATH);
    read(4, m.PRINTERNAME);
    read(5, m.GRAPH_PATH);
    read(6, m.LASTLOCATION);
    if (has(7))
        m.BASE_PATH = lines[6].trimmed().isEmpty() ? defaultBasePath() : lines[6];
    read(8, m.ZIPPATH);
    read(9, m.ZIPEXE);
    if (m.ZIPEXE == u"PKZIP25.EXE")
        m.ZIPEXE = QStringLiteral("FBZIP.EXE");
    read(10, m.LASTPROJECT);
    read(11, m.USERNAME);
    read(12, m.UPDATELOCATION);
    // Unlike the other settings, a missing line does not keep the start value but switches insert
    // mode off.
    m.INSERTMODE = has(13) && lines[12].startsWith(QStringLiteral(".T."));
    setInsertMode(m.INSERTMODE);
    read(14, m.ACROBAT);
    read(15, m.ACCTLOCATION);
    for (std::size_t row = 0; row < m.SAGELIST.size(); ++row) {
        const int number = FirstSageLine + int(row);
        if (!has(number))
            break;
        const QString& text = lines[number - 1];
        // The first ten characters are the data-set number and the rest is the folder. The writer
        // joins the two without padding, so a number must be ten characters wide to be split at
        // the same place again.
        m.SAGELIST[row] =
            text.trimmed().isEmpty() ? std::pair<QString, QString>{} : std::pair{text.left(10), text.mid(10)};
    }
    read(LastLine, m.EXPTPATH);
    return true;
}

bool UPDATE_INIFILE()
{
    // Must precede the building of the lines, or the accounts folder just noted would miss this
    // write.
    noteAccountsFolder();
    QStringList lines{
        m.MULTIDATA ? QStringLiteral("MULTIPLE") : m.DATALOCATION,
        m.EXPORT_PATH,
        m.IMPORT_PATH,
        m.PRINTERNAME,
        m.GRAPH_PATH,
        m.DATALOCATION,
        m.BASE_PATH,
        m.ZIPPATH,
        m.ZIPEXE,
        m.LASTPROJECT,
        m.USERNAME,
        m.UPDATELOCATION,
        m.INSERTMODE ? QStringLiteral(".T.") : QStringLiteral(".F."),
        m.ACROBAT,
        m.ACCTLOCATION,
    };
    for (const auto& row : m.SAGELIST)
        lines << (isEmptyRow(row) ? QString() : row.first + row.second);
    lines << m.EXPTPATH;

    // QSaveFile replaces the settings file only on commit(), so a failed write leaves the previous
    // one whole.
    QSaveFile file(localPath(m.INIFILE));
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.join(m.CRLF).toUtf8()) < 0 || !file.commit())
        throw tarvik::Failure(CannotCreateFile, QStringLiteral("Cannot create file."),
                              m.INIFILE + QStringLiteral(" (") + file.errorString() + u')');
    return true;
}

void moveSettingsFromWindir()
{
    if (m.WINDIR.isEmpty())
        return;
    const QString left = fileInFolder(m.WINDIR, m.SYSTEMNAME + QStringLiteral(".INI"));
    if (left.isEmpty())
        return;
    COPY_FILE(left, m.INIFILE);
    // A file left behind would be copied over newer settings at the next call, so failing to
    // delete it is an error.
    if (!QFile::remove(localPath(left)))
        throw tarvik::Failure(CannotCreateFile, QStringLiteral("Cannot delete file."), left);
}
