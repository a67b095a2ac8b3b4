#pragma once
// Printing to PDF files, and reading a printed PDF as the customer sees it through poppler's tools:
// its text laid out as on the page (pages parted by form feeds), one page as a PNG to look at, and
// texts found in order.

#include "common/globals.h"
#include "common/printing.h"
#include "report/report.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace support {

// The documents printed from here on go, laid out by the layouts in `layouts`, to the PDF printer:
// into the AcrobatFiles folder of the data set in `dataFolder`.
inline void printToPdfFiles(const QString& dataFolder, const QString& layouts)
{
    report::setLayoutFolder(layouts);
    QDir(dataFolder).mkpath("AcrobatFiles");
    m.PRINTERNAME = "DEFAULT";
    m.ACROBAT = PdfFilePrinter;
    makePrinterCurrent({});
}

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
