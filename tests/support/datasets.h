#pragma once
// Data sets for tests, made in-process by the program's own creation and upgrade code (the code
// make_dataset runs). Header only, for the test programs that link tarvik_datasets:
//
//     QTemporaryDir dir;
//     support::makeDataSet(dir.path());          // at the program's version, "1.19"
//     support::makeDataSet(other.path(), "1.12");

#include "common/installation.h"
#include "datasets/creation.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace support {

// A new data set in `folder` at structure version `version`; its ADMIN has the default initial
// password ("TARVIK").
inline void makeDataSet(const QString& folder, const QString& version = QStringLiteral("1.19"))
{
    datasets::makeDataSet(folder, version, Installation::defaultInitialPassword());
}

// A copy of a new data set at the program's version in `folder`: making one takes a second of
// syncing, so one is made per test program and copied.
inline void copyNewDataSet(const QString& folder)
{
    static QTemporaryDir made;
    const QString source = QDir(made.path()).filePath(QStringLiteral("1.19"));
    if (!QDir(source).exists())
        makeDataSet(source);
    for (const QString& name : QDir(source).entryList({QStringLiteral("*.DBF"), QStringLiteral("*.DBC")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(source).filePath(name), QDir(folder).filePath(name))) << name.toStdString();
}

}  // namespace support
