#pragma once
// Reading a printed PDF as the customer sees it, through poppler's tools: its text laid out as on
// the page (pages parted by form feeds), one page as a PNG to look at, and texts found in order.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace support {

inline QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The whole text, or with `page` only that page's.
inline QString pdfText(const QString& pdf, int page = 0)
{
    QStringList arguments{"-layout"};
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    return runTool("pdftotext", arguments << pdf << "-");
}

// Records a failure for each of `parts` not found in `text` after the one before it.
inline void expectInOrder(const QString& text, const QStringList& parts)
{
    qsizetype at = -1;
    for (const QString& part : parts) {
        const qsizetype found = text.indexOf(part);
        EXPECT_GT(found, at) << part.toStdString() << " in:\n" << text.toStdString();
        at = std::max(at, found);
    }
}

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
