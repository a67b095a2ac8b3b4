#pragma once
// Reading a printed PDF as the customer sees it, through poppler's tools: its text laid out as on
// the page (pages parted by form feeds), and one page as a PNG to look at.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace support {

inline QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString pdfText(const QString& pdf) { return runTool("pdftotext", {"-layout", pdf, "-"}); }

// Page `page` of the PDF as <folder>/<name>.png at 70 dpi; its path, or "" when none was made.
inline QString pdfPagePng(const QString& pdf, int page, const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    const QString png = QDir(folder).filePath(name);
    runTool("pdftoppm",
            {"-png", "-r", "70", "-f", QString::number(page), "-l", QString::number(page), "-singlefile", pdf, png});
    return QFileInfo::exists(png + ".png") ? png + ".png" : QString();
}

}  // namespace support
